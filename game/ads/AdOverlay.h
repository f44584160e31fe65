// What a shown ad looks like in the game: a full-screen overlay that blocks every tap, with "Test ad",
// the network and format, a countdown for a rewarded video and the close control `AdClose`; and the
// banner strip `Banner` at the bottom while a network shows its banner. While the overlay is up the
// game is paused as if the app had gone to the background, and resumes when it closes. Kept
// across scene loads.
#pragma once
#include <deque>
#include <functional>
#include <map>
#include <string>

#include "engine/core/Component.h"
#include "sdk/ads/AdPresenter.h"

namespace qb {

class Text;

class AdOverlay : public Behaviour {
public:
    static AdOverlay* single;

    // Wired by the layout.
    GameObject* panel = nullptr;  // the full-screen blocker with everything below on it
    Text* title = nullptr;
    Text* source = nullptr;
    Text* countdown = nullptr;
    Text* note = nullptr;  // shown for ads served without personal data
    GameObject* closeBtn = nullptr;
    GameObject* banner = nullptr;
    Text* bannerText = nullptr;

    void Awake() override;
    void Update() override;
    // Tells the engine how much of the screen bottom the banner takes.
    void KeepGameClearOfBanner();
    void OnDestroy() override;

    void Present(const AdPresentation& ad, std::function<void(bool watchedToEnd)> onClosed);
    void SetBanner(const std::string& network, bool visible);
    // The close control's action.
    void AdClose();

    bool IsShowing() const { return showing_; }
    double Remaining() const { return remaining_; }

private:
    struct Pending {
        AdPresentation ad;
        std::function<void(bool)> onClosed;
    };
    void ShowNext();
    void ShowCountdown();

    std::deque<Pending> queue_;
    Pending current_;
    bool showing_ = false;
    double remaining_ = 0;
    std::map<std::string, bool> banners_;
};

// The presenter the simulated networks are given: forwards to the live overlay. With no overlay
// (a run without scenes) an ad closes at once and pays nothing.
class GameAdPresenter : public AdPresenter {
public:
    void Present(const AdPresentation& ad, std::function<void(bool watchedToEnd)> onClosed) override;
    void SetBanner(const std::string& network, bool visible) override;
};

}  // namespace qb
