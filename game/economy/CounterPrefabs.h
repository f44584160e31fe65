// Layout code: the flying icon templates the counters are wired with (coinimg, energyImg, fameimg).
// Each builds one icon with its spin frames and an inactive landing flash under `parent`.
#pragma once

namespace qb {

class GameObject;
class Theme_CoinAnim;

namespace Prefabs {
Theme_CoinAnim* CoinIcon(GameObject* parent);
Theme_CoinAnim* EnergyIcon(GameObject* parent);
Theme_CoinAnim* FameIcon(GameObject* parent);
}  // namespace Prefabs

}  // namespace qb
