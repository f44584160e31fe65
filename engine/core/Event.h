// A multicast callback list, like the button and toggle events of the widgets.
#pragma once
#include <functional>
#include <vector>

namespace qb {

template <class... A>
class Event {
public:
    using Fn = std::function<void(A...)>;
    int AddListener(Fn fn) { items_.push_back({next_, std::move(fn)}); return next_++; }
    void RemoveListener(int id) { std::erase_if(items_, [id](auto& p) { return p.first == id; }); }
    void RemoveAllListeners() { items_.clear(); }
    size_t Count() const { return items_.size(); }
    void Invoke(A... args) {
        auto copy = items_;  // a listener may change the list
        for (auto& [id, fn] : copy) fn(args...);
    }

private:
    std::vector<std::pair<int, Fn>> items_;
    int next_ = 1;
};

}  // namespace qb
