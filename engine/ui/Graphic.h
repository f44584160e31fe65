// The drawn widgets: Graphic (colour, tap target), Image (sprite, slices, fills), Text (rich text,
// alignment, wrapping, outlines), CanvasGroup (alpha and input down the tree).
#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Types.h"
#include "engine/ui/Sprite.h"

namespace qb {

class Graphic : public Behaviour {
public:
    Color color = Color::White();
    bool raycastTarget = true;
};

class Image : public Graphic {
public:
    enum class Type { Simple, Sliced, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };
    // Horizontal: 0 left, 1 right. Vertical: 0 bottom, 1 top. Radial: 0 bottom, 1 right, 2 top, 3 left.
    SpritePtr sprite;
    Type type = Type::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    int fillOrigin = 0;
    float fillAmount = 1;
    bool fillClockwise = true;
    bool preserveAspect = false;

    void SetNativeSize();
};

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

// Outline effect on the Text of the same object; two on one object stack.
class Outline : public Component {
public:
    Color effectColor{0, 0, 0, 0.5f};
    Vec2 effectDistance{1, -1};
};

class Text : public Graphic {
public:
    std::string text;
    std::string font = "NotoSans-Bold";
    int fontSize = 40;
    TextAnchor alignment = TextAnchor::MiddleCenter;
    bool richText = true;
    bool wrap = true;      // wrap inside the rect's width
    bool bestFit = false;  // shrink (down to minSize) until it fits
    int minSize = 10, maxSize = 300;
    float lineSpacing = 1;

    Text() { raycastTarget = false; }
};

class CanvasGroup : public Component {
public:
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;
};

// Effective alpha of everything above an object (canvas groups multiplied down the tree).
float GroupAlpha(const GameObject* go);
bool GroupInteractable(const GameObject* go);
bool GroupBlocksRaycasts(const GameObject* go);

}  // namespace qb
