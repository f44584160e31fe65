/*
 * One Impl object plays the activity, the configuration class and the ad manager. Posted runnables
 * queue up for UiLoop, which runs them one at a time on the library's own thread. A load schedules
 * its answer on the callback scheduler, where the loaded flag is set before the listener is told;
 * a show uses up that flag and schedules the show and dismiss events. Ad manager calls pass
 * through Note, which records them and throws for the names listed in the behaviour.
 */
#include "sdk/bridge/SimPhoneAdLibrary.h"

#include <algorithm>
#include <chrono>
#include <stdexcept>

namespace qb::phone {

// Lives in a shared_ptr so that scheduled callbacks can keep it alive, or notice that it is gone,
// after the library object has been destroyed.
struct SimPhoneAdLibrary::Impl : Activity, ConfigUtility, AdManager, std::enable_shared_from_this<Impl> {
    PhoneLibraryBehaviour behaviour;
    CallbackScheduler* callbacks = nullptr;

    // Guards the queue, the three flags below, the call list, the configuration and the listener
    // pointers. It is not recursive, so Note, which locks it, must be called before a method takes
    // it.
    mutable std::mutex mutex;
    std::condition_variable wake;
    std::deque<std::function<void()>> uiQueue;
    bool stop = false, stalled = false, running = false;
    std::vector<std::string> calls;
    std::string config;

    std::atomic<size_t> interRequests{0}, rewardRequests{0};
    std::atomic<bool> interLoaded{false}, rewardLoaded{false};
    std::shared_ptr<InterstitialAdListener> interListener;
    std::shared_ptr<RewardedAdListener> rewardListener;
    std::shared_ptr<InterstitialAd> inter;

    // Records the call before it throws, so a failing call still shows up in calls(). Only the
    // first word is compared: "showInterAd inter 7" throws if "showInterAd" is listed.
    void Note(const std::string& call) {
        bool throws = false;
        {
            std::lock_guard lock(mutex);
            calls.push_back(call);
            std::string name = call.substr(0, call.find(' '));
            throws = std::find(behaviour.throwingCalls.begin(), behaviour.throwingCalls.end(), name) !=
                     behaviour.throwingCalls.end();
        }
        if (throws) throw std::runtime_error("phone side: " + call.substr(0, call.find(' ')) + " failed");
    }

    // Activity
    void runOnUiThread(std::function<void()> runnable) override {
        {
            std::lock_guard lock(mutex);
            uiQueue.push_back(std::move(runnable));
        }
        wake.notify_one();
    }

    // ConfigUtility
    void initialize(Activity*, const std::string& host, const std::string& localConfig,
                    const std::vector<std::string>&) override {
        Note("initialize " + host);
        std::lock_guard lock(mutex);
        config = localConfig;
    }

    // AdManager
    void setPreferedBannerSize(int size) override { Note("setPreferedBannerSize " + std::to_string(size)); }
    std::shared_ptr<InterstitialAd> getInterstitialAd(const std::string& name) override;
    void onCreate(Activity*) override { Note("onCreate"); }
    void onStart(Activity*) override { Note("onStart"); }
    void onResume(Activity*) override { Note("onResume"); }
    void onPause(Activity*) override { Note("onPause"); }
    void onStop(Activity*) override { Note("onStop"); }
    void onDestroy(Activity*) override { Note("onDestroy"); }
    void onOritationChange(int o) override { Note("onOritationChange " + std::to_string(o)); }

