// Layout of the shop, the daily box, the cross-promotion button and the testers' panel.
// Layout only: behaviours get their references here.
#include "game/scenes/EconomyLayout.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Widgets.h"
#include "game/core/PriceBinders.h"
#include "game/core/Settings.h"
#include "game/core/multiLangConst.h"
#include "game/core/multiLangHandler.h"
#include "game/economy/DailyBox.h"
#include "game/economy/ExpertItem.h"
#include "game/economy/ShoppingPanel.h"
#include "game/scenes/LayoutKit.h"
#include "game/scenes/SuccessPanelLayout.h"
#include "game/ui/ButtonColor.h"
#include "game/ui/Panel.h"

namespace qb {
using namespace layout;

namespace layout {

// The ink is a 0xRRGGBB number. The Text is returned so a caller can still adjust it, as the
// collection scene does with the alignment of its level word.
Text* LocalisedLabel(GameObject* go, const std::string& key, int size, unsigned ink) {
    return Localised(go, key, size, Color::Hex(ink));
}

// The colour name only picks the art, so "orange" loads UI/btn_orange. Callers that draw their own
// icons and figures pass an empty key and size 0, then add children to the returned button.
GameObject* ColourButton(const std::string& name, GameObject* parent, float x, float y, float w, float h,
                         const std::string& colour, const std::string& key, int size, std::function<void()> fn) {
    return TextButton(name, parent, x, y, w, h, "UI/btn_" + colour, kGreen, key, size, std::move(fn));
}

}  // namespace layout

namespace {

// The grey look of a nine-sliced button, with the normal colour it comes back to.
ButtonColor* GreyLook(GameObject* btn, const std::string& colour) {
    auto* c = btn->AddComponent<ButtonColor>();
    // The Image is taken from the button object itself, so btn must carry its picture there and
    // not on a child. Each list gets one entry: one picture and one sprite for each look. The
    // button's text is left to the caller; the shop offers set it, the daily box offers do not.
    c->btnImg = {btn->GetComponent<Image>()};
    c->normalbtn = {Sliced("UI/btn_" + colour, 52, 62, 52, 60)};
    c->greybtn = {Sliced("UI/btn_grey", 52, 62, 52, 60)};
    c->normal = kInk;
    return c;
}

// One shop offer: its picture, the amount, the line under it and the video button with its spinner.
loading* Offer(GameObject* page, const std::string& art, const std::string& icon, const std::string& textKey,
               const std::string& button, std::function<void()> fn) {
    auto* pic = Node("Picture", page, 0, 190, 520, 396);
    Picture(pic, Art(art), kGold);
    auto* amount = Node("Amount", page, 0, -40, 360, 100);
    auto* sym = Node("Icon", amount, -90, 0, 96, 96);
    Picture(sym, Art(icon), kGold);
    auto* num = Node("Number", amount, 40, 0, 160, 96);
    Label(num, "", 72, kGold, "NotoSans-Bold", TextAnchor::MiddleLeft);
    // The figure starts as an empty string. AdCoins sits on the same object as the Text, and
    // nothing in this layout writes a number.
    num->AddComponent<AdCoins>();
    InkOutline(num, 4);
    auto* line = Node("Text", page, 0, -150, 720, 110);
    LocalisedLabel(line, textKey, 44, 0x2A1B5C);

    // The button gets no text of its own because three children share its 600 width: the video
    // icon covers -248 to -152, the label -140 to 160 and the spinner 190 to 270.
    auto* btn = ColourButton(button, page, 0, -330, 600, 170, "green", "", 0, std::move(fn));
    auto* video = Node("Video", btn, -200, 8, 96, 96);
    Picture(video, Art("UI/video_icon"), Color::White());
    auto* label = Node("Label", btn, 10, 8, 300, 100);
    Text* get = LocalisedLabel(label, "Get", 56, 0xFFFFFF);
    InkOutline(label, 3);
    ButtonColor* look = GreyLook(btn, "green");
    look->btnText = get;
    auto* spin = Node("loading", btn, 230, 8, 80, 80);
    // The spinner holds the button's look as well as its own picture, and the shop keeps the
    // spinner, so both are reached through loading1 or loading2.
    auto* spinner = spin->AddComponent<loading>();
    spinner->image = Picture(spin, Art("UI/spinner"), Color::White());
    spinner->button = look;
    return spinner;
}

}  // namespace

// Build this inside a BuildScope, as the collection scene does: the components are added first and
// their references set afterwards, so the shop's Awake must not run before its pages are in place.
Panel* MakeShopPanel(GameObject* panels) {
    auto* go = Node("ShoppingPanel", panels, 0, 0, 900, 1160);
    auto* panel = go->AddComponent<Panel>();
    auto* frame = Node("Frame", go, 0, 0, 900, 1160);
    Picture(frame, Sliced("UI/panel_dialog", 96, 96, 96, 112), kCream, true);
    auto* ribbon = Node("Ribbon", go, 0, 570, 820, 180);
    Picture(ribbon, Sliced("UI/ribbon", 160, 0, 160, 0), kRed);
    auto* title = Node("title", ribbon, 0, 14, 600, 100);
    LocalisedLabel(title, "Shop", 60, 0xFFFFFF);
    InkOutline(title, 4);

    auto* shop = go->AddComponent<ShoppingPanel>();
    // Both pages have the same place and size, so only one should be active at a time; the coin
    // page starts on and the energy page is switched off below.
    auto* shop1 = Node("shop1", go, 0, -20, 900, 1000);
    shop->loading1 =
        Offer(shop1, "UI/shop_coins", "UI/coin", "ShopFreeCoins", "WacthAds_shop1", [shop] { shop->WacthAds_shop1(); });
    auto* shop2 = Node("shop2", go, 0, -20, 900, 1000);
    shop->loading2 = Offer(shop2, "UI/shop_energy", "UI/energy", "ShopFreeEnergy", "WacthAds_shop2",
                           [shop] { shop->WacthAds_shop2(); });
    shop2->SetActive(false);
    shop->shop1 = shop1;
    shop->shop2 = shop2;

    // Made after the ribbon because later siblings are drawn on top and the two overlap: the cross
    // starts at 340 across, while the ribbon ends at 410.
    auto* close = Node("ClosePanel", go, 400, 530, 120, 120);
    Picture(close, Art("UI/btn_close"), kRed, true);
    Tap(close, [shop] { shop->ClosePanel(); });
    return panel;  // the shop hides itself when it wakes
}

DailyBox* MakeDailyBox(GameObject* parent) {
    auto* root = FullScreen("DailyBox", parent);
    auto* shade = Picture(root, Art("UI/white"), Color::Black(), true);
    shade->color = Color(0.1f, 0.06f, 0.25f, 0.78f);
    auto* db = root->AddComponent<DailyBox>();

    // Wide enough for "RÉCOMPENSE QUOTIDIENNE" near its full size.
    auto* ribbon = Node("Ribbon", root, 0, 600, 1040, 200);
    Picture(ribbon, Sliced("UI/ribbon", 160, 0, 160, 0), kRed);
    auto* title = Node("title", ribbon, 0, 16, 800, 110);
    LocalisedLabel(title, "DailyReward", 56, 0xFFFFFF);
    InkOutline(title, 4);

    // Made before the box, so the rays are drawn behind it; they start transparent and take no
    // taps.
    auto* rays = Node("hikari", root, 0, 80, 1100, 1100);
    db->hikari = Picture(rays, Art("UI/light_rays"), kLemon);
    db->hikari->color = Color(1, 1, 1, 0);
    db->hikari->raycastTarget = false;

    // The shadow, body and lid are children of the box, so moving it carries them all, while the
    // pair of lids also has a transform of its own in db->hat.
    auto* box = Node("box", root, 0, 20, 420, 456);
    db->box = box->transform();
    auto* shadow = Node("shadow", box, 0, -170, 400, 80);
    db->shadow = Picture(shadow, Art("UI/box_shadow"), Color(0, 0, 0, 0.3f));
    auto* body = Node("body", box, 0, -40, 360, 280);
    Picture(body, Art("UI/dailybox_body"), kRed);
    auto* hat = Node("hat", box, 0, 95, 400, 190);
    db->hat = hat->transform();
    auto* closed = Node("hat1", hat, 0, 0, 400, 170);
    db->hat1 = Picture(closed, Art("UI/dailybox_lid_closed"), kRed);
    auto* open = Node("hat2", hat, 0, 10, 400, 190);
    db->hat2 = Picture(open, Art("UI/dailybox_lid_open"), kRed);
    // Both lids are active and overlap; transparency alone hides the open one at the start.
    db->hat2->color = Color(1, 1, 1, 0);

    // One CanvasGroup holds the cards, the coins and both button groups, so its alpha shows or
    // hides them together.
    auto* reward = Node("reward", root, 0, 0, 1080, 1400);
    db->reward = reward->AddComponent<CanvasGroup>();
    db->reward->alpha = 0;
    // The two cards flank the middle slot, where the card offer's third card appears.
    db->card1 = MakeCard("card1", reward, -340, 130);
    db->card2 = MakeCard("card2", reward, 340, 130);
    // The third card is hidden only because its slot is off, so whoever shows it must activate the
    // slot, which is the card's parent.
    auto* slot = Node("card3Slot", reward, 0, 130, 300, 380);
    db->card3 = MakeCard("card3", slot, 0, 0);
    slot->SetActive(false);
    auto* coins = Node("Coins", reward, 0, -300, 420, 120);
    auto* coin = Node("Coin", coins, -100, 0, 110, 110);
    Picture(coin, Art("UI/coin"), kGold);
    auto* amount = Node("coinText", coins, 50, 0, 220, 110);
    db->coinText = Label(amount, "X60", 80, kGold, "NotoSans-Bold", TextAnchor::MiddleLeft);
    InkOutline(amount, 5);

    // Collect alone, or collect between the two video offers.
    auto* noAd = Node("NoAdButton", reward, 0, -500, 1080, 200);
    ColourButton("Get", noAd, 0, 0, 460, 170, "green", "Collect", 56, [db] { db->Get(); });
    noAd->SetActive(false);
    auto* ad = Node("ADButton", reward, 0, -500, 1080, 200);
    ColourButton("Get", ad, 0, 0, 360, 170, "green", "Collect", 52, [db] { db->Get(); });
    // Capturing by reference works because this helper runs only in the two calls below; the
    // buttons keep fn, which holds db by value. The 300 wide offers at -350 and 350 reach in to
    // -200 and 200, leaving 20 on each side of the 360 wide Collect.
    auto offer = [&](const std::string& name, float x, const std::string& icon, const std::string& figure,
                     std::function<void()> fn) {
        auto* btn = ColourButton(name, ad, x, 0, 300, 170, "orange", "", 0, std::move(fn));
        auto* video = Node("Video", btn, -80, 8, 84, 84);
        Picture(video, Art("UI/video_icon"), Color::White());
        auto* sym = Node("Icon", btn, 10, 8, 76, 76);
        Picture(sym, Art(icon), kGold);
        auto* fig = Node("Figure", btn, 90, 8, 90, 80);
        Label(fig, figure, 46, Color::White());
        InkOutline(fig, 3);
        return GreyLook(btn, "orange");
    };
    db->coinbtn = offer("WatchADS_Coin", -350, "UI/coin", "×2", [db] { db->WatchADS_Coin(); });
    db->cardbtn = offer("WatchADS_Card", 350, "UI/card_frame_mid", "+1", [db] { db->WatchADS_Card(); });
    ad->SetActive(false);
    db->ADButton = ad;
    db->NoAdButton = noAd;
    return db;
}

GameObject* MakePush(GameObject* parent, float x, float y) {
    auto* go = Node("Push", parent, x, y, 150, 150);
    Picture(go, Art("UI/btn_yellow"), kGold, true);
    auto* push = go->AddComponent<Push>();
    // The second argument is the default used when the settings have no push_package entry.
    push->packageName = Settings::Get().raw.value("push_package", std::string());
    auto* icon = Node("Icon", go, 0, 6, 96, 96);
    Picture(icon, Art("UI/plus"), Color::White());
    Tap(go, [push] { push->OnClick(); });
    return go;
}

GameObject* MakeTestPanel(GameObject* parent, float x, float y) {
    auto* go = Node("test", parent, x, y, 300, 130);
    auto* t = go->AddComponent<TestPanel>();
    // The "20" on the face is fixed text, separate from what Get20G and Get20E grant, so the two
    // have to be kept in step by hand.
    auto button = [&](const std::string& name, float bx, const std::string& icon, std::function<void()> fn) {
        auto* b = ColourButton(name, go, bx, 0, 140, 120, "blue", "", 0, std::move(fn));
        auto* sym = Node("Icon", b, -24, 6, 56, 56);
        Picture(sym, Art(icon), kGold);
        auto* num = Node("Number", b, 26, 6, 60, 56);
        Label(num, "20", 32, Color::White());
        InkOutline(num, 2);
        return b;
    };
    button("Get20G", -75, "UI/coin", [t] { t->Get20G(); });
    button("Get20E", 75, "UI/energy", [t] { t->Get20E(); });
    return go;
}

}  // namespace qb
