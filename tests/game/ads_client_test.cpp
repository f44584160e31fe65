// The two-network ad client over the simulated networks: back-off and its reset, the four
// independent counters, the first network winning, the banner's move to the second network and the
// hide before its first load, requests remembered before start-up and before consent, revenue
// reports, display failures that end a show, and one reward per shown video.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/ads/AdManager.h"
#include "tests/game/ads_fixture.h"

namespace qb {
namespace {

using test::InstantAds;
using test::Silence;

// Drives the ad client through scripted networks and checks what it requests, shows, pays and
// logs. A test describes the networks' answers in an AdSimBehaviour, calls Start, asks for loads
// and then advances time with Tick or TickSeconds, so no test sleeps. What happened is read from
// the request counters on stand, the ads and banners on presenter, the client's own fields and the
// collected logs. Tests that loop over several cases reset the client and then the stand at the
// end of each pass, so the next Start begins anew.
class AdClientTest : public test::AdStackFixture {
protected:
    // The delays of "Delay Run function in N second" lines, in order.
    std::vector<std::string> Delays() const {
        // Takes the text between the head and the next space, so a wait of 16 seconds yields "16".
        std::vector<std::string> out;
        const std::string head = "Delay Run function in ";
        for (auto& [l, s] : logs)
            if (s.rfind(head, 0) == 0) out.push_back(s.substr(head.size(), s.find(' ', head.size()) - head.size()));
        return out;
    }
    // Silences the four other formats listed here, because Delays() does not tell formats apart
    // and their retries would mix into its list.
    static AdSimBehaviour OnlyAdmobInterstitial(std::vector<bool> fill) {
        AdSimBehaviour b = InstantAds();
        b.first.interstitial.fill = std::move(fill);
        for (auto* f : {&b.first.rewarded, &b.first.banner, &b.second.interstitial, &b.second.rewarded}) Silence(*f);
        return b;
    }
};

TEST_F(AdClientTest, FailedLoadsBackOffTwoToSixtyFourSecondsAndASuccessResetsTheWait) {
    // Requests 1 to 7 fail, request 8 fills and request 9 fails again. The waits add up to 2 + 4 +
    // 8 + 16 + 32 + 64 + 64 = 190 s, which fits in the 240 s simulated below.
    std::vector<bool> fill(7, false);
    fill.push_back(true);
    fill.push_back(false);
    Start(OnlyAdmobInterstitial(fill));
    client->LoadInterstitial();
    // The moment of every load request over the next four minutes.
    std::vector<double> at;
    for (int frame = 0; frame < 240 * 60; ++frame) {
        int before = stand->first.loadRequests("interstitial");
        Tick();
        // The counter is compared before and after one tick, so each entry is the time of the
        // frame in which a request went out. Eight requests give the seven gaps tested below.
        if (stand->first.loadRequests("interstitial") > before) at.push_back(engine->time().realtimeSinceStartup);
    }
    ASSERT_EQ(at.size(), 8u);
    const double waits[] = {2, 4, 8, 16, 32, 64, 64};
    for (size_t i = 0; i < 7; ++i) EXPECT_NEAR(at[i + 1] - at[i], waits[i], 0.1) << "retry " << i + 1;
    EXPECT_EQ(client->interstitialRetryAttempt, 0);
    EXPECT_TRUE(AdManager::admob_full_ok);
    // Shown and closed: the next load fails, and its wait starts again at 2 s.
    presenter.closeAtOnce = true;
    ASSERT_TRUE(client->ShowInterstitial(0));
    Tick(10);
    EXPECT_EQ(Delays(), (std::vector<std::string>{"2", "4", "8", "16", "32", "64", "64", "2"}));
}

TEST_F(AdClientTest, EachFormatOfEachNetworkCountsItsOwnFailures) {
    AdSimBehaviour b = InstantAds();
    b.first.interstitial.fill = {false};
    b.first.rewarded.fill = {false, true};
    b.second.interstitial.fill = {false, false, true};
    b.second.rewarded.fill = {false};
    Silence(b.first.banner);
    Start(b);
    AskForEverything();
    // Failures at 0, 2 and 6 s for the formats that keep failing; the others succeed on their try.
    TickSeconds(8);
    // Waits of 2 and 4 s put failures at 0, 2 and 6 s, and the next try would come at 14 s, after
    // the 8 s have passed, so the count stands at 3. A format that filled is back at 0.
    EXPECT_EQ(client->interstitialRetryAttempt, 3);
    EXPECT_EQ(client->rewardedRetryAttempt, 0);
    EXPECT_EQ(client->alFullRetryAttempt, 0);
    EXPECT_EQ(client->alVideoRetryAttempt, 3);
    EXPECT_TRUE(client->IsRewardLoaded());
    EXPECT_TRUE(client->alFullIsReady);
    EXPECT_FALSE(client->alVideoIsReady);
}

TEST_F(AdClientTest, TheFirstNetworkWinsWhenBothHoldAnAdAndTheSecondOneWaitsItsTurn) {
    AdSimBehaviour b = InstantAds();
    Silence(b.first.banner);
    Start(b);
    AskForEverything();
    Tick(4);
    ASSERT_TRUE(client->interstitial && client->alFullIsReady);
    ASSERT_TRUE(client->ShowInterstitial(0));
    ASSERT_EQ(presenter.shown.size(), 1u);
    EXPECT_EQ(presenter.shown[0].network, "AdMob");
    EXPECT_TRUE(client->alFullIsReady);
    ASSERT_TRUE(client->ShowInterstitial(0));  // the AdMob ad is in use until it closes
    ASSERT_EQ(presenter.shown.size(), 2u);
    EXPECT_EQ(presenter.shown[1].network, "MAX");
    EXPECT_FALSE(client->alFullIsReady);
    // The AdMob ad is still open and the MAX ad is spent, so the third call is refused and nothing
    // new is shown.
    EXPECT_FALSE(client->ShowInterstitial(0));
    EXPECT_EQ(presenter.shown.size(), 2u);
}

TEST_F(AdClientTest, RequestsBeforeStartUpAreRememberedAndCarriedOutOnceItHasStarted) {
    AdSimBehaviour b = InstantAds();
    // Start-up takes 1 s, so the check at 0.5 s falls before it and the one at 1.5 s after it.
    // That is also too early for a retry, whose shortest wait is 2 s, so each count of 1 is the
    // remembered request itself.
    b.first.startLatency = 1;
    Silence(b.first.interstitial);
    Silence(b.first.rewarded);
    Silence(b.first.banner);
    Start(b);
    AskForEverything();
    client->LoadInterstitial();  // twice before start-up: still one load
    EXPECT_TRUE(client->loadInterstitialAfterInit && client->loadRewardAfterInit && client->loadBannerAfterInit);
    TickSeconds(0.5);
    EXPECT_EQ(stand->first.loadRequests("interstitial") + stand->first.loadRequests("rewarded") +
                  stand->first.loadRequests("banner"),
              0);
    TickSeconds(1);
    EXPECT_TRUE(client->admobInitialFinished);
    EXPECT_EQ(stand->first.loadRequests("interstitial"), 1);
    EXPECT_EQ(stand->first.loadRequests("rewarded"), 1);
    EXPECT_EQ(stand->first.loadRequests("banner"), 1);
}

TEST_F(AdClientTest, NoLoadBeforeConsentAllowsAdsThenEveryHeldLoadGoesOnce) {
    AdSimBehaviour b = InstantAds();
    Start(b);
    bool allowed = false;
    // The callback reads allowed by reference, so the test can flip the answer later. It has to be
    // in place before AskForEverything for the loads to be held.
    client->canRequestAds = [&allowed] { return allowed; };
    AskForEverything();
    TickSeconds(3);
    for (const char* f : {"interstitial", "rewarded", "banner"}) {
        EXPECT_EQ(stand->first.loadRequests(f), 0) << f;
        EXPECT_EQ(stand->second.loadRequests(f), 0) << f;
    }
    EXPECT_EQ(client->HeldLoads(), 5u);  // three of the first network, two of the second
    client->OnConsentChanged();          // still not allowed: nothing moves
    EXPECT_EQ(client->HeldLoads(), 5u);
    allowed = true;
    client->OnConsentChanged();
    // The second call finds nothing left to send, so each counter stays at 1.
    client->OnConsentChanged();
    TickSeconds(1);
    EXPECT_EQ(stand->first.loadRequests("interstitial"), 1);
    EXPECT_EQ(stand->first.loadRequests("rewarded"), 1);
    EXPECT_EQ(stand->first.loadRequests("banner"), 1);
    EXPECT_EQ(stand->second.loadRequests("interstitial"), 1);
    EXPECT_EQ(stand->second.loadRequests("rewarded"), 1);
    EXPECT_TRUE(client->IsInterstitialLoaded(0) && client->IsRewardLoaded() && client->IsBannerLoaded());
}

TEST_F(AdClientTest, TheBannerRetriesTwiceAfterSixSecondsThenMovesToTheSecondNetworkForGood) {
    AdSimBehaviour b = InstantAds();
    b.first.banner.fill = {false};
    for (auto* f : {&b.first.interstitial, &b.first.rewarded, &b.second.interstitial, &b.second.rewarded}) Silence(*f);
    Start(b);
    AskForEverything();
    Tick(3);
    EXPECT_EQ(stand->first.loadRequests("banner"), 1);
    EXPECT_FALSE(client->useapplovinbanner);
    // Each wait is 6 s and the extra 0.2 s leaves room for the frames around it. Requests go out
    // at about 0, 6 and 12 s, and the third failure switches the banner to the second network.
    TickSeconds(6.2);
    EXPECT_EQ(stand->first.loadRequests("banner"), 2);
    TickSeconds(6.2);
    EXPECT_EQ(stand->first.loadRequests("banner"), 3);
    EXPECT_TRUE(client->useapplovinbanner);
    Tick(3);
    EXPECT_EQ(stand->second.loadRequests("banner"), 1);
    EXPECT_TRUE(client->IsBannerLoaded());
    EXPECT_TRUE(presenter.banners["MAX"]);
    EXPECT_FALSE(presenter.banners["AdMob"]);
    // No more AdMob banner loads, whatever comes.
    TickSeconds(40);
    EXPECT_EQ(stand->first.loadRequests("banner"), 3);
    client->ShowBanner(0, BannerPosition::Bottom);
    EXPECT_EQ(stand->first.loadRequests("banner"), 3);
}

TEST_F(AdClientTest, ABannerHiddenBeforeItsFirstLoadArrivesHiddenOnEitherNetwork) {
    for (bool onMax : {false, true}) {
        SCOPED_TRACE(onMax ? "second network" : "first network");
        ConfigUtilityClientAdmobAdaptor::ResetStatics();
        presenter.banners.clear();
        AdSimBehaviour b = InstantAds();
        b.first.banner.fill = {!onMax};
        b.first.banner.latency = b.second.banner.latency = 1;
        Start(b);
        AskForEverything();
        client->SetBannerVisibility(false);
        // On the second network three failed loads of 1 s and two waits of 6 s take 15 s, and its
        // own load 1 s more, so 18 s leaves room to spare.
        TickSeconds(onMax ? 18 : 2);
        EXPECT_EQ(client->useapplovinbanner, onMax);
        EXPECT_TRUE(client->IsBannerLoaded());
        EXPECT_FALSE(presenter.banners[onMax ? "MAX" : "AdMob"]);
        // Shown on request afterwards.
        client->SetBannerVisibility(true);
        EXPECT_TRUE(presenter.banners[onMax ? "MAX" : "AdMob"]);
        client.reset();
        stand.reset();
    }
}

// One network and format with the text expected for a paid impression. The amount is 0.0025 in
// each case, but AdMob's line gives millionths, 0.0025 * 1000000 = 2500, while MAX's line gives
// 0.0025 itself.
struct RevenueCase {
    const char* network;
    bool rewarded;
    const char* logLine;
    const char* firebaseLine;
    const char* adjustSource;
};

TEST_F(AdClientTest, EveryPaidImpressionIsReportedToBothServicesWithItsTwoLogLines) {
    const RevenueCase cases[] = {
        {"AdMob", false, "<Admob Mediation><<AdmobFullAds>>Received paid event. (currency: EUR, value: 2500",
         "<Admob Firebase>[AdmobMedia][full][EUR][0.0025]", "admob_sdk"},
        {"AdMob", true, "<Admob Mediation><<AdmobVideoAds>>Received paid event. (currency: EUR, value: 2500",
         "<Admob Firebase>[AdmobMedia][video][EUR][0.0025]", "admob_sdk"},
        {"MAX", false, "<Admob Mediation><<MaxFullAds>>Received paid event. (currency: USD, value: 0.0025",
         "<Admob Firebase>[MaxMedia][full][USD][0.0025]", "applovin_max_sdk"},
        {"MAX", true, "<Admob Mediation><<MaxVideoAds>>Received paid event. (currency: USD, value: 0.0025",
         "<Admob Firebase>[MaxMedia][video][USD][0.0025]", "applovin_max_sdk"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.firebaseLine);
        logs.clear();
        AdSimBehaviour b = InstantAds();
        b.first.currency = "EUR";
        for (auto* f : {&b.first.interstitial, &b.first.rewarded, &b.second.interstitial, &b.second.rewarded})
            f->revenue = 0.0025;
        Silence(b.first.banner);
        // The network not under test gets no ads to show, since the first network would win if
        // both held one.
        bool max = std::string(c.network) == "MAX";
        (max ? b.first.interstitial : b.second.interstitial).fill = {false};
        (max ? b.first.rewarded : b.second.rewarded).fill = {false};
        Start(b);
        AskForEverything();
        Tick(4);
        presenter.closeAtOnce = true;
        ASSERT_TRUE(c.rewarded ? client->ShowRewardAd() : client->ShowInterstitial(0));
        Tick(10);
        EXPECT_EQ(CountLogs(c.logLine), 1);
        EXPECT_EQ(CountLogs(c.firebaseLine), 1);
        EXPECT_EQ(CountLogged(std::string("\"source\":\"") + c.adjustSource), 1);
        EXPECT_EQ(CountLogged("\"ad_impression\""), 1);
        EXPECT_EQ(CountLogged(max ? "\"ad_source\":\"TestExchange\"" : "\"ad_source\":\"AdmobMedia\""), 1);
        client.reset();
        stand.reset();
    }
}

TEST_F(AdClientTest, AnInterstitialThatFailsToDisplayEndsTheShowAsAClose) {
    for (bool onMax : {false, true}) {
        SCOPED_TRACE(onMax ? "second network" : "first network");
        logs.clear();
        AdSimBehaviour b = InstantAds();
        Silence(b.first.banner);
        (onMax ? b.first.interstitial : b.second.interstitial).fill = {false};
        (onMax ? b.second.interstitial : b.first.interstitial).show = AdShowOutcome::FailedToShow;
        Start(b);
        int dismissed = 0;
        client->interadListener->OnDismiss.AddListener([&](IAdListener*, const AdEventArgs&) { ++dismissed; });
        AskForEverything();
        Tick(10);
        // Read after the first load has settled and before the show, so the difference is what the
        // failed display caused.
        int loads = onMax ? stand->second.loadRequests("interstitial") : stand->first.loadRequests("interstitial");
        ASSERT_TRUE(client->ShowInterstitial(0));
        Tick(10);
        EXPECT_EQ(dismissed, 1);
        EXPECT_TRUE(presenter.shown.empty());
        if (onMax) {
            // Not at once: a network that keeps failing to display must not spin.
            EXPECT_EQ(stand->second.loadRequests("interstitial"), loads);
            // The retry waits 2 s, and 2.2 s is enough for one but not for two.
            TickSeconds(2.2);
            EXPECT_EQ(stand->second.loadRequests("interstitial"), loads + 1);
        } else {
            EXPECT_EQ(stand->first.loadRequests("interstitial"), loads + 1);
        }
        client.reset();
        stand.reset();
    }
}

TEST_F(AdClientTest, AVideoPaysOnceWhenWatchedAndNeverWhenClosedEarlyOnEitherNetwork) {
    for (bool onMax : {false, true}) {
        for (bool watched : {true, false}) {
            SCOPED_TRACE(std::string(onMax ? "MAX" : "AdMob") + (watched ? " watched" : " closed early"));
            presenter.shown.clear();
            AdSimBehaviour b = InstantAds();
            Silence(b.first.banner);
            (onMax ? b.first.rewarded : b.second.rewarded).fill = {false};
            Start(b);
            // Both listeners write to these locals, so the client has to be reset before they go
            // out of scope at the end of the pass.
            int paid = 0, dismissed = 0;
            client->rewardListener->OnFinishWithReward.AddListener([&](IAdListener*, const AdEventArgs&) { ++paid; });
            client->rewardListener->OnDismiss.AddListener([&](IAdListener*, const AdEventArgs&) { ++dismissed; });
            AskForEverything();
            Tick(10);
            ASSERT_TRUE(client->ShowRewardAd());
            ASSERT_EQ(presenter.shown.size(), 1u);
            EXPECT_EQ(presenter.shown[0].network, onMax ? "MAX" : "AdMob");
            Tick(10);
            // The ad stays open until this call, which also says whether the video was watched to
            // the end. The dismissal is counted in both cases, the reward only when it was
            // watched.
            presenter.CloseAll(watched);
            Tick(10);
            EXPECT_EQ(paid, watched ? 1 : 0);
            EXPECT_EQ(dismissed, 1);
            EXPECT_TRUE(client->IsRewardLoaded());  // the next one was requested on the close
            client.reset();
            stand.reset();
        }
    }
}

}  // namespace
}  // namespace qb