    bool showInterAd(const std::string& name, int placement) override {
        Note("showInterAd " + name + " " + std::to_string(placement));
        // Takes the flag and clears it in one step, so one filled load pays for one show; a second
        // show without a new load returns false.
        if (!interLoaded.exchange(false)) return false;
        auto self = shared_from_this();
        callbacks->After(0.05, [self] {
            std::shared_ptr<InterstitialAdListener> l;
            {
                // Copies the listener under the lock and calls it after release, because a
                // listener that called back into the library would otherwise deadlock in Note.
                std::lock_guard lock(self->mutex);
                l = self->interListener;
            }
            if (!l) return;
            l->onShow(self->inter.get(), "bridge", "inter-test");
            l->onDismiss(self->inter.get());
        });
        return true;
    }
    void loadRewardAd(std::shared_ptr<RewardedAdListener> listener) override {
        Note("loadRewardAd");
        {
            std::lock_guard lock(mutex);
            rewardListener = listener;
        }
        // The counter is read before it goes up, so the first load asks FillsAt(0), the second
        // FillsAt(1).
        bool fills = behaviour.rewarded.FillsAt(rewardRequests++);
        auto self = shared_from_this();
        // Captures this load's own listener, so a later load with another listener does not
        // redirect the answer.
        callbacks->After(behaviour.rewarded.latency, [self, listener, fills] {
            if (!listener) return;
            // Set before the listener is told, so a listener that asks isRewardAdLoaded gets the
            // new state. A load that does not fill also clears an earlier fill.
            self->rewardLoaded = fills;
            if (fills) listener->onSuccess(nullptr);
            else listener->onFailure(nullptr);
        });
    }
    bool isRewardAdLoaded() override {
        Note("isRewardAdLoaded");
        return rewardLoaded;
    }
    bool showReward() override {
        Note("showReward");
        if (!rewardLoaded.exchange(false)) return false;
        auto self = shared_from_this();
        callbacks->After(0.05, [self] {
            std::shared_ptr<RewardedAdListener> l;
            {
                std::lock_guard lock(self->mutex);
                l = self->rewardListener;
            }
            if (!l) return;
            l->onShow(nullptr, "bridge", "reward-test");
            // The reward comes between show and dismiss, and only for the Completed outcome; with
            // another outcome the listener sees just those two.
            if (self->behaviour.rewarded.show == AdShowOutcome::Completed) l->onFinishWithReward(nullptr);
            l->onDismiss(nullptr);
        });
        return true;
    }
};

namespace {
// Holds the library weakly because Impl owns this object through inter; a shared pointer back
// would form a cycle and neither would be freed.
class SimInterstitial : public InterstitialAd {
public:
    explicit SimInterstitial(std::weak_ptr<SimPhoneAdLibrary::Impl> lib) : lib_(std::move(lib)) {}
    void load(std::shared_ptr<InterstitialAdListener> listener) override {
        auto lib = lib_.lock();
        if (!lib) return;
        lib->Note("load");
        {
            std::lock_guard lock(lib->mutex);
            lib->interListener = listener;
        }
        bool fills = lib->behaviour.interstitial.FillsAt(lib->interRequests++);
        std::weak_ptr<SimPhoneAdLibrary::Impl> weak = lib;
        // The raw self stays valid once weak.lock() succeeds: the library owns this object and
        // never replaces it, and l keeps the library alive during the call.
        lib->callbacks->After(lib->behaviour.interstitial.latency, [weak, listener, fills, self = this] {
            auto l = weak.lock();
            if (!l || !listener) return;
            l->interLoaded = fills;
            if (fills) listener->onSuccess(self);
            else listener->onFailure(self);
        });
    }
    bool isLoaded() override {
        auto lib = lib_.lock();
        if (!lib) return false;
        lib->Note("isLoaded");
        return lib->interLoaded;
    }

private:
    std::weak_ptr<SimPhoneAdLibrary::Impl> lib_;
};
}  // namespace

// Makes the interstitial on the first call and returns that same object for any name. Defined down
// here because it needs the complete SimInterstitial.
std::shared_ptr<InterstitialAd> SimPhoneAdLibrary::Impl::getInterstitialAd(const std::string& name) {
    Note("getInterstitialAd " + name);
    std::lock_guard lock(mutex);
    if (!inter) inter = std::make_shared<SimInterstitial>(weak_from_this());
    return inter;
}

SimPhoneAdLibrary::SimPhoneAdLibrary(PhoneLibraryBehaviour behaviour, CallbackScheduler& callbacks)
    : impl_(std::make_shared<Impl>()) {
    impl_->behaviour = std::move(behaviour);
    impl_->callbacks = &callbacks;
    // Started last, since UiLoop reads impl_ and its behaviour straight away.
    ui_ = std::thread([this] { UiLoop(); });
}

// Sets stop under the mutex so that UiLoop cannot miss the wake-up between its test and its wait.
// Runnables still queued are dropped; join waits for one that is already running.
SimPhoneAdLibrary::~SimPhoneAdLibrary() {
    {
        std::lock_guard lock(impl_->mutex);
        impl_->stop = true;
    }
    impl_->wake.notify_all();
    ui_.join();
}

void SimPhoneAdLibrary::UiLoop() {
    std::unique_lock lock(impl_->mutex);
    while (true) {
        // Stop wins over a stall and over waiting work, so a stalled library can still be
        // destroyed.
        impl_->wake.wait(lock, [this] { return impl_->stop || (!impl_->stalled && !impl_->uiQueue.empty()); });
        if (impl_->stop) return;
        auto fn = std::move(impl_->uiQueue.front());
        impl_->uiQueue.pop_front();
        // Set under the same lock as the pop, so UiIdle never sees an empty queue while a runnable
        // is about to run.
        impl_->running = true;
        double latency = impl_->behaviour.uiLatency;
        // Released while the runnable runs, because it may post more work or make library calls
        // that take this mutex.
        lock.unlock();
        if (latency > 0) std::this_thread::sleep_for(std::chrono::duration<double>(latency));
        // An exception that left the thread function would end the whole program through
        // std::terminate.
        try {
            fn();
        } catch (...) {
            // A runnable that throws ends there, as on the phone's UI thread after the crash report.
        }
        lock.lock();
        impl_->running = false;
    }
}

Activity* SimPhoneAdLibrary::currentActivity() { return impl_.get(); }
ConfigUtility& SimPhoneAdLibrary::ConfigUtility_getInstance() { return *impl_; }
AdManager& SimPhoneAdLibrary::adManager() { return *impl_; }

std::vector<std::string> SimPhoneAdLibrary::calls() const {
    std::lock_guard lock(impl_->mutex);
    return impl_->calls;
}

// Work queued during a stall counts as not idle, so waiting for idle then lasts until Resume.
bool SimPhoneAdLibrary::UiIdle() const {
    std::lock_guard lock(impl_->mutex);
    return impl_->uiQueue.empty() && !impl_->running;
}

std::string SimPhoneAdLibrary::localConfig() const {
    std::lock_guard lock(impl_->mutex);
    return impl_->config;
}

// A runnable already taken from the queue still finishes, and new posts are accepted but wait.
void SimPhoneAdLibrary::Stall() {
    std::lock_guard lock(impl_->mutex);
    impl_->stalled = true;
}

void SimPhoneAdLibrary::Resume() {
    {
        std::lock_guard lock(impl_->mutex);
        impl_->stalled = false;
    }
    impl_->wake.notify_all();
}

}  // namespace qb::phone
