/*
 * Simulates an ad network that answers loads and shows through callbacks queued on the scheduler,
 * not from inside the call. A load settles its outcome from a per-format counter at once, then
 * after the latency hands over a one-shot ad or an error. Showing that ad queues the opening
 * callbacks and passes a presentation to the presenter, whose close report leads to the reward and
 * closing callbacks. Network, ads and banner views hold one shared state block, so an ad can
 * outlive the network, though not the scheduler or the presenter.
 */
#include "sdk/ads/SimPrimaryAdNetwork.h"

#include <cmath>

namespace qb {

// The flag and counters are atomic because worker threads and the caller's thread may touch them
// together. The other members are set in the network's constructor and only read afterwards, so
// they need no lock.
struct SimPrimaryAdNetwork::Shared {
    CallbackScheduler* scheduler = nullptr;
    AdPresenter* presenter = nullptr;
    std::string currency;
    std::atomic<bool> personalised{true};
    std::atomic<uint64_t> responses{0};
    std::atomic<size_t> interstitials{0}, rewardeds{0}, appOpens{0}, banners{0};

    // Rounds to the nearest micro-unit, so 0.002 gives 2000 even if the floating-point product
    // lands just below it.
    AdPaidValue Paid(double usd) const { return {int64_t(std::llround(usd * 1e6)), currency}; }
};

namespace {

constexpr double kCallbackDelay = 0.05;  // from a call to the callbacks it causes

// One loaded interstitial, rewarded video or app-open ad: shown once.
class SimFullScreenAd : public PrimaryFullScreenAd, public std::enable_shared_from_this<SimFullScreenAd> {
public:
    SimFullScreenAd(std::shared_ptr<SimPrimaryAdNetwork::Shared> shared, std::string format, AdFormatBehaviour b,
                    std::string response)
        : shared_(std::move(shared)), format_(std::move(format)), b_(std::move(b)), response_(std::move(response)) {}

    void SetHandlers(FullScreenAdHandlers h) override {
        std::lock_guard lock(mutex_);
        handlers_ = std::move(h);
    }
    bool CanShow() const override { return !used_ && !destroyed_; }
    std::string ResponseInfo() const override { return response_; }
    // Only blocks later shows; callbacks already queued for this ad still arrive.
    void Destroy() override { destroyed_ = true; }

    void Show(std::function<void()> onReward) override {
        // Each queued item holds this reference, so the ad lives until its callbacks have run even
        // if the game drops it at once. It requires the ad to be owned by a shared_ptr.
        auto self = shared_from_this();
        if (!CanShow()) {
            Later([self] { self->Call(&FullScreenAdHandlers::failedToShow, "the ad was already used"); });
            return;
        }
        // Set before the outcome is looked at, so an ad that fails to display is used up as well
        // and the game must load another.
        used_ = true;
        if (b_.show == AdShowOutcome::FailedToShow) {
            Later([self] { self->Call(&FullScreenAdHandlers::failedToShow, "the ad could not be displayed"); });
            return;
        }
        // Queued before the presenter is called: should the close come back at once, its item gets
        // a later place in the queue and starts after this one.
        Later([self] {
            self->Call(&FullScreenAdHandlers::opened);
            self->Call(&FullScreenAdHandlers::impression);
            self->CallPaid(self->shared_->Paid(self->b_.revenue));
        });
        AdPresentation p;
        p.network = SimPrimaryAdNetwork::kName;
        p.format = format_;
        p.countdown = b_.duration;
        // A 30-second countdown with Completed gives false, the same countdown with ClosedEarly
        // gives true, and a countdown of 0 gives true for either.
        p.closableAtOnce = b_.duration <= 0 || b_.show == AdShowOutcome::ClosedEarly;
        p.personalised = shared_->personalised;
        // Reward and closing share one queued item, so several workers cannot swap them: a handler
        // for closed can rely on the reward having been given already.
        auto closed = [self, onReward = std::move(onReward)](bool watched) {
            self->Later([self, onReward, watched] {
                if (watched && onReward) onReward();
                self->Call(&FullScreenAdHandlers::closed);
            });
        };
        // With no presenter the show counts as watched even when the behaviour says ClosedEarly,
        // so a reward is still paid.
        if (shared_->presenter) shared_->presenter->Present(p, closed);
        else closed(true);
    }

private:
    void Later(std::function<void()> fn) { shared_->scheduler->After(kCallbackDelay, std::move(fn)); }
    // Copies the chosen handler under the lock and runs it after unlocking, so a handler may call
    // SetHandlers on this same ad without deadlocking. An unset handler is skipped.
    void Call(std::function<void()> FullScreenAdHandlers::*which) {
        std::function<void()> fn;
        {
            std::lock_guard lock(mutex_);
            fn = handlers_.*which;
        }
        if (fn) fn();
    }
    void Call(std::function<void(const std::string&)> FullScreenAdHandlers::*which, const std::string& error) {
        std::function<void(const std::string&)> fn;
        {
            std::lock_guard lock(mutex_);
            fn = handlers_.*which;
        }
        if (fn) fn(error);
    }
    void CallPaid(const AdPaidValue& v) {
        std::function<void(const AdPaidValue&)> fn;
        {
            std::lock_guard lock(mutex_);
            fn = handlers_.paid;
        }
        if (fn) fn(v);
    }

    std::shared_ptr<SimPrimaryAdNetwork::Shared> shared_;
    std::string format_;
    AdFormatBehaviour b_;
    std::string response_;
    std::mutex mutex_;
    FullScreenAdHandlers handlers_;
    std::atomic<bool> used_{false}, destroyed_{false};
};

class SimBannerView : public PrimaryBannerView, public std::enable_shared_from_this<SimBannerView> {
public:
    SimBannerView(std::shared_ptr<SimPrimaryAdNetwork::Shared> shared, AdFormatBehaviour b)
        : shared_(std::move(shared)), b_(std::move(b)) {}

