// Components hang off a GameObject; Behaviour adds the engine's lifecycle calls, routines and delayed calls.
#pragma once
#include <functional>
#include <string>

#include "engine/core/Object.h"
#include "engine/routine/Routine.h"

namespace qb {

class GameObject;
class RectTransform;
class Engine;

class Component : public Object {
public:
    ~Component() override = default;
    GameObject* gameObject() const { return gameObject_; }
    RectTransform* transform() const;
    const std::string& name() const;
    template <class T>
    T* GetComponent() const;

private:
    friend class GameObject;
    GameObject* gameObject_ = nullptr;
};

// Pointer callbacks; a behaviour that wants taps implements the ones it needs.
struct PointerEvent {
    float x = 0, y = 0;  // canvas coordinates, origin bottom-left
};
class IPointerHandler {
public:
    virtual ~IPointerHandler() = default;
    virtual void OnPointerDown(const PointerEvent&) {}
    virtual void OnPointerUp(const PointerEvent&) {}
    virtual void OnPointerClick(const PointerEvent&) {}
    virtual void OnPointerEnter(const PointerEvent&) {}
    virtual void OnPointerExit(const PointerEvent&) {}
    virtual bool WantsClick() const { return true; }
};

class Behaviour : public Component {
public:
    ~Behaviour() override = default;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool e);
    bool isActiveAndEnabled() const;

    // Lifecycle, in the order the engine calls them.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    // The empty bodies mark the behaviour so the frame loop stops calling them (none is overridden).
    virtual void Update() { noUpdate_ = true; }
    virtual void LateUpdate() { noLateUpdate_ = true; }
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationFocus(bool /*focused*/) {}

    // Starts at once and runs to its first wait. Refused (logged) while the behaviour is inactive.
    Coroutine StartCoroutine(Routine routine);
    void StopCoroutine(const Coroutine& c);
    void StopAllCoroutines();

    // Delayed calls on scaled time; never cancelled, never run once the owner is destroyed.
    void CallLater(const std::string& name, float delay, std::function<void()> fn);
    void CallRepeating(const std::string& name, float delay, float rate, std::function<void()> fn);

private:
    friend class GameObject;
    friend class Engine;
    bool enabled_ = true;
    bool awakened_ = false;
    bool enabledState_ = false;  // OnEnable called without a matching OnDisable
    bool started_ = false;
    bool noUpdate_ = false, noLateUpdate_ = false;  // the empty bodies ran
    uint64_t createdFrame_ = 0;
    size_t registryIndex_ = SIZE_MAX;
};

}  // namespace qb

// Component::GetComponent is defined with GameObject; every user of a component sees it.
#include "engine/core/GameObject.h"
