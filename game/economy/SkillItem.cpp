/*
 * Fills a skill row from a Skill, star by star, and animates single slots by index; UpAnim changes
 * how a slot looks but not which stars are filled, so Init has to show the new level first.
 */
#include "game/economy/SkillItem.h"

#include "engine/core/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "game/core/GameData.h"
#include "game/economy/Expert.h"

namespace qb {

void SkillItem::Init(const Skill* s, bool) {
    skill = s;
    if (icon) {
        icon->sprite = s ? GameData::GetCategoryIcon(s->category) : nullptr;
        icon->gameObject()->SetActive(s != nullptr);
    }
    for (int i = 0; i < int(stars.size()); ++i) {
        GameObject* slot = stars[i];
        if (!slot) continue;
        // With maxlevel 3 and level 2, slots 0 to 2 show and slots 0 and 1 are filled; a maxlevel
        // above kSlots is cut to five.
        bool shown = s && i < s->maxlevel && i < kSlots;
        slot->SetActive(shown);
        if (GameObject* filled = slot->GetChild(0)) filled->SetActive(shown && i < s->level);
    }
}

void SkillItem::UpAnim(int i) {
    if (i < 0 || i >= int(stars.size()) || !stars[i]) return;
    RectTransform* rt = stars[i]->transform();
    Tweens::Kill(rt);
    rt->localScale = {3, 3, 3};
    TweenScale(rt, 1.f, 0.3f).SetEase(Ease::OutQuad);
    if (auto* img = stars[i]->GetComponent<Image>()) {
        img->color = Color(1, 1, 1, 0);
        TweenColor(img, Color::White(), 0.3f);
    }
    if (flash) {
        RectTransform* f = flash->transform();
        Tweens::Kill(f);
        f->SetLocalPosition({0, 46});
        flash->SetActive(true);
        // The streak may be destroyed before the 0.4 s are over, so the callback checks a Ref
        // instead of using the raw pointer.
        Ref<GameObject> streak(flash);
        TweenLocalMoveY(f, -46, 0.4f).OnComplete([streak] {
            if (auto* s = streak.Get()) s->SetActive(false);
        });
    }
}

}  // namespace qb