    void SetHandlers(BannerViewHandlers h) override {
        std::lock_guard lock(mutex_);
        handlers_ = std::move(h);
    }
    void Load() override {
        if (destroyed_) return;
        // The counter belongs to the network, not to the view, so all banner views draw on one
        // fill list. With fill {false, true}, the first Load on any view fails and every later one
        // fills.
        bool fills = b_.FillsAt(shared_->banners++);
        auto self = shared_from_this();
        shared_->scheduler->After(b_.latency, [self, fills] {
            // Handlers are read when the latency is over, so ones set after Load but before the
            // answer still count.
            BannerViewHandlers h;
            {
                std::lock_guard lock(self->mutex_);
                h = self->handlers_;
            }
            // A view destroyed while its load was under way gets neither a loaded nor a failed
            // callback.
            if (self->destroyed_) return;
            if (!fills) {
                if (h.loadFailed) h.loadFailed("no fill");
                return;
            }
            // Set before the handler runs, so a Show made from inside it already finds the banner
            // drawable.
            self->loaded_ = true;
            if (h.loaded) h.loaded();
            if (h.paid) h.paid(self->shared_->Paid(self->b_.revenue));
        });
    }
    void Show() override {
        shown_ = true;
        Draw();
    }
    void Hide() override {
        shown_ = false;
        Draw();
    }
    void SetPosition(bool top) override { top_ = top; }
    void Destroy() override {
        destroyed_ = true;
        shown_ = false;
        Draw();
    }

private:
    // Only what has loaded is drawn; a view shown before its first load stays empty.
    void Draw() {
        if (shared_->presenter)
            shared_->presenter->SetBanner(SimPrimaryAdNetwork::kName, shown_ && loaded_ && !destroyed_);
    }

    std::shared_ptr<SimPrimaryAdNetwork::Shared> shared_;
    AdFormatBehaviour b_;
    std::mutex mutex_;
    BannerViewHandlers handlers_;
    // Atomic because the load item on a worker reads and sets these while the caller's thread may
    // be using the view.
    std::atomic<bool> loaded_{false}, destroyed_{false};
    bool shown_ = false, top_ = false;
};

}  // namespace

SimPrimaryAdNetwork::SimPrimaryAdNetwork(FirstNetworkBehaviour behaviour, CallbackScheduler& scheduler,
                                         AdPresenter* presenter)
    : shared_(std::make_shared<Shared>()), behaviour_(std::move(behaviour)) {
    shared_->scheduler = &scheduler;
    shared_->presenter = presenter;
    shared_->currency = behaviour_.currency;
}

void SimPrimaryAdNetwork::Initialize(std::function<void()> onStarted) {
    // Loads do not check for this start, so one requested earlier is answered on its own latency.
    shared_->scheduler->After(behaviour_.startLatency, [onStarted = std::move(onStarted)] {
        if (onStarted) onStarted();
    });
}

void SimPrimaryAdNetwork::LoadFullScreen(const std::string& format, const std::string& unitId,
                                         const AdFormatBehaviour& b, std::atomic<size_t>& counter, LoadDone done) {
    // Counted at the request, not at the answer, so outcomes follow the order of calls. With fill
    // {true, false}, request 0 fills and all later ones fail.
    bool fills = b.FillsAt(counter++);
    auto shared = shared_;
    // The behaviour is captured by value because b refers into the network object, which may be
    // gone when the item runs.
    shared_->scheduler->After(b.latency, [shared, format, unitId, b, fills, done = std::move(done)] {
        if (!done) return;
        if (!fills) {
            done(nullptr, "No fill. (code 3, " + format + " " + unitId + ")");
            return;
        }
        // Numbers filled ads across all full-screen formats, starting at 1; failed requests use no
        // number.
        std::string response = "test response " + std::to_string(++shared->responses) + " for " + unitId;
        done(std::make_shared<SimFullScreenAd>(shared, format, b, response), "");
    });
}

void SimPrimaryAdNetwork::LoadInterstitial(const std::string& unitId, LoadDone done) {
    LoadFullScreen("interstitial", unitId, behaviour_.interstitial, shared_->interstitials, std::move(done));
}

void SimPrimaryAdNetwork::LoadRewarded(const std::string& unitId, LoadDone done) {
    LoadFullScreen("rewarded", unitId, behaviour_.rewarded, shared_->rewardeds, std::move(done));
}

void SimPrimaryAdNetwork::LoadAppOpen(const std::string& unitId, bool, LoadDone done) {
    LoadFullScreen("app-open", unitId, behaviour_.appOpen, shared_->appOpens, std::move(done));
}

// The unit id, size and position have no effect here, and nothing is requested until Load is
// called on the view.
std::shared_ptr<PrimaryBannerView> SimPrimaryAdNetwork::CreateBanner(const std::string&, PrimaryBannerSize, bool) {
    return std::make_shared<SimBannerView>(shared_, behaviour_.banner);
}

// Ads read this flag when they are shown, so a change also applies to ads already loaded.
void SimPrimaryAdNetwork::SetPersonalised(bool personalised) { shared_->personalised = personalised; }

// Counts failed requests as well as filled ones; an unknown format name gives 0.
int SimPrimaryAdNetwork::loadRequests(const std::string& format) const {
    if (format == "interstitial") return int(shared_->interstitials);
    if (format == "rewarded") return int(shared_->rewardeds);
    if (format == "app-open") return int(shared_->appOpens);
    if (format == "banner") return int(shared_->banners);
    return 0;
}

}  // namespace qb
