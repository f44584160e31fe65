// The ad controller and the ad policy over the do-nothing client and over a scripted client:
// what the game does with no ads, the reward table, the availability flags, the interstitial
// show, and the pause ad with its cover and counters.
#include <gtest/gtest.h>

#include "tests/game/game_fixture.h"

#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/platform/Dispatcher.h"
#include "engine/store/KeyValueStore.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "game/ads/ADController.h"
#include "game/ads/AdManager.h"
#include "game/ads/DummyConfigUtilityClient.h"
#include "game/core/GameCommon.h"
#include "game/core/GameEvents.h"
#include "game/core/Loader.h"
#include "game/economy/CoinPanel.h"
#include "game/economy/CounterPrefabs.h"
#include "game/economy/EnergyPanel.h"

namespace qb {
namespace {

// A client whose answers the test sets, recording every call the game makes.
class ScriptedClient : public IConfigUtilityClient {
public:
    // Points at a vector owned by the test, so the record can still be read after engine.reset(),
    // when the client itself must no longer be touched. Null simply turns recording off.
    std::vector<std::string>* calls = nullptr;
    // Showing an ad does not use these up: they stay as the test set them. After a show, only the
    // policy's own network flags can stop the next one.
    bool rewardLoaded = false, interLoaded = false;

    void Note(const std::string& s) {
        if (calls) calls->push_back(s);
    }
    // The listeners exist only from this call on, so a test may reach through
    // client->rewardListener after Build(true) but not before.
    void initialize() override {
        Note("initialize");
        bannerListener = std::make_shared<IBannerAdListener>();
        interadListener = std::make_shared<IInterstitialAdListener>();
        rewardListener = std::make_shared<IRewardVideoAdListener>();
    }
    void UpdateOrientation(int o) override { Note("UpdateOrientation " + std::to_string(o)); }
    void ShowBanner(int id, BannerPosition p) override {
        Note("ShowBanner " + std::to_string(id) + " " + std::to_string(int(p)));
    }
    void SetBannerVisibility(bool s) override { Note(std::string("SetBannerVisibility ") + (s ? "1" : "0")); }
    // Drops the second argument and forwards, so both forms leave the same entry in the record.
    void SetBannerVisibility(bool s, bool) override { SetBannerVisibility(s); }
    // Leaves no entry, like the loaded queries below. That keeps exact comparisons of the call
    // list independent of how often the game asks.
    void SetPreferedBannerSize(BannerSize) override {}
    void ForceUpdateBannerPosition(BannerPosition p) override {
        Note("ForceUpdateBannerPosition " + std::to_string(int(p)));
    }
    bool IsBannerLoaded() override { return false; }
    Routine IsBannerLoadedCo(std::function<void(bool)> cb) override { return Later(false, std::move(cb)); }
    void LoadInterstitial() override { Note("LoadInterstitial"); }
    bool IsInterstitialLoaded(int) override { return interLoaded; }
    Routine IsInterstitialLoadedCo(int, std::function<void(bool)> cb) override {
        return Later(interLoaded, std::move(cb));
    }
    // The request is noted even when the answer is false, so counting these entries counts
    // attempts, not ads shown.
    bool ShowInterstitial(int id) override {
        Note("ShowInterstitial " + std::to_string(id));
        return interLoaded;
    }
    Routine ShowInterstitialCo(int id, std::function<void(bool)> cb) override {
        // ShowInterstitial runs while the argument is evaluated, so the request is recorded at
        // once and only its answer waits for a frame.
        return Later(ShowInterstitial(id), std::move(cb));
    }
    void LoadRewardVideo() override { Note("LoadRewardVideo"); }
    bool IsRewardLoaded() override { return rewardLoaded; }
    Routine IsRewardLoadedCo(std::function<void(bool)> cb) override { return Later(rewardLoaded, std::move(cb)); }
    bool ShowRewardAd() override {
        Note("ShowRewardAd");
        return rewardLoaded;
    }
    Routine ShowRewardAdCo(std::function<void(bool)> cb) override { return Later(ShowRewardAd(), std::move(cb)); }
    void CleanUp() override { Note("CleanUp"); }

