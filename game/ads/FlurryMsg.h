// The gameplay reporter: every report is one Flurry event with one key-value parameter. Stateless.
#pragma once
#include <functional>
#include <optional>
#include <string>

namespace qb {

class FlurryMsg {
public:
    // Sends the event; in test mode also writes "[FlurryAnalyticsReport] <event> { key:value }".
    static void Report(const std::string& eventsname, const std::string& key, const std::string& value);

    static void Report_Resolution();
    static void Report_Daily(int count);
    static void Report_DailyAD(int i);
    static void Report_RewardAd(const std::string& src);
    static void Report_BannerAD();
    static void Report_CardCount(const std::string& expertName);
    static void Report_ExpertUpgrade(const std::string& expertName);
    static void Report_CategoryRolling(const std::string& category);
    static void Report_Rerolling(const std::string& category);
    static void Report_ChoseCategory(const std::string& category);
    static void Report_ChoseNewCategory(const std::string& category);
    static void Report_RankUp(const std::string& category);
    static void Report_UseBoostDelete(const std::string& category, const std::string& questID);
    static void Report_UseBoostChange(const std::string& category, const std::string& questID);
    static void Report_UseBoostExpert(const std::string& category, const std::string& questID);
    // expert: the expert's name; skillLevel: the chosen skill's stars.
    static void Report_ClickBoostExpert(const std::string& category, const std::string& expert, int skillLevel);
    static void Report_QuestionDone(const std::string& category, const std::string& questID);
    static void Report_QuestionFail(const std::string& category, const std::string& questID);
    static void Report_LevelPass(const std::string& category, int level);
    static void Report_GiveUp(const std::string& category, int num);
    // type: 1 for the free continue, 0 for the energy continue.
    static void Report_Continue(const std::string& category, int num, int type);
    static void Report_Prestige(int fame);
    static void Report_Coin();
    static void Report_ClickOption(const std::string& category, const std::string& id, const std::string& option);
    static void Report_RatePoint(int point);

    // What the expert store answers about an expert; the store sets these when it is built.
    // Until then there are no experts, and the two expert reports are skipped with a log line.
    struct ExpertQueries {
        std::function<std::optional<int>(const std::string& name)> level;       // nullopt: no such expert
        std::function<std::optional<int>(const std::string& name)> totalCards;  // nullopt: no such expert
    };
    static void SetExpertQueries(ExpertQueries queries);
    static void ClearExpertQueries();
};

}  // namespace qb
