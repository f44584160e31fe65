// A stand-in ad client for the video offers: it reports a rewarded video ready whenever the test
// says so and, when asked to show it, plays it out through the listener events the way a network
// does (shown, rewarded, closed), on the main thread. It can also fail to show.
#pragma once
#include <functional>
#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "game/ads/ADController.h"
#include "game/ads/AdManager.h"
#include "game/ads/IConfigUtilityClient.h"

namespace qb::test {

class ReadyVideoClient : public IConfigUtilityClient {
public:
    bool ready = true;       // a video is loaded
    bool showFails = false;  // the network fails to show it: closed without being seen
    bool pays = true;        // watched to its end
    int shows = 0;

    void initialize() override {
        bannerListener = std::make_shared<IBannerAdListener>();
        interadListener = std::make_shared<IInterstitialAdListener>();
        rewardListener = std::make_shared<IRewardVideoAdListener>();
    }
    // A video finished loading: the availability flag the client keeps, and the loaded event.
    void Load() {
        ready = true;
        AdManager::admob_video_ok = true;
        RaiseOnMainThread(rewardListener, &IRewardVideoAdListener::OnSuccess);
    }
    bool ShowRewardAd() override {
        ++shows;
        if (!ready) return false;
        ready = false;
        if (!showFails) {
            RaiseOnMainThread(rewardListener, &IRewardVideoAdListener::OnShow);
            if (pays) RaiseOnMainThread(rewardListener, &IRewardVideoAdListener::OnFinishWithReward);
        }
        RaiseOnMainThread(rewardListener, &IRewardVideoAdListener::OnDismiss);
        return !showFails;
    }
    bool IsRewardLoaded() override { return ready; }

    void UpdateOrientation(int) override {}
    void ShowBanner(int, BannerPosition) override {}
    void SetBannerVisibility(bool) override {}
    void SetBannerVisibility(bool, bool) override {}
    void SetPreferedBannerSize(BannerSize) override {}
    void ForceUpdateBannerPosition(BannerPosition) override {}
    bool IsBannerLoaded() override { return false; }
    Routine IsBannerLoadedCo(std::function<void(bool)> cb) override { return Answer(false, std::move(cb)); }
    void LoadInterstitial() override {}
    bool IsInterstitialLoaded(int) override { return false; }
    Routine IsInterstitialLoadedCo(int, std::function<void(bool)> cb) override { return Answer(false, std::move(cb)); }
    bool ShowInterstitial(int) override { return false; }
    Routine ShowInterstitialCo(int, std::function<void(bool)> cb) override { return Answer(false, std::move(cb)); }
    void LoadRewardVideo() override {}
    Routine IsRewardLoadedCo(std::function<void(bool)> cb) override { return Answer(ready, std::move(cb)); }
    Routine ShowRewardAdCo(std::function<void(bool)> cb) override { return Answer(ShowRewardAd(), std::move(cb)); }
    void CleanUp() override {}

private:
    static Routine Answer(bool v, std::function<void(bool)> cb) {
        co_await NextFrame();
        if (cb) cb(v);
    }
};

// The long-lived ad controller and policy over a ReadyVideoClient (null: the do-nothing client),
// as the loading scene would leave them. Returns the client.
inline ReadyVideoClient* MakeAdStack(bool withVideo) {
    ReadyVideoClient* client = nullptr;
    if (withVideo)
        ADController::clientFactory = [&client] {
            auto c = std::make_unique<ReadyVideoClient>();
            client = c.get();
            return c;
        };
    {
        BuildScope scope;  // both wake together when it closes, the controller first
        auto* controller = GameObject::Create("ADController")->AddComponent<ADController>();
        auto* manager = GameObject::Create("AdManager")->AddComponent<AdManager>();
        manager->adm = controller;
    }
    ADController::clientFactory = nullptr;
    if (client) AdManager::admob_video_ok = true;
    return client;
}

}  // namespace qb::test
