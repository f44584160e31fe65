// Layout of the collection scene "Expert": the grid of expert tiles, the card panel and the shop.
#pragma once

namespace qb {

class Scene;

void BuildExpertScene(Scene& scene);

}  // namespace qb
