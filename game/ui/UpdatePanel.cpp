/*
 * Offers or forces an update, and provides the store link and button punch that other panels
 * share. OpenStorePage builds its link from settings through StorePageUrl, which logs and returns
 * an empty string when a part is unusable, so nothing is opened. SetForceUpdate decides whether
 * the dialog can be dismissed and whether it outlives the Update button.
 */
#include "game/ui/UpdatePanel.h"
#include "engine/net/UrlEscape.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/Platform.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/RectTransform.h"
#include "game/core/Loader.h"
#include "game/core/Settings.h"
#include "game/ui/AudioManager.h"
#include "game/ui/Panel.h"
#include "game/ui/PanelManager.h"

namespace qb {

UpdatePanel* UpdatePanel::single = nullptr;

namespace {
std::string SettingText(const char* key, const std::string& fallback) {
    const auto& raw = Settings::Get().raw;
    auto it = raw.find(key);
    // A value that is missing or not a string gives the fallback, but an empty string is returned
    // as it is, so callers check for that themselves.
    return it != raw.end() && it->is_string() ? it->get<std::string>() : fallback;
}

bool IsHostName(const std::string& host) {
    // 253 characters is the longest a DNS name can be in text form.
    if (host.empty() || host.size() > 253) return false;
    // A colon is let through so the host can carry a port; '/', '?' and '@' are not, which keeps
    // the setting from changing the rest of the link.
    for (char c : host)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '.' && c != '-' && c != ':') return false;
    return true;
}
}  // namespace

std::string OwnPackage() { return SettingText("package_name", "com.kestrel.quizbox"); }

std::string StorePageUrl(const std::string& package) {
    const std::string host = SettingText("store_host", "play.google.com");
    if (!IsHostName(host)) {
        Log::Error("Store page: the store host setting is not a host name: " + host);
        return "";
    }
    if (package.empty()) {
        Log::Error("Store page: no package identifier");
        return "";
    }
    return "https://" + host + "/store/apps/details?id=" + EscapeUrlComponent(package);
}

void OpenStorePage(const std::string& package) {
    const std::string url = StorePageUrl(package);
    if (url.empty()) return;
    if (auto* platform = Engine::Get().services().platform) platform->OpenURL(url);
    else Log::Warning("Store page: no platform to open " + url);
}

void PunchYesNo(RectTransform* yes, RectTransform* no) {
    const Vec3 punch{0.02f, 0.02f, 0.02f};
    // The No button moves first, at 0.16 s, and Yes follows at 0.22.
    if (yes) TweenPunchScale(yes, punch, 0.2f, 1, 0.3f).SetDelay(0.22f);
    if (no) TweenPunchScale(no, punch, 0.2f, 1, 0.3f).SetDelay(0.16f);
}

void UpdatePanel::Awake() { single = this; }

void UpdatePanel::OnDestroy() {
    if (single == this) single = nullptr;
}

void UpdatePanel::OnEnable() { PunchYesNo(yesbtn, nobtn); }

void UpdatePanel::SetForceUpdate(bool flag) {
    // The flag, the close button and the panel's easytoClose change together; a forced dialog with
    // one of them left over could still be dismissed.
    forceflag = flag;
    if (closebtn) closebtn->SetActive(!flag);
    // A forced update is not dismissed by Back either.
    if (auto* panel = GetComponent<Panel>()) panel->easytoClose = !flag;
}

void UpdatePanel::QuitGame() {
    OpenStorePage(Loader::update_package);
    // A forced dialog stays up, so it is still there when the player returns from the store
    // without updating.
    if (!forceflag) Close();
}

void UpdatePanel::Close() {
    if (AudioManager::single) AudioManager::single->PlayClick();
    if (PanelManager::single) PanelManager::single->CloseUpdatePanel();
}

}  // namespace qb
