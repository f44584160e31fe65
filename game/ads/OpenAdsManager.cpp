#include "game/ads/OpenAdsManager.h"

#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

namespace qb {

std::string OpenAdsManager::AD_UNIT_ID;
bool OpenAdsManager::isShowingAd = false;
std::shared_ptr<AsyncOperation> OpenAdsManager::ao;

namespace {
bool adHeld = false;
}

bool OpenAdsManager::IsAdAvailable() { return adHeld; }

void OpenAdsManager::LoadAd() {
    Log::Info(Format("<<OpenAds>>Failed to load the ad. (reason: {0})", "no app-open ad source in this build"));
}

bool OpenAdsManager::ShowAdIfAvailable(std::shared_ptr<AsyncOperation>) {
    if (!IsAdAvailable()) {
        Log::Info("<<OpenAds>>Show ad not ready");
        return false;
    }
    if (isShowingAd) {
        Log::Info("<<OpenAds>>ad is show");
        return false;
    }
    return false;
}

}  // namespace qb
