// The loading screen: background, logo, loading bar and caption, with the boot loader.
#pragma once

namespace qb {

class Scene;

void BuildLoadingScene(Scene& scene);

}  // namespace qb
