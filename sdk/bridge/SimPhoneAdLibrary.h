// The phone-side ad library, simulated: its own UI thread runs what is posted to the activity
// (taking the behaviour's UI latency of real time for each call), and its callback thread calls
// the listeners after the load latency of the service clock. A method named in the behaviour's
// throwing calls throws, as a failing native call would.
#pragma once
#include <atomic>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "sdk/ads/AdSimBehaviour.h"
#include "sdk/ads/CallbackScheduler.h"
#include "sdk/bridge/PhoneAdBridge.h"

namespace qb::phone {

class SimPhoneAdLibrary : public PhoneBridge {
public:
    SimPhoneAdLibrary(PhoneLibraryBehaviour behaviour, CallbackScheduler& callbacks);
    ~SimPhoneAdLibrary() override;

    Activity* currentActivity() override;
    ConfigUtility& ConfigUtility_getInstance() override;
    AdManager& adManager() override;

    // Every phone-side call so far, "name" or "name arg", in order (tests).
    std::vector<std::string> calls() const;
    std::string localConfig() const;
    // Nothing posted to the UI thread is waiting or running (tests).
    bool UiIdle() const;
    // The thread that runs posted runnables.
    std::thread::id uiThreadId() const { return ui_.get_id(); }
    // Stops the UI thread from taking new work until Resume (a stalled phone side).
    void Stall();
    void Resume();

    struct Impl;

private:
    void UiLoop();
    std::shared_ptr<Impl> impl_;
    std::thread ui_;
};

}  // namespace qb::phone
