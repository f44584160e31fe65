/*
 * Each Start writes the text for a language key into the object's Text component, once, and does
 * nothing when there is none.
 */
#include "game/core/FixedTextBinders.h"

#include "engine/ui/Graphic.h"
#include "game/core/multiLangConst.h"

namespace qb {

namespace {
void Show(Behaviour& b, const std::string& key) {
    if (auto* t = b.GetComponent<Text>()) t->text = multiLangConst::GetValue(key);
}
}  // namespace

void TitleText::Start() { Show(*this, key); }
void DailyRewardText::Start() { Show(*this, "DailyReward"); }
void ShopButtonText::Start() { Show(*this, "Get"); }

}  // namespace qb
