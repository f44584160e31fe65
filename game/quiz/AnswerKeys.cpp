#include "game/quiz/AnswerKeys.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/ui/RectTransform.h"
#include "game/quiz/GameControl.h"
#include "game/quiz/Option.h"
#include "game/ui/PanelManager.h"

namespace qb {

void AnswerKeys::Update() {
    GameControl* gc = GameControl::single;
    if (!gc || !gc->isStart || gc->isAnswered) return;
    // A dialog over the quiz has the keyboard, as it has the taps.
    if (PanelManager* pm = PanelManager::single; pm && (pm->activePanel.Get() || pm->subPanel.Get())) return;
    const Input& in = Engine::Get().input();
    const KeyCode keys[4] = {KeyCode::Digit1, KeyCode::Digit2, KeyCode::Digit3, KeyCode::Digit4};
    for (int k = 0; k < 4; ++k) {
        if (!in.GetKeyDown(keys[k])) continue;
        Option* o = gc->OptionsList[k];
        // An option a booster took away is not there to answer.
        if (!o || !o->gameObject()->activeInHierarchy() || o->transform()->localScale.x < 0.5f) return;
        o->OnClickOption();
        return;
    }
}

}  // namespace qb
