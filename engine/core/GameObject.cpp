/*
 * Builds and rearranges the object tree. A parent's child list or a scene's root list holds the
 * owning pointer of a node, so moving a node means moving that pointer between lists, while
 * parent, scene and active flags are plain copies that must be brought up to date afterwards.
 * Changes of the effective active state run down the tree and reach behaviours through the engine,
 * which also takes over destruction, routines and delayed calls.
 */
#include "engine/core/GameObject.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/ui/RectTransform.h"

namespace qb {

GameObject* GameObject::Create(const std::string& name, GameObject* parent) {
    Engine& e = Engine::Get();
    std::unique_ptr<GameObject> go(new GameObject());
    GameObject* raw = go.get();
    raw->name = name;
    // The transform is wired by hand rather than through AttachComponent, so it is in place before
    // the object joins a list and is the first component.
    auto rt = std::make_unique<RectTransform>();
    rt->gameObject_ = raw;
    raw->transform_ = rt.get();
    raw->components_.push_back(std::move(rt));
    if (parent) {
        raw->parent_ = parent;
        raw->scene_ = parent->scene_;
        parent->children_.push_back(std::move(go));
        raw->activeInHierarchy_ = parent->activeInHierarchy_;
    } else {
        // A scene under construction wins over the active one; the kept scene is the last resort
        // when neither exists.
        Scene* s = e.BuildingScene() ? e.BuildingScene() : e.GetActiveScene();
        if (!s) s = e.DontDestroyScene();
        raw->scene_ = s;
        s->roots_.push_back(std::move(go));
        raw->activeInHierarchy_ = true;
    }
    return raw;
}

GameObject::~GameObject() = default;

// The back pointer is set and the component stored before the engine is told, so code run on
// waking can already reach its object and siblings.
void GameObject::AttachComponent(std::unique_ptr<Component> c) {
    c->gameObject_ = this;
    Component* raw = c.get();
    components_.push_back(std::move(c));
    lookups_ = {};  // a remembered miss may be a hit now
    if (auto* b = dynamic_cast<Behaviour*>(raw)) {
        Engine::Get().RegisterBehaviour(b);
        Engine::Get().WakeOrDefer(b);
    }
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    RefreshActive(parent_ ? parent_->activeInHierarchy_ : true);
}

void GameObject::RefreshActive(bool parentActive) {
    bool now = parentActive && activeSelf_;
    // Descendants depend on this node only through its effective flag, so if that is unchanged the
    // whole subtree can be skipped.
    if (now == activeInHierarchy_) return;
    activeInHierarchy_ = now;
    Engine& e = Engine::Get();
    // Indexing with a fresh size check tolerates components being appended during the call, which
    // could invalidate an iterator.
    for (size_t i = 0; i < components_.size(); ++i)
        if (auto* b = dynamic_cast<Behaviour*>(components_[i].get())) e.UpdateEnabledState(b);
    for (size_t i = 0; i < children_.size(); ++i) children_[i]->RefreshActive(activeInHierarchy_);
}

void GameObject::SetSceneRecursive(Scene* s) {
    scene_ = s;
    for (auto& c : children_) c->SetSceneRecursive(s);
}

void GameObject::SetParent(GameObject* newParent, int index) {
    // A cycle would detach the subtree from its scene and make the parent walks endless.
    if (newParent == this || (newParent && newParent->IsChildOf(this))) {
        Log::Error("SetParent: an object cannot become a child of itself or of its own child: " + name);
        return;
    }
    // Holds ownership between the two lists; erasing the entry without it would delete the object.
    std::unique_ptr<GameObject> self;
    auto& from = parent_ ? parent_->children_ : scene_->roots_;
    for (auto it = from.begin(); it != from.end(); ++it)
        if (it->get() == this) {
            self = std::move(*it);
            from.erase(it);
            break;
        }
    if (!self) return;
    auto& to = newParent ? newParent->children_ : scene_->roots_;
    // The index counts positions after removal, which matters when both lists are the same: in A,
    // B, C, moving A to 1 leaves B, C and then gives B, A, C. Negative or too large means last.
    if (index < 0 || size_t(index) > to.size()) index = int(to.size());
    to.insert(to.begin() + index, std::move(self));
    parent_ = newParent;
    // A move to the root keeps the current scene, so only a new parent can change it.
    if (newParent) SetSceneRecursive(newParent->scene_);
    // The object's own flag is kept, but moving under an inactive parent turns it off in the
    // hierarchy, and moving out can turn it on again.
    RefreshActive(parent_ ? parent_->activeInHierarchy_ : true);
}

int GameObject::GetSiblingIndex() const {
    auto& list = parent_ ? parent_->children_ : scene_->roots_;
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == this) return int(i);
    return -1;
}

