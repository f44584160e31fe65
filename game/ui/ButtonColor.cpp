/*
 * Switches a button between two looks by swapping the sprites of its images and recolouring the
 * outlines of its label. Both setters go through Apply, and Awake only warns about short picture
 * lists.
 */
#include "game/ui/ButtonColor.h"

#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace qb {

void ButtonColor::Awake() {
    if (normalbtn.size() < btnImg.size() || greybtn.size() < btnImg.size())
        Log::Warning(Format("ButtonColor {0}: {1} images but {2} normal and {3} grey pictures; the rest keep theirs",
                            name(), btnImg.size(), normalbtn.size(), greybtn.size()));
}

void ButtonColor::SetNormal() { Apply(normalbtn, normal); }
void ButtonColor::SetGrey() { Apply(greybtn, grey); }

void ButtonColor::Apply(const std::vector<SpritePtr>& pictures, Color outline) {
    // Stops at the shorter list: with 3 images and 2 pictures the third image is left untouched.
    // An empty image slot is skipped without shifting the pairing.
    for (size_t i = 0; i < btnImg.size() && i < pictures.size(); ++i)
        if (btnImg[i]) btnImg[i]->sprite = pictures[i];
    if (!btnText) return;
    auto outlines = btnText->gameObject()->GetComponents<Outline>();
    for (size_t i = 0; i < outlines.size() && i < 2; ++i) outlines[i]->effectColor = outline;
}

}  // namespace qb
