#include "game/core/GameData.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <optional>
#include <string_view>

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
std::map<std::string, std::vector<QuestionRecord>> GameData::categoryDic;

namespace {

const std::string kStartVersion = "StartVersion";
const std::string kDownloadDays = "DownloadDays";
const std::string kInitSetCoins = "InitSetCoins";

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }

// A decimal integer with optional sign and surrounding white space (a trailing CR included).
std::optional<int> ParseLevel(std::string_view s) {
    while (!s.empty() && IsSpace(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsSpace(s.back())) s.remove_suffix(1);
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    if (s.empty()) return std::nullopt;
    int v = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
    return v;
}

std::string Clip(std::string_view line) {
    constexpr size_t kMax = 80;
    return line.size() <= kMax ? std::string(line) : std::string(line.substr(0, kMax)) + "...";
}

}  // namespace

void GameData::Awake() {
    if (single && single != this) {
        Destroy(gameObject());
        return;
    }
    single = this;
}

void GameData::Start() {
    if (single != this) return;
    SetInitialData();
}

void GameData::OnDestroy() {
    if (single == this) single = nullptr;
}

void GameData::SetInitialData() {
    if (Engine* e = Engine::Current(); e && e->services().platform) e->services().platform->SetNeverSleep(true);
    InitLanguage();
    if (MPlayerPrefs::HasKey(kStartVersion)) return;
    MPlayerPrefs::SetString(kStartVersion, AppVersion);
    InitTimeline();
    FlurryMsg::Report_Resolution();
}

void GameData::InitLanguage() { MPlayerPrefs::SetLanguage(Loader::getSystemLanguageCode()); }

void GameData::InitTimeline() {
    if (!MPlayerPrefs::HasKey(kDownloadDays)) MPlayerPrefs::SetString(kDownloadDays, StoredMoment::NowText());
}

void GameData::InitCurrency() {
    if (MPlayerPrefs::HasKey(kInitSetCoins)) return;
    MPlayerPrefs::SetInt(kInitSetCoins, 1);
    GameCommon::SetCoin(Loader::init_gold_coins);
    GameCommon::SetEnergy(Loader::init_energy_coins);
    GameCommon::SetFame(0);
}

void GameData::ParseCategoryList(const std::string& text) {
    category_level.clear();
    categoryList.clear();
    size_t pieces = 1;
    for (char c : text)
        if (c == '\n') ++pieces;
    Log::Info("category lines : " + std::to_string(pieces));

    std::string_view rest(text);
    while (true) {
        const size_t lf = rest.find('\n');
        std::string_view line = rest.substr(0, lf);
        if (line.empty()) break;  // the first empty line ends the list
        Log::Info(std::string(line));
        const size_t sep = line.find("  ");
        std::string_view key = sep == std::string_view::npos ? line : line.substr(0, sep);
        std::optional<int> level;
        if (sep != std::string_view::npos) {
            std::string_view tail = line.substr(sep + 2);
            level = ParseLevel(tail.substr(0, tail.find("  ")));
        }
        if (sep == std::string_view::npos || key.empty() || !level) {
            Log::Error("category list: skipped line \"" + Clip(line) +
                       "\" (expected the key, two spaces and the unlock level)");
        } else if (category_level.count(std::string(key))) {
            Log::Error("category list: skipped duplicate category " + std::string(key));
        } else {
            categoryList.emplace_back(key);
            category_level.emplace(std::string(key), *level);
        }
        if (lf == std::string_view::npos) break;
        rest.remove_prefix(lf + 1);
    }
}

void GameData::LoadCategoryList() {
    Engine* e = Engine::Current();
    Assets* assets = e ? e->services().assets : nullptr;
    std::optional<std::string> text = assets ? assets->LoadText("category") : std::nullopt;
    if (!text) {
        Log::Error("category list: resource \"category\" not found; no categories");
        category_level.clear();
        categoryList.clear();
        return;
    }
    ParseCategoryList(*text);
}

std::vector<QuestionRecord> GameData::ParseQuestions(const std::string& text, const std::string& source) {
    std::vector<QuestionRecord> records;
    records.reserve(size_t(std::count(text.begin(), text.end(), '\n')) + 1);

    const char* p = text.data();
    const char* const end = p + text.size();
    size_t lineNo = 0;
    while (p < end) {
        const char* eol = static_cast<const char*>(memchr(p, '\n', size_t(end - p)));
        if (!eol) eol = end;
        ++lineNo;
        if (eol == p) break;  // the first empty line ends the records
        QuestionRecord rec;
        rec.reserve(kQuestionFields);
        const char* f = p;
        while (true) {
            const char* tab = static_cast<const char*>(memchr(f, '\t', size_t(eol - f)));
            if (!tab) {
                rec.emplace_back(f, eol);
                break;
            }
            rec.emplace_back(f, tab);
            f = tab + 1;
        }
        if (rec.size() < kQuestionFields) {
            Log::Error(source + ": skipped line " + std::to_string(lineNo) + " with " + std::to_string(rec.size()) +
                       " fields (a question needs " + std::to_string(kQuestionFields) + ")");
        } else {
            records.push_back(std::move(rec));
        }
        p = eol + 1;
    }
    return records;
}

void GameData::LoadCategoryDic() { LoadCategoryDic(Loader::getSystemLanguageCode()); }

void GameData::LoadCategoryDic(const std::string& languageCode) {
    categoryDic.clear();
    for (const std::string& c : categoryList) {
        const std::string name = "CategoryDic/" + languageCode + "_" + c;
        std::vector<QuestionRecord> records = ParseQuestions(SafetyUtils::Decompress(name), name);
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
