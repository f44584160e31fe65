// Base of everything the scene tree owns, and Ref<T>: a handle that reads null once its target is destroyed.
#pragma once
#include <memory>

namespace qb {

class Object {
public:
    Object() : alive_(std::make_shared<char>(0)) {}
    virtual ~Object() = default;
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    bool IsDestroyed() const { return !alive_; }
    std::weak_ptr<char> AliveToken() const { return alive_; }

protected:
    friend class Engine;
    friend class GameObject;
    void MarkDestroyed() { alive_.reset(); }

private:
    std::shared_ptr<char> alive_;
};

// Checked through the target's life token: a Ref to a destroyed object reads null, even if its memory
// was reused for another object.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) : ptr_(p) {
        if (p) token_ = static_cast<const Object*>(p)->AliveToken();
    }
    template <class U>
    Ref(const Ref<U>& o) : Ref(static_cast<T*>(o.Get())) {}

    T* Get() const { return (ptr_ && !token_.expired()) ? ptr_ : nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const Ref& o) const { return Get() == o.Get(); }
    bool operator==(const T* p) const { return Get() == p; }
    void Reset() {
        ptr_ = nullptr;
        token_.reset();
    }

private:
    T* ptr_ = nullptr;
    std::weak_ptr<char> token_;
};

}  // namespace qb
