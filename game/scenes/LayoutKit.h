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

inline const Color kInk = Color::Hex(0x2A1B5C);     // text on light plates
inline const Color kRed = Color::Hex(0xF5554A);     // red buttons, wrong
inline const Color kGreen = Color::Hex(0x5CCB3E);   // green buttons, right
inline const Color kGold = Color::Hex(0xFFD43B);    // coins, highlights
inline const Color kBlue = Color::Hex(0x3BA4F5);    // blue buttons
inline const Color kNight = Color::Hex(0x1A1040);   // dark plates
inline const Color kPurple = Color::Hex(0xA46BF5);  // purple buttons
inline const Color kSky = Color::Hex(0x3FA9F5);
inline const Color kOrange = Color::Hex(0xFFA22E);
inline const Color kGrey = Color::Hex(0xC6CCD6);
inline const Color kPaleGold = Color::Hex(0xFFF6C2);
inline const Color kHoney = Color::Hex(0xF2C14E);
inline const Color kMist = Color::Hex(0xEEF2FB);
inline const Color kCream = Color::Hex(0xFFFAF0);  // panels
inline const Color kLemon = Color::Hex(0xFFF29A);
inline const Color kAlarm = Color::Hex(0xFF1F1F);
inline const Color kSand = Color::Hex(0xFCEBCF);
inline const Color kPink = Color::Hex(0xF266B8);
inline const Color kMint = Color::Hex(0xE8FFE0);
inline const Color kCrimson = Color::Hex(0xD32F33);
inline const Color kLilac = Color::Hex(0xD2AEFF);
inline const Color kSlate = Color::Hex(0x8FA4CC);
inline const Color kViolet = Color::Hex(0x7C3FE0);
inline const Color kLeaf = Color::Hex(0x6BD66B);
inline const Color kAzure = Color::Hex(0x5AB8FF);
inline const Color kIce = Color::Hex(0x7FD1FF);
inline const Color kIndigo = Color::Hex(0x2B2F77);
inline const Color kDeepNavy = Color::Hex(0x1B1D4A);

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
// A label that follows the interface language, shrinking to half its size at most.
Text* Localised(GameObject* go, const std::string& key, int size, Color color);
// The game's nine-sliced button art.
SpritePtr Button9(const std::string& name);
// A button of `art` with a localised white label (none when `key` is empty).
GameObject* TextButton(const std::string& name, GameObject* parent, float x, float y, float w, float h,
                       const std::string& art, Color fallback, const std::string& key, int size,
                       std::function<void()> fn);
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
