// The app-open ad at cold start: requested when the boot loader starts, shown in front of the
// first scene when one has arrived. No app-open ad source is wired in yet, so no ad ever arrives.
#pragma once
#include <memory>
#include <string>

namespace qb {

class AsyncOperation;

class OpenAdsManager {
public:
    static std::string AD_UNIT_ID;
    static bool isShowingAd;
    static std::shared_ptr<AsyncOperation> ao;

    static bool IsAdAvailable();
    static void LoadAd();
    // True: the ad is shown and releases asy when it closes. False: the caller releases it.
    static bool ShowAdIfAvailable(std::shared_ptr<AsyncOperation> asy);
};

}  // namespace qb
