// The normal and grey look of a button: one picture per image for each look, and the label's
// outline colour.
#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Types.h"
#include "engine/ui/Graphic.h"

namespace qb {

class ButtonColor : public Behaviour {
public:
    std::vector<Image*> btnImg;
    std::vector<SpritePtr> normalbtn;  // index for index with btnImg
    std::vector<SpritePtr> greybtn;
    Text* btnText = nullptr;        // optional; its first two outline effects take the colour
    Color normal = Color::Black();  // set by the layout
    Color grey{0, 0, 0, 0.55f};

    void SetNormal();
    void SetGrey();

    void Awake() override;

private:
    void Apply(const std::vector<SpritePtr>& pictures, Color outline);
};

}  // namespace qb
