// Layout of the economy screens the scenes share: the shop panel, the daily box, the
// cross-promotion button and the testers' panel, and the small text and button helpers they use.
#pragma once
#include <functional>
#include <string>

namespace qb {

class DailyBox;
class GameObject;
class Panel;
class Text;

namespace layout {

// A label that follows the interface language (fits itself down to half its size).
Text* LocalisedLabel(GameObject* go, const std::string& key, int size, unsigned ink);
// A nine-sliced coloured button (art "UI/btn_<colour>") with an optional localised label.
GameObject* ColourButton(const std::string& name, GameObject* parent, float x, float y, float w, float h,
                         const std::string& colour, const std::string& key, int size, std::function<void()> fn);

}  // namespace layout

// The shop (hidden) as a child of the scene's panel container; its Panel for the panel manager.
Panel* MakeShopPanel(GameObject* panels);
// The daily box, full screen, as a child of `parent`: it sits above the home screen and its
// panels and below the counters' high layer, so the collected coins fly over it.
DailyBox* MakeDailyBox(GameObject* parent);
// The cross-promotion button at (x, y) under `parent`; hidden while the settings name no app.
GameObject* MakePush(GameObject* parent, float x, float y);
// The testers' panel (20 coins, 20 energy) at (x, y); it shows itself in test mode only.
GameObject* MakeTestPanel(GameObject* parent, float x, float y);

}  // namespace qb
