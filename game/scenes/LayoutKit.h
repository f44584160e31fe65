// The small building blocks every scene layout uses: art lookup, positioned nodes, pictures,
// labels, outlines and tap targets, in the game's one palette.
#pragma once
#include <functional>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Types.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Sprite.h"

namespace qb {

class Button;
class CoinPanel;
class EnergyPanel;
class FamePanel;
class RectTransform;

namespace layout {

inline const Color kInk = Color::Hex(0x2A1B5C);
inline const Color kCream = Color::Hex(0xFFFAF0);
inline const Color kGold = Color::Hex(0xFFD43B);

// A packed picture, or nothing when it is missing.
SpritePtr Art(const std::string& name);
// A stretchable copy of a picture; the cached original keeps no insets.
SpritePtr Sliced(const std::string& name, float l, float t, float r, float b);
GameObject* Node(const std::string& name, GameObject* parent, float x, float y, float w, float h);
GameObject* FullScreen(const std::string& name, GameObject* parent);
// The picture, sliced when it has insets; without it a flat colour so the screen still reads.
Image* Picture(GameObject* go, SpritePtr sprite, Color fallback = Color::White(), bool taps = false);
Text* Label(GameObject* go, const std::string& text, int size, Color color, const std::string& font = "NotoSans-Bold",
            TextAnchor align = TextAnchor::MiddleCenter);
void InkOutline(GameObject* go, float d = 3);
// A button with press feedback.
Button* Tap(GameObject* go, std::function<void()> fn);

// A counter's three drawing containers (hidden, normal, above the panels), one under each parent.
struct Layers {
    GameObject* hide = nullptr;
    GameObject* normal = nullptr;
    GameObject* high = nullptr;
};
Layers MakeLayers(const std::string& who, GameObject* normalParent, GameObject* highParent, GameObject* hideParent);
// One top-bar plate: the plate, its symbol at the left end and the number; returns the plate.
GameObject* CounterPlate(const std::string& name, GameObject* parent, float x, const std::string& icon,
                         RectTransform*& endPoint, Text*& number);
// The three top-bar counters on their plates, wired to their containers; coins and energy open the shop.
CoinPanel* MakeCoinCounter(const Layers& layers, GameObject* parent, float x);
EnergyPanel* MakeEnergyCounter(const Layers& layers, GameObject* parent, float x);
FamePanel* MakeFameCounter(const Layers& layers, GameObject* parent, float x);

// What both playing scenes start with: the stored-progress instance, the sound player with its
// music source, the camera, and the fitted canvas with its background. Returns the canvas.
GameObject* MakePlayingSceneBase(const std::string& backgroundArt, Color fallback);

}  // namespace layout
}  // namespace qb
