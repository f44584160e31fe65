/*
 * Shows full-screen ads one at a time and keeps the game's layout clear of the banner strip. Ads
 * enter through GameAdPresenter, wait in a queue and are taken out by ShowNext, which pauses the
 * game. Update then runs the countdown, and AdClose resumes the game, reports whether the ad was
 * watched to the end and moves on to the next. Each accepted ad carries a callback that is owed an
 * answer, even when the overlay is destroyed. Banner visibility is kept per network, apart from
 * the queue.
 */
#include "game/ads/AdOverlay.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "game/core/GameEvents.h"

namespace qb {

AdOverlay* AdOverlay::single = nullptr;

void AdOverlay::Awake() {
    if (single && single != this) {
        Destroy(gameObject());
        return;
    }
    single = this;
    DontDestroyOnLoad(gameObject());
    if (panel) panel->SetActive(false);
    if (banner) banner->SetActive(false);
}

void AdOverlay::OnDestroy() {
    if (single != this) return;
    // Cleared before the callbacks below run. If one of them asks for another ad, GameAdPresenter
    // finds no overlay and closes it at once, so nothing is added to the queue while it is being
    // walked.
    single = nullptr;
    if (Engine* engine = Engine::Current()) engine->SetBottomInset(0);
    // An ad still up when the game ends is closed unwatched, so its network is not left waiting.
    if (showing_ && current_.onClosed) current_.onClosed(false);
    for (auto& p : queue_)
        if (p.onClosed) p.onClosed(false);
    queue_.clear();
    showing_ = false;
}

void AdOverlay::Present(const AdPresentation& ad, std::function<void(bool)> onClosed) {
    queue_.push_back({ad, std::move(onClosed)});
    // While an ad is up, the new one just waits in the queue; AdClose brings it on.
    if (!showing_) ShowNext();
}

void AdOverlay::ShowNext() {
    if (queue_.empty()) return;
    current_ = std::move(queue_.front());
    queue_.pop_front();
    showing_ = true;
    remaining_ = current_.ad.countdown;
    Log::Info("Ad overlay: " + current_.ad.network + " " + current_.ad.format);
    if (title) title->text = "Test ad";
    if (source) source->text = current_.ad.network + " \xC2\xB7 " + current_.ad.format;
    if (note) {
        note->gameObject()->SetActive(!current_.ad.personalised);
        // Part of the test ad itself, like "Test ad": the network's words, not the game's.
        note->text = "Non-personalised";
    }
    // With a countdown of 5 and `closableAtOnce` false, the button stays hidden until Update
    // reaches 0. An ad without a countdown can be closed straight away.
    if (closeBtn) closeBtn->SetActive(current_.ad.closableAtOnce || remaining_ <= 0);
    ShowCountdown();
    if (panel) {
        panel->SetActive(true);
        panel->SetAsLastSibling();
    }
    // As on a phone, where a full-screen ad takes the screen from the app.
    HoldQuestionClock(this, PauseReason::Video);
    if (auto* engine = Engine::Current()) {
        engine->SendApplicationFocus(false);
        engine->SendApplicationPause(true);
    }
}

void AdOverlay::ShowCountdown() {
    if (!countdown) return;
    bool counting = remaining_ > 0;
    countdown->gameObject()->SetActive(counting);
    // Rounds up, so 4.2 seconds left reads "5" and "1" stays until the end. The tiny subtraction
    // stops a rounding error just above 3 from showing as "4".
    if (counting) countdown->text = std::to_string(int(std::ceil(remaining_ - 1e-9)));
}

void AdOverlay::Update() {
    // Runs before the early return, since the banner can appear, change size or go away while no
    // full-screen ad is up.
    KeepGameClearOfBanner();
    if (!showing_ || remaining_ <= 0) return;
    // Real time: the game's own clock may be stopped behind the ad.
    remaining_ -= Time::unscaledDeltaTime();
    if (remaining_ <= 0) {
        remaining_ = 0;
        if (closeBtn) closeBtn->SetActive(true);
    }
    ShowCountdown();
}

void AdOverlay::AdClose() {
    if (!showing_) return;
    // An ad closed with time left counts as unwatched, even if it was closable at once. One with
    // no countdown counts as watched.
    bool watched = remaining_ <= 0;
    // Taken out first, because resetting `current_` on the next line would drop the callback.
    auto done = std::move(current_.onClosed);
    current_ = {};
    showing_ = false;
    if (panel) panel->SetActive(false);
    Log::Info(watched ? "Ad overlay closed" : "Ad overlay closed before the end");
    ReleaseQuestionClock(this, PauseReason::Video);
    if (auto* engine = Engine::Current()) {
        engine->SendApplicationPause(false);
        engine->SendApplicationFocus(true);
    }
    // Called after the clock is released and the engine resumed, so a reward is paid into a
    // running game.
    if (done) done(watched);
    ShowNext();
}

void AdOverlay::KeepGameClearOfBanner() {
    Engine* engine = Engine::Current();
    if (!engine) return;
    int px = 0;
    if (banner && banner->activeSelf())
        if (auto* canvas = GetComponent<Canvas>())
            px = int(std::lround(banner->transform()->sizeDelta.y * canvas->scaleFactor()));
    // A real banner takes its strip of the screen: the game is laid out above it, not under it.
    if (px != engine->bottomInset()) engine->SetBottomInset(px);
}

void AdOverlay::SetBanner(const std::string& network, bool visible) {
    banners_[network] = visible;
    std::string shown;
    for (auto& [n, v] : banners_)
        if (v) shown = n;
    if (banner) banner->SetActive(!shown.empty());
    if (bannerText && !shown.empty()) bannerText->text = "Test ad \xC2\xB7 " + shown + " \xC2\xB7 banner";
}

void GameAdPresenter::Present(const AdPresentation& ad, std::function<void(bool)> onClosed) {
    if (AdOverlay::single) {
        AdOverlay::single->Present(ad, std::move(onClosed));
        return;
    }
    Log::Warning("Ad overlay: nothing to draw the ad on; it closes unwatched");
    if (onClosed) onClosed(false);
}

void GameAdPresenter::SetBanner(const std::string& network, bool visible) {
    if (AdOverlay::single) AdOverlay::single->SetBanner(network, visible);
}

}  // namespace qb