    // As an SDK does: the callback comes from a thread of its own.
    template <class L>
    void RaiseFromWorker(const std::shared_ptr<L>& listener, AdEvent L::*event) {
        // The join makes the by-reference captures valid for the thread's whole life. It also
        // means that on return the event has already been handed over, so a test needs just one
        // Step() to see its effect.
        std::thread([&] { RaiseOnMainThread(listener, event); }).join();
    }

private:
    // Both parameters are taken by value because they must survive in the coroutine across the
    // wait; a reference could dangle by the next frame. The value is therefore the one at the time
    // of asking, even if the test changes the flag before the answer arrives. An empty callback is
    // allowed.
    static Routine Later(bool v, std::function<void(bool)> cb) {
        co_await NextFrame();
        if (cb) cb(v);
    }
};

// Serves as the owner of event listeners. A listener's life is tied to its owner, which lets a
// test remove one by destroying the object.
struct Probe : Behaviour {};

// Runs the real controller and policy in a small scene. Tests steer them through the client's
// flags and AdManager's static flags, and observe them through three channels: the recorded client
// calls, the log lines, and the canvas children.
class AdsTest : public ::qb::test::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        // The engine is built from these pointers, so they are filled in first. They refer to
        // members of the fixture, which have to stay alive as long as the engine uses them.
        services.clock = &clock;
        services.random = &random;
        services.store = &store;
        services.dispatcher = &dispatcher;
        engine = std::make_unique<Engine>(services);
    }
    // Counts log entries that contain the text, not occurrences: an entry holding it twice adds
    // one. A short fragment also matches longer messages.
    int Count(const std::string& part) const {
        int n = 0;
        for (auto& [l, s] : logs) n += s.find(part) != std::string::npos;
        return n;
    }
    bool Logged(const std::string& part) const { return Count(part) > 0; }

    // The scene: a canvas (optionally with the two counters), the controller, the policy with its
    // cover template, then one frame so every Start has run.
    void Build(bool scripted, bool counters = false) {
        // The factory has to be in place before the controller is created, since the controller
        // takes its client from it. Without it the controller falls back to the do-nothing client,
        // which the first test relies on.
        if (scripted)
            ADController::clientFactory = [this] {
                auto c = std::make_unique<ScriptedClient>();
                c->calls = &calls;
                // The raw pointer is taken before ownership leaves with the return value;
                // afterwards the fixture only observes the client.
                client = c.get();
                return c;
            };
        {
            // The inner block ends this scope before Step(). The fields assigned after
            // AddComponent, such as adm and ADcover, are thus set before the first frame runs.
            BuildScope scope;
            canvas = GameObject::Create("Canvas");
            canvas->AddComponent<CanvasScaler>();
            canvas->AddComponent<Canvas>()->Fit(1080, 1920);
            canvas->transform()->SetSize(1080, 1920);
            GameObject::Create("Background", canvas)->transform()->Stretch();
            if (counters) BuildCounters();
            controller = GameObject::Create("ADController")->AddComponent<ADController>();
            manager = GameObject::Create("AdManager")->AddComponent<AdManager>();
            manager->adm = controller;
            manager->ADcover = [](GameObject* parent) {
                // Cover() finds the cover by this name among the canvas's direct children, so the
                // name and the parent must match what it looks for.
                auto* cover = GameObject::Create("ADcover", parent);
                cover->transform()->Stretch();
                cover->AddComponent<Image>();
                return cover;
            };
        }
        Step();
    }
    // Needs the canvas to exist already. The three layers are siblings created from back to front:
    // hide, normal, high. Both panels start in the normal layer and are given all three. A scene
    // built without this step has no coin counter, the case the missing-target test needs.
    void BuildCounters() {
        auto container = [this](const char* name) {
            auto* go = GameObject::Create(name, canvas);
            go->transform()->Stretch();
            return go;
        };
        auto* hide = container("hideSorting");
        auto* normal = container("normalSorting");
        auto* high = container("highSorting");
        auto number = [](GameObject* parent) { return GameObject::Create("Text", parent)->AddComponent<Text>(); };
        auto point = [](GameObject* parent) {
            auto* go = GameObject::Create("endPoint", parent);
            go->transform()->SetSize(60, 60);
            return go->transform();
        };
        auto* c = GameObject::Create("CoinPanel", normal);
        auto* coin = c->AddComponent<CoinPanel>();
        coin->cointext = number(c);
        coin->endPoint = point(c);
        coin->coinimg = Prefabs::CoinIcon;
        coin->normalSorting = normal;
        coin->highSorting = high;
        coin->hideSorting = hide;
        auto* e = GameObject::Create("EnergyPanel", normal);
        auto* energy = e->AddComponent<EnergyPanel>();
        energy->engText = number(e);
        energy->endPoint = point(e);
        energy->energyImg = Prefabs::EnergyIcon;
        energy->normalSorting = normal;
        energy->highSorting = high;
        energy->hideSorting = hide;
    }
    // Sends both halves with no frame in between, as one trip out of the app. Each half writes its
    // own "In background" line, so one call adds two to that count.
    void Resume() {
        engine->SendApplicationPause(true);
        engine->SendApplicationPause(false);
    }
    // A destroyed object can remain among the children until the engine removes it, so one that is
    // pending destruction counts as gone. Returns null when there is no live cover.
    GameObject* Cover() const {
        for (auto& ch : canvas->children())
            if (ch->name == "ADcover" && !ch->IsPendingDestroy()) return ch.get();
        return nullptr;
    }
    // Compares whole entries, unlike Count(), so "ShowInterstitial 0" does not match a call with
    // another id.
    int CallCount(const std::string& c) const { return int(std::count(calls.begin(), calls.end(), c)); }

