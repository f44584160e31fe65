/*
 * Turns gameplay moments into analytics events, each with one key and one value. The Report_
 * methods only build the three strings, and Report sends them through Analytics and echoes them to
 * the log in test mode. Large numbers are grouped by integer division so that related values share
 * an event name or key. Facts about experts come through queries that another part installs, and
 * those reports are skipped while the queries are unset.
 */
#include "game/ads/FlurryMsg.h"

#include <charconv>

#include "engine/core/Engine.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "game/ads/Analytics.h"
#include "game/core/GameCommon.h"
#include "game/core/GameData.h"

namespace qb {

namespace {

// Both functions start empty, so each use tests the function before calling it; calling an empty
// std::function would throw.
FlurryMsg::ExpertQueries g_experts;

std::string Str(long long v) { return std::to_string(v); }

// b of the booster events: the category's unlock level / 20.
std::string BoostBand(const std::string& category) {
    // Looks up with find rather than operator[], which would insert a level of 0 for an unknown
    // category.
    auto it = GameData::category_level.find(category);
    if (it == GameData::category_level.end()) {
        Log::Warning("FlurryMsg: category " + category + " has no unlock level; reported in band 0");
        return "0";
    }
    // Integer division makes bands of twenty levels: 0 to 19 give band 0, and level 45 gives band
    // 2.
    return Str(it->second / 20);
}

// Accepts a number with blanks around it and nothing else: " 250 " gives 250, while "12a", an
// empty string or a value too large for long long gives nullopt.
std::optional<long long> WholeNumber(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    // from_chars does not accept a leading plus sign, so it is removed first.
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    long long v = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    // from_chars stops at the first character it cannot use and still reports success, so the end
    // pointer must also have reached the end of the text.
    if (s.empty() || ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
    return v;
}

}  // namespace

void FlurryMsg::SetExpertQueries(ExpertQueries queries) { g_experts = std::move(queries); }
void FlurryMsg::ClearExpertQueries() { g_experts = {}; }

// The doubled braces in the log format print as single literal braces.
void FlurryMsg::Report(const std::string& eventsname, const std::string& key, const std::string& value) {
    Analytics::Flurry().LogEvent(eventsname, {{key, value}});
    if (GameData::TestMode) Log::Info(Format("[FlurryAnalyticsReport] <{0}> {{ {1}:{2} }}", eventsname, key, value));
}

void FlurryMsg::Report_Resolution() {
    Engine* e = Engine::Current();
    const int w = e ? e->screenWidth() : 0;
    const int h = e ? e->screenHeight() : 0;
    // Height comes first: a screen 1080 wide and 1920 high reports "1920*1080". Without an engine
    // the value is "0*0".
    Report("Screen", "screen", Format("{0}*{1}", h, w));
}

void FlurryMsg::Report_Daily(int count) { Report("Daily", "continue", Str(count)); }
void FlurryMsg::Report_DailyAD(int i) { Report("Daily", "RewardAD", Str(i)); }
void FlurryMsg::Report_RewardAd(const std::string& src) { Report("AD", "RewardAD", src); }
void FlurryMsg::Report_BannerAD() { Report("AD", "banner", "1"); }

void FlurryMsg::Report_CardCount(const std::string& expertName) {
    // An unset query and an unknown name both end as nullopt, so one check covers both. A total of
    // 5 reports "5_got".
    std::optional<int> cards = g_experts.totalCards ? g_experts.totalCards(expertName) : std::nullopt;
    if (!cards) {
        Log::Warning("FlurryMsg: no expert named " + expertName + "; card count not reported");
        return;
    }
    Report("Expert", expertName, Format("{0}_got", *cards));
}

void FlurryMsg::Report_ExpertUpgrade(const std::string& expertName) {
    std::optional<int> level = g_experts.level ? g_experts.level(expertName) : std::nullopt;
    if (!level) {
        Log::Warning("FlurryMsg: no expert named " + expertName + "; upgrade not reported");
        return;
    }
    Report("Expert", expertName, Format("{0}_upgrade", *level));
}

void FlurryMsg::Report_CategoryRolling(const std::string& category) { Report("Themes", "distributed", category); }
void FlurryMsg::Report_Rerolling(const std::string& category) { Report("Themes", "re-roll", category); }
void FlurryMsg::Report_ChoseCategory(const std::string& category) { Report("Themes", "play", category); }
void FlurryMsg::Report_ChoseNewCategory(const std::string& category) { Report("Themes", "new", category); }

// The rank is the parameter key and the category the value, the other way round from the booster
// and question events.
void FlurryMsg::Report_RankUp(const std::string& category) {
    Report("Themes", Str(GameCommon::GetCategoryRank(category)), category);
}

void FlurryMsg::Report_UseBoostDelete(const std::string& category, const std::string& questID) {
    Report("UseBoost_Delete_" + BoostBand(category), category, questID);
}
void FlurryMsg::Report_UseBoostChange(const std::string& category, const std::string& questID) {
    Report("UseBoost_Change_" + BoostBand(category), category, questID);
}
void FlurryMsg::Report_UseBoostExpert(const std::string& category, const std::string& questID) {
    Report("UseBoost_Expert_" + BoostBand(category), category, questID);
}

void FlurryMsg::Report_ClickBoostExpert(const std::string& category, const std::string& expert, int skillLevel) {
    Report("UseBoost_Expert", category, Format("{0}_{1}", expert, skillLevel));
}

void FlurryMsg::Report_QuestionDone(const std::string& category, const std::string& questID) {
    Report("Question_Done_" + GameCommon::language(), category, questID);
}
void FlurryMsg::Report_QuestionFail(const std::string& category, const std::string& questID) {
    Report("Question_Failed_" + GameCommon::language(), category, questID);
}

void FlurryMsg::Report_LevelPass(const std::string& /*category*/, int level) {
    // Groups hold fifty levels. Subtracting 1 keeps level 50 in group_0 and starts group_1 at
    // level 51.
    Report(GameCommon::language(), Format("group_{0}", (level - 1) / 50), Str(level));
}

void FlurryMsg::Report_GiveUp(const std::string& /*category*/, int num) {
    Report("Continue", Format("{0}_No", GameCommon::language()), Str(num));
}

void FlurryMsg::Report_Continue(const std::string& /*category*/, int num, int type) {
    Report("Continue", Format("{0}_Yes", GameCommon::language()), Str(num) + "_" + Str(type));
}

// The key groups fame by ten thousand and the value by hundred: fame 25340 gives "gruop_2" and
// "253".
void FlurryMsg::Report_Prestige(int fame) { Report("Prestige", "gruop_" + Str(fame / 10000), Str(fame / 100)); }

void FlurryMsg::Report_Coin() {
    // Read once, so the key and the value describe the same total: 1234 coins give key "12" and
    // value "1234".
    const int coins = GameCommon::totalCoin();
    Report("Coins", Str(coins / 100), Str(coins));
}

void FlurryMsg::Report_ClickOption(const std::string& category, const std::string& id, const std::string& option) {
    std::string group;
    if (auto n = WholeNumber(id)) {
        // Hundreds of ids share a key: id "250" falls in group 2, and option "A" then reports the
        // value "250_A".
        group = Str(*n / 100);
    } else {
        // Shipped ids are whole numbers; anything else still reports, under a group of its own.
        Log::Warning("FlurryMsg: question id \"" + id + "\" is not a whole number");
        group = "na";
    }
    Report("Options", category + "_gruop_" + group, id + "_" + option);
}

void FlurryMsg::Report_RatePoint(int point) { Report("Rate", "point", Str(point)); }

}  // namespace qb
