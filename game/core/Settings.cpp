/*
 * Keeps one process-wide settings object, filled from a JSON file and then overridden by launch
 * options. Setup is the full route: it calls Load, which starts from defaults, and only then
 * applies the options, so they win over the file. The config host is trimmed and checked on both
 * routes, and a refused one is left empty.
 */
#include "game/core/Settings.h"

#include <cctype>

#include "engine/assets/Assets.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"

namespace qb {

Settings& Settings::Get() {
    static Settings s;
    return s;
}

// Assigns into the same object, so references from Get() stay valid and see the defaults.
void Settings::Reset() { Get() = Settings(); }

std::string Settings::NormaliseBase(const std::string& base) {
    std::string b = base;
    while (!b.empty() && b.back() == '/') b.pop_back();
    return b;
}

// Checks scheme, host and port in turn. The command line may also use plain HTTP, but only for the
// three loopback names tested at the end.
bool Settings::IsAcceptableHost(const std::string& base, bool fromCommandLine) {
    for (unsigned char c : base)
        if (c <= ' ' || c >= 0x7f || c == '?' || c == '#' || c == '"' || c == '\'' || c == '\\' || c == '@')
            return false;
    auto rest = [&](const std::string& scheme) -> std::string {
        return base.rfind(scheme, 0) == 0 ? base.substr(scheme.size()) : std::string();
    };
    std::string hostPart;
    bool https = base.rfind("https://", 0) == 0;
    bool http = base.rfind("http://", 0) == 0;
    if (https) hostPart = rest("https://");
    else if (http && fromCommandLine) hostPart = rest("http://");
    else return false;
    // The authority: a name or a bracketed IPv6 address, then an optional numeric port.
    std::string host = hostPart.substr(0, hostPart.find('/'));
    std::string name, port;
    if (!host.empty() && host[0] == '[') {
        size_t close = host.find(']');
        if (close == std::string::npos) return false;
        name = host.substr(0, close + 1);
        for (char c : name.substr(1, name.size() - 2))
            if (!std::isxdigit(static_cast<unsigned char>(c)) && c != ':' && c != '.') return false;
        // The brackets are part of the name, so four characters is the shortest accepted form, as
        // in "[::]".
        if (name.size() < 4) return false;
        std::string after = host.substr(close + 1);
        if (!after.empty() && after[0] != ':') return false;
        if (!after.empty()) port = after.substr(1);
        if (!after.empty() && port.empty()) return false;
    } else {
        size_t colon = host.find(':');
        name = host.substr(0, colon);
        // With no colon the whole host is the name. A second colon would end up in the port and
        // fail its digit check.
        if (colon != std::string::npos && (port = host.substr(colon + 1)).empty()) return false;
        for (char c : name)
            if (!std::isalnum(static_cast<unsigned char>(c)) && c != '.' && c != '-') return false;
    }
    if (name.empty()) return false;
    if (!port.empty()) {
        // Five digits at most keeps stoi from overflowing: 99999 converts, then fails the range
        // test.
        if (port.size() > 5 || port.find_first_not_of("0123456789") != std::string::npos) return false;
        int n = std::stoi(port);
        if (n < 1 || n > 65535) return false;
    }
    // Plain HTTP only where nobody can sit in between.
    if (http && name != "127.0.0.1" && name != "localhost" && name != "[::1]") return false;
    return true;
}

void Settings::Load(const std::string& path) {
    Settings& s = Get();
    // Cleared before reading, so a failed load leaves defaults and not values from an earlier
    // file.
    s = Settings();
    auto bytes = Assets::ReadFile(path);
    if (!bytes) {
        Log::Error(Format("settings: cannot read {0}; running offline with no build settings", path));
        return;
    }
    // The last argument turns exceptions off; bad JSON comes back as a discarded value instead.
    nlohmann::json j = nlohmann::json::parse(bytes->begin(), bytes->end(), nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        Log::Error(Format("settings: {0} is not a JSON object; running offline with no build settings", path));
        return;
    }
    s.raw = j;
    s.loaded = true;
    auto text = [&](const char* key) -> std::string {
        // A missing key and a value that is not a string both read as empty.
        auto it = j.find(key);
        return it != j.end() && it->is_string() ? it->get<std::string>() : std::string();
    };
    std::string host = NormaliseBase(text("config_host"));
    if (!host.empty() && !IsAcceptableHost(host, false)) {
        Log::Error(Format("settings: config_host must be an https:// address, ignoring \"{0}\"", host));
        host.clear();
    }
    s.configHost = host;
    s.pictureHost = NormaliseBase(text("picture_host"));
    s.appOpenAdUnitId = text("admob_app_open_id");
}

void Settings::Setup(const GameOptions& options, const std::string& dataDir) {
    Load(options.settingsFile.empty() ? dataDir + "/settings.json" : options.settingsFile);
    Settings& s = Get();
    // An option that is absent keeps the file's host, while one given as empty clears it.
    if (options.configHost) {
        std::string host = NormaliseBase(*options.configHost);
        if (host.empty() || IsAcceptableHost(host, true)) {
            s.configHost = host;
        } else {
            Log::Error(Format(
                "--config-host must be https://HOST or http:// on loopback; running offline instead of \"{0}\"", host));
            s.configHost.clear();
        }
    }
    if (options.pictureHost) s.pictureHost = NormaliseBase(*options.pictureHost);
}

}  // namespace qb
