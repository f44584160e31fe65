// A multicast callback list: the widgets' button and toggle events, and the game's own events.
// A listener may be bound to an owner object; it is dropped once that owner is destroyed, so no
// listener outlives the screen that added it.
#pragma once
#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Object.h"

namespace qb {

template <class... A>
class Event {
public:
    using Fn = std::function<void(A...)>;

    // Lives as long as the event, or until removed.
    int AddListener(Fn fn) { return Add(nullptr, std::move(fn)); }
    // Lives as long as `owner` (and the event), or until removed.
    int AddListener(const Object* owner, Fn fn) { return Add(owner, std::move(fn)); }
    void RemoveListener(int id) {
        std::erase_if(items_, [id](const Item& i) { return i.id == id; });
    }
    void RemoveListeners(const Object* owner) {
        if (owner) std::erase_if(items_, [owner](const Item& i) { return i.owner == owner; });
    }
    void RemoveAllListeners() { items_.clear(); }
    // Live listeners (a destroyed owner's no longer count).
    size_t Count() const {
        return size_t(std::count_if(items_.begin(), items_.end(), [](const Item& i) { return i.Live(); }));
    }

    // Calls every live listener in the order they were added and answers how many ran. A listener
    // added while emitting waits for the next Emit; one removed while emitting is not called.
    int Emit(A... args) {
        std::erase_if(items_, [](const Item& i) { return !i.Live(); });
        std::vector<int> ids;
        ids.reserve(items_.size());
        for (const Item& i : items_) ids.push_back(i.id);
        int ran = 0;
        for (int id : ids) {
            auto it = std::find_if(items_.begin(), items_.end(), [id](const Item& i) { return i.id == id; });
            if (it == items_.end() || !it->Live()) continue;
            Fn fn = it->fn;  // the listener may remove itself
            fn(args...);
            ++ran;
        }
        return ran;
    }

private:
    struct Item {
        int id = 0;
        Fn fn;
        const Object* owner = nullptr;
        std::weak_ptr<char> alive;
        bool Live() const { return !owner || !alive.expired(); }
    };
    int Add(const Object* owner, Fn fn) {
        Item i{next_, std::move(fn), owner, {}};
        if (owner) i.alive = owner->AliveToken();
        if (owner && i.alive.expired()) return 0;  // already destroyed: never called
        items_.push_back(std::move(i));
        return next_++;
    }

    std::vector<Item> items_;
    int next_ = 1;
};

}  // namespace qb
