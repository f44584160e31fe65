// The layout of the ad overlay and the banner strip: a kept canvas above the curtain.
#pragma once

namespace qb {

class AdOverlay;

AdOverlay* BuildAdOverlay();

}  // namespace qb
