// Layout of the quiz scene's level-cleared screens: the success panel with its pass box and golden
// box, and the category rank meter of the clock row.
#pragma once
#include <string>
#include <vector>

namespace qb {

class ExpertItem;
class GameObject;
class GoldenBox;
class NextBtn;
class RankPoint;
class SuccessPanel;

struct SuccessPanelParts {
    SuccessPanel* panel = nullptr;
    GoldenBox* goldenBox = nullptr;
    std::vector<NextBtn*> next;       // one in each button group
    GameObject* rankPoint = nullptr;  // the meter's object (GameControl.rankPoint)
    RankPoint* rank = nullptr;
};

// Builds the success panel (full screen, hidden) as the last child of panelParent and the rank
// meter (hidden) in the quiz's clock row under rankParent, and connects the question loop's calls
// to them.
SuccessPanelParts BuildSuccessPanel(GameObject* panelParent, GameObject* rankParent);

// One expert card tile (300 x 380): frame, portrait, name, level, stars, card bar, lock and red
// point. The reward boxes and the collection share it; the tile itself decides what shows.
ExpertItem* MakeCard(const std::string& name, GameObject* parent, float x, float y);

}  // namespace qb
