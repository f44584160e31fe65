// The few sprites of one kind shown most recently, by name; older ones are let go, so their
// pictures and textures are freed once nothing draws them.
#pragma once
#include <cstddef>
#include <list>
#include <string>
#include <utility>

#include "engine/ui/Sprite.h"

namespace qb {

class SpriteLru {
public:
    explicit SpriteLru(size_t capacity) : capacity_(capacity) {}
    // The sprite kept under key, now the most recent; null when it is not kept.
    SpritePtr Get(const std::string& key) {
        for (auto it = entries_.begin(); it != entries_.end(); ++it)
            if (it->first == key) {
                entries_.splice(entries_.begin(), entries_, it);
                return entries_.front().second;
            }
        return nullptr;
    }
    void Put(const std::string& key, SpritePtr sprite) {
        for (auto it = entries_.begin(); it != entries_.end(); ++it)
            if (it->first == key) {
                entries_.erase(it);
                break;
            }
        entries_.emplace_front(key, std::move(sprite));
        while (entries_.size() > capacity_) entries_.pop_back();
    }
    size_t size() const { return entries_.size(); }

private:
    size_t capacity_;
    std::list<std::pair<std::string, SpritePtr>> entries_;
};

}  // namespace qb
