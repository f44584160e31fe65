// The coin counter of the top bar: shows the stored coins, animates grants and spends, and opens
// the shop's coin offer when tapped. It writes the stored total itself.
#pragma once
#include "engine/core/Component.h"
#include "game/economy/Theme_CoinAnim.h"

namespace qb {

class GameObject;
class RectTransform;
class Text;

class CoinPanel : public Behaviour {
public:
    static CoinPanel* single;

    Text* cointext = nullptr;
    IconPrefab coinimg;                 // builds one flying coin
    RectTransform* endPoint = nullptr;  // the coin symbol, where the coins land
    GameObject* normalSorting = nullptr;
    GameObject* highSorting = nullptr;
    GameObject* hideSorting = nullptr;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // Stores total + count and flies ten coins in; normalSort: back to the normal container after.
    void AddCoin_New(int count, bool normalSort);
    void GetCoinAnim_New(int count, bool normalSort) { AddCoin_New(count, normalSort); }
    // Stores total - amount and counts down; the caller has checked the balance.
    void SpendCoin(int amount);
    void UpdateCoin();

    void SetHideSorting();
    void SetNormalSorting();
    void SetHighSorting();

    void OpenShopPanel();

    // Counts from the shown number to the stored total; from/to are not used (the stored total is
    // the truth, and a newer change stops this count).
    Routine AddAnim(float from, float to, float deltaTime, float delay);

private:
    Routine Reward(bool normalSort);
    void ReleaseClock();
    float Shown() const;
    int clockHolds_ = 0;  // rewards running that paused the question clock
};

}  // namespace qb
