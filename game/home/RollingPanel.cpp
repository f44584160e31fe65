// The category wheel.
#include "game/home/RollingPanel.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/ui/Graphic.h"
#include "game/ads/FlurryMsg.h"
#include "game/core/GameCommon.h"
#include "game/core/GameData.h"
#include "game/core/GameEvents.h"
#include "game/core/Loader.h"
#include "game/core/MPlayerPrefs.h"
#include "game/core/multiLangConst.h"
#include "game/economy/CoinPanel.h"
#include "game/home/RollingItem.h"
#include "game/ui/AudioManager.h"
#include "game/ui/PanelManager.h"

namespace qb {

RollingPanel* RollingPanel::single = nullptr;

namespace {
Random& Rng() { return Engine::Get().random(); }
void PlayClick() {
    if (AudioManager::single) AudioManager::single->PlayClick();
}
}  // namespace

void RollingPanel::Awake() {
    single = this;
    // The grant is only remembered here; Rerolling uses it up on the next accepted re-spin.
    GameEvents::FreeRespinGranted.AddListener(this, [this] { freeRespin = true; });
    // The wheel starts hidden. Showing it later runs OnEnable, which starts a spin by itself.
    gameObject()->SetActive(false);
    if (tapCategoryText) tapCategoryText->text = multiLangConst::GetValue("TapCategory");
    if (rerollText) rerollText->text = multiLangConst::GetValue("Reroll");
}

// A hidden wheel's routines are gone; it is not spinning any more.
void RollingPanel::OnDisable() { isRolling = false; }

void RollingPanel::OnDestroy() {
    if (single == this) single = nullptr;
}

int RollingPanel::RollStep() {
    // The tutorial creates the key with 1 on its first read.
    return MPlayerPrefs::HasKey("Guide_Roll_Step") ? MPlayerPrefs::GetInt("Guide_Roll_Step") : 1;
}

// Each showing spins anew. The coin panel gets its high sorting only once the stored step is past
// 2; until then it keeps the normal one.
void RollingPanel::OnEnable() {
    Rolling();
    if (CoinPanel::single) {
        if (RollStep() > 2) CoinPanel::single->SetHighSorting();
        else CoinPanel::single->SetNormalSorting();
    }
}

// Sorts the categories by the player's level and finds the one to mark as new. The lists are
// rebuilt from empty each time and keep the order of categoryList, which ShowNextCategory and
// Rolling depend on.
void RollingPanel::UpdateCategoryList() {
    unlock_Category.clear();
    lock_Category.clear();
    newCategory.clear();
    int L = GameCommon::level();
    for (const std::string& c : GameData::categoryList) {
        auto it = GameData::category_level.find(c);
        // A category without an entry counts as unlocked from level 1.
        int u = it == GameData::category_level.end() ? 1 : it->second;
        if (L < u) {
            lock_Category.push_back(c);
        } else {
            unlock_Category.push_back(c);
            // New means unlocked at exactly this level and not yet played. With an unlock level of
            // 5 it is locked at 4, new at 5 and ordinary at 6. Level 1 is left out, as its
            // categories were there from the start. If several qualify, the last in the list wins.
            if (L > 1 && u == L && GameCommon::GetQuestionIndex(c) < 1) newCategory = c;
        }
    }
    if (title) title->text = Format("{0} {1}", multiLangConst::GetValue("Level"), L);
    ShowNextCategory();
}

// Names the first locked category in list order, with its unlock level; the text is emptied when
// nothing is left to unlock.
void RollingPanel::ShowNextCategory() {
    if (!nextCategory) return;
    if (lock_Category.empty()) {
        nextCategory->text.clear();
        return;
    }
    const std::string& c = lock_Category.front();
    auto it = GameData::category_level.find(c);
    int u = it == GameData::category_level.end() ? 1 : it->second;
    nextCategory->text =
        Format(multiLangConst::GetValue("NextCategory"), multiLangConst::GetValue(GameCommon::language(), c), u);
}

std::optional<std::vector<std::string>> RollingPanel::GetRandom(const std::vector<std::string>& nums, int count) {
    return GetRandom(nums, count, Rng());
}

std::optional<std::vector<std::string>> RollingPanel::GetRandom(const std::vector<std::string>& nums, int count,
                                                                Random& random) {
    int n = int(nums.size());
    if (n < count) {
        Log::Error("要取的个数大于数组长度！");
        return std::nullopt;
    }
    // Draws from a list of indices and removes each one drawn, so no entry of nums is taken twice
    // and nums itself stays untouched.
    std::vector<int> indices(n);
    for (int i = 0; i < n; ++i) indices[i] = i;
    std::vector<std::string> result;
    // Runs exactly count times: with 5 entries and a count of 3 the index list shrinks from 5 to
    // 2.
    while (int(indices.size()) > n - count) {
        int pos = random.Range(0, int(indices.size()));
        result.push_back(nums[indices[pos]]);
        indices.erase(indices.begin() + pos);
    }
    return result;
}

// Stops at the shorter of the two lists, so surplus slots keep what they show.
void RollingPanel::SetItems(const std::vector<std::string>& list) {
    for (size_t i = 0; i < items.size() && i < list.size(); ++i)
        if (items[i]) items[i]->SetCategory(list[i]);
}

void RollingPanel::SetItemsEnabled(bool on) {
    for (RollingItem* it : items)
        if (it) it->enable = on;
}

// Decides the result before the animation starts; SlotAnim only reveals what category already
// holds. The slots stay disabled until the spin ends, so no passing category can be chosen.
void RollingPanel::Rolling() {
    category.clear();
    UpdateCategoryList();
    SetItemsEnabled(false);
    for (const std::string& c : unlock_Category) Log::Info(c);
    auto picked = GetRandom(unlock_Category, 3);
    if (!picked) return;  // too few categories unlocked: the wheel cannot settle
    category = *picked;
    // A new category that was not drawn takes the first slot, provided it is the last unlocked
    // one. As it was not among the three, they remain distinct.
    if (!newCategory.empty() && std::find(category.begin(), category.end(), newCategory) == category.end() &&
        newCategory == unlock_Category.back())
        category[0] = newCategory;
    for (const std::string& c : category) FlurryMsg::Report_CategoryRolling(c);
    if (!isActiveAndEnabled()) return;
    // LightAnim runs only while isRolling is true, and SlotAnim sets that, so SlotAnim has to
    // start first.
    StartCoroutine(SlotAnim());
    StartCoroutine(LightAnim());
    if (AudioManager::single) AudioManager::single->PlaySound(AudioManager::single->spin);
}

// Twenty steps of 0.1 s, about two seconds in all. Every step shows a random sample, and the last
// three steps fix the slots from left to right.
Routine RollingPanel::SlotAnim() {
    isRolling = true;
    for (int i = 0; i < 20; ++i) {
        if (auto sample = GetRandom(unlock_Category, 3)) SetItems(*sample);
        // Step 17 settles slot 0, step 18 slots 0 and 1, step 19 all three. The sample above
        // overwrites settled slots too, so they are set again in the same step, before the wait.
        // SetNew comes after SetCategory, which clears the badge.
        if (i >= 17) {
            for (int s = 0; s < i - 16 && s < int(items.size()) && s < int(category.size()); ++s) {
                if (!items[s]) continue;
                items[s]->SetCategory(category[s]);
                if (category[s] == newCategory) items[s]->SetNew(true);
            }
        }
        co_await Seconds(0.1);
        // Checked after the last wait, so the slots accept a press only when the final step has
        // been on screen for its 0.1 s.
        if (i == 19) SetItemsEnabled(true);
    }
    isRolling = false;
    // Sent after isRolling is cleared, so that a listener may already call Rerolling or Close,
    // which both return during a spin.
    GameEvents::WheelStopped.Emit();
}

// Swaps the two lights every 0.2 s; light2 is lit on even counts, light1 on odd ones.
Routine RollingPanel::LightAnim() {
    int count = 0;
    while (isRolling) {
        bool even = count % 2 == 0;
        if (light2) light2->SetActive(even);
        if (light1) light1->SetActive(!even);
        ++count;
        co_await Seconds(0.2);
    }
}

void RollingPanel::Rerolling() {
    if (isRolling) return;
    int price = Loader::roll_coins;
    // The tutorial's free re-spin never sends the player to the shop.
    if (!freeRespin && GameCommon::totalCoin() < price) {
        if (PanelManager* pm = PanelManager::single) {
            pm->SetSubPanel(pm->shopPanel.Get());
            GameEvents::ShopPageRequested.Emit(ShopPage::Coins);
            pm->OpenSubPanel();
        }
        return;
    }
    // Reached only when the re-spin goes ahead, so a player sent to the shop stays at step 2.
    if (RollStep() == 2) MPlayerPrefs::SetInt("Guide_Roll_Step", 3);
    PlayClick();
    if (freeRespin) {
        freeRespin = false;
        GameEvents::FreeRespinUsed.Emit();
    } else if (CoinPanel::single) {
        CoinPanel::single->SpendCoin(price);
    } else {
        GameCommon::AddCoin(-price);
    }
    // Reports the three categories being given up; this must precede Rolling, which clears the
    // list.
    for (const std::string& c : category) FlurryMsg::Report_Rerolling(c);
    Rolling();
}

void RollingPanel::Close() {
    if (isRolling) return;
    PlayClick();
    if (PanelManager::single) PanelManager::single->OpenPausePanel();
}

}  // namespace qb
