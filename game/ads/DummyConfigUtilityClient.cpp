// The do-nothing ad client.
#include "game/ads/DummyConfigUtilityClient.h"

namespace qb {

const std::vector<std::string> DummyConfigUtilityClient::BannerADID = {"dummyid"};
const std::vector<std::string> DummyConfigUtilityClient::InterADID = {"dummyid"};

namespace {
// The callback is taken by value, so the coroutine owns it across the one-frame wait. A reference
// to the caller's function could dangle by then.
Routine AnswerNoLater(std::function<void(bool)> callback) {
    co_await NextFrame();
    if (callback) callback(false);
}
}  // namespace

// A second call would replace the listeners, and handlers attached to the earlier ones would stay
// with those objects. Subscribers therefore attach after this call.
void DummyConfigUtilityClient::initialize() {
    // Listeners that never raise anything, so subscribers can attach as with a real client.
    bannerListener = std::make_shared<IBannerAdListener>();
    interadListener = std::make_shared<IInterstitialAdListener>();
    rewardListener = std::make_shared<IRewardVideoAdListener>();
}

Routine DummyConfigUtilityClient::IsBannerLoadedCo(std::function<void(bool)> callback) {
    return AnswerNoLater(std::move(callback));
}
Routine DummyConfigUtilityClient::IsInterstitialLoadedCo(int, std::function<void(bool)> callback) {
    return AnswerNoLater(std::move(callback));
}
// The show forms answer false too, like their synchronous twins, so a caller waiting on the
// callback goes on without a show.
Routine DummyConfigUtilityClient::ShowInterstitialCo(int, std::function<void(bool)> callback) {
    return AnswerNoLater(std::move(callback));
}
Routine DummyConfigUtilityClient::IsRewardLoadedCo(std::function<void(bool)> callback) {
    return AnswerNoLater(std::move(callback));
}
Routine DummyConfigUtilityClient::ShowRewardAdCo(std::function<void(bool)> callback) {
    return AnswerNoLater(std::move(callback));
}

}  // namespace qb
