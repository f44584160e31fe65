// The tap-to-open box on the success panel: the lid lifts, the multiplier card pops out over
// spinning light rays, and the whole box goes away three seconds later.
#pragma once
#include "engine/core/Component.h"
#include "engine/tween/Tween.h"

namespace qb {

class CanvasGroup;
class GameObject;
class Image;
class RectTransform;
class Text;
class TapCue;

class PassBox : public Behaviour {
public:
    RectTransform* box = nullptr;   // the body that wobbles (the lid rides on it)
    RectTransform* hat = nullptr;   // the lid, lifted on opening
    Image* hat1 = nullptr;          // closed lid
    Image* hat2 = nullptr;          // open lid
    Image* hikari = nullptr;        // light rays behind the card
    RectTransform* card = nullptr;  // the multiplier card
    Image* shadow = nullptr;
    Text* text = nullptr;          // "X2"
    GameObject* tapExp = nullptr;  // first-level hint
    CanvasGroup* canvasGroup = nullptr;
    TapCue* tapCue = nullptr;  // while the box waits for its tap

    void Show();
    void Hide();
    void SetTimeText(int n);
    void BoxAnim();
    void ResetBoxAnim();
    void DelayShowAd();

private:
    TweenHandle spin_;
};

}  // namespace qb
