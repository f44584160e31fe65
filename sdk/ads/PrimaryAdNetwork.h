// The first ad network: ad objects that are loaded, then shown once (interstitial, rewarded video,
// app-open ad), and banner views. Calls are made on the main thread; every callback may come on
// another thread, some time later.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace qb {

// A paid impression: micro-units of the currency (1,000,000 = one unit) and its ISO code.
struct AdPaidValue {
    int64_t valueMicros = 0;
    std::string currencyCode;
};

struct FullScreenAdHandlers {
    std::function<void()> opened;
    std::function<void()> closed;
    std::function<void()> impression;
    std::function<void(const std::string& error)> failedToShow;
    std::function<void(const AdPaidValue&)> paid;
};

class PrimaryFullScreenAd {
public:
    virtual ~PrimaryFullScreenAd() = default;
    virtual void SetHandlers(FullScreenAdHandlers handlers) = 0;
    virtual bool CanShow() const = 0;
    // onReward (a rewarded video only) comes before `closed` when the video was watched to its end.
    virtual void Show(std::function<void()> onReward = {}) = 0;
    virtual void Destroy() = 0;
    virtual std::string ResponseInfo() const = 0;
};

struct BannerViewHandlers {
    std::function<void()> loaded;
    std::function<void(const std::string& error)> loadFailed;
    std::function<void()> clicked;
    std::function<void(const AdPaidValue&)> paid;
};

enum class PrimaryBannerSize { Smart, FullWidth90, FullWidth50, Standard320x50 };

class PrimaryBannerView {
public:
    virtual ~PrimaryBannerView() = default;
    virtual void SetHandlers(BannerViewHandlers handlers) = 0;
    virtual void Load() = 0;
    virtual void Show() = 0;
    virtual void Hide() = 0;
    virtual void SetPosition(bool top) = 0;
    virtual void Destroy() = 0;
};

class PrimaryAdNetwork {
public:
    virtual ~PrimaryAdNetwork() = default;
    using LoadDone = std::function<void(std::shared_ptr<PrimaryFullScreenAd> ad, const std::string& error)>;

    virtual void Initialize(std::function<void()> onStarted) = 0;
    virtual void LoadInterstitial(const std::string& unitId, LoadDone done) = 0;
    virtual void LoadRewarded(const std::string& unitId, LoadDone done) = 0;
    virtual void LoadAppOpen(const std::string& unitId, bool portrait, LoadDone done) = 0;
    virtual std::shared_ptr<PrimaryBannerView> CreateBanner(const std::string& unitId, PrimaryBannerSize size,
                                                            bool top) = 0;
    // What the player's consent allows: without it, ads are served without personal data.
    virtual void SetPersonalised(bool personalised) = 0;
};

}  // namespace qb
