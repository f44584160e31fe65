// One answer button of the quiz: its text, its blue / green / red face and the expert's hint mark.
#pragma once
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/ui/Sprite.h"

namespace qb {

class Text;
class Image;
class Outline;
class GameObject;

class Option : public Behaviour, public IPointerHandler {
public:
    std::string option;          // compared with GameControl's answer to judge it
    Text* optionText = nullptr;  // carries two outline effects
    Image* optionBtn = nullptr;
    SpritePtr blue, green, red;
    GameObject* hintMark = nullptr;
    // Shown with the green and the red, so the answer reads without telling colours apart.
    GameObject* rightMark = nullptr;
    GameObject* wrongMark = nullptr;

    void InitOption(const std::string& text);
    // Shows the button whole, or shrinks it away, at once (the reveal, between questions).
    void SetShownNow(bool shown);
    // Grows the button in after `delay` seconds; `onShown` runs when it is fully there.
    void Appear(float delay, std::function<void()> onShown = {});
    void SetRight();
    void SetWrong();
    void SetMark(bool show);

    void OnPointerClick(const PointerEvent&) override;
    void OnClickOption();

private:
    void SetOutlines(float r, float g, float b, float a);
};

}  // namespace qb
