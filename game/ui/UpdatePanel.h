// The update dialog: asks for an update from the app store, or forces it (no close button, and it
// stays open after the Update button).
#pragma once
#include <string>

#include "engine/core/Component.h"

namespace qb {

class RectTransform;

class UpdatePanel : public Behaviour {
public:
    static UpdatePanel* single;

    RectTransform* yesbtn = nullptr;
    RectTransform* nobtn = nullptr;
    GameObject* closebtn = nullptr;
    bool forceflag = false;

    void SetForceUpdate(bool flag);
    void QuitGame();  // the Update button
    void Close();

    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;
};

// The app store's details page for a package, or "" when the store host setting is unusable.
// The package is percent-encoded: it may come from the online configuration.
std::string StorePageUrl(const std::string& package);
void OpenStorePage(const std::string& package);
// This app's own package identifier (the "package_name" setting, else the shipped one).
std::string OwnPackage();
// The Yes / No punch both confirmation dialogs give when shown.
void PunchYesNo(RectTransform* yes, RectTransform* no);

}  // namespace qb
