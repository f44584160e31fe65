// The caption that drops in over the board after a wrong answer or when time runs out, in the
// device language.
#pragma once
#include <map>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/Sprite.h"

namespace qb {

class Image;

class FailTextAnim : public Behaviour {
public:
    Image* textImg = nullptr;
    std::vector<SpritePtr> timeout;  // 13 captions, one per language, in idx order
    std::vector<SpritePtr> incorrect;
    static const std::map<std::string, int> idx;

    void SetTimeUp();
    void SetIncorrect();
    void Reset();
    void PlayAnim();

private:
    void Pick(const std::vector<SpritePtr>& captions);
};

}  // namespace qb