void GameObject::SetSiblingIndex(int index) {
    auto& list = parent_ ? parent_->children_ : scene_->roots_;
    int cur = GetSiblingIndex();
    if (cur < 0) return;
    auto self = std::move(list[size_t(cur)]);
    list.erase(list.begin() + cur);
    // Checked against the shortened list, so -1 or an index past its end appends.
    if (index < 0 || size_t(index) > list.size()) index = int(list.size());
    list.insert(list.begin() + index, std::move(self));
}

bool GameObject::IsChildOf(const GameObject* ancestor) const {
    for (auto* p = parent_; p; p = p->parent_)
        if (p == ancestor) return true;
    return false;
}

GameObject* GameObject::Find(const std::string& path) const {
    size_t slash = path.find('/');
    std::string head = path.substr(0, slash);
    for (auto& c : children_) {
        if (c->name == head) {
            if (slash == std::string::npos) return c.get();
            // A failed search below one match goes on to the next sibling of the same name, so
            // "a/b" is found even if only the second "a" has a "b".
            if (auto* f = c->Find(path.substr(slash + 1))) return f;
        }
    }
    return nullptr;
}

void Destroy(GameObject* go) {
    if (go && Engine::Current()) Engine::Get().QueueDestroy(go);
}

// Only roots can change scene here, so a nested object takes its whole tree along, up to the
// topmost parent.
void DontDestroyOnLoad(GameObject* go) {
    if (!go) return;
    while (go->parent()) go = go->parent();
    Scene* ddol = Engine::Get().DontDestroyScene();
    Scene* from = go->scene();
    if (from == ddol) return;
    for (auto it = from->roots_.begin(); it != from->roots_.end(); ++it) {
        if (it->get() == go) {
            auto self = std::move(*it);
            from->roots_.erase(it);
            ddol->roots_.push_back(std::move(self));
            break;
        }
    }
    // The old scene pointer is needed to find the root list, so the tree's scene pointers are
    // updated last.
    go->SetSceneRecursive(ddol);
}

GameObject* Scene::FindRoot(const std::string& n) const {
    for (auto& r : roots_)
        if (r->name == n) return r.get();
    return nullptr;
}

RectTransform* Component::transform() const { return gameObject_ ? gameObject_->transform() : nullptr; }
const std::string& Component::name() const {
    // Static, so the returned reference stays valid when there is no object to name.
    static const std::string empty;
    return gameObject_ ? gameObject_->name : empty;
}

void Behaviour::SetEnabled(bool e) {
    if (enabled_ == e) return;
    enabled_ = e;
    if (Engine::Current()) Engine::Get().UpdateEnabledState(this);
}

bool Behaviour::isActiveAndEnabled() const {
    return enabled_ && gameObject() && gameObject()->activeInHierarchy() && !IsDestroyed();
}

Coroutine Behaviour::StartCoroutine(Routine routine) { return Engine::Get().StartRoutine(this, std::move(routine)); }
void Behaviour::StopCoroutine(const Coroutine& c) { Engine::Get().StopRoutine(c); }
void Behaviour::StopAllCoroutines() { Engine::Get().StopRoutinesOf(this); }
void Behaviour::CallLater(const std::string& n, float delay, std::function<void()> fn) {
    Engine::Get().AddDelayedCall(this, n, delay, -1, std::move(fn));
}
void Behaviour::CallRepeating(const std::string& n, float delay, float rate, std::function<void()> fn) {
    // A zero or negative rate becomes a tiny positive one, keeping a repeating call distinct from
    // the -1 that CallLater passes.
    Engine::Get().AddDelayedCall(this, n, delay, rate > 0 ? rate : 0.0001, std::move(fn));
}

}  // namespace qb
