/*
 * Runs the settings panel's buttons and builds the contact mail. Contact asks MailLink for a
 * complete mailto link, which checks the support address and appends MailBody; an empty link means
 * the address was refused and nothing is opened. Start fills in the language that the body later
 * reports.
 */
#include "game/ui/SettingPanel.h"
#include "engine/net/UrlEscape.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/Platform.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "game/core/GameCommon.h"
#include "game/core/GameData.h"
#include "game/core/MPlayerPrefs.h"
#include "game/core/multiLangConst.h"
#include "game/ui/AudioManager.h"
#include "game/ui/PanelManager.h"

namespace qb {

SettingPanel* SettingPanel::single = nullptr;

namespace {
// A line break that is already percent-encoded. It must be joined on after Enc has run, since
// encoding it again would turn each % into %25 and show it as text.
constexpr const char* kBreak = "%0d%0a";

void Click() {
    if (AudioManager::single) AudioManager::single->PlayClick();
}

// A bare address (local@domain) that cannot carry extra mail headers into the link.
bool IsPlainMailAddress(const std::string& a) {
    // Needs exactly one @ with something on both sides: "a@b" passes, while "@b", "a@" and "a@b@c"
    // are refused.
    auto at = a.find('@');
    if (at == std::string::npos || at == 0 || at + 1 >= a.size() || a.find('@', at + 1) != std::string::npos)
        return false;
    // The permitted characters leave out '?', '&' and '%', so the address cannot start the link's
    // query or add fields to it.
    for (char c : a)
        if (!std::isalnum(static_cast<unsigned char>(c)) && std::string("@._+-").find(c) == std::string::npos)
            return false;
    return true;
}

// Device facts may hold blanks or '&': they are encoded so they stay text inside the body.
std::string Enc(const std::string& s) { return EscapeUrlComponent(s); }
}  // namespace

void SettingPanel::Awake() { single = this; }

void SettingPanel::OnDestroy() {
    if (single == this) single = nullptr;
}

void SettingPanel::Start() {
    lang = GameCommon::language();
    if (contactText) contactText->text = multiLangConst::GetValue("Contact");
}

void SettingPanel::OnEnable() {
    const Vec3 punch{0.02f, 0.02f, 0.02f};
    // The delays stagger the entrance: language at 0.16 s, the two switches at 0.17, contact at
    // 0.19 and rate at 0.22.
    if (ratebtn) TweenPunchScale(ratebtn, punch, 0.15f, 1, 0.7f).SetDelay(0.22f);
    if (cntcbtn) TweenPunchScale(cntcbtn, punch, 0.15f, 1, 0.7f).SetDelay(0.19f);
    if (langbtn) TweenPunchScale(langbtn, punch, 0.15f, 1, 0.7f).SetDelay(0.16f);
    for (RectTransform* sw : {soundbtn, musicbtn})
        if (sw) TweenShakeRotation(sw, 0.2f, 5.f, 1, 45.f, true).SetDelay(0.17f);
}

void SettingPanel::ShowPrivacyPolicy() {
    Click();
    if (auto* platform = Engine::Get().services().platform) platform->OpenURL(privacy);
    Log::Info("Show Privacy Policy");
}

std::string SettingPanel::GetNewLine(int n, const std::string& line) {
    std::string out = line;
    // The result starts with one copy, so the loop adds n - 1 more: 10 gives ten breaks, and 0 or
    // less still gives one.
    for (int i = 1; i < n; ++i) out += line;
    return out;
}

std::string SettingPanel::MailBody() const {
    // Without a platform the default-constructed details are used, and the body is still built.
    DeviceInfo device;
    if (auto* platform = Engine::Get().services().platform) device = platform->device;
    Engine& e = Engine::Get();
    std::string body = GetNewLine(10, kBreak);
    body += std::string(58, '*');
    body += kBreak;
    body += Enc(device.os) + kBreak;
    body += Enc(device.model) + kBreak;
    // Numbers go in without Enc because digits and the X need no encoding; 1080 by 1920 becomes
    // "1080X1920".
    body += std::to_string(e.screenWidth()) + "X" + std::to_string(e.screenHeight()) + kBreak;
    body += Enc(lang) + kBreak;
    body += std::to_string(GameCommon::level()) + kBreak;
    body += Enc(GameData::AppVersion) + kBreak;
    return body;
}

std::string SettingPanel::MailLink() const {
    if (!IsPlainMailAddress(supportMail)) {
        Log::Error("Contact: the support address setting is not a plain mail address: " + supportMail);
        return "";
    }
    // MailBody arrives ready for the link, so only the subject is encoded here.
    return "mailto:" + supportMail + "?subject=" + Enc("Trivia Support") + "&body=" + MailBody();
}

void SettingPanel::Contact() {
    Click();
    const std::string link = MailLink();
    Log::Info("contact us");
    // MailLink has already logged the reason, so this just stops.
    if (link.empty()) return;
    if (auto* platform = Engine::Get().services().platform) platform->OpenURL(link);
}

void SettingPanel::Close() {
    if (PanelManager::single) PanelManager::single->CloseSettingPanel();
    Click();
}

}  // namespace qb
