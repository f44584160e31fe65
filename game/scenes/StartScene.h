// Layout of the home scene "Start", the dialogs other scenes can carry too, and the long-lived
// curtain and on-screen log that every scene may bring (later copies remove themselves).
#pragma once

namespace qb {

class GameObject;
class Panel;
class Scene;

void BuildStartScene(Scene& scene);

// The curtain and the log view as root objects of the scene being built.
void CreateKeptObjects();

// Dialogs as children of `parent` (the scene's panel container); each returns its Panel, hidden.
Panel* MakeSettingPanel(GameObject* parent);
Panel* MakeQuitPanel(GameObject* parent);
Panel* MakeUpdatePanel(GameObject* parent);
Panel* MakeRatePanel(GameObject* parent);

}  // namespace qb