    // The fixed start time and the fixed seed make runs repeatable.
    ManualClock clock{0};
    Random random{5};
    KeyValueStore store{""};
    MainThreadDispatcher dispatcher;
    EngineServices services;
    std::vector<std::string> calls;
    // Not owned. It stays null after Build(false) and must not be used once the engine has been
    // reset.
    ScriptedClient* client = nullptr;
    GameObject* canvas = nullptr;
    ADController* controller = nullptr;
    AdManager* manager = nullptr;
};

TEST_F(AdsTest, WithTheDoNothingClientNoOfferIsReadyAndNoAdEverShows) {
    Build(false);
    auto* c = controller->configclient.get();
    ASSERT_NE(dynamic_cast<DummyConfigUtilityClient*>(c), nullptr);
    ASSERT_TRUE(c->bannerListener && c->interadListener && c->rewardListener);
    // The policy holds the very listener object the client raises events on, not one of its own.
    // Otherwise events emitted there would not reach it.
    EXPECT_EQ(manager->rewardedAd, c->rewardListener);
    EXPECT_EQ(DummyConfigUtilityClient::BannerADID, std::vector<std::string>{"dummyid"});

    // Even with the network flags up, the client itself has nothing.
    AdManager::admob_video_ok = AdManager::admob_full_ok = true;
    EXPECT_FALSE(manager->rewardedAdIsLoaded());
    EXPECT_FALSE(manager->interAdIsLoaded());
    // A marker that no request in this test uses. If a refused request still stored its type, the
    // 9 would become 0.
    manager->rewardType = 9;
    manager->UserChoseToWatchAd(0);
    EXPECT_EQ(manager->rewardType, 9);
    // A refused show must not spend the network's flag.
    EXPECT_TRUE(AdManager::admob_video_ok);
    manager->ShowInterAd();
    EXPECT_TRUE(Logged("ShowInterAd"));
    EXPECT_TRUE(AdManager::admob_full_ok);
    // The first return is skipped whatever is loaded, so one round would prove little. The second
    // and third get past that rule and are stopped only because the client has no interstitial,
    // while admob_full_ok is still up.
    for (int i = 0; i < 3; ++i) {
        Resume();
        Step(5);
        EXPECT_EQ(Cover(), nullptr);
        EXPECT_FALSE(AdManager::isADcovering);
    }
    EXPECT_EQ(AdManager::pausecnt, 3);
    EXPECT_FALSE(AdManager::applicationPauseByAd);
    EXPECT_FALSE(Logged("ad_video_show"));
    EXPECT_FALSE(Logged("ad_full_show"));

    // The deferred forms answer false, and not in the frame they were asked.
    controller->StartCoroutine(controller->showInterstitialAdCo());
    controller->StartCoroutine(controller->showRewardAdCo());
    EXPECT_FALSE(Logged("show inter result"));
    Step();
    EXPECT_TRUE(Logged("show inter result False"));
    EXPECT_TRUE(Logged("show reward result False"));
}

