// The game's sound clips and background music, as synthesiser recipes.
#pragma once

#include <string>
#include <vector>

#include "synth.h"

namespace sfx {

struct Clip {
  std::string name;
  bool music = false;     // a seamless loop: no fades, quieter master
  double minSeconds = 0;  // sanity bounds checked after rendering
  double maxSeconds = 0;
  Buffer (*make)() = nullptr;
  double (*loopError)() = nullptr;  // music: relative mismatch at the loop point
};

const std::vector<Clip>& Clips();
const Clip* FindClip(const std::string& name);

// Renders a clip and masters it: soft low-pass, fades (effects only), peak normalisation.
Buffer RenderClip(const Clip& clip);
double TargetPeakDb(const Clip& clip);

}  // namespace sfx
