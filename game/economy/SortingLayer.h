// Moves a display (a counter, the clock, the heart) between its drawing containers — hide, normal,
// high — without it jumping on screen. "High" lies above the modal mask and panels in the layout.
// Keep "hide" active and out of sight (a canvas group at alpha 0, or off screen): a display in an
// inactive container is switched off, and its running counts and rewards stop there.
#pragma once
#include <string>

namespace qb {

class GameObject;

// Re-parents `display` as the last child of `container`, keeping its world position. A missing
// container is logged (with `who` and `layer` for the line) and leaves the display where it is.
// Returns true when the display now sits in the container.
bool MoveToSortingLayer(GameObject* display, GameObject* container, const std::string& who, const char* layer);

// The category wheel or the success panel exists and is shown: a counter then stays on its high layer.
bool WheelShown();
bool SuccessPanelShown();

}  // namespace qb
