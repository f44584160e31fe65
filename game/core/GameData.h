// The question bank and the category list, loaded once per launch into process-wide tables, and
// the first-start bookkeeping (language, first-start record, starting currencies).
#pragma once
#include <map>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/Sprite.h"
#include "game/core/QuestionText.h"

namespace qb {

class GameData : public Behaviour {
public:
    static GameData* single;
    static bool TestMode;  // the home screen shows the on-screen log when set

    static std::vector<std::string> categoryList;            // keys in file order
    static std::map<std::string, int> category_level;        // unlock level per key
    static std::map<std::string, QuestionList> categoryDic;  // current language

    static constexpr size_t kQuestionFields = qb::kQuestionFields;
    // The version text recorded at the first start.
    static inline const std::string AppVersion = "1.0.0";

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void SetInitialData();
    static void InitLanguage();
    static void InitTimeline();
    // Grants the starting coins and energy once per install.
    static void InitCurrency();
    static int GetHistoryDays() { return 0; }

    static void LoadCategoryList();
    // Needs the category list; reads the files of the system language.
    static void LoadCategoryDic();
    // The same, for a given language code (the benchmark and tests load one directly).
    static void LoadCategoryDic(const std::string& languageCode);

    // Parsers behind the loaders, on text already in memory.
    static void ParseCategoryList(const std::string& text);
    static QuestionList ParseQuestions(std::string text, const std::string& source);

    static SpritePtr GetCategoryIcon(const std::string& category);
};

}  // namespace qb
