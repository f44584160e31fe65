// Turns pointer input into widget events by hit testing in draw order: what is drawn on top gets the tap.
#pragma once
#include <deque>
#include <functional>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Types.h"
#include "engine/input/Input.h"

namespace qb {

class Engine;
class GameObject;
class Canvas;

// Root objects in draw order: by canvas sorting order, then scene order (active scene, then kept objects).
std::vector<GameObject*> RootsInDrawOrder(const Engine& e);
// The canvas at the root of an object's tree, if any.
Canvas* RootCanvas(const GameObject* go);

// Active, every canvas group above at alpha > 0, scale not 0, and inside the screen.
bool IsOnScreen(const GameObject* go);

class EventSystem {
public:
    void Process(Engine& e, const std::vector<Input::PointerInput>& events);
    // The topmost tap target under a canvas point (object of the hit graphic), or null.
    GameObject* Raycast(const Engine& e, Vec2 screenPoint) const;
    // The object that would handle the tap: the hit object or its first ancestor with a pointer handler.
    GameObject* HandlerAt(const Engine& e, Vec2 screenPoint) const;
    GameObject* pressed() const { return pressed_.Get(); }

private:
    Ref<GameObject> pressed_;
    Ref<GameObject> hovered_;
};

}  // namespace qb
