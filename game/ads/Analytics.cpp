/*
 * Passes the game's reports on to Flurry, Firebase and Adjust, using the sinks the app installed
 * or log-backed defaults for those it did not. Keys and milestone tokens come from explicitly
 * installed settings first, then the loaded build settings, then the "settings" asset. Missing or
 * malformed settings are logged and leave the values empty, so reporting carries on without them.
 * The installed sinks and settings are shared static state.
 */
#include "game/ads/Analytics.h"

#include <nlohmann/json.hpp>

#include "engine/assets/Assets.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/core/Settings.h"
#include "sdk/analytics/AnalyticsLog.h"

namespace qb {

namespace {

// Until the app installs its own, reports go to the engine log.
struct Defaults {
    // Must stay the first member: the three sinks below take its address, and members are built in
    // the order they are declared.
    AnalyticsLog log;
    FlurryAnalytics flurry{&log};
    FirebaseAnalytics firebase{&log};
    AdjustAnalytics adjust{&log};
};
Defaults& DefaultSinks() {
    // Built on first use, so a run that installs all three sinks never creates it.
    static Defaults d;
    return d;
}

AnalyticsSinks g_sinks;
// Filled only when settings are passed to Install. While it holds a value, the build settings are
// not consulted.
std::optional<AnalyticsSettings> g_settings;

AnalyticsSettings FromJson(const nlohmann::json& j, const std::string& source) {
    AnalyticsSettings s;
    if (!j.is_object()) {
        Log::Error("analytics settings: " + source + " is not a JSON object");
        return s;
    }
    if (auto it = j.find("flurry_api_key"); it != j.end() && it->is_string()) s.flurryApiKey = it->get<std::string>();
    else Log::Warning("analytics settings: " + source + " has no \"flurry_api_key\"");
    if (auto it = j.find("adjust_milestone_tokens"); it != j.end() && it->is_object()) {
        for (auto& [k, v] : it->items()) {
            int level = 0;
            try {
                size_t used = 0;
                level = std::stoi(k, &used);
                // std::stoi stops at the first character it cannot use: "12a" gives 12 with `used`
                // 2, not the key's size of 3. Such keys are thrown into the same handler as keys
                // without a number or out of range, and only that entry is skipped.
                if (used != k.size()) throw std::invalid_argument(k);
            } catch (const std::exception&) {
                Log::Warning("analytics settings: milestone level \"" + k + "\" is not a number; ignored");
                continue;
            }
            if (v.is_string()) s.milestoneTokens[level] = v.get<std::string>();
        }
    } else {
        Log::Warning("analytics settings: " + source + " has no \"adjust_milestone_tokens\"");
    }
    return s;
}

}  // namespace

AnalyticsSettings AnalyticsSettings::FromJsonText(const std::string& text, const std::string& source) {
    // The last argument turns exceptions off; bad text comes back as a discarded value, tested
    // next.
    nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded()) {
        Log::Error("analytics settings: " + source + " does not parse as JSON");
        return {};
    }
    return FromJson(j, source);
}

void Analytics::Install(const AnalyticsSinks& sinks, std::optional<AnalyticsSettings> settings) {
    g_sinks = sinks;
    // The sinks are always replaced, but leaving out the settings keeps those installed earlier.
    if (settings) g_settings = std::move(settings);
}

void Analytics::Uninstall() {
    g_sinks = {};
    g_settings.reset();
}

// Chosen anew on each call, and for each service separately, so a sink installed later is used
// from the next report on.
FlurryAnalytics& Analytics::Flurry() { return g_sinks.flurry ? *g_sinks.flurry : DefaultSinks().flurry; }
FirebaseAnalytics& Analytics::Firebase() { return g_sinks.firebase ? *g_sinks.firebase : DefaultSinks().firebase; }
AdjustAnalytics& Analytics::Adjust() { return g_sinks.adjust ? *g_sinks.adjust : DefaultSinks().adjust; }

// The reference points to static storage that a later call may rewrite, so callers should copy
// what they need to keep.
const AnalyticsSettings& Analytics::Settings() {
    if (g_settings) return *g_settings;
    // Read afresh each time (a level clear at most): the build settings may be loaded, or
    // replaced by --settings FILE, after the first report.
    static AnalyticsSettings current;
    // The `qb::` is needed because a plain `Settings` inside this class means this method.
    if (qb::Settings::Get().loaded) {
        current = FromJson(qb::Settings::Get().raw, "build settings");
        return current;
    }
    Engine* e = Engine::Current();
    Assets* assets = e ? e->services().assets : nullptr;
    // With no engine or no asset service there is no text either, and the empty settings below are
    // used.
    auto text = assets ? assets->LoadText("settings") : std::nullopt;
    if (text) {
        current = AnalyticsSettings::FromJsonText(*text, "settings");
    } else {
        Log::Error("analytics settings: no build settings; no Flurry key and no milestone tokens");
        current = AnalyticsSettings{};
    }
    return current;
}

void Analytics::StartFlurry() {
    FlurryAnalytics::Options o;
    // The key is read at this moment, so settings that arrive later do not change a session
    // already started.
    o.apiKey = Settings().flurryApiKey;
    o.crashReporting = true;
    o.logEnabled = true;
    o.logLevel = "verbose";
    Flurry().Build(o);
}

void Analytics::FlurryEvent(const std::string& event) { Flurry().LogEvent(event); }

void Analytics::FlurryEvent(const std::string& event, const std::string& key, const std::string& value) {
    Flurry().LogEvent(event, {{key, value}});
}

void Analytics::ReportAdImpression(const std::string& adPlatform, const std::string& adSource,
                                   const std::string& adUnitName, const std::string& adFormat,
                                   const std::string& currency, double value) {
    // The value goes out as a number and the other parameters as text.
    Firebase().LogEvent("ad_impression", {{"ad_platform", adPlatform},
                                          {"ad_source", adSource},
                                          {"ad_unit_name", adUnitName},
                                          {"ad_format", adFormat},
                                          {"currency", currency},
                                          {"value", value}});
}

void Analytics::ReportAdRevenue(const std::string& source, double amount, const std::string& currency) {
    Adjust().TrackAdRevenue(source, amount, currency);
}

std::optional<std::string> Analytics::MilestoneToken(int level) {
    bool milestone = false;
    for (int m : kMilestones) milestone = milestone || m == level;
    // Levels outside `kMilestones` stop here, so a token configured for such a level is never
    // sent.
    if (!milestone) return std::nullopt;
    const auto& tokens = Settings().milestoneTokens;
    auto it = tokens.find(level);
    // Shorter than four characters (an empty placeholder included) means not configured.
    if (it == tokens.end() || it->second.size() < 4) return std::nullopt;
    // Returned as a copy, so it stays valid when the settings are next read.
    return it->second;
}

void Analytics::TrackLevelMilestone(int level) {
    // A level that is not a milestone, or has no usable token, sends nothing and logs nothing
    // here.
    if (auto token = MilestoneToken(level)) Adjust().TrackEvent(*token);
}

}  // namespace qb
