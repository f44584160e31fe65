// The language broadcaster: stores the chosen code and tells every registered binder.
#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace qb {

class LanguageManager : public Behaviour {
public:
    // One process-wide list; binders add themselves and leave when their object is destroyed.
    static Event<std::string>& onLanguageChanged();

    static void SetupLanguage(const std::string& type);
    void OnClickLangChange(const std::string& type) { SetupLanguage(type); }

    // Re-applies the stored code when the screen starts.
    void Start() override;
};

}  // namespace qb
