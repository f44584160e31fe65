// The tutorial's speech bubble: the speaker, the bubble and its text, sliding in over the dark
// overlay and fading out with it; it can be mirrored to point the other way.
#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Types.h"
#include "engine/ui/Sprite.h"

namespace qb {

class Image;
class Text;
class CanvasGroup;

class Tips : public Behaviour {
public:
    Text* tipsText = nullptr;
    Image* head = nullptr;
    Image* frame = nullptr;
    std::vector<SpritePtr> chatSprite;

    void Awake() override;

    void Show(Image* mask);
    void Hide(Image* mask, float t);
    void SetReverse(int s);

private:
    Color textColor_ = Color::Black();
    Vec2 headPos_, framePos_;
    float height_ = 0;
    bool recorded_ = false;
    void Record();
};

}  // namespace qb
