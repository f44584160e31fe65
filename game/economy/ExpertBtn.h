// The home screen's collection button, with an arrow that bobs over it while some expert can be
// raised with the cards in hand.
#pragma once
#include <functional>
#include <string>

#include "engine/core/Component.h"

namespace qb {

class Image;

class ExpertBtn : public Behaviour {
public:
    static ExpertBtn* single;

    Image* arrow = nullptr;
    // The curtain's scene change (wired by the layout).
    std::function<void(const std::string&)> loadScene;

    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;

    void OnClick();
    void Check();

private:
    Routine ArrowLoop();
    void ArrowAnim();
};

}  // namespace qb
