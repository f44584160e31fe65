// The energy counter of the top bar: shows the stored energy, animates grants and spends, and opens
// the shop's energy offer when tapped. It writes the stored energy itself.
#pragma once
#include "engine/core/Component.h"
#include "game/economy/Theme_CoinAnim.h"

namespace qb {

class GameObject;
class RectTransform;
class Text;

class EnergyPanel : public Behaviour {
public:
    static EnergyPanel* single;

    Text* engText = nullptr;
    RectTransform* endPoint = nullptr;
    IconPrefab energyImg;  // builds one flying energy icon
    GameObject* normalSorting = nullptr;
    GameObject* highSorting = nullptr;
    GameObject* hideSorting = nullptr;

    void Awake() override;
    void OnDisable() override;
    void OnDestroy() override;

    // Stores energy + count and flies ten icons in; hide: lifted into the high container meanwhile.
    void AddEnergy(int count, bool hide);
    void SpendEnergy(int amount);
    void UpdateEnergy();
    void SetEngine() { UpdateEnergy(); }

    void SetHideSorting();
    void SetNormalSorting();
    void SetHighSorting();
    void SetNormal() { SetNormalSorting(); }

    void OpenShopPanel();

    Routine AddAnim(float from, float to, float deltaTime, float delay);

private:
    Routine Reward(bool hide);
    void ReleaseClock();
    int clockHolds_ = 0;
};

}  // namespace qb