TEST_F(AdsTest, ControllerStartsTheClientAndAsksForBannerInterstitialAndVideoInOrder) {
    Build(true);
    // The comparison is exact, so an extra, missing or reordered call fails it. The numbers are
    // the arguments: banner id 0 at the position whose enum value is 2, and orientation 1, which
    // becomes 2 once the screen is 1920 by 1080.
    const std::vector<std::string> expected = {
        "initialize",       "ShowBanner 0 2",  "UpdateOrientation 1",  "SetBannerVisibility 1",
        "LoadInterstitial", "LoadRewardVideo", "SetBannerVisibility 1"};  // the last one: the policy's banner request
    EXPECT_EQ(calls, expected);
    EXPECT_EQ(client->Host(), controller);
    EXPECT_EQ(client->rewardListener->OnFinishWithReward.Count(), 2u);  // controller and policy
    engine->SetScreenSize(1920, 1080);
    controller->onOrientationChange();
    EXPECT_EQ(calls.back(), "UpdateOrientation 2");
    controller->forceUpdateBannerPos();
    EXPECT_EQ(calls.back(), "ForceUpdateBannerPosition 2");
    client->interLoaded = true;
    controller->StartCoroutine(controller->showInterstitialAdCo());
    Step();
    EXPECT_TRUE(Logged("show inter result True"));

    // Copies brought by a later scene remove themselves; the first pair lives on.
    engine->RegisterScene("Next", [](Scene&) {
        GameObject::Create("ADController")->AddComponent<ADController>();
        GameObject::Create("AdManager")->AddComponent<AdManager>();
    });
    engine->LoadScene("Next");
    // The load may take several frames. The bound of ten keeps a load that never completes from
    // looping for ever, and the extra Step() afterwards lets the duplicates finish removing
    // themselves.
    for (int i = 0; i < 10 && engine->GetActiveScene()->name() != "Next"; ++i) Step();
    Step();
    EXPECT_EQ(ADController::_instance, controller);
    EXPECT_EQ(AdManager::_instance, manager);
    // The scripted factory is still installed and writes to the same record, so a duplicate
    // controller that started a client would show up here as a second "initialize".
    EXPECT_EQ(CallCount("initialize"), 1);
    EXPECT_EQ(engine->GetActiveScene()->FindRoot("ADController"), nullptr);
    EXPECT_EQ(engine->GetActiveScene()->FindRoot("AdManager"), nullptr);

    // Tearing down the engine takes the controller with it, which must clean up its client. The
    // check reads the fixture's record because the client pointer is no longer usable.
    engine.reset();
    EXPECT_EQ(calls.back(), "CleanUp");
}

