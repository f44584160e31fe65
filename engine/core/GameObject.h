// A node of the scene tree: name, active flag, children it owns, components, and its RectTransform.
#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/core/Component.h"

namespace qb {

class Scene;
class RectTransform;

class GameObject : public Object {
public:
    // parent null: a root object of the scene being built, else of the active scene.
    static GameObject* Create(const std::string& name, GameObject* parent = nullptr);

    ~GameObject() override;

    std::string name;

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);

    GameObject* parent() const { return parent_; }
    const std::vector<std::unique_ptr<GameObject>>& children() const { return children_; }
    size_t childCount() const { return children_.size(); }
    GameObject* GetChild(size_t i) const { return i < children_.size() ? children_[i].get() : nullptr; }
    // index -1: last. Keeps the object alive; moves it between parents or to the scene root (null).
    void SetParent(GameObject* newParent, int index = -1);
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling() { SetSiblingIndex(-1); }
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    bool IsChildOf(const GameObject* ancestor) const;

    Scene* scene() const { return scene_; }
    RectTransform* transform() const { return transform_; }
    bool IsPendingDestroy() const { return pendingDestroy_; }

    template <class T, class... A>
    T* AddComponent(A&&... args) {
        auto c = std::make_unique<T>(std::forward<A>(args)...);
        T* raw = c.get();
        AttachComponent(std::move(c));
        return raw;
    }
    template <class T>
    T* GetComponent() const {
        // The frame loop asks the same objects for the same types every frame, and a failed
        // dynamic_cast compares type names. Components are only ever appended: a found one stays
        // the first match, and a miss holds until the next component arrives.
        const std::type_info* type = &typeid(T);
        for (const Lookup& l : lookups_)
            if (l.type == type) return static_cast<T*>(l.hit);
        T* found = nullptr;
        for (auto& c : components_)
            if ((found = dynamic_cast<T*>(c.get()))) break;
        lookups_[nextLookup_++ % lookups_.size()] = {type, found};
        return found;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        return out;
    }
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return nullptr;
        if (auto* t = GetComponent<T>()) return t;
        for (auto& ch : children_)
            if (auto* t = ch->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return;
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        for (auto& ch : children_) ch->GetComponentsInChildren(out, includeInactive);
    }
    template <class T>
    T* GetComponentInParent() const {
        for (const GameObject* g = this; g; g = g->parent_)
            if (auto* t = g->GetComponent<T>()) return t;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // Direct child by name, or a path "a/b/c" (layout code only; behaviours use wired references).
    GameObject* Find(const std::string& path) const;

private:
    friend class Engine;
    friend class Scene;
    friend void DontDestroyOnLoad(GameObject*);
    GameObject() = default;
    void AttachComponent(std::unique_ptr<Component> c);
    void RefreshActive(bool parentActive);
    void SetSceneRecursive(Scene* s);

    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool pendingDestroy_ = false;
    GameObject* parent_ = nullptr;
    Scene* scene_ = nullptr;
    RectTransform* transform_ = nullptr;
    std::vector<std::unique_ptr<GameObject>> children_;
    std::vector<std::unique_ptr<Component>> components_;
    struct Lookup {
        const std::type_info* type = nullptr;
        void* hit = nullptr;  // the T* found for `type`, or null
    };
    mutable std::array<Lookup, 3> lookups_{};
    mutable uint8_t nextLookup_ = 0;
};

// Deferred to the end of the frame: OnDisable, then OnDestroy, routines and tweens die with it.
void Destroy(GameObject* go);
void DontDestroyOnLoad(GameObject* go);

template <class T>
T* Component::GetComponent() const {
    return gameObject_ ? gameObject_->GetComponent<T>() : nullptr;
}

}  // namespace qb
