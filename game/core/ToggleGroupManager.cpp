#include "game/core/ToggleGroupManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Widgets.h"
#include "game/core/MPlayerPrefs.h"
#include "game/core/multiLangConst.h"

namespace qb {

void ToggleGroupManager::Awake() {
    GameObject* groupObject = group ? group->gameObject() : nullptr;
    if (groupObject) groupObject->SetActive(false);
    if (content) content->anchoredPosition = {0, 0};
    std::string code = MPlayerPrefs::GetLanguage();
    for (size_t i = 0; i < langs.size(); ++i) {
        Toggle* t = langs[i];
        if (!t || t->name() != code) continue;
        Log::Info(t->name() + code);
        t->SetIsOn(true);
        if (i >= 2 && scroll) scroll->SetVerticalNormalizedPosition(1.0f - float(int(i + 1) / Language::count));
    }
    if (groupObject) groupObject->SetActive(true);
}

}  // namespace qb