TEST_F(AdsTest, RewardTablePaysByTheLastRequestedType) {
    // This one amount pays both coins and energy, hence the 25 in both columns of the table.
    Loader::video_reward_coins = 25;
    Build(true, true);
    std::vector<std::string> daily;
    auto* box = GameObject::Create("DailyBox")->AddComponent<Probe>();
    GameEvents::RewardedVideoReadyChanged.AddListener(box, [&] { daily.push_back("buttons"); });
    GameEvents::DailyBoxVideoRewarded.AddListener(box, [&](int type) { daily.push_back(type == 2 ? "coin" : "card"); });
    struct Row {
        int type;
        int coins, energy;
        const char* daily;
    };
    // Type 0 pays coins, 1 and 4 pay energy, and 2 and 3 go to the daily box as an event without
    // touching either balance. The last two rows, 5 and -1, check that an unknown type pays
    // nothing.
    const std::vector<Row> table = {
        {0, 25, 0, ""}, {1, 0, 25, ""}, {2, 0, 0, "coin"}, {3, 0, 0, "card"},
        {4, 0, 25, ""}, {5, 0, 0, ""},  {-1, 0, 0, ""},
    };
    for (auto& r : table) {
        int coins = GameCommon::totalCoin(), energy = GameCommon::energy();
        daily.clear();
        // Set again for each row because every accepted request spends the AdMob flag.
        client->rewardLoaded = true;
        AdManager::admob_video_ok = true;
        manager->UserChoseToWatchAd(r.type);
        EXPECT_EQ(manager->rewardType, r.type);
        // Emitted directly on the main thread, so the handlers have finished when this returns.
        // The balances are checked before the flights play: the payment does not wait for the
        // animation.
        client->rewardListener->OnFinishWithReward.Emit(client->rewardListener.get(), AdEventArgs{});
        EXPECT_EQ(GameCommon::totalCoin() - coins, r.coins) << r.type;
        EXPECT_EQ(GameCommon::energy() - energy, r.energy) << r.type;
        // The list is compared whole, so a stray "buttons" entry would fail too: paying a reward
        // does not by itself refresh the offer buttons.
        EXPECT_EQ(daily, r.daily[0] ? std::vector<std::string>{r.daily} : std::vector<std::string>{}) << r.type;
        StepSeconds(3);  // let the flights land
    }
    EXPECT_FALSE(Logged("stored directly"));
    EXPECT_EQ(Count("# On Video End #"), int(table.size()));

    // Two requests before the first video ends: the second one's type is paid, once.
    int coins = GameCommon::totalCoin(), energy = GameCommon::energy();
    AdManager::admob_video_ok = AdManager::applovin_video_ok = true;
    manager->UserChoseToWatchAd(0);
    EXPECT_FALSE(AdManager::admob_video_ok);  // AdMob's is used first
    EXPECT_TRUE(AdManager::applovin_video_ok);
    manager->UserChoseToWatchAd(1);
    EXPECT_FALSE(AdManager::applovin_video_ok);
    client->rewardListener->OnFinishWithReward.Emit(client->rewardListener.get(), AdEventArgs{});
    // The first request's type 0 was overwritten by 1, so its coins are never paid; the single
    // reward event gives 25 energy.
    EXPECT_EQ(GameCommon::totalCoin(), coins);
    EXPECT_EQ(GameCommon::energy() - energy, 25);
    // Seven rows plus the two requests above make nine calls. The refused third request below
    // leaves the count at nine.
    EXPECT_EQ(CallCount("ShowRewardAd"), int(table.size()) + 2);
    EXPECT_TRUE(AdManager::applicationPauseByAd);
    EXPECT_TRUE(Logged("ad_video_show"));

    // Both flags spent: a third request shows nothing.
    manager->UserChoseToWatchAd(4);
    // Type 4 was refused before it could be stored, so the type of the last accepted request
    // stands.
    EXPECT_EQ(manager->rewardType, 1);
    EXPECT_EQ(CallCount("ShowRewardAd"), int(table.size()) + 2);
}

TEST_F(AdsTest, RewardWithoutItsTargetIsLoggedAndFailuresDoNotEscape) {
    Loader::video_reward_coins = 20;
    Build(true);  // no counters in this scene
    int coins = GameCommon::totalCoin();
    manager->PayReward(0);
    EXPECT_EQ(GameCommon::totalCoin() - coins, 20);  // still the player's
    EXPECT_TRUE(Logged("no coin counter"));
    manager->PayReward(3);
    EXPECT_TRUE(Logged("no daily box for the card reward"));

    // A daily box that is gone is not called; one that throws is caught and logged.
    int called = 0;
    {
        auto* box = GameObject::Create("DailyBox");
        GameEvents::DailyBoxVideoRewarded.AddListener(box->AddComponent<Probe>(), [&](int) { ++called; });
        // Destruction completes during a frame, so the Step() below is needed before the payment
        // for the box to be really gone.
        Destroy(box);
        Step();
    }
    manager->PayReward(2);
    EXPECT_EQ(called, 0);
    GameEvents::DailyBoxVideoRewarded.AddListener(GameObject::Create("DailyBox")->AddComponent<Probe>(),
                                                  [](int) { throw std::runtime_error("box broke"); });
    // If the exception left PayReward, it would end this test here instead of reaching the log.
    manager->PayReward(2);
    EXPECT_TRUE(Logged("box broke"));
}

