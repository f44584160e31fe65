// The shop: one free offer at a time, coins or energy for a rewarded video, with a spinner on the
// offer's button until a video is ready. Also the cross-promotion button and the testers' panel.
#pragma once
#include <string>

#include "engine/core/Component.h"
#include "game/core/GameEvents.h"

namespace qb {

class ButtonColor;
class GameObject;
class Image;

// A spinner on an offer button: turns all the time, shows only while no video is ready.
class loading : public Behaviour {
public:
    ButtonColor* button = nullptr;
    Image* image = nullptr;  // the spinner itself

    void SetLoading();
    void Update() override;
};

class ShoppingPanel : public Behaviour {
public:
    static ShoppingPanel* single;

    GameObject* shop1 = nullptr;  // coins
    GameObject* shop2 = nullptr;  // energy
    loading* loading1 = nullptr;
    loading* loading2 = nullptr;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    void SetShop1();
    void SetShop2();
    void WacthAds_shop1();
    void WacthAds_shop2();
    void UpdateBtn();
    void Close();
    void ClosePanel();

    ShopPage shown() const { return page_; }

private:
    ShopPage page_ = ShopPage::Coins;
};

// A cross-promotion button: opens another app's store page. Hidden while it has no package.
class Push : public Behaviour {
public:
    std::string packageName;  // from the build settings ("push_package")

    void Start() override;
    void OnClick();
};

// The testers' panel "test": 20 coins or 20 energy at once. Shows only in test mode. (Its class
// cannot be called test: the test suites' namespace qb::test takes that name.)
class TestPanel : public Behaviour {
public:
    void Start() override;
    void Get20G();
    void Get20E();
};

}  // namespace qb
