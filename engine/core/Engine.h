// The engine: owns time, scenes, the behaviour registry, routines, delayed calls, tweens and input,
// and runs one frame in the fixed order every subsystem relies on.
#pragma once
#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"

namespace qb {

class KeyValueStore;
class WebClient;
class MainThreadDispatcher;
class Assets;
class TweenManager;
class EventSystem;
class Platform;
class AudioSystem;

// Services come in from the app (or a test); the engine never makes its own.
struct EngineServices {
    Clock* clock = nullptr;
    Random* random = nullptr;
    KeyValueStore* store = nullptr;
    WebClient* web = nullptr;
    MainThreadDispatcher* dispatcher = nullptr;
    Assets* assets = nullptr;
    Platform* platform = nullptr;
    AudioSystem* audio = nullptr;
};

struct TimeState {
    double time = 0, unscaledTime = 0;
    double deltaTime = 0, unscaledDeltaTime = 0;
    double timeScale = 1;
    uint64_t frameCount = 0;
    double realtimeSinceStartup = 0;
};

// While one is alive, new components wait to be woken until the outermost scope closes, so
// layout code can wire references before any Awake runs.
class BuildScope {
public:
    BuildScope();
    ~BuildScope();
    BuildScope(const BuildScope&) = delete;
    BuildScope& operator=(const BuildScope&) = delete;
};

class Engine {
public:
    explicit Engine(EngineServices services);
    ~Engine();
    static Engine* Current() { return current_; }
    static Engine& Get() { return *current_; }

    const EngineServices& services() const { return services_; }
    // The one random generator: the injected one, or the engine's own fixed-seed generator when
    // none was given, so every draw is repeatable and nothing reaches for a generator of its own.
    Random& random() { return services_.random ? *services_.random : ownRandom_; }
    // The front end brings sound once it has started; headless runs may leave it silent or unset.
    void SetAudio(AudioSystem* audio) { services_.audio = audio; }
    TimeState& time() { return time_; }
    Input& input() { return input_; }
    TweenManager& tweens() { return *tweens_; }
    EventSystem& events() { return *events_; }

    // Screen in pixels; canvases fit their reference size to it.
    void SetScreenSize(int w, int h) {
        screenW_ = w;
        screenH_ = h;
    }
    int screenWidth() const { return screenW_; }
    int screenHeight() const { return screenH_; }
    // Pixels at the bottom of the screen taken by something drawn over the game (an ad banner):
    // canvases fit above them, except those that draw that thing.
    void SetBottomInset(int px) { bottomInset_ = px < 0 ? 0 : px; }
    int bottomInset() const { return bottomInset_; }
    // The inset a screen of height h gives up: never more than a quarter of it, so the game stays usable.
    int BottomInsetFor(int h) const { return std::min(bottomInset_, h / 4); }

    // One frame: input, Start, Update, routines and delayed calls, tweens, LateUpdate, dispatcher,
    // scene loads, destroys, render, end-of-frame routines, store commit.
    void Frame(double dt, double unscaledDt);
    void Frame(double dt) { Frame(dt, dt); }
    std::function<void()> onRender;

    // Scenes.
    void RegisterScene(const std::string& name, SceneFactory factory);
    bool HasScene(const std::string& name) const { return factories_.count(name) > 0; }
    std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name);
    void LoadScene(const std::string& name) { LoadSceneAsync(name); }
    Scene* GetActiveScene() const { return active_.get(); }
    Scene* DontDestroyScene() const { return ddol_.get(); }
    Scene* BuildingScene() const { return building_; }
    int AddActiveSceneChanged(std::function<void(const std::string& oldScene, const std::string& newScene)> fn);
    void RemoveActiveSceneChanged(int id);
    // Every root of every live scene, draw order (active scene first, then the kept ones).
    std::vector<GameObject*> AllRoots() const;

    // Application notifications, as a phone sends them.
    void SendApplicationPause(bool paused);
    void SendApplicationFocus(bool focused);