TEST_F(AdsTest, VideoLoadedAndDismissedRefreshTheOfferButtons) {
    Build(true);
    std::vector<std::string> seen;
    auto* owner = GameObject::Create("Screens")->AddComponent<Probe>();
    // Listeners run in the order they were added, which the exact list below checks. The name is
    // captured by value because the loop variable changes on each pass.
    for (const char* screen : {"shop", "quiz", "daily"})
        GameEvents::RewardedVideoReadyChanged.AddListener(owner, [&seen, screen] { seen.push_back(screen); });
    auto* r = client->rewardListener.get();
    r->OnSuccess.Emit(r, AdEventArgs{});
    EXPECT_TRUE(Logged("# On Video Loaded #"));
    EXPECT_EQ(seen, (std::vector<std::string>{"shop", "quiz", "daily"}));

    // A video closed without its reward pays nothing, and the buttons refresh all the same.
    int energy = GameCommon::energy();
    // Type 4 would add energy if a dismissal were treated as a finished video, so the unchanged
    // balance below has something to detect.
    manager->rewardType = 4;
    // Added last, so the three screens are notified before it throws. The handler has to catch the
    // exception and put its text in the log.
    GameEvents::RewardedVideoReadyChanged.AddListener(owner, [] { throw std::runtime_error("button gone"); });
    r->OnDismiss.Emit(r, AdEventArgs{});
    EXPECT_TRUE(Logged("# On Video Dismiss #"));
    EXPECT_TRUE(Logged("On Dismiss something wrong!!! : button gone"));
    EXPECT_EQ(GameCommon::energy(), energy);
    // These two events have no expected result; the test only requires that their handlers run
    // without throwing.
    r->OnShow.Emit(r, AdEventArgs{});
    r->OnFailure.Emit(r, AdErrorEventArgs{});
}

TEST_F(AdsTest, CallbacksFromAnotherThreadReachThePolicyOnTheMainThread) {
    Loader::video_reward_coins = 20;
    Build(true);
    const auto main = std::this_thread::get_id();
    std::vector<std::thread::id> seenOn;
    auto* owner = GameObject::Create("Shop")->AddComponent<Probe>();
    GameEvents::RewardedVideoReadyChanged.AddListener(owner, [&] { seenOn.push_back(std::this_thread::get_id()); });
    client->RaiseFromWorker(client->rewardListener, &IRewardVideoAdListener::OnSuccess);
    EXPECT_FALSE(Logged("# On Video Loaded #"));  // queued, not run on the worker
    Step();
    EXPECT_TRUE(Logged("# On Video Loaded #"));
    // One entry with this thread's id shows both that the refresh happened once and that it ran
    // where the engine is stepped.
    EXPECT_EQ(seenOn, std::vector<std::thread::id>{main});

    int energy = GameCommon::energy();
    // Set by hand because no video was requested here; it makes the reward pay 20 energy.
    manager->rewardType = 4;
    client->RaiseFromWorker(client->rewardListener, &IRewardVideoAdListener::OnFinishWithReward);
    // The worker has already finished, yet nothing is paid until a frame empties the queue.
    EXPECT_EQ(GameCommon::energy(), energy);
    Step();
    EXPECT_EQ(GameCommon::energy() - energy, 20);
}

TEST_F(AdsTest, InterstitialNeedsBothTheClientAndAGameFlag) {
    Build(true);
    client->interLoaded = true;
    // The client is ready but both network flags are down, so the policy must refuse and leave no
    // call behind.
    EXPECT_FALSE(manager->interAdIsLoaded());
    manager->ShowInterAd();
    EXPECT_EQ(CallCount("ShowInterstitial 0"), 0);
    EXPECT_FALSE(AdManager::applicationPauseByAd);

    // With both flags up, each show spends exactly one, AdMob's first. The client keeps answering
    // true, so the second show succeeds on the remaining flag alone.
    AdManager::applovin_full_ok = true;
    AdManager::admob_full_ok = true;
    manager->ShowInterAd();
    EXPECT_EQ(CallCount("ShowInterstitial 0"), 1);
    EXPECT_FALSE(AdManager::admob_full_ok);
    EXPECT_TRUE(AdManager::applovin_full_ok);
    EXPECT_TRUE(AdManager::applicationPauseByAd);
    EXPECT_TRUE(Logged("ad_full_show"));
    manager->ShowInterAd();
    EXPECT_FALSE(AdManager::applovin_full_ok);
    EXPECT_EQ(CallCount("ShowInterstitial 0"), 2);

    // The opposite case: a flag is up but the client has nothing.
    client->interLoaded = false;
    AdManager::admob_full_ok = true;
    EXPECT_FALSE(manager->interAdIsLoaded());
}

