// Hands work from an outside service's thread to the main thread, dropped if its owner is gone by
// the time the main thread gets to it. Copied by value into every callback.
#pragma once
#include <functional>
#include <memory>

#include "engine/platform/Dispatcher.h"

namespace qb {

struct MainHandoff {
    MainThreadDispatcher* dispatcher = nullptr;
    std::weak_ptr<int> alive;

    void operator()(std::function<void()> fn) const {
        if (!dispatcher || !fn) return;
        dispatcher->Enqueue([alive = alive, fn = std::move(fn)] {
            if (alive.lock()) fn();
        });
    }
};

}  // namespace qb
