// Frame-driven routines as C++20 coroutines. A routine belongs to a behaviour, is resumed by the
// engine's scheduler at the frame phase its current wait names, and stops with its owner.
#pragma once
#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>

namespace qb {

enum class WaitKind { None, NextFrame, Seconds, RealSeconds, EndOfFrame, Until, While };

// Shared between a root routine and every nested routine it awaits.
struct RoutineState {
    std::coroutine_handle<> resumePoint;  // innermost suspended frame
    WaitKind wait = WaitKind::None;
    double remaining = 0;     // seconds left for Seconds / RealSeconds
    bool firstCheck = false;  // a fresh Seconds wait is not counted down in the frame it started
    std::unique_ptr<std::function<bool()>> predicate;
    bool finished = false;
    bool stopped = false;
    bool running = false;
    std::exception_ptr error;
};

class Routine {
public:
    struct promise_type {
        std::shared_ptr<RoutineState> state;
        std::coroutine_handle<> continuation;  // the routine awaiting this one, if nested
        std::exception_ptr error;

        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept {
                auto& p = h.promise();
                if (p.continuation) return p.continuation;
                if (p.state) {
                    p.state->finished = true;
                    if (p.error) p.state->error = p.error;
                }
                return std::noop_coroutine();
            }
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : h_(h) {}
    Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            Destroy();
            h_ = std::exchange(o.h_, {});
        }
        return *this;
    }
    ~Routine() { Destroy(); }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;

    bool Valid() const { return bool(h_); }
    Handle Release() { return std::exchange(h_, {}); }

    // Awaiting a routine runs it nested: the awaiting routine goes on when it ends.
    bool await_ready() const noexcept { return !h_ || h_.done(); }
    template <class P>
    std::coroutine_handle<> await_suspend(std::coroutine_handle<P> parent) {
        auto& cp = h_.promise();
        cp.state = parent.promise().state;
        cp.continuation = parent;
        if (cp.state) cp.state->resumePoint = h_;
        return h_;
    }
    void await_resume() {
        if (h_ && h_.promise().error) std::rethrow_exception(h_.promise().error);
    }

private:
    void Destroy() {
        if (h_) {
            h_.destroy();
            h_ = {};
        }
    }
    Handle h_;
};

namespace detail {
// Kept trivially destructible: GCC 12 destroys non-trivial temporaries of a co_await expression a
// second time when the coroutine is destroyed at that suspension point, so the predicate travels
// as a raw pointer and is owned by the routine's state from the moment of suspension.
struct WaitAwaiter {
    WaitKind kind;
    double seconds = 0;
    std::function<bool()>* pred = nullptr;
    bool await_ready() const noexcept { return false; }
    template <class P>
    void await_suspend(std::coroutine_handle<P> h) {
        auto& st = h.promise().state;
        st->resumePoint = h;
        st->wait = kind;
        st->remaining = seconds;
        st->firstCheck = true;
        st->predicate.reset(pred);
        pred = nullptr;
    }
    void await_resume() const noexcept {}
};
static_assert(std::is_trivially_destructible_v<WaitAwaiter>);
}  // namespace detail

inline detail::WaitAwaiter NextFrame() { return {WaitKind::NextFrame, 0, nullptr}; }
inline detail::WaitAwaiter Seconds(double s) { return {WaitKind::Seconds, s, nullptr}; }
inline detail::WaitAwaiter RealSeconds(double s) { return {WaitKind::RealSeconds, s, nullptr}; }
inline detail::WaitAwaiter EndOfFrame() { return {WaitKind::EndOfFrame, 0, nullptr}; }
// GCC 12 mishandles the lifetime of a temporary closure inside a co_await expression when the
// routine is stopped at that wait (its captures are released twice, or never), so predicates must
// be named first: `auto ready = [&] { ... }; co_await Until(ready);`. Temporaries do not compile.
template <class F>
requires std::is_lvalue_reference_v<F> detail::WaitAwaiter Until(F&& p) {
    return {WaitKind::Until, 0, new std::function<bool()>(p)};
}
template <class F>
requires(!std::is_lvalue_reference_v<F>) detail::WaitAwaiter Until(F&& p)
= delete;
template <class F>
requires std::is_lvalue_reference_v<F> detail::WaitAwaiter While(F&& p) {
    return {WaitKind::While, 0, new std::function<bool()>(p)};
}
template <class F>
requires(!std::is_lvalue_reference_v<F>) detail::WaitAwaiter While(F&& p)
= delete;

// Returned by StartCoroutine; lets the owner stop that one routine.
struct Coroutine {
    std::weak_ptr<RoutineState> state;
    bool Running() const {
        auto s = state.lock();
        return s && !s->finished && !s->stopped;
    }
};

}  // namespace qb
