// The app-open ad at cold start: requested when the boot loader starts (once consent allows ads),
// shown in front of the first scene when it has arrived, and the scene held until it closes, fails,
// or has been up for kMaxHoldSeconds of wall time.
#pragma once
#include <memory>
#include <string>

namespace qb {

class AsyncOperation;
class PrimaryFullScreenAd;

class OpenAdsManager {
public:
    static std::string AD_UNIT_ID;
    static bool isShowingAd;
    static std::shared_ptr<AsyncOperation> ao;
    static std::shared_ptr<PrimaryFullScreenAd> ad;
    static constexpr double kMaxHoldSeconds = 10;

    static bool IsAdAvailable();
    static void LoadAd();
    // True: the ad is shown and releases asy when it closes. False: the caller releases it.
    static bool ShowAdIfAvailable(std::shared_ptr<AsyncOperation> asy);

    static void HandleAdDidDismissFullScreenContent();
    static void HandleAdFailedToPresentFullScreenContent(const std::string& error);
    static void HandleAdDidPresentFullScreenContent();
    static void HandleAdDidRecordImpression();

    // A load asked for before consent allowed ads is made now (main thread).
    static void ConsentChanged();
    // Main thread, each frame: lets go of a scene held too long.
    static void Tick(double realtime);
    static void ResetStatics();

private:
    static void ReleaseScene();
};

}  // namespace qb
