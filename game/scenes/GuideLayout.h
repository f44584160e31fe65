// Layout of the quiz scene's expert list, the expert's hint and the tutorial overlay with its
// speech bubble and cut-outs.
#pragma once

namespace qb {

class GameObject;
class GuideManager;
class Panel;

struct ExpertPanelsLayout {
    Panel* expertPanel = nullptr;  // for PanelManager.expertPanel
    Panel* helpPanel = nullptr;    // for PanelManager.helpPanel
};

// Builds both panels under `panels`; call inside the scene's BuildScope.
ExpertPanelsLayout BuildExpertPanels(GameObject* panels);

struct GuideTargets {
    GameObject* jindu = nullptr;
    GameObject* rollingpanel = nullptr;
    GameObject* rollItems = nullptr;
    GameObject* rerollBtn = nullptr;
    GameObject* trashBtn = nullptr;
    GameObject* resetBtn = nullptr;
    GameObject* expertBtn = nullptr;
    GameObject* buttonParent = nullptr;
    GameObject* adBtn = nullptr;
};

// The overlay, cut-outs and bubble, as one full-screen object under `parent` (above the panels,
// below the counters' high layers).
GuideManager* BuildGuide(GameObject* parent, const GuideTargets& targets);

}  // namespace qb
