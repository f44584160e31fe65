// Layout of the quiz scene's failure screens: the fail panel with its two continue offers, the
// try-again / home buttons, the free continue's heart in the top bar and the quiz-finished notice.
#pragma once

namespace qb {

class FailButton;
class FailPanel;
class GameObject;
class Panel;
class QuizFinish;
class RelifePanel;

struct FailLayoutParents {
    GameObject* quiz = nullptr;          // the quiz body; the try-again buttons sit over the options
    GameObject* panels = nullptr;        // modal panels, over the mask
    GameObject* normalLayers = nullptr;  // the top bar's drawing containers: normal,
    GameObject* highLayers = nullptr;    // above the mask and panels,
    GameObject* hideLayers = nullptr;    // and out of sight
    GameObject* boosterBar = nullptr;    // hidden while the try-again buttons show
};

struct FailLayout {
    Panel* failPanel = nullptr;  // for PanelManager.failPanel
    FailPanel* fail = nullptr;
    FailButton* buttons = nullptr;
    RelifePanel* relife = nullptr;
    QuizFinish* finish = nullptr;
};

// Builds the objects under the given parents; call inside the scene's BuildScope.
FailLayout BuildFailLayout(const FailLayoutParents& parents);

}  // namespace qb
