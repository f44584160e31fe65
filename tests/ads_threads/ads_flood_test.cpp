// Callbacks from many worker threads while the main thread shows and hides: every reward of a
// video watched to its end is paid exactly once, none of a video closed early, and a reward the
// network reports twice, from two threads at once, is paid once.
#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

#include "tests/game/ads_fixture.h"

namespace qb {
namespace {

using test::InstantAds;

class AdFloodTest : public test::AdStackFixture {};

TEST_F(AdFloodTest, AFloodOfFillsAndFailuresLosesAndDoublesNoReward) {
    AdSimBehaviour b = InstantAds();
    for (auto* f : {&b.first.interstitial, &b.first.rewarded, &b.first.banner, &b.second.interstitial,
                    &b.second.rewarded, &b.second.banner}) {
        f->latency = 0.02;
        f->fill = {true, false, true, true, false, false, true, false, true};
    }
    Start(b, 6);
    int paid = 0, dismissed = 0;
    client->rewardListener->OnFinishWithReward.AddListener([&](IAdListener*, const AdEventArgs&) { ++paid; });
    client->rewardListener->OnDismiss.AddListener([&](IAdListener*, const AdEventArgs&) { ++dismissed; });
    AskForEverything();
    presenter.closeAtOnce = true;
    int watchedVideos = 0, videos = 0;
    for (int frame = 0; frame < 2400; ++frame) {
        // Ticks without waiting for the workers: their callbacks race the main thread's calls.
        engine->Frame(1.0 / 60);
        stand->scheduler.SetNow(engine->time().realtimeSinceStartup);
        if (frame % 7 == 0) client->SetBannerVisibility(frame % 14 == 0);
        if (frame % 5 == 0) client->ShowInterstitial(0);
        if (frame % 3 == 0) {
            presenter.watched = (frame / 3) % 2 == 0;
            if (client->ShowRewardAd()) {
                ++videos;
                watchedVideos += presenter.watched;
            }
        }
        client->IsInterstitialLoaded(0);
        client->IsRewardLoaded();
    }
    // Let every callback in flight arrive.
    for (int i = 0; i < 120; ++i) Tick();
    EXPECT_GT(videos, 20);
    EXPECT_GT(watchedVideos, 0);
    EXPECT_EQ(paid, watchedVideos);
    EXPECT_EQ(dismissed, videos);
}

// The second network, scripted: the test fires its callbacks from threads of its own.
class ScriptedSecondNetwork : public SecondaryAdNetwork {
public:
    void SetSdkKey(const std::string&) override {}
    void Initialize(std::function<void()> done) override { done(); }
    void SetInterstitialCallbacks(SecondaryAdCallbacks) override {}
    void SetRewardedCallbacks(SecondaryAdCallbacks c) override {
        std::lock_guard lock(mutex);
        rewarded = std::move(c);
    }
    void SetBannerCallbacks(SecondaryAdCallbacks) override {}
    void LoadInterstitial(const std::string&) override {}
    void ShowInterstitial(const std::string&) override {}
    void LoadRewarded(const std::string&) override { ++loads; }
    void ShowRewarded(const std::string&) override {}
    void CreateBanner(const std::string&) override {}
    void SetBannerBackgroundColor(const std::string&, uint32_t) override {}
    void ShowBanner(const std::string&) override {}
    void HideBanner(const std::string&) override {}
    void SetPersonalised(bool) override {}

    SecondaryAdCallbacks Rewarded() {
        std::lock_guard lock(mutex);
        return rewarded;
    }
    std::mutex mutex;
    SecondaryAdCallbacks rewarded;
    std::atomic<int> loads{0};
};

TEST_F(AdFloodTest, ARewardReportedTwiceFromTwoThreadsOrAfterTheCloseIsPaidOnce) {
    AdSimBehaviour b = InstantAds();
    b.first.rewarded.fill = {false};
    test::Silence(b.first.interstitial);
    test::Silence(b.first.banner);
    stand = std::make_unique<AdStandIns>(b, &presenter, 2);
    ScriptedSecondNetwork max;
    client = std::make_unique<ConfigUtilityClientAdmobAdaptor>(stand->first, max, Ids());
    client->SetHost(host);
    client->initialize();
    int paid = 0;
    client->rewardListener->OnFinishWithReward.AddListener([&](IAdListener*, const AdEventArgs&) { ++paid; });
    AskForEverything();
    Tick(3);
    ASSERT_GE(max.loads.load(), 1);
    for (int round = 1; round <= 3; ++round) {
        max.Rewarded().loaded("max-reward");
        Tick(2);
        ASSERT_TRUE(client->ShowRewardAd());
        std::vector<std::thread> threads;
        for (int t = 0; t < 4; ++t) threads.emplace_back([&max] { max.Rewarded().rewardReceived("max-reward"); });
        for (auto& t : threads) t.join();
        max.Rewarded().hidden("max-reward");
        max.Rewarded().rewardReceived("max-reward");  // late, after the close
        Tick(2);
        EXPECT_EQ(paid, round);
    }
    client.reset();
}

}  // namespace
}  // namespace qb
