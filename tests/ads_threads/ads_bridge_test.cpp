// The phone-side bridge client over the simulated phone library: its local configuration and
// lifecycle calls, calls posted to the UI thread, queries that wait at most their time-out and are
// not fooled by a late answer, phone-side failures answered as false, the deferred forms, and the
// listener proxies raising their events on the main thread.
#include <gtest/gtest.h>

#include <algorithm>
#include <thread>

#include "game/ads/ConfigUtilityClient.h"
#include "tests/game/ads_fixture.h"

namespace qb {
namespace {

class BridgeTest : public test::AdStackFixture {
protected:
    void StartBridge(PhoneLibraryBehaviour phone = {}) {
        AdSimBehaviour b = test::InstantAds();
        phone.interstitial.latency = phone.rewarded.latency = 0;
        b.phone = phone;
        stand = std::make_unique<AdStandIns>(b, &presenter, 1);
        ConfigUtilityClient::ResetStatics();
        ConfigUtilityClient::admobinter = "g-inter";
        ConfigUtilityClient::fbreward = "f-reward";
        bridge = std::make_unique<ConfigUtilityClient>(stand->phone);
        bridge->SetHost(host);
        bridge->initialize();
    }
    void TearDown() override {
        if (bridge) bridge->CleanUp();
        bridge.reset();
        AdStackFixture::TearDown();
    }
    std::vector<std::string> Calls() const { return stand->phone.calls(); }
    int Called(const std::string& call) const {
        auto c = Calls();
        return int(std::count(c.begin(), c.end(), call));
    }
    // Frames until the UI thread has run what was posted (it runs on real time).
    // Waits on real time for the UI thread to drain (a loaded machine may take a while), then
    // hands its answers to the main thread; repeats while the main thread posts more.
    void Settle() {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        do {
            while (!stand->phone.UiIdle() && std::chrono::steady_clock::now() < deadline)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            settled_ = stand->phone.calls().size();
            Tick(3);
        } while ((!stand->phone.UiIdle() || stand->phone.calls().size() != settled_) &&
                 std::chrono::steady_clock::now() < deadline);
    }
    std::unique_ptr<ConfigUtilityClient> bridge;
    size_t settled_ = 0;
};

TEST_F(BridgeTest, StartUpHandsOverTheLocalConfigurationAndTheLifecycleInOrder) {
    StartBridge();
    EXPECT_EQ(
        stand->phone.localConfig(),
        R"({"ad":{"banner":{"type":"priority","_orient":1,"ad":[{"type":"google","id":""},{"type":"facebook","id":""}]},)"
        R"("inter":{"type":"priority","ad":[{"type":"google","id":"g-inter"},{"type":"facebook","id":""}],"_orient":1},)"
        R"("_rewarded":{"type":"priority","_orient":1,"ad":[{"type":"google","id":""},{"type":"facebook","id":"f-reward"}]}}})");
    EXPECT_TRUE(Logged(stand->phone.localConfig()));
    bridge->SetPreferedBannerSize(BannerSize::Banner_Height_50);  // too late: logged, not passed on
    EXPECT_TRUE(Logged(LogLevel::Error, "SetPreferedBannerSize should called before ConfigUtilityClient.initialize()"));
    Settle();
    bridge->CleanUp();
    bridge.reset();
    EXPECT_EQ(Calls(), (std::vector<std::string>{"initialize placeholder.example.com", "setPreferedBannerSize 6",
                                                 "getInterstitialAd inter", "onCreate", "onStart", "onResume",
                                                 "onPause", "onStop", "onDestroy"}));
}

TEST_F(BridgeTest, QueriesAnswerFromTheUiThreadAndShowsPassThePlacementThrough) {
    StartBridge();
    bridge->LoadInterstitial();
    bridge->LoadRewardVideo();
    Settle();
    TickSeconds(0.2);
    EXPECT_TRUE(bridge->IsInterstitialLoaded(0));
    EXPECT_TRUE(bridge->IsRewardLoaded());
    EXPECT_TRUE(bridge->ShowInterstitial(7));
    EXPECT_EQ(Called("showInterAd inter 7"), 1);
    EXPECT_FALSE(bridge->IsInterstitialLoaded(0));
}

TEST_F(BridgeTest, AStalledPhoneSideCostsAtMostTheTimeOutAndItsLateAnswerEndsNoLaterWait) {
    StartBridge();
    bridge->LoadRewardVideo();
    Settle();
    TickSeconds(0.2);
    bridge->blockingTimeout = std::chrono::milliseconds(50);
    stand->phone.Stall();
    EXPECT_FALSE(bridge->IsRewardLoaded());
    EXPECT_TRUE(Logged(LogLevel::Error, "<Bridge> isRewardAdLoaded got no answer from the phone side in 50 ms"));
    // The stalled query is answered once the phone side moves again; the next wait must get its own.
    bridge->blockingTimeout = std::chrono::milliseconds(2000);
    stand->phone.Resume();
    EXPECT_TRUE(bridge->IsRewardLoaded());
    EXPECT_EQ(Called("isRewardAdLoaded"), 2);
}

TEST_F(BridgeTest, PhoneSideFailuresAreCaughtNamedAndAnsweredAsFalse) {
    PhoneLibraryBehaviour phone;
    phone.throwingCalls = {"isRewardAdLoaded", "showReward", "loadRewardAd", "getInterstitialAd"};
    StartBridge(phone);
    EXPECT_FALSE(bridge->interad);
    EXPECT_TRUE(Logged(LogLevel::Error, "<Bridge> getInterstitialAd failed on the phone side"));
    bridge->LoadRewardVideo();
    Settle();
    EXPECT_TRUE(Logged(LogLevel::Error, "<Bridge> loadRewardAd failed on the phone side"));
    EXPECT_FALSE(bridge->IsRewardLoaded());
    EXPECT_TRUE(Logged(LogLevel::Error, "<Bridge> isRewardAdLoaded failed on the phone side"));
    EXPECT_FALSE(bridge->ShowRewardAd());
    EXPECT_TRUE(Logged(LogLevel::Error, "<Bridge> showReward failed on the phone side"));
    // Without the interstitial object every interstitial call says so and answers false.
    EXPECT_FALSE(bridge->ShowInterstitial(0));
    EXPECT_EQ(CountLogs("initial error"), 1);
    bool answered = false, answer = true;
    host->StartCoroutine(bridge->IsInterstitialLoadedCo(0, [&](bool r) {
        answered = true;
        answer = r;
    }));
    EXPECT_FALSE(answered);  // never in the frame it was asked
    Tick(2);
    EXPECT_TRUE(answered);
    EXPECT_FALSE(answer);
    EXPECT_EQ(CountLogs("initial error"), 2);
}

TEST_F(BridgeTest, DeferredFormsPollWithoutBlockingAndStillCallWithoutACallback) {
    PhoneLibraryBehaviour phone;
    phone.uiLatency = 0.05;  // the UI thread is slow; the main thread keeps its frames
    StartBridge(phone);
    Settle();
    host->StartCoroutine(bridge->ShowInterstitialCo(3, nullptr));
    int frames = 0;
    bool answered = false;
    host->StartCoroutine(bridge->IsRewardLoadedCo([&](bool) { answered = true; }));
    while (!answered && frames < 600) {
        Tick();
        ++frames;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_TRUE(answered);
    EXPECT_GT(frames, 1);
    Settle();
    EXPECT_EQ(Called("showInterAd inter 3"), 1);
}

TEST_F(BridgeTest, TheProxiesRaiseTheirEventsOnTheMainThread) {
    StartBridge();
    std::thread::id raisedOn;
    int shows = 0;
    std::string source;
    bridge->rewardListener->OnSuccess.AddListener(
        [&](IAdListener*, const AdEventArgs&) { raisedOn = std::this_thread::get_id(); });
    bridge->rewardListener->OnShow.AddListener([&](IAdListener*, const AdEventArgs& e) {
        ++shows;
        if (auto* loaded = dynamic_cast<const AdLoadedEventArgs*>(&e)) source = loaded->Source;
    });
    bridge->LoadRewardVideo();
    Settle();
    TickSeconds(0.2);
    EXPECT_EQ(raisedOn, std::this_thread::get_id());
    EXPECT_TRUE(Logged("reward ad loaded"));
    EXPECT_TRUE(bridge->ShowRewardAd());
    Settle();
    TickSeconds(0.2);
    EXPECT_EQ(shows, 1);
    EXPECT_EQ(source, "bridge");
}

}  // namespace
}  // namespace qb
