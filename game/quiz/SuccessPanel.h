// The cleared-level panel: ribbon, stars and confetti, the pass box that draws the coin and fame
// multiplier, and the hand-over to the golden box, which credits the coins and offers Next.
#pragma once
#include <array>
#include <vector>

#include "engine/core/Component.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"

namespace qb {

class CanvasGroup;
class GameObject;
class GoldenBox;
class Image;
class ParticleSystem;
class PassBox;
class Text;

class SuccessPanel : public Behaviour {
public:
    static SuccessPanel* single;

    PassBox* box = nullptr;
    GoldenBox* goldenBox = nullptr;
    int rewardCoin = 10;
    int rewardFame = 0;
    CanvasGroup* canvaGroup = nullptr;  // texts and box, faded in after the stars
    Image* flagImg = nullptr;           // the ribbon, filled in on opening
    Text* cointext = nullptr;
    Text* fameText = nullptr;
    Image* coinimg = nullptr;
    Image* fameimg = nullptr;
    ParticleSystem* salute = nullptr;
    std::vector<GameObject*> star;
    Image* hikari = nullptr;  // glow behind the stars
    std::array<int, 5> times{2, 3, 4, 5, 6};
    std::array<int, 5> chance{50, 20, 15, 10, 5};  // percent
    int time = 1;
    TweenHandle tweenBox;
    TweenHandle tweenHikari;
    AnimationCurve ease;  // the box's wobble
    bool isopen = false;

    void Awake() override;
    void OnDestroy() override;

    void Init();
    void SetPassReward(int restTime);
    void Open();
    void OnClick();
    void OpenBox();
    void GetCardTimes();
    void UpdateReward();
    void ShowProgress();
    void AddReward();
    // The golden box's coins join the level's: shown in the figure, then credited with it.
    void AddBoxCoins(int coins);
    void Close();
    void BackToHome();
    void WacthAds();
    void StopPartical();

    // The multiplier for a roll r in 0..99 under the weights, or `previous` if no slot holds r.
    static int TimesForRoll(int r, const std::array<int, 5>& times, const std::array<int, 5>& chance, int previous);

private:
    void RefreshTexts();
    void OnFlagFilled();
    void OnStarsIn();
    void OnContentIn();
};

}  // namespace qb
