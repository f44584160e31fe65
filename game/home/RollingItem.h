// One slot of the category wheel: a category's icon, name, the player's rank in it and the
// new-category badge; pressing it starts the level in that category.
#pragma once
#include <string>

#include "engine/core/Component.h"

namespace qb {

class Text;
class Image;

class RollingItem : public Behaviour, public IPointerHandler {
public:
    std::string category;
    Text* name = nullptr;
    Image* categoryIcon = nullptr;
    Image* newTap = nullptr;
    Text* rankText = nullptr;
    bool enable = true;
    bool isnew = false;

    void SetCategory(const std::string& key);
    void SetNew(bool active);
    void OnClick();

    void OnPointerDown(const PointerEvent&) override;
    void OnPointerClick(const PointerEvent&) override;
};

}  // namespace qb
