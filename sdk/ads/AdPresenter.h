// What puts a simulated ad in front of the player. The services decide what is shown and when;
// the game draws it (a full-screen overlay, the banner strip). Every call is made on the main
// thread, from inside a show or banner call of the game's own.
#pragma once
#include <functional>
#include <string>

namespace qb {

struct AdPresentation {
    std::string network;         // "AdMob test network", ...
    std::string format;          // "interstitial", "rewarded", "app-open"
    double countdown = 0;        // seconds before the close control appears (a rewarded video)
    bool closableAtOnce = true;  // the close control is there from the start
    bool personalised = true;    // false: served without personal data (consent refused)
};

class AdPresenter {
public:
    virtual ~AdPresenter() = default;
    // Shows the overlay; onClosed(watchedToEnd) runs on the main thread when the player closes it.
    virtual void Present(const AdPresentation& ad, std::function<void(bool watchedToEnd)> onClosed) = 0;
    // The banner strip of one network, shown or hidden.
    virtual void SetBanner(const std::string& network, bool visible) = 0;
};

}  // namespace qb
