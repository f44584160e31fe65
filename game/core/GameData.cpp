/*
 * Fills the process-wide category and question tables and does the bookkeeping of a first start.
 * The category list has to be loaded before the question dictionary, which reads one resource per
 * listed category; Loader calls the two in that order while its bar fills. The instance only
 * guards against duplicates and runs SetInitialData from Start, while the tables and loaders are
 * static. Starting currencies are granted apart from the rest, once Loader has its configuration,
 * because the amounts come from there.
 */
#include "game/core/GameData.h"

#include <optional>

#include "engine/assets/Assets.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/Platform.h"
#include "game/ads/FlurryMsg.h"
#include "game/core/GameCommon.h"
#include "game/core/Loader.h"
#include "game/core/MPlayerPrefs.h"
#include "game/core/SafetyUtils.h"
#include "game/core/StoredMoment.h"

namespace qb {

GameData* GameData::single = nullptr;
bool GameData::TestMode = false;
std::vector<std::string> GameData::categoryList;
std::map<std::string, int> GameData::category_level;
std::map<std::string, QuestionList> GameData::categoryDic;

namespace {

// Loader::NextSceneName tests this same key as a literal, so a rename has to be made in both
// places.
const std::string kStartVersion = "StartVersion";
const std::string kDownloadDays = "DownloadDays";
const std::string kInitSetCoins = "InitSetCoins";

}  // namespace

void GameData::Awake() {
    if (single && single != this) {
        Destroy(gameObject());
        return;
    }
    single = this;
}

void GameData::Start() {
    // Keeps a duplicate turned away in Awake from running the set-up again.
    if (single != this) return;
    SetInitialData();
}

void GameData::OnDestroy() {
    if (single == this) single = nullptr;
}

void GameData::SetInitialData() {
    if (Engine* e = Engine::Current(); e && e->services().platform) e->services().platform->SetNeverSleep(true);
    // Sits before the first-start check, so each run of the set-up stores the device's language;
    // the steps after the check run only while no start version is recorded.
    InitLanguage();
    if (MPlayerPrefs::HasKey(kStartVersion)) return;
    MPlayerPrefs::SetString(kStartVersion, AppVersion);
    InitTimeline();
    FlurryMsg::Report_Resolution();
}

void GameData::InitLanguage() { MPlayerPrefs::SetLanguage(Loader::getSystemLanguageCode()); }

void GameData::InitTimeline() {
    // Has its own check, so a repeated call keeps the first recorded moment.
    if (!MPlayerPrefs::HasKey(kDownloadDays)) MPlayerPrefs::SetString(kDownloadDays, StoredMoment::NowText());
}

void GameData::InitCurrency() {
    // The grant needs a key of its own: reading a balance through GameCommon already creates the
    // coin key with 0, so that key cannot tell whether the grant was made.
    if (MPlayerPrefs::HasKey(kInitSetCoins)) return;
    MPlayerPrefs::SetInt(kInitSetCoins, 1);
    // The amounts are whatever Loader holds now, so this must run after the configuration has been
    // applied, or the built-in defaults are paid out for good.
    GameCommon::SetCoin(Loader::init_gold_coins);
    GameCommon::SetEnergy(Loader::init_energy_coins);
    GameCommon::SetFame(0);
}

void GameData::ParseCategoryList(const std::string& text) {
    CategoryTable table = ParseCategoryText(text);
    // Keys and levels come from one parse and are replaced together, so the two tables keep
    // describing the same list.
    categoryList = std::move(table.keys);
    category_level = std::move(table.levels);
}

void GameData::LoadCategoryList() {
    Engine* e = Engine::Current();
    Assets* assets = e ? e->services().assets : nullptr;
    std::optional<std::string> text = assets ? assets->LoadText("category") : std::nullopt;
    if (!text) {
        Log::Error("category list: resource \"category\" not found; no categories");
        // Both tables are emptied so that no earlier list lingers; a following LoadCategoryDic
        // then has nothing to loop over and leaves the dictionary empty.
        category_level.clear();
        categoryList.clear();
        return;
    }
    ParseCategoryList(*text);
}

QuestionList GameData::ParseQuestions(std::string text, const std::string& source) {
    return QuestionList(std::move(text), source);
}

void GameData::LoadCategoryDic() { LoadCategoryDic(Loader::getSystemLanguageCode()); }

void GameData::LoadCategoryDic(const std::string& languageCode) {
    // Emptied first, because the new list or language may lack categories that the old one had.
    categoryDic.clear();
    for (const std::string& c : categoryList) {
        // For code "en" and key "art" this gives "CategoryDic/en_art"; the same name is passed on
        // as the source of the parsed questions.
        const std::string name = "CategoryDic/" + languageCode + "_" + c;
        QuestionList records = ParseQuestions(SafetyUtils::Decompress(name), name);
        // The count is logged before the records are moved into the dictionary on the next line.
        Log::Info(c + " : " + std::to_string(records.size()));
        categoryDic[c] = std::move(records);
    }
}

SpritePtr GameData::GetCategoryIcon(const std::string& category) {
    Engine* e = Engine::Current();
    Assets* assets = e ? e->services().assets : nullptr;
    if (!assets) return nullptr;
    return assets->LoadSprite("categoryIcon/" + category);
}

}  // namespace qb
