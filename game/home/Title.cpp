/*
 * Splits a level into four digits, gives each image its picture and hides the leading zeros.
 * Levels outside 0 to 9999 are clamped with a warning.
 */
#include "game/home/Title.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Graphic.h"

namespace qb {

Title* Title::_instance = nullptr;

void Title::Awake() { _instance = this; }

void Title::OnDestroy() {
    if (_instance == this) _instance = nullptr;
}

int Title::DigitCount(int level) {
    if (level < 10) return 1;
    if (level < 100) return 2;
    if (level < 1000) return 3;
    return 4;
}

void Title::UpdateTitle(int level) {
    if (level < 0 || level > 9999) {
        Log::Warning("Title: level " + std::to_string(level) + " does not fit four digits");
        level = level < 0 ? 0 : 9999;
    }
    // Level 305 gives 0, 3, 0, 5 and shows three digits, so only images 1 to 3 are active and the
    // inner zero stays. Level 0 shows a single 0.
    const int digits[4] = {level / 1000, (level % 1000) / 100, (level % 100) / 10, level % 10};
    const int shown = DigitCount(level);
    for (int i = 0; i < 4; ++i) {
        Image* img = lvImg[i];
        if (!img) continue;
        if (size_t(digits[i]) < num.size()) img->sprite = num[digits[i]];
        img->gameObject()->SetActive(i >= 4 - shown);
    }
}

}  // namespace qb
