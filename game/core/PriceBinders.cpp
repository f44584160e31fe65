/*
 * Each component copies one number from Loader's static fields into the Text beside it when it
 * starts. Loader must hold its final values by then, because a later change is not picked up.
 */
#include "game/core/PriceBinders.h"

#include "engine/core/Format.h"

#include <string>

#include "engine/ui/Graphic.h"
#include "game/core/Loader.h"

namespace qb {

namespace {
void Show(Behaviour& b, const std::string& s) {
    // An object without a Text component is left alone.
    if (auto* t = b.GetComponent<Text>()) t->text = s;
}
}  // namespace

void PlayCoins::Start() { Show(*this, std::to_string(Loader::play_coins)); }
void RollCoins::Start() { Show(*this, std::to_string(Loader::roll_coins)); }
void ExpertCoins::Start() { Show(*this, std::to_string(Loader::expert_coins)); }
void RemoveCoins::Start() { Show(*this, std::to_string(Loader::remove_coins)); }
void ChangeCoins::Start() { Show(*this, std::to_string(Loader::change_coins)); }
void ShopVideoCoins::Start() { Show(*this, std::to_string(Loader::video_reward_coins)); }
// Shows the same number as ShopVideoCoins, with a plus sign in front.
void AdCoins::Start() { Show(*this, Format("+{0}", Loader::video_reward_coins)); }
void ContinueCoins::Start() { Show(*this, Format("X {0}", Loader::continue_coins)); }

}  // namespace qb
