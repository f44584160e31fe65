// The fame counter: shows the stored fame and animates a grant with icons flying from a point.
// It writes the stored fame itself.
#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/economy/Theme_CoinAnim.h"

namespace qb {

class GameObject;
class RectTransform;
class Text;

class FamePanel : public Behaviour {
public:
    static FamePanel* single;

    Text* fameText = nullptr;
    IconPrefab fameimg;  // builds one flying fame icon
    RectTransform* endPoint = nullptr;
    GameObject* normalSorting = nullptr;
    GameObject* highSorting = nullptr;
    GameObject* hideSorting = nullptr;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // Offered to layouts and animation events; no game code calls it.
    void GetFame(int count, RectTransform* startPoint);

    void SetHideSorting();
    void SetNormalSorting();
    void SetHighSorting();

    Routine AddAnim(float from, float to, float deltaTime, float delay);

private:
    Routine Reward(int count, Ref<RectTransform> startPoint, Vec3 startAtCall);
};

}  // namespace qb
