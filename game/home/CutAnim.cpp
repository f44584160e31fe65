/*
 * Runs a scene change as a chain of two coroutines joined by events. LoadScene starts EndAnimCo,
 * which announces the start (the mask goes on), closes the pieces, loads the scene without
 * activating it and then emits onEndAnimEnd. That releases the scene; the engine's scene-changed
 * callback starts OpenAnimCo, whose final event takes the mask off and clears busy_. busy_ thus
 * spans the whole chain, and a link that never fires would leave later requests ignored.
 */
#include "game/home/CutAnim.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "game/home/CameraScript.h"
#include "game/ui/PanelManager.h"
#include "game/ui/PausePanel.h"

namespace qb {

CutAnim* CutAnim::_instance = nullptr;

Event<std::string>& CutAnim::onEndAnimStart() {
    static Event<std::string> e;
    return e;
}
Event<>& CutAnim::onEndAnimEnd() {
    static Event<> e;
    return e;
}
Event<>& CutAnim::onNewSceneLoaded() {
    static Event<> e;
    return e;
}

void CutAnim::Awake() {
    // A second curtain, such as one placed in a scene that is loaded again, gives way to the
    // first; Start checks the same thing so that the doomed copy subscribes to nothing.
    if (_instance && _instance != this) {
        Destroy(gameObject());
        return;
    }
    _instance = this;
    DontDestroyOnLoad(gameObject());
    if (mask) mask->SetActive(false);
}

void CutAnim::Start() {
    if (_instance != this) return;
    subs_.push_back({0, onEndAnimStart().AddListener([](std::string scene) { Log::Info("start loading " + scene); })});
    subs_.push_back({0, onEndAnimStart().AddListener([this](std::string scene) { StartLoadScene(scene); })});
    subs_.push_back({1, onEndAnimEnd().AddListener([this] { LoadNewScene(); })});
    subs_.push_back({2, onNewSceneLoaded().AddListener([this] { OnNewSceneIn(); })});
    sceneListener_ = Engine::Get().AddActiveSceneChanged(
        [this](const std::string& a, const std::string& b) { OnSceneChanged(a, b); });
    trans.clear();
    rots.clear();
    // A missing piece still gets an entry, so that trans and rots keep the same indices as pics.
    for (Image* p : pics) {
        RectTransform* rt = p ? p->transform() : nullptr;
        trans.push_back(rt ? Vec3(rt->anchoredPosition) : Vec3());
        rots.push_back(rt ? Vec3(0, 0, rt->localRotation) : Vec3());
    }
    worldCamera = Camera::main;
    WireSceneHooks();
}

// The events are function-local statics that outlive this object, and the listeners capture
// `this`, so each must be removed by its id. The first number in subs_ tells which event the id
// belongs to.
void CutAnim::OnDestroy() {
    for (auto [which, id] : subs_) {
        if (which == 0) onEndAnimStart().RemoveListener(id);
        if (which == 1) onEndAnimEnd().RemoveListener(id);
        if (which == 2) onNewSceneLoaded().RemoveListener(id);
    }
    subs_.clear();
    // At shutdown the engine may already be gone, hence the check on Current.
    if (sceneListener_ && Engine::Current()) Engine::Get().RemoveActiveSceneChanged(sceneListener_);
    sceneListener_ = 0;
    if (_instance == this) _instance = nullptr;
}

void CutAnim::Go(const std::string& scene) {
    if (_instance) {
        _instance->LoadScene(scene);
        return;
    }
    Log::Warning("CutAnim: no curtain; loading " + scene + " directly");
    Engine::Get().LoadScene(scene);
}

void CutAnim::LoadScene(const std::string& scenename) {
    if (busy_) {
        // One transition at a time: a second tap while the curtain moves must not load twice.
        Log::Warning("CutAnim: a transition is already running; " + scenename + " ignored");
        return;
    }
    // Checked before busy_ is set: with an unknown scene nothing would ever clear it again.
    if (!Engine::Get().HasScene(scenename)) {
        Log::Error("CutAnim: no scene named " + scenename);
        return;
    }
    busy_ = true;
    StartCoroutine(EndAnimCo(scenename));
}

void CutAnim::LoadLastScene() {
    if (lastScene.empty()) {
        Log::Warning("CutAnim: no scene to go back to");
        return;
    }
    LoadScene(lastScene);
}

// The name is taken by value: the coroutine outlives the call, and LoadLastScene passes lastScene
// itself, which is overwritten below.
Routine CutAnim::EndAnimCo(std::string scene) {
    onEndAnimStart().Emit(scene);
    co_await EndOfFrame();
    for (size_t k = 0; k < pics.size(); ++k) {
        if (!pics[k]) continue;
        RectTransform* rt = pics[k]->transform();
        // Pieces 0 and 1 start at once and the others follow one frame apart at 60 fps: piece 2
        // waits 3/60 = 0.05 s and is home at 0.4 s, well before the scene is released.
        const float delay = k < 2 ? 0.f : float(k + 1) / 60.f;
        TweenAnchorPos(rt, Vec2{0, 0}, 0.35f).SetEase(Ease::OutQuad).SetDelay(delay);
        TweenLocalRotate(rt, 0.f, 0.35f, RotateMode::Fast).SetEase(Ease::OutCubic).SetDelay(delay);
    }
    co_await Seconds(0.35);
    co_await EndOfFrame();
    Scene* current = Engine::Get().GetActiveScene();
    // Recorded while the old scene is still active. Going back records the scene just left in
    // turn, so repeated calls to LoadLastScene swap between two scenes.
    lastScene = current ? current->name() : std::string();
    async = Engine::Get().LoadSceneAsync(scene);
    // Holds the loaded scene back until LoadNewScene allows it, or it could appear before the
    // curtain is shut.
    async->allowSceneActivation = false;
    co_await Seconds(0.3);
    onEndAnimEnd().Emit();
}

void CutAnim::StartLoadScene(const std::string&) {
    if (mask) mask->SetActive(true);
}

void CutAnim::LoadNewScene() {
    if (async) async->allowSceneActivation = true;
}

// Runs on each change of the active scene, including one not started by LoadScene, so busy_ is set
// here too. Camera and panels are looked up again because the change may have replaced them.
void CutAnim::OnSceneChanged(const std::string&, const std::string&) {
    worldCamera = Camera::main;
    WireSceneHooks();
    busy_ = true;
    StartCoroutine(OpenAnimCo());
}

Routine CutAnim::OpenAnimCo() {
    co_await EndOfFrame();
    for (size_t i = pics.size(); i-- > 0;) {
        // A piece without a recorded resting place cannot be sent back to one and is left alone.
        if (!pics[i] || i >= trans.size()) continue;
        RectTransform* rt = pics[i]->transform();
        const float delay = i > 1 ? 0.f : (i == 1 ? 5.f / 60.f : 7.f / 60.f);
        TweenAnchorPos(rt, trans[i].xy(), 0.3f).SetEase(Ease::InQuad).SetDelay(delay);
        TweenLocalRotate(rt, rots[i].z, 0.3f, RotateMode::Fast).SetEase(Ease::InCubic).SetDelay(delay);
    }
    co_await Seconds(0.35);
    onNewSceneLoaded().Emit();
}

void CutAnim::OnNewSceneIn() {
    if (mask) mask->SetActive(false);
    busy_ = false;
    async.reset();
}

// The hooks capture nothing and look up the curtain when called, so they hold no pointer to a
// curtain that may be gone by then.
void CutAnim::WireSceneHooks() {
    if (PausePanel::single) PausePanel::single->loadScene = [](const std::string& s) { CutAnim::Go(s); };
    if (PanelManager::single)
        PanelManager::single->loadLastScene = [] {
            if (_instance) _instance->LoadLastScene();
        };
}

}  // namespace qb
