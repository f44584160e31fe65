// The ad stack over the simulated services for client tests: the real networks with a behaviour
// the test sets, a presenter that records what would be drawn, and frames that move the services'
// clock with the game's and wait until their worker threads have called back.
#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/platform/Dispatcher.h"
#include "engine/store/KeyValueStore.h"
#include "game/ads/ConfigUtilityClientAdmobAdaptor.h"
#include "game/ads/OpenAdsManager.h"
#include "sdk/ads/AdStandIns.h"
#include "tests/game/game_fixture.h"

namespace qb::test {

// Draws nothing; keeps each shown ad open until the test closes it (or closes it at once).
class RecordingPresenter : public AdPresenter {
public:
    std::vector<AdPresentation> shown;
    std::map<std::string, bool> banners;
    bool closeAtOnce = false;
    bool watched = true;

    void Present(const AdPresentation& ad, std::function<void(bool)> onClosed) override {
        shown.push_back(ad);
        if (closeAtOnce) onClosed(watched);
        else open_.push_back(std::move(onClosed));
    }
    void SetBanner(const std::string& network, bool visible) override { banners[network] = visible; }
    void CloseAll(bool watchedToEnd) {
        auto open = std::move(open_);
        open_.clear();
        for (auto& close : open) close(watchedToEnd);
    }
    size_t Open() const { return open_.size(); }

private:
    std::vector<std::function<void(bool)>> open_;
};

struct AdHost : Behaviour {};

// Every latency 0: callbacks come on the next frame.
inline AdSimBehaviour InstantAds() {
    std::string error;
    AdSimBehaviour b = *AdSimBehaviour::FromJson(nlohmann::json::object(), error);
    for (auto* f : {&b.first.interstitial, &b.first.rewarded, &b.first.banner, &b.first.appOpen, &b.second.interstitial,
                    &b.second.rewarded, &b.second.banner})
        f->latency = 0;
    b.first.startLatency = b.second.startLatency = 0;
    b.first.rewarded.duration = b.second.rewarded.duration = 0;
    b.consent.latency = 0;
    return b;
}

// A format that never answers within a test.
inline void Silence(AdFormatBehaviour& f) { f.latency = 3600; }

class AdStackFixture : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        ConfigUtilityClientAdmobAdaptor::ResetStatics();
        OpenAdsManager::ResetStatics();
        services.clock = &clock;
        services.random = &random;
        services.store = &store;
        services.dispatcher = &dispatcher;
        engine = std::make_unique<Engine>(services);
        host = GameObject::Create("AdHost")->AddComponent<AdHost>();
    }
    void TearDown() override {
        client.reset();
        engine.reset();
        stand.reset();
        ConfigUtilityClientAdmobAdaptor::ResetStatics();
        OpenAdsManager::ResetStatics();
        GameFixture::TearDown();
    }

    AdIds Ids() const {
        AdIds ids;
        ids.admobBanner = "admob-banner";
        ids.admobInterstitial = "admob-inter";
        ids.admobRewarded = "admob-reward";
        ids.maxInterstitial = "max-inter";
        ids.maxRewarded = "max-reward";
        ids.maxBanner = "max-banner";
        ids.maxSdkKey = "key";
        return ids;
    }

    // The services with behaviour b and a started client over them.
    void Start(const AdSimBehaviour& b, int workers = 1) {
        stand = std::make_unique<AdStandIns>(b, &presenter, workers);
        client = std::make_unique<ConfigUtilityClientAdmobAdaptor>(stand->first, stand->second, Ids());
        client->SetHost(host);
        client->initialize();
    }
    // What the ad controller asks for right after start-up.
    void AskForEverything() {
        client->ShowBanner(0, BannerPosition::Bottom);
        client->SetBannerVisibility(true);
        client->LoadInterstitial();
        client->LoadRewardVideo();
    }

    void Tick(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            engine->Frame(1.0 / 60);
            if (stand) {
                stand->scheduler.SetNow(engine->time().realtimeSinceStartup);
                stand->scheduler.WaitIdle();
            }
        }
    }
    void TickSeconds(double s) { Tick(int(s * 60 + 0.5)); }

    ManualClock clock{0};
    Random random{5};
    KeyValueStore store{""};
    MainThreadDispatcher dispatcher;
    EngineServices services;
    RecordingPresenter presenter;
    std::unique_ptr<AdStandIns> stand;
    std::unique_ptr<ConfigUtilityClientAdmobAdaptor> client;
    AdHost* host = nullptr;
};

}  // namespace qb::test
