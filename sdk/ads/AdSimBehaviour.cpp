/*
 * Turns a JSON description of simulated ads into an AdSimBehaviour, or into one error message that
 * names the offending member. FromFile reads the text and hands it to FromText, which parses it
 * and hands the result to FromJson. There, defaults are set first and a Reader overwrites just the
 * members that are present, section by section. The first failure ends the reading and returns
 * nullopt, so a half-filled behaviour does not reach the caller.
 */
#include "sdk/ads/AdSimBehaviour.h"

#include <cmath>
#include <fstream>
#include <set>
#include <sstream>

namespace qb {

namespace {

using nlohmann::json;

// Reads members into a behaviour, naming the first bad one. Unknown members are errors too: a
// misspelt key would otherwise be a silent default.
struct Reader {
    // Refers to the caller's string, which is written on failure only; after a success it still
    // holds whatever it held before.
    std::string& error;

    // Returns false so that a check can record its message and fail in a single return statement.
    bool Fail(const std::string& path, const std::string& what) {
        error = path + ": " + what;
        return false;
    }
    // Runs before any member of j is looked up, because the lookups that follow expect an object.
    // The path grows with the nesting, so an unknown key x in the first section is reported as
    // "ads.first.x".
    bool Object(const json& j, const std::string& path, std::set<std::string> keys) {
        if (!j.is_object()) return Fail(path, "must be an object");
        for (auto& [k, v] : j.items())
            if (!keys.count(k)) return Fail(path + "." + k, "unknown key");
        return true;
    }
    bool Seconds(const json& j, const std::string& key, const std::string& path, double& out, double max = 3600) {
        auto it = j.find(key);
        // An absent key is a success and leaves out alone, which is how the defaults survive.
        if (it == j.end()) return true;
        // The type test comes first because get<double>() throws on a value that is not a number.
        // Both ends of the range are allowed, so 0 and max pass.
        if (!it->is_number() || !std::isfinite(it->get<double>()) || it->get<double>() < 0 || it->get<double>() > max)
            return Fail(path + "." + key, "must be a number of seconds from 0 to " + std::to_string(int(max)));
        out = it->get<double>();
        return true;
    }
    bool Text(const json& j, const std::string& key, const std::string& path, std::string& out, bool allowEmpty) {
        auto it = j.find(key);
        if (it == j.end()) return true;
        // Text is limited to 200 bytes, counted in UTF-8, so accented letters use more than one.
        // Emptiness is refused only where allowEmpty is false.
        if (!it->is_string() || (!allowEmpty && it->get<std::string>().empty()) || it->get<std::string>().size() > 200)
            return Fail(path + "." + key, allowEmpty ? "must be a string" : "must be a non-empty string");
        out = it->get<std::string>();
        return true;
    }
    bool Format(const json& j, const std::string& path, AdFormatBehaviour& f, bool rewarded) {
        if (!Object(j, path, {"fill", "latency", "show", "revenue", "duration"})) return false;
        if (auto it = j.find("fill"); it != j.end()) {
            if (!it->is_array() || it->empty() || it->size() > 1000)
                return Fail(path + ".fill", "must be a list of \"ok\" and \"fail\" (1 to 1000 entries)");
            // A given list replaces the default rather than extending it: ["ok", "fail"] leaves
            // exactly true, false. Clearing before the entries are checked does no harm, since a
            // bad entry discards the whole behaviour.
            f.fill.clear();
            for (size_t i = 0; i < it->size(); ++i) {
                const json& e = (*it)[i];
                // Comparing the JSON value itself needs no type check: a number or null simply
                // equals neither word and falls through to the error.
                if (e == "ok") f.fill.push_back(true);
                else if (e == "fail") f.fill.push_back(false);
                else return Fail(path + ".fill[" + std::to_string(i) + "]", "must be \"ok\" or \"fail\"");
            }
        }
        if (!Seconds(j, "latency", path, f.latency)) return false;
        if (auto it = j.find("show"); it != j.end()) {
            if (*it == "completed") f.show = AdShowOutcome::Completed;
            else if (*it == "failed_to_show") f.show = AdShowOutcome::FailedToShow;
            else if (*it == "closed_early") f.show = AdShowOutcome::ClosedEarly;
            else return Fail(path + ".show", "must be \"completed\", \"failed_to_show\" or \"closed_early\"");
        }
        if (auto it = j.find("revenue"); it != j.end()) {
            if (!it->is_number() || !std::isfinite(it->get<double>()) || it->get<double>() < 0 ||
                it->get<double>() > 1000)
                return Fail(path + ".revenue", "must be a number of US dollars from 0 to 1000");
            f.revenue = it->get<double>();
        }
        // The duration has a tighter ceiling than the latency, 120 seconds against the default
        // 3600.
        if (!Seconds(j, "duration", path, f.duration, 120)) return false;
        (void)rewarded;
        return true;
    }
    bool Formats(const json& j, const std::string& path,
                 const std::vector<std::pair<std::string, AdFormatBehaviour*>>& fs) {
        // Pairs each key with a pointer into the behaviour being built, so the values are written
        // in place. Absent formats are skipped, and the first bad one stops the loop with its
        // message set.
        for (auto& [name, f] : fs)
            if (auto it = j.find(name); it != j.end() && !Format(*it, path + "." + name, *f, name == "rewarded"))
                return false;
        return true;
    }
};

}  // namespace

std::optional<AdSimBehaviour> AdSimBehaviour::FromJson(const json& j, std::string& error) {
    AdSimBehaviour b;
    // These defaults differ from the struct's own and must be set before the reading, or they
    // would overwrite what the JSON asked for. A rewarded ad lasts 5 seconds in all three
    // sections; the banner revenue applies to the two that have banners.
    b.first.rewarded.duration = 5;
    b.second.rewarded.duration = 5;
    b.phone.rewarded.duration = 5;
    b.first.banner.revenue = b.second.banner.revenue = 0.0002;
    Reader r{error};
    const std::string root = "ads";
    // Each section is optional, so an empty object is valid and gives pure defaults.
    if (!r.Object(j, root, {"first", "second", "consent", "phone"})) return std::nullopt;
    if (auto it = j.find("first"); it != j.end()) {
        const std::string p = root + ".first";
        auto& f = b.first;
        // The order in this chain matters: Object has to succeed before the other readers search
        // the same value, and || stops at the first failure so that its message is not
        // overwritten.
        if (!r.Object(*it, p, {"start_latency", "currency", "interstitial", "rewarded", "banner", "app_open"}) ||
            !r.Seconds(*it, "start_latency", p, f.startLatency) || !r.Text(*it, "currency", p, f.currency, false) ||
            !r.Formats(*it, p,
                       {{"interstitial", &f.interstitial},
                        {"rewarded", &f.rewarded},
                        {"banner", &f.banner},
                        {"app_open", &f.appOpen}}))
            return std::nullopt;
        // Checked after the read, so it covers the default as well as a given value. "USD" passes;
        // "usd" and "USDT" do not.
        if (f.currency.size() != 3 || f.currency.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZ") != std::string::npos) {
            r.Fail(p + ".currency", "must be a three-letter ISO currency code such as \"USD\"");
            return std::nullopt;
        }
    }
    if (auto it = j.find("second"); it != j.end()) {
        const std::string p = root + ".second";
        auto& s = b.second;
        // This section has its own key list, so "currency" or "app_open" here is an unknown key
        // although the first section accepts both.
        if (!r.Object(*it, p, {"start_latency", "network_name", "interstitial", "rewarded", "banner"}) ||
            !r.Seconds(*it, "start_latency", p, s.startLatency) ||
            !r.Text(*it, "network_name", p, s.networkName, false) ||
            !r.Formats(*it, p, {{"interstitial", &s.interstitial}, {"rewarded", &s.rewarded}, {"banner", &s.banner}}))
            return std::nullopt;
    }
    if (auto it = j.find("consent"); it != j.end()) {
        const std::string p = root + ".consent";
        auto& c = b.consent;
        // Both error texts may be empty, unlike the currency and the network name.
        if (!r.Object(*it, p, {"status", "update_error", "form_error", "form_answer", "latency"}) ||
            !r.Text(*it, "update_error", p, c.updateError, true) || !r.Text(*it, "form_error", p, c.formError, true) ||
            !r.Seconds(*it, "latency", p, c.latency))
            return std::nullopt;
        // Without a status the default stays; a value outside the four words is an error rather
        // than Unknown.
        if (auto s = it->find("status"); s != it->end()) {
            if (*s == "unknown") c.status = SimConsentStatus::Unknown;
            else if (*s == "required") c.status = SimConsentStatus::Required;
            else if (*s == "not_required") c.status = SimConsentStatus::NotRequired;
            else if (*s == "obtained") c.status = SimConsentStatus::Obtained;
            else {
                r.Fail(p + ".status", "must be \"unknown\", \"required\", \"not_required\" or \"obtained\"");
                return std::nullopt;
            }
        }
        if (auto a = it->find("form_answer"); a != it->end()) {
            if (*a == "accept") c.formAccepts = true;
            else if (*a == "refuse") c.formAccepts = false;
            else {
                r.Fail(p + ".form_answer", "must be \"accept\" or \"refuse\"");
                return std::nullopt;
            }
        }
    }
    if (auto it = j.find("phone"); it != j.end()) {
        const std::string p = root + ".phone";
        auto& ph = b.phone;
        // The interface latency may be at most 10 seconds, not the usual 3600.
        if (!r.Object(*it, p, {"interstitial", "rewarded", "ui_latency", "throwing_calls"}) ||
            !r.Formats(*it, p, {{"interstitial", &ph.interstitial}, {"rewarded", &ph.rewarded}}) ||
            !r.Seconds(*it, "ui_latency", p, ph.uiLatency, 10))
            return std::nullopt;
        if (auto t = it->find("throwing_calls"); t != it->end()) {
            if (!t->is_array()) {
                r.Fail(p + ".throwing_calls", "must be a list of method names");
                return std::nullopt;
            }
            for (size_t i = 0; i < t->size(); ++i) {
                if (!(*t)[i].is_string()) {
                    r.Fail(p + ".throwing_calls[" + std::to_string(i) + "]", "must be a method name");
                    return std::nullopt;
                }
                // Names are kept in order and as written, duplicates included. They are not
                // compared with a list of methods, so a misspelt one passes here.
                ph.throwingCalls.push_back((*t)[i].get<std::string>());
            }
        }
    }
    return b;
}

std::optional<AdSimBehaviour> AdSimBehaviour::FromText(const std::string& text, std::string& error) {
    // The last argument turns exceptions off, so malformed text comes back as a discarded value
    // and is reported like other errors.
    json j = json::parse(text, nullptr, false);
    if (j.is_discarded()) {
        error = "ads: not valid JSON";
        return std::nullopt;
    }
    return FromJson(j, error);
}

std::optional<AdSimBehaviour> AdSimBehaviour::FromFile(const std::string& path, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot read " + path;
        return std::nullopt;
    }
    std::ostringstream ss;
    ss << in.rdbuf();
    // Exactly 1 MiB, 1048576 bytes, is still accepted; one byte more is refused before any
    // parsing.
    if (ss.str().size() > (1u << 20)) {
        error = path + " is larger than 1 MiB";
        return std::nullopt;
    }
    auto b = FromText(ss.str(), error);
    // Puts the file in front of the member path, as in "sim.json: ads.phone.ui_latency: must be a
    // number of seconds from 0 to 10".
    if (!b) error = path + ": " + error;
    return b;
}

}  // namespace qb
