/*
 * Simulates an ad network that addresses ads by unit id and reports through one callback set per
 * format. A load marks its unit ready or reports no fill once the latency is over. A show uses up
 * that mark, queues the display and revenue callbacks, and hands a presentation to the presenter,
 * whose close report leads to the reward and hidden callbacks. Banners queue their own next load
 * after each answer. Queued items share ownership of the state, so it outlives the network object,
 * whose destructor clears a flag that ends the loading.
 */
#include "sdk/ads/SimSecondaryAdNetwork.h"

namespace qb {

namespace {
constexpr double kCallbackDelay = 0.05;
// These values index the per-format arrays, and kKinds is their size; the names below must stay in
// the same order.
enum Kind { kInter, kReward, kBanner, kKinds };
const char* const kFormatNames[kKinds] = {"interstitial", "rewarded", "banner"};
}  // namespace

// The mutex guards the callbacks, the ready marks and the banner wishes. The behaviour and the two
// pointers are set in the network's constructor and only read afterwards.
struct SimSecondaryAdNetwork::State : std::enable_shared_from_this<State> {
    SecondNetworkBehaviour behaviour;
    CallbackScheduler* scheduler = nullptr;
    AdPresenter* presenter = nullptr;
    std::atomic<bool> personalised{true};
    std::atomic<bool> alive{true};
    std::mutex mutex;
    SecondaryAdCallbacks callbacks[kKinds];
    std::map<std::string, bool> ready[kKinds];  // unit -> holds a loaded ad
    std::atomic<size_t> requests[kKinds] = {0, 0, 0};
    // Banners: created units, and whether the game wants each shown.
    std::map<std::string, bool> bannerShown;

    const AdFormatBehaviour& Behaviour(int k) const {
        return k == kInter ? behaviour.interstitial : k == kReward ? behaviour.rewarded : behaviour.banner;
    }
    // Returns a copy so that callbacks run with the mutex free; one that loads or shows the next
    // ad would otherwise deadlock.
    SecondaryAdCallbacks Callbacks(int k) {
        std::lock_guard lock(mutex);
        return callbacks[k];
    }
    SecondaryAdInfo Info(int k, const std::string& unit) const {
        return {unit, behaviour.networkName, Behaviour(k).revenue};
    }

    void Load(int k, const std::string& unit) {
        // One counter serves all units of a format, and banner refreshes advance it too: with fill
        // {true, false}, a lone banner fills once and each refresh fails.
        bool fills = Behaviour(k).FillsAt(requests[k]++);
        auto self = shared_from_this();
        scheduler->After(Behaviour(k).latency, [self, k, unit, fills] {
            if (!self->alive) return;
            auto cb = self->Callbacks(k);
            if (!fills) {
                if (cb.loadFailed) cb.loadFailed(unit, "No fill (code 204)");
            } else {
                {
                    std::lock_guard lock(self->mutex);
                    // Marked before the loaded callback runs, so the game may show the ad from
                    // inside it. A failed load leaves an earlier mark as it was.
                    self->ready[k][unit] = true;
                }
                if (cb.loaded) cb.loaded(unit);
            }
            // A failed banner load is retried as well. The wait starts at this answer, so answers
            // come kBannerRefresh plus the load latency apart.
            if (k == kBanner)
                self->scheduler->After(kBannerRefresh, [self, unit] {
                    if (self->alive) self->Load(kBanner, unit);
                });
            // Banners never pass through Show, so their revenue is reported here on each fill; the
            // other formats report it when displayed.
            if (k == kBanner && fills && cb.revenuePaid) cb.revenuePaid(unit, self->Info(k, unit));
        });
    }

    void Show(int k, const std::string& unit) {
        auto self = shared_from_this();
        bool held = false;
        {
            std::lock_guard lock(mutex);
            // An unknown unit is inserted as false and so ends as "no ad is ready". The mark is
            // cleared whatever follows, so a failed display also needs a new load.
            held = ready[k][unit];
            ready[k][unit] = false;
        }
        const AdFormatBehaviour& b = Behaviour(k);
        if (!held || b.show == AdShowOutcome::FailedToShow) {
            std::string why = held ? "the ad could not be displayed (code -23)" : "no ad is ready (code -24)";
            scheduler->After(kCallbackDelay, [self, k, unit, why] {
                auto cb = self->Callbacks(k);
                if (cb.displayFailed) cb.displayFailed(unit, why);
            });
            return;
        }
        scheduler->After(kCallbackDelay, [self, k, unit] {
            auto cb = self->Callbacks(k);
            if (cb.displayed) cb.displayed(unit);
            if (cb.revenuePaid) cb.revenuePaid(unit, self->Info(k, unit));
        });
        AdPresentation p;
        p.network = SimSecondaryAdNetwork::kName;
        p.format = kFormatNames[k];
        p.countdown = b.duration;
        p.closableAtOnce = b.duration <= 0 || b.show == AdShowOutcome::ClosedEarly;
        p.personalised = personalised;
        // The reward goes out before hidden within one item, which keeps their order with several
        // workers. An interstitial watched to its end reaches hidden alone.
        auto closed = [self, k, unit](bool watched) {
            self->scheduler->After(kCallbackDelay, [self, k, unit, watched] {
                auto cb = self->Callbacks(k);
                if (k == kReward && watched && cb.rewardReceived) cb.rewardReceived(unit);
                if (cb.hidden) cb.hidden(unit);
            });
        };
        if (presenter) presenter->Present(p, closed);
        else closed(true);
    }

