/*
 * Runs the engine's frame and owns the lifecycle of behaviours, routines, delayed calls, scenes
 * and destruction. Frame fixes the order: input, Start, Update, routines, delayed calls, tweens,
 * LateUpdate, scene loads, destroys, rendering, then end-of-frame routines. Callbacks may create,
 * disable or destroy objects while a list is being walked, so the walks use work lists, counts
 * taken beforehand or copies, and removal is put off until the walk is over. Calls into behaviours
 * go through Guard, which reports an exception through GuardFailed and lets the frame go on.
 */
#include "engine/core/Engine.h"

#include <algorithm>
#include <cassert>
#include <exception>

#include "engine/assets/Assets.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/net/WebClient.h"
#include "engine/platform/Dispatcher.h"
#include "engine/store/KeyValueStore.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"

namespace qb {

Engine* Engine::current_ = nullptr;
// Slack for rounding: ten subtractions of 0.1 from 1.0 can leave a sliver above zero, and without
// this the wait would last one more frame.
static constexpr double kWaitEpsilon = 1e-5;

// While a scope is open, WakeOrDefer queues behaviours instead of waking them. Scopes nest, and
// the outermost one to close wakes the queue, so an Awake finds the tree built around it.
BuildScope::BuildScope() { Engine::Get().buildDepth++; }
BuildScope::~BuildScope() {
    Engine& e = Engine::Get();
    if (--e.buildDepth == 0) e.FlushPendingAwake();
}

void Engine::GuardFailed(const char* where, const char* what) {
    Log::Exception(what ? Format("{0}: {1}", where, what) : Format("{0}: unknown exception", where));
}

Engine::Engine(EngineServices services) : services_(services) {
    assert(!current_ && "one engine at a time");
    current_ = this;
    tweens_ = std::make_unique<TweenManager>();
    events_ = std::make_unique<EventSystem>();
    active_ = std::make_unique<Scene>("");
    active_->loaded_ = true;
    ddol_ = std::make_unique<Scene>("DontDestroyOnLoad");
    ddol_->loaded_ = true;
}

Engine::~Engine() {
    for (auto& r : routines_)
        if (r->root) {
            // Routine frames go first, while the objects that their locals may point to still
            // exist.
            r->root.destroy();
            r->root = {};
        }
    routines_.clear();
    delayedCalls_.clear();
    tweens_->Clear();
    // Scenes go down with OnDisable/OnDestroy so behaviours can let go of what they hold.
    for (Scene* s : {active_.get(), ddol_.get()}) {
        while (!s->roots_.empty()) DestroyImmediate(s->roots_.back().get());
    }
    retired_.clear();
    current_ = nullptr;
}

// ---- behaviours ----

void Engine::RegisterBehaviour(Behaviour* b) {
    b->createdFrame_ = time_.frameCount;
    // The index lets UnregisterBehaviour find the entry without a search, so it must match the
    // position in behaviours_ at all times.
    b->registryIndex_ = behaviours_.size();
    behaviours_.push_back(b);
    workListsStale_ = true;
}

void Engine::UnregisterBehaviour(Behaviour* b) {
    if (b->registryIndex_ < behaviours_.size() && behaviours_[b->registryIndex_] == b) {
        // Leaves a hole instead of erasing, which would shift the entries behind it and make their
        // registryIndex_ wrong. Frame closes the holes at its end. A second call for the same
        // behaviour finds SIZE_MAX and changes nothing here.
        behaviours_[b->registryIndex_] = nullptr;
        registryHoles_ = true;
    }
    b->registryIndex_ = SIZE_MAX;
    // Stale lists are rebuilt before they are read again, unless a pass is walking one now.
    if (!workListsStale_ || inPass_) ClearFromWorkLists(b);
    workListsStale_ = true;
}

// Entries are set to null and not erased, because a pass may be walking the list by index with its
// length already taken.
void Engine::ClearFromWorkLists(Behaviour* b) {
    for (auto* list : {&toStart_, &updaters_, &lateUpdaters_})
        for (auto& x : *list)
            if (x == b) x = nullptr;
}

void Engine::PrepareWorkLists() {
    if (!workListsStale_) return;
    // Cleared before the rebuild. The lists keep registration order, and a behaviour whose empty
    // Update or LateUpdate has run once is left out of that list from then on.
    workListsStale_ = false;
    toStart_.clear();
    updaters_.clear();
    lateUpdaters_.clear();
    for (Behaviour* b : behaviours_) {
        if (!b) continue;
        if (!b->started_) toStart_.push_back(b);
        if (!b->noUpdate_) updaters_.push_back(b);
        if (!b->noLateUpdate_) lateUpdaters_.push_back(b);
    }
}

size_t Engine::BehaviourCount() const {
    return size_t(std::count_if(behaviours_.begin(), behaviours_.end(), [](auto* b) { return b != nullptr; }));
}

void Engine::WakeOrDefer(Behaviour* b) {
    // During a build awakened_ stays false, so UpdateEnabledState ignores the behaviour until
    // FlushPendingAwake has woken it.
    if (buildDepth > 0) {
        pendingAwake_.push_back(b);
        return;
    }
    b->awakened_ = true;
    Guard("Awake", [&] { b->Awake(); });
    UpdateEnabledState(b);
}

void Engine::FlushPendingAwake() {
    // Taken out first, because an Awake may open a scope of its own and queue more behaviours;
    // those must not grow the vector being walked.
    auto pending = std::move(pendingAwake_);
    pendingAwake_.clear();
    std::vector<Ref<Behaviour>> woken;
    for (Behaviour* b : pending) {
        Ref<Behaviour> r(b);
        if (!r || b->gameObject()->IsPendingDestroy()) continue;
        b->awakened_ = true;
        Guard("Awake", [&] { b->Awake(); });
        // OnEnable waits until the whole batch has had its Awake. The entries are held as Ref
        // because one behaviour's OnEnable may destroy another that is still to come.
        woken.push_back(r);
    }
    for (auto& r : woken)
        if (auto* b = r.Get()) UpdateEnabledState(b);
}

void Engine::UpdateEnabledState(Behaviour* b) {
    if (!b->awakened_ || b->IsDestroyed()) return;
    // Compares what should be with what the behaviour was last told, so OnEnable and OnDisable
    // alternate however often this is called.
    bool want = b->enabled_ && b->gameObject()->activeInHierarchy();
    if (want && !b->enabledState_) {
        // Set before the callback: if OnEnable changes the active state and leads back here, the
        // call sees the new state and does not run OnEnable twice.
        b->enabledState_ = true;
        Guard("OnEnable", [&] { b->OnEnable(); });
    } else if (!want && b->enabledState_) {
        b->enabledState_ = false;
        StopRoutinesOf(b);
        Guard("OnDisable", [&] { b->OnDisable(); });
    }
}

// ---- routines ----

Coroutine Engine::StartRoutine(Behaviour* owner, Routine routine) {
    if (!routine.Valid()) return {};
    if (!owner->isActiveAndEnabled()) {
        Log::Error(Format("Coroutine couldn't be started because the game object '{0}' is inactive!", owner->name()));
        return {};
    }
    auto e = std::make_shared<RoutineEntry>();
    e->state = std::make_shared<RoutineState>();
    // The entry now owns the coroutine frame, and FinishRoutine destroys it. The caller gets a
    // handle to the shared state only, which does not keep the routine alive.
    e->root = routine.Release();
    e->root.promise().state = e->state;
    e->state->resumePoint = e->root;
    e->owner = owner;
    e->ownerRaw = owner;
    // Listed before its first step, so that a stop or disable made by that step can find it. The
    // local shared pointer keeps the entry valid if the vector grows meanwhile.
    routines_.push_back(e);
    ResumeRoutine(*e);
    return Coroutine{e->state};
}

void Engine::ResumeRoutine(RoutineEntry& e) {
    auto st = e.state;
    st->wait = WaitKind::None;
    // While this is set FinishRoutine leaves the frame alone, since destroying a coroutine that is
    // executing is undefined. A routine that stops itself is only marked, and the check at the end
    // of this method frees it.
    st->running = true;
    try {
        st->resumePoint.resume();
    } catch (...) {
        st->error = std::current_exception();
        st->finished = true;
    }
    st->running = false;
    // Notes the frame in which the routine gave way; RunRoutines uses it to begin counting in the
    // next one.
    e.waitFrame = time_.frameCount;
    if (st->error) {
        try {
            std::rethrow_exception(st->error);
        } catch (const std::exception& ex) {
            Log::Exception(
                Format("Routine on '{0}' ended by an exception: {1}", e.ownerRaw ? e.ownerRaw->name() : "", ex.what()));
        } catch (...) { Log::Exception("Routine ended by an unknown exception"); }
        st->finished = true;
    }
    if (st->finished || st->stopped) FinishRoutine(e);
}

void Engine::FinishRoutine(RoutineEntry& e) {
    if (e.state->running) return;  // destroyed once it yields back to us
    e.state->finished = true;
    e.state->predicate.reset();  // whatever it captured goes with the routine
    if (e.root) {
        // The handle is cleared before the destroy, so a destructor in the frame that stops the
        // same routine finds no root and cannot destroy it twice.
        auto h = e.root;
        e.root = {};
        h.destroy();
    }
}

void Engine::StopRoutine(const Coroutine& c) {
    // The handle is weak: once the entry is gone the lock fails and stopping does nothing.
    auto st = c.state.lock();
    if (!st) return;
    for (auto& e : routines_)
        if (e->state == st) {
            st->stopped = true;
            FinishRoutine(*e);
        }
}

void Engine::StopRoutinesOf(Behaviour* owner) {
    for (auto& e : routines_)
        if (e->ownerRaw == owner && e->root) {
            e->state->stopped = true;
            FinishRoutine(*e);
        }
}

size_t Engine::RoutineCount() const {
    return size_t(std::count_if(routines_.begin(), routines_.end(), [](auto& e) { return bool(e->root); }));
}

void Engine::RunRoutines(bool endOfFrame) {
    // Routines started during the pass lie beyond n and wait for a later pass; StartRoutine has
    // already run their first step.
    size_t n = routines_.size();
    for (size_t i = 0; i < n; ++i) {
        // A copy of the pointer, because a resumed routine may start another and make the vector
        // reallocate.
        auto e = routines_[i];
        if (!e->root) continue;
        if (!e->owner) {  // owner gone without a disable (should not happen, but never resume into it)
            e->state->stopped = true;
            FinishRoutine(*e);
            continue;
        }
        auto& st = *e->state;
        // A routine that waits for the next frame in frame 5 has waitFrame 5, is fresh for the
        // rest of that frame and resumes in frame 6.
        bool fresh = e->waitFrame >= time_.frameCount;  // waits set this frame start counting next frame
        bool resume = false;
        switch (st.wait) {
            // No fresh check here: a wait set earlier in the frame ends in this same frame's last
            // pass. One set during that pass holds until the next frame, as each entry is visited
            // once.
            case WaitKind::EndOfFrame: resume = endOfFrame; break;
            case WaitKind::NextFrame: resume = !endOfFrame && !fresh; break;
            case WaitKind::Seconds:
            case WaitKind::RealSeconds:
                if (!endOfFrame && !fresh) {
                    // Seconds follows timeScale and stands still at 0, while RealSeconds goes on
                    // counting.
                    st.remaining -= st.wait == WaitKind::Seconds ? time_.deltaTime : time_.unscaledDeltaTime;
                    resume = st.remaining <= kWaitEpsilon;
                }
                break;
            case WaitKind::Until:
            case WaitKind::While:
                if (!endOfFrame && !fresh) {
                    bool v = false;
                    if (!Guard("Until/While predicate",
                               [&] { v = st.predicate && *st.predicate ? (*st.predicate)() : true; }))
                        v = true;
                    resume = st.wait == WaitKind::Until ? v : !v;
                }
                break;
            case WaitKind::None: break;
        }
        if (resume) ResumeRoutine(*e);
    }
    // Finished entries are erased only after the loop, which walks by index.
    std::erase_if(routines_, [](auto& e) { return !e->root; });
}

// ---- delayed calls ----

void Engine::AddDelayedCall(Behaviour* owner, const std::string& name, double delay, double rate,
                            std::function<void()> fn) {
    auto e = std::make_shared<DelayedCall>();
    e->owner = owner;
    e->name = name;
    e->remaining = delay;
    e->rate = rate;
    e->fn = std::move(fn);
    // The frame that adds a call does not count towards its delay, so even a delay of 0 runs in a
    // later frame.
    e->addedFrame = time_.frameCount;
    delayedCalls_.push_back(std::move(e));
}

void Engine::RunDelayedCalls() {
    // Calls added by the functions run below lie beyond n and are left for the next frame.
    size_t n = delayedCalls_.size();
    for (size_t i = 0; i < n; ++i) {
        auto e = delayedCalls_[i];
        if (e->done) continue;
        if (!e->owner) {
            e->done = true;
            continue;
        }
        if (e->addedFrame >= time_.frameCount) continue;
        e->remaining -= time_.deltaTime;
        if (e->remaining > kWaitEpsilon) continue;
        // Adding the rate keeps the overshoot, so the rhythm does not drift: at rate 1 with -0.2
        // remaining, the next call is due in 0.8. A late call still runs at most once in a frame.
        if (e->rate > 0) e->remaining += e->rate;
        else e->done = true;
        Guard(e->name.c_str(), e->fn);
    }
    std::erase_if(delayedCalls_, [](auto& e) { return e->done; });
}

// ---- scenes ----

void Engine::RegisterScene(const std::string& name, SceneFactory factory) { factories_[name] = std::move(factory); }

std::shared_ptr<AsyncOperation> Engine::LoadSceneAsync(const std::string& name) {
    auto op = std::make_shared<AsyncOperation>();
    op->scene_ = name;
    if (!factories_.count(name)) {
        Log::Error(Format("Scene '{0}' couldn't be loaded because it has not been added to the build settings", name));
        // An unknown name gives an operation that is already done and is not queued, so a caller
        // waiting on it does not hang.
        op->done_ = true;
        return op;
    }
    loads_.push_back(op);
    return op;
}

int Engine::AddActiveSceneChanged(std::function<void(const std::string&, const std::string&)> fn) {
    sceneChanged_.push_back({nextListener_, std::move(fn)});
    return nextListener_++;
}
void Engine::RemoveActiveSceneChanged(int id) {
    std::erase_if(sceneChanged_, [id](auto& p) { return p.first == id; });
}

std::vector<GameObject*> Engine::AllRoots() const {
    std::vector<GameObject*> out;
    for (Scene* s : {active_.get(), ddol_.get()})
        for (auto& r : s->roots_) out.push_back(r.get());
    return out;
}

void Engine::ProcessSceneLoads() {
    // Loading takes a couple of frames, as a real background load would.
    auto loads = loads_;
    // Walks a copy, because the factory and the callbacks run by ActivateScene may ask for another
    // load.
    for (auto& op : loads) {
        if (op->done_) continue;
        op->framesLoading_++;
        // From 0 the progress goes to 0.45 and then 0.9, so the second visit can activate. It
        // holds at 0.9 until allowSceneActivation is set, and reaches 1 in ActivateScene.
        op->progress_ = std::min(0.9f, op->progress_ + 0.45f);
        if (op->progress_ >= 0.9f && op->allowSceneActivation) {
            ActivateScene(*op);
            break;  // one activation per frame
        }
    }
    std::erase_if(loads_, [](auto& op) { return op->done_; });
}

void Engine::ActivateScene(AsyncOperation& op) {
    std::string oldName = active_->name();
    // The old scene goes down at once; kept objects live in their own scene.
    while (!active_->roots_.empty()) DestroyImmediate(active_->roots_.back().get());
    // The emptied scene object is kept until Frame clears retired_, so a pointer to it stays valid
    // for the rest of the frame.
    retired_.push_back(std::move(active_));
    active_ = std::make_unique<Scene>(op.scene_);
    building_ = active_.get();
    {
        BuildScope scope;
        Guard("scene factory", [&] { factories_[op.scene_](*active_); });
        // Cleared before the scope closes, because closing it runs the waiting Awakes, and those
        // must not see the scene as still being built.
        building_ = nullptr;
    }
    building_ = nullptr;
    active_->loaded_ = true;
    // The left scene's art goes now; what the new scene or a kept object holds stays cached.
    if (services_.assets) services_.assets->ReleaseUnused();
    op.progress_ = 1;
    op.done_ = true;
    Log::Info(Format("Scene activated: {0}", op.scene_));
    // A copy, so a listener may add or remove listeners while it is being called.
    auto listeners = sceneChanged_;
    for (auto& [id, fn] : listeners) Guard("activeSceneChanged", [&] { fn(oldName, op.scene_); });
    auto done = std::move(op.completed_);
    for (auto& fn : done) Guard("scene load completed", fn);
}

// ---- destroying ----

void Engine::QueueDestroy(GameObject* go) {
    // An object is queued once, however often its destruction is asked for before the queue is
    // processed.
    if (go->pendingDestroy_) return;
    go->pendingDestroy_ = true;
    destroyQueue_.push_back(go);
}

void Engine::DestroyTree(GameObject* go) {
    // Disable pass over the subtree, then destroy pass, then the handles die.
    std::vector<GameObject*> all;
    std::vector<GameObject*> stack{go};
    while (!stack.empty()) {
        auto* g = stack.back();
        stack.pop_back();
        all.push_back(g);
        // Marked ahead of the callbacks, so a QueueDestroy from one of them on an object of this
        // subtree does nothing.
        g->pendingDestroy_ = true;
        for (auto& c : g->children_) stack.push_back(c.get());
    }
    for (auto* g : all)
        for (auto& c : g->components_)
            if (auto* b = dynamic_cast<Behaviour*>(c.get()); b && b->enabledState_) {
                // Cleared first, so a state change inside OnDisable cannot make it run a second
                // time.
                b->enabledState_ = false;
                StopRoutinesOf(b);
                Guard("OnDisable", [&] { b->OnDisable(); });
            }
    for (auto* g : all)
        for (auto& c : g->components_)
            if (auto* b = dynamic_cast<Behaviour*>(c.get())) {
                StopRoutinesOf(b);
                // A behaviour destroyed before its Awake gets no OnDestroy either.
                if (b->awakened_) Guard("OnDestroy", [&] { b->OnDestroy(); });
                UnregisterBehaviour(b);
            }
    for (auto* g : all) {
        // Objects are marked only after the OnDestroy calls are through, so those callbacks can
        // still reach one another's objects.
        for (auto& c : g->components_) c->MarkDestroyed();
        g->MarkDestroyed();
    }
}

void Engine::DestroyImmediate(GameObject* go) {
    if (!go || go->IsDestroyed()) return;
    DestroyTree(go);
    auto& list = go->parent_ ? go->parent_->children_ : go->scene_->roots_;
    for (auto it = list.begin(); it != list.end(); ++it)
        if (it->get() == go) {
            // Moved out and erased from the list before it is deleted, so destructors that look at
            // the siblings find a list without this object.
            auto doomed = std::move(*it);
            list.erase(it);
            break;  // doomed deletes the subtree here
        }
}

void Engine::ProcessDestroys() {
    // Repeats because an OnDestroy may queue more objects; the queue is moved out so that those
    // land in a fresh one. Objects already destroyed along with a parent come back null and are
    // skipped.
    while (!destroyQueue_.empty()) {
        auto queue = std::move(destroyQueue_);
        destroyQueue_.clear();
        for (auto& r : queue)
            if (auto* g = r.Get()) DestroyImmediate(g);
    }
}

// ---- app notifications ----

void Engine::SendApplicationPause(bool paused) {
    auto snapshot = behaviours_;
    for (auto* b : snapshot)
        if (b && b->awakened_ && b->isActiveAndEnabled())
            Guard("OnApplicationPause", [&] { b->OnApplicationPause(paused); });
}

void Engine::SendApplicationFocus(bool focused) {
    auto snapshot = behaviours_;
    for (auto* b : snapshot)
        if (b && b->awakened_ && b->isActiveAndEnabled())
            Guard("OnApplicationFocus", [&] { b->OnApplicationFocus(focused); });
}

// ---- the frame ----

void Engine::Frame(double dt, double unscaledDt) {
    time_.frameCount++;
    time_.unscaledDeltaTime = unscaledDt;
    // With timeScale 0, scaled waits and delayed calls stand still, while the unscaled clock that
    // audio sources use runs on.
    time_.deltaTime = dt * time_.timeScale;
    time_.time += time_.deltaTime;
    time_.unscaledTime += unscaledDt;
    time_.realtimeSinceStartup += unscaledDt;

    for (auto& r : ddol_->roots_)
        if (auto* c = r->GetComponent<Canvas>()) c->Fit(screenW_, screenH_);
    for (auto& r : active_->roots_)
        if (auto* c = r->GetComponent<Canvas>()) c->Fit(screenW_, screenH_);

    const auto& pointer = input_.BeginFrame();
    events_->Process(*this, pointer);

    // Each pass walks the list as it stood when the pass began: what registers during a pass
    // waits for the next one, what is destroyed during it is cleared from the list.
    PrepareWorkLists();
    // Tells UnregisterBehaviour to clear its entries even when the lists are already stale, since
    // this pass still reads them.
    inPass_ = true;
    for (size_t i = 0, n = toStart_.size(); i < n; ++i) {
        Behaviour* b = toStart_[i];
        // A behaviour made in frame 7 gets its Start in frame 8 at the earliest. One that is
        // inactive stays in the list and is tried again each frame.
        if (b && b->awakened_ && !b->started_ && b->createdFrame_ < time_.frameCount && b->isActiveAndEnabled()) {
            b->started_ = true;
            workListsStale_ = true;
            Guard("Start", [&] { b->Start(); });
        }
    }
    // Rebuilt so that behaviours registered by a Start are seen, though the started_ check still
    // holds back their Update.
    PrepareWorkLists();
    for (size_t i = 0, n = updaters_.size(); i < n; ++i) {
        Behaviour* b = updaters_[i];
        if (b && b->started_ && !b->noUpdate_ && b->isActiveAndEnabled()) {
            Guard("Update", [&] { b->Update(); });
            // The entry is read again because Update may have destroyed the behaviour; it is then
            // null, and b must not be touched.
            if (updaters_[i] && b->noUpdate_) workListsStale_ = true;
        }
    }
    inPass_ = false;
    // Routines, delayed calls and tweens run between the two passes, so LateUpdate sees the
    // positions and values they leave behind.
    RunRoutines(false);
    RunDelayedCalls();
    tweens_->Update(time_.deltaTime, unscaledDt);
    PrepareWorkLists();
    inPass_ = true;
    for (size_t i = 0, n = lateUpdaters_.size(); i < n; ++i) {
        Behaviour* b = lateUpdaters_[i];
        if (b && b->started_ && !b->noLateUpdate_ && b->isActiveAndEnabled()) {
            Guard("LateUpdate", [&] { b->LateUpdate(); });
            if (lateUpdaters_[i] && b->noLateUpdate_) workListsStale_ = true;
        }
    }
    inPass_ = false;
    if (services_.dispatcher) services_.dispatcher->Drain();
    if (services_.web) services_.web->Poll();
    ProcessSceneLoads();
    // Runs ahead of rendering so that objects queued for destruction in this frame are not drawn.
    ProcessDestroys();
    if (onRender) Guard("render", onRender);
    RunRoutines(true);
    // A second round for what rendering and the end-of-frame routines have queued.
    ProcessDestroys();
    retired_.clear();
    if (registryHoles_) {
        registryHoles_ = false;
        // Done here, where no pass is walking the lists. Closing a hole moves later entries up, so
        // the indices are written again: in A, null, C the index of C goes from 2 to 1.
        std::erase(behaviours_, nullptr);
        for (size_t i = 0; i < behaviours_.size(); ++i) behaviours_[i]->registryIndex_ = i;
    }
    // Comes last, after the frame's callbacks and destroys, so values they wrote to the store
    // belong to this frame.
    if (services_.store) services_.store->CommitFrame();
}

}  // namespace qb
