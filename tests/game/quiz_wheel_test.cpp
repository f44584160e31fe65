// The category wheel: unlocked and new categories, the forced first slot, the spin and its
// refusals, and the re-spin price.
#include <algorithm>

#include "game/core/GameCommon.h"
#include "game/home/RollingItem.h"
#include "quiz_fixture.h"

namespace qb::quiztest {
namespace {

// Builds a wheel by hand and drives it through spins. The categories and the level must be set
// before a spin, since they decide which categories can be dealt.
class WheelTest : public QuizTest {
protected:
    // Replaces both the list and the levels. The order matters: a new category is forced into the
    // deal only when it comes last among the unlocked ones.
    void SetCategories(const std::vector<std::pair<std::string, int>>& list) {
        GameData::categoryList.clear();
        GameData::category_level.clear();
        for (auto& [key, level] : list) {
            GameData::categoryList.push_back(key);
            GameData::category_level[key] = level;
        }
    }
    RollingPanel* MakeWheel() {
        // Holds back waking until the function returns, so the wheel wakes with its slots and
        // texts already assigned.
        BuildScope scope;
        auto* canvas = GameObject::Create("Canvas");
        canvas->AddComponent<CanvasScaler>();
        canvas->AddComponent<Canvas>()->Fit(1080, 1920);
        auto* go = GameObject::Create("RollingPanel", canvas);
        auto* wheel = go->AddComponent<RollingPanel>();
        for (int k = 0; k < 3; ++k) {
            auto* slot = GameObject::Create("RollingItem" + std::to_string(k), go);
            auto* item = slot->AddComponent<RollingItem>();
            item->name = GameObject::Create("Name", slot)->AddComponent<Text>();
            item->newTap = GameObject::Create("newTap", slot)->AddComponent<Image>();
            wheel->items.push_back(item);
        }
        wheel->nextCategory = GameObject::Create("nextCategory", go)->AddComponent<Text>();
        wheel->title = GameObject::Create("title", go)->AddComponent<Text>();
        return wheel;
    }
    // Shows the wheel (one spin) and runs it to its end.
    void Spin(RollingPanel* wheel) {
        // Activation starts the spin, so the wheel is switched off first in case it is already
        // active.
        wheel->gameObject()->SetActive(false);
        wheel->gameObject()->SetActive(true);
        // A spin is still running after 1 s and over by 2.2 s. The assertion below leaves only
        // this helper, not the calling test.
        StepSeconds(2.2);
        ASSERT_FALSE(wheel->isRolling);
    }
};

TEST_F(WheelTest, NoNewCategoryAtLevelOne) {
    SetCategories({{"A", 1}, {"B", 1}, {"C", 1}, {"D", 3}, {"E", 5}});
    RollingPanel* wheel = MakeWheel();
    Step();
    wheel->UpdateCategoryList();
    EXPECT_EQ(wheel->unlock_Category, (std::vector<std::string>{"A", "B", "C"}));
    EXPECT_EQ(wheel->lock_Category, (std::vector<std::string>{"D", "E"}));
    EXPECT_EQ(wheel->newCategory, "");
    // D at level 3 is the nearest locked category, so the hint names level 3 and not E's 5.
    EXPECT_NE(wheel->nextCategory->text.find("will be unlocked in level 3"), std::string::npos);
    EXPECT_EQ(wheel->title->text, "Level 1");
}

TEST_F(WheelTest, JustUnlockedCategoryIsForcedIntoTheDealAndBadged) {
    SetCategories({{"A", 1}, {"B", 1}, {"C", 1}, {"D", 3}, {"E", 5}});
    // Level 3 is exactly D's level, which makes D new, and E is still locked, so D is last among
    // the unlocked.
    GameCommon::SetLevel(3);
    RollingPanel* wheel = MakeWheel();
    Step();
    // A plain draw of 3 from 4 would include D three times in four, and in all 12 spins only about
    // 3% of the time, so repeating shows that D is forced.
    for (int spin = 0; spin < 12; ++spin) {
        Spin(wheel);
        ASSERT_EQ(wheel->newCategory, "D");
        ASSERT_NE(std::find(wheel->category.begin(), wheel->category.end(), "D"), wheel->category.end());
        for (RollingItem* item : wheel->items) {
            EXPECT_EQ(item->isnew, item->category == "D") << item->category;
            EXPECT_TRUE(item->enable);
        }
    }
    // Played once: no longer new. A level later it is just unlocked.
    GameCommon::SetQuestionIndex("D", 1);
    wheel->UpdateCategoryList();
    EXPECT_EQ(wheel->newCategory, "");
    // The index goes back to 0 so that the level alone can be why D is no longer new.
    GameCommon::SetQuestionIndex("D", 0);
    GameCommon::SetLevel(4);
    wheel->UpdateCategoryList();
    EXPECT_EQ(wheel->newCategory, "");
    // Everything unlocked: no hint.
    GameCommon::SetLevel(5);
    wheel->UpdateCategoryList();
    // E becomes new at exactly level 5, and with nothing left locked the hint is empty.
    EXPECT_EQ(wheel->newCategory, "E");
    EXPECT_EQ(wheel->nextCategory->text, "");
}

TEST_F(WheelTest, NewCategoryNotLastInTheListIsNotForced) {
    SetCategories({{"A", 1}, {"B", 1}, {"C", 1}, {"D", 3}, {"F", 1}});
    GameCommon::SetLevel(3);
    RollingPanel* wheel = MakeWheel();
    Step();
    // Counts the deals without D. Forcing would keep this at 0, while the bound of 3 sits far
    // enough below the expected 12 to allow for chance.
    int without = 0;
    for (int spin = 0; spin < 30; ++spin) {
        Spin(wheel);
        ASSERT_EQ(wheel->newCategory, "D");
        without += std::find(wheel->category.begin(), wheel->category.end(), "D") == wheel->category.end();
    }
    // D is dealt 3 times in 5; left out about 12 times in 30.
    EXPECT_GT(without, 3);
}

TEST_F(WheelTest, SlotsRefuseTapsWhileSpinning) {
    SetCategories({{"A", 1}, {"B", 1}, {"C", 1}});
    RollingPanel* wheel = MakeWheel();
    Step();
    wheel->gameObject()->SetActive(true);
    StepSeconds(1);
    EXPECT_TRUE(wheel->isRolling);
    // An accepted tap logs "Onclick", so its absence shows the refusal. The same tap after the
    // spin does log it.
    wheel->items[0]->OnPointerDown({});
    EXPECT_FALSE(Logged("Onclick"));
    int coins = GameCommon::totalCoin();
    // A re-spin during a spin must be ignored without charging for it.
    wheel->Rerolling();
    EXPECT_EQ(GameCommon::totalCoin(), coins);
    StepSeconds(1.2);
    EXPECT_FALSE(wheel->isRolling);
    // Exactly three unlocked: always those three, in some order.
    std::vector<std::string> dealt = wheel->category;
    std::sort(dealt.begin(), dealt.end());
    EXPECT_EQ(dealt, (std::vector<std::string>{"A", "B", "C"}));
    wheel->items[0]->OnPointerDown({});
    EXPECT_TRUE(Logged("Onclick"));
}

// A paid re-spin costs 10. From 25 coins the free one leaves 25, the next two leave 15 and 5, and
// the last is refused because 5 is less than 10.
TEST_F(WheelTest, TutorialRespinIsFreeAndLaterOnesCost) {
    SetCategories({{"A", 1}, {"B", 1}, {"C", 1}, {"D", 1}});
    bool wasReroll = false;
    GameEvents::FreeRespinUsed.AddListener([&] { wasReroll = true; });
    store.SetInt("Guide_Roll_Step", 2);
    GameCommon::SetCoin(25);
    RollingPanel* wheel = MakeWheel();
    Step();
    Spin(wheel);
    // The grant covers one re-spin only: the first Rerolling uses it, raises FreeRespinUsed and
    // moves the guide step from 2 to 3, and the next one is charged.
    GameEvents::FreeRespinGranted.Emit();
    wheel->Rerolling();
    StepSeconds(2.2);
    EXPECT_EQ(GameCommon::totalCoin(), 25);
    EXPECT_TRUE(wasReroll);
    EXPECT_EQ(store.GetInt("Guide_Roll_Step"), 3);
    wheel->Rerolling();
    StepSeconds(2.2);
    EXPECT_EQ(GameCommon::totalCoin(), 15);
    wheel->Rerolling();
    StepSeconds(2.2);
    EXPECT_EQ(GameCommon::totalCoin(), 5);
    // Too few coins: nothing spent, no spin.
    std::vector<std::string> before = wheel->category;
    wheel->Rerolling();
    EXPECT_FALSE(wheel->isRolling);
    EXPECT_EQ(wheel->category, before);
    EXPECT_EQ(GameCommon::totalCoin(), 5);

    // The tutorial's free re-spin is free whatever the coins: it never sends the player to the shop.
    GameCommon::SetCoin(0);
    GameEvents::FreeRespinGranted.Emit();
    wheel->Rerolling();
    // With 0 coins only the grant can have started this spin, as the attempt with 5 coins was
    // refused.
    EXPECT_TRUE(wheel->isRolling);
    StepSeconds(2.2);
    EXPECT_EQ(GameCommon::totalCoin(), 0);
}

TEST_F(WheelTest, DrawingMoreThanThereAreRefuses) {
    // Asking for 3 out of 2 returns an empty result rather than a shorter list, and logs that the
    // number to take exceeds the array length.
    EXPECT_FALSE(RollingPanel::GetRandom({"A", "B"}, 3));
    EXPECT_TRUE(Logged("要取的个数大于数组长度！"));
    // A fixed seed makes the draw the same on every run.
    Random rng(5);
    auto three = RollingPanel::GetRandom({"A", "B", "C", "D"}, 3, rng);
    ASSERT_TRUE(three);
    std::vector<std::string> sorted = *three;
    std::sort(sorted.begin(), sorted.end());
    // unique only drops equal neighbours, hence the sort first. It returns the end when nothing
    // was dropped, so no category was drawn twice.
    EXPECT_EQ(std::unique(sorted.begin(), sorted.end()), sorted.end());
    EXPECT_EQ(sorted.size(), 3u);
}

}  // namespace
}  // namespace qb::quiztest