TEST_F(AdsTest, PauseAdSkipsTheFirstResumeAndTheOneAfterAnAdThenCoversForTwoSeconds) {
    Build(true);
    client->interLoaded = true;
    AdManager::admob_full_ok = true;

    Resume();  // the first return of a run never shows an ad
    Step(3);
    EXPECT_EQ(Cover(), nullptr);
    EXPECT_EQ(AdManager::pausecnt, 1);
    EXPECT_EQ(Count("In background"), 2);

    AdManager::applicationPauseByAd = true;  // the game itself sent the player away
    Resume();
    Step(3);
    EXPECT_EQ(Cover(), nullptr);
    // The mark excuses one return only and is cleared by it, so the next trip is treated as a real
    // one.
    EXPECT_FALSE(AdManager::applicationPauseByAd);
    EXPECT_EQ(AdManager::pausecnt, 2);

    Resume();  // a real trip out of the app
    EXPECT_EQ(AdManager::pausecnt, 3);
    Step();
    GameObject* cover = Cover();
    ASSERT_NE(cover, nullptr);
    EXPECT_EQ(cover, canvas->children().back().get());  // drawn above everything
    EXPECT_TRUE(AdManager::isADcovering);
    // The interstitial waits until the cover has had its time; it is requested only when the cover
    // goes away.
    EXPECT_EQ(CallCount("ShowInterstitial 0"), 0);
    // The two steps bracket the limit: after 1.9 seconds the cover must still be up, and the
    // further 0.2 brings the total to about 2.1, past the two seconds.
    StepSeconds(1.9);
    EXPECT_NE(Cover(), nullptr);
    StepSeconds(0.2);
    EXPECT_EQ(Cover(), nullptr);
    EXPECT_FALSE(AdManager::isADcovering);
    EXPECT_FALSE(manager->currentCover);
    EXPECT_EQ(CallCount("ShowInterstitial 0"), 1);
    EXPECT_FALSE(AdManager::admob_full_ok);
    // Showing the interstitial sends the player out of the game, so the policy marks the coming
    // return itself. Without the mark, closing one ad would bring up the next cover.
    EXPECT_TRUE(AdManager::applicationPauseByAd);
    EXPECT_TRUE(Logged("ad_full_show"));

    Resume();  // the return from that interstitial
    Step(3);
    EXPECT_EQ(Cover(), nullptr);
    EXPECT_EQ(AdManager::pausecnt, 4);

    // A pause alone is not a return, and with no interstitial loaded nothing covers the screen.
    engine->SendApplicationPause(true);
    EXPECT_EQ(AdManager::pausecnt, 4);
    engine->SendApplicationPause(false);
    // The client still answers true here; it is the AdMob flag, spent by the show above, that
    // leaves nothing to present.
    Step(3);
    EXPECT_EQ(Cover(), nullptr);
    EXPECT_EQ(AdManager::pausecnt, 5);
}

TEST_F(AdsTest, PauseAdCoverHoldsOnRealTimeWhileTheGameIsPaused) {
    Build(true);
    client->interLoaded = true;
    AdManager::applovin_full_ok = true;
    // Stands in for a first return already used up, so the Resume() below goes straight to the
    // cover.
    AdManager::pausecnt = 1;
    // Stops scaled time entirely. A cover timed on it would still be up after the 2.1 seconds
    // below, and the interstitial would never be requested.
    Time::SetTimeScale(0);
    Resume();
    Step();
    ASSERT_NE(Cover(), nullptr);
    StepSeconds(2.1);
    EXPECT_EQ(Cover(), nullptr);
    EXPECT_FALSE(AdManager::applovin_full_ok);
    EXPECT_EQ(CallCount("ShowInterstitial 0"), 1);
    Time::SetTimeScale(1);
}

}  // namespace
}  // namespace qb