    // Frame-phase bookkeeping used by behaviours.
    void RegisterBehaviour(Behaviour* b);
    void UnregisterBehaviour(Behaviour* b);
    Coroutine StartRoutine(Behaviour* owner, Routine routine);
    void StopRoutine(const Coroutine& c);
    void StopRoutinesOf(Behaviour* owner);
    void AddDelayedCall(Behaviour* owner, const std::string& name, double delay, double rate, std::function<void()> fn);
    void QueueDestroy(GameObject* go);
    void DestroyImmediate(GameObject* go);
    void WakeOrDefer(Behaviour* b);
    void UpdateEnabledState(Behaviour* b);

    size_t RoutineCount() const;
    size_t DelayedCallCount() const { return delayedCalls_.size(); }
    size_t BehaviourCount() const;
    int buildDepth = 0;

    // Runs fn, logging any exception at Exception level; true if it returned normally.
    template <class F>
    static bool Guard(const char* where, F&& fn) {
        try {
            fn();
            return true;
        } catch (const std::exception& ex) { GuardFailed(where, ex.what()); } catch (...) {
            GuardFailed(where, nullptr);
        }
        return false;
    }
    static void GuardFailed(const char* where, const char* what);

private:
    struct RoutineEntry {
        std::shared_ptr<RoutineState> state;
        Routine::Handle root;
        Ref<Behaviour> owner;
        Behaviour* ownerRaw = nullptr;
        uint64_t waitFrame = 0;
    };
    struct DelayedCall {
        Ref<Behaviour> owner;
        std::string name;
        double remaining = 0, rate = -1;
        std::function<void()> fn;
        uint64_t addedFrame = 0;
        bool done = false;
    };

    void ResumeRoutine(RoutineEntry& e);
    void FinishRoutine(RoutineEntry& e);
    void RunRoutines(bool endOfFrame);
    void RunDelayedCalls();
    void ProcessSceneLoads();
    void ActivateScene(AsyncOperation& op);
    void ProcessDestroys();
    void DestroyTree(GameObject* go);
    void FlushPendingAwake();
    friend class BuildScope;

    static Engine* current_;
    EngineServices services_;
    Random ownRandom_{1};
    TimeState time_;
    Input input_;
    std::unique_ptr<TweenManager> tweens_;
    std::unique_ptr<EventSystem> events_;
    int screenW_ = 1080, screenH_ = 1920;
    int bottomInset_ = 0;

    std::map<std::string, SceneFactory> factories_;
    std::unique_ptr<Scene> active_;
    std::unique_ptr<Scene> ddol_;
    std::vector<std::unique_ptr<Scene>> retired_;
    Scene* building_ = nullptr;
    std::vector<std::shared_ptr<AsyncOperation>> loads_;
    std::vector<std::pair<int, std::function<void(const std::string&, const std::string&)>>> sceneChanged_;
    int nextListener_ = 1;

    std::vector<Behaviour*> behaviours_;
    // The frame's work lists, in registry order: behaviours still to start, and those whose Update
    // or LateUpdate has a body. Rebuilt from the registry when it or a flag they follow changed;
    // a behaviour unregistered while they are live is cleared from them.
    void PrepareWorkLists();
    void ClearFromWorkLists(Behaviour* b);
    std::vector<Behaviour*> toStart_, updaters_, lateUpdaters_;
    bool workListsStale_ = true;
    bool inPass_ = false;
    bool registryHoles_ = false;
    std::vector<Behaviour*> pendingAwake_;
    std::vector<std::shared_ptr<RoutineEntry>> routines_;
    std::vector<std::shared_ptr<DelayedCall>> delayedCalls_;
    std::vector<Ref<GameObject>> destroyQueue_;
};

// Time of the running engine, as static calls for behaviour code.
struct Time {
    static float deltaTime() { return float(Engine::Get().time().deltaTime); }
    static float unscaledDeltaTime() { return float(Engine::Get().time().unscaledDeltaTime); }
    static float time() { return float(Engine::Get().time().time); }
    static float unscaledTime() { return float(Engine::Get().time().unscaledTime); }
    static float timeScale() { return float(Engine::Get().time().timeScale); }
    static void SetTimeScale(float s) { Engine::Get().time().timeScale = s; }
    static uint64_t frameCount() { return Engine::Get().time().frameCount; }
    static float realtimeSinceStartup() { return float(Engine::Get().time().realtimeSinceStartup); }
};

}  // namespace qb