    void DrawBanner(const std::string& unit) {
        bool visible = false;
        {
            std::lock_guard lock(mutex);
            // Needs both the game's wish and a fill: ShowBanner before the first fill reports
            // false. The presenter is called after the lock is released.
            visible = bannerShown[unit] && ready[kBanner][unit];
        }
        if (presenter) presenter->SetBanner(SimSecondaryAdNetwork::kName, visible);
    }
};

SimSecondaryAdNetwork::SimSecondaryAdNetwork(SecondNetworkBehaviour behaviour, CallbackScheduler& scheduler,
                                             AdPresenter* presenter)
    : state_(std::make_shared<State>()) {
    state_->behaviour = std::move(behaviour);
    state_->scheduler = &scheduler;
    state_->presenter = presenter;
}

// Queued items cannot be withdrawn from the scheduler, so pending loads and refreshes check this
// flag when they run and stop there.
SimSecondaryAdNetwork::~SimSecondaryAdNetwork() { state_->alive = false; }

void SimSecondaryAdNetwork::SetSdkKey(const std::string& key) { keySet_ = !key.empty(); }

void SimSecondaryAdNetwork::Initialize(std::function<void()> onInitialised) {
    state_->scheduler->After(state_->behaviour.startLatency, [onInitialised = std::move(onInitialised)] {
        if (onInitialised) onInitialised();
    });
}

void SimSecondaryAdNetwork::SetInterstitialCallbacks(SecondaryAdCallbacks c) {
    std::lock_guard lock(state_->mutex);
    state_->callbacks[kInter] = std::move(c);
}
void SimSecondaryAdNetwork::SetRewardedCallbacks(SecondaryAdCallbacks c) {
    std::lock_guard lock(state_->mutex);
    state_->callbacks[kReward] = std::move(c);
}
void SimSecondaryAdNetwork::SetBannerCallbacks(SecondaryAdCallbacks c) {
    std::lock_guard lock(state_->mutex);
    state_->callbacks[kBanner] = std::move(c);
}

void SimSecondaryAdNetwork::LoadInterstitial(const std::string& unit) { state_->Load(kInter, unit); }
void SimSecondaryAdNetwork::ShowInterstitial(const std::string& unit) { state_->Show(kInter, unit); }
void SimSecondaryAdNetwork::LoadRewarded(const std::string& unit) { state_->Load(kReward, unit); }
void SimSecondaryAdNetwork::ShowRewarded(const std::string& unit) { state_->Show(kReward, unit); }

void SimSecondaryAdNetwork::CreateBanner(const std::string& unit) {
    {
        std::lock_guard lock(state_->mutex);
        // A repeated call must not start a second refresh chain for the unit. ShowBanner and
        // HideBanner also insert the entry, so CreateBanner has to come first or the unit never
        // loads.
        if (state_->bannerShown.count(unit)) return;
        state_->bannerShown[unit] = false;
    }
    state_->Load(kBanner, unit);
}

void SimSecondaryAdNetwork::SetBannerBackgroundColor(const std::string&, uint32_t) {}

void SimSecondaryAdNetwork::ShowBanner(const std::string& unit) {
    {
        std::lock_guard lock(state_->mutex);
        state_->bannerShown[unit] = true;
    }
    state_->DrawBanner(unit);
}

void SimSecondaryAdNetwork::HideBanner(const std::string& unit) {
    {
        std::lock_guard lock(state_->mutex);
        state_->bannerShown[unit] = false;
    }
    state_->DrawBanner(unit);
}

// Read when an ad is shown, not when it is loaded.
void SimSecondaryAdNetwork::SetPersonalised(bool personalised) { state_->personalised = personalised; }

// The banner count includes the automatic refreshes; an unknown format gives 0.
int SimSecondaryAdNetwork::loadRequests(const std::string& format) const {
    for (int k = 0; k < kKinds; ++k)
        if (format == kFormatNames[k]) return int(state_->requests[k]);
    return 0;
}

}  // namespace qb
