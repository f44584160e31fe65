// The wrong-answer and time-up caption.
#include "game/quiz/FailTextAnim.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "game/core/Loader.h"

namespace qb {

// The numbers are positions in both timeout and incorrect, so a new language needs a caption at
// the same place in each.
const std::map<std::string, int> FailTextAnim::idx = {
    {"en", 0}, {"id", 1}, {"de", 2}, {"fr", 3},  {"it", 4},  {"es", 5},  {"pt", 6},
    {"ru", 7}, {"tr", 8}, {"uk", 9}, {"pl", 10}, {"nl", 11}, {"sv", 12},
};

void FailTextAnim::Pick(const std::vector<SpritePtr>& captions) {
    if (!textImg) return;
    std::string code = Loader::getSystemLanguageCode();
    auto it = idx.find(code);
    int i = it == idx.end() ? 0 : it->second;
    if (it == idx.end()) Log::Warning("FailTextAnim: no caption for language \"" + code + "\", using English");
    // A list that is too short or has an empty slot leaves the earlier caption in place.
    if (i >= int(captions.size()) || !captions[i]) {
        Log::Warning("FailTextAnim: caption " + std::to_string(i) + " missing from the layout");
        return;
    }
    textImg->sprite = captions[i];
    textImg->SetNativeSize();
}

void FailTextAnim::SetTimeUp() { Pick(timeout); }
void FailTextAnim::SetIncorrect() { Pick(incorrect); }

void FailTextAnim::Reset() {
    RectTransform* rt = transform();
    // Running tweens go first, or they would overwrite the values set below. The rect and the
    // image are separate targets, so each is killed on its own.
    Tweens::Kill(rt);
    if (textImg) Tweens::Kill(textImg);
    rt->SetLocalPosition({0, 325});
    rt->localScale = Vec3::One();
    if (textImg) textImg->color = Color(1, 1, 1, 0);
}

// The drop takes 0.4 s, then after a 0.5 s rest the caption grows and fades for 0.3 s. That is
// about 1.2 s in all, done before GameControl opens the fail panel at 2 s.
void FailTextAnim::PlayAnim() {
    Reset();
    RectTransform* rt = transform();
    Image* img = textImg;
    TweenLocalMove(rt, {0, -180}, 0.4f).SetEase(Ease::OutBounce).OnComplete([rt, img] {
        TweenScale(rt, 1.5f, 0.3f).SetDelay(0.5f).SetEase(Ease::OutQuad);
        if (img) TweenColor(img, Color(1, 1, 1, 0), 0.3f).SetDelay(0.5f);
    });
    if (img) TweenFade(img, 1.f, 0.3f);
}

}  // namespace qb
