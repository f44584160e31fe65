/*
 * Keeps the player's progress by reading and writing keyed values in the MPlayerPrefs store, so
 * the static methods work with no live instance. Plain integer getters go through GetOrCreate,
 * which stores the default on first read, and the Add methods read, add and write back. Points and
 * rank of a category are tied: writing points also writes the rank, and a missing rank is worked
 * out from the points. The two timers keep only a stored moment and measure the time passed since
 * then.
 */
#include "game/core/GameCommon.h"

#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "game/core/MPlayerPrefs.h"
#include "game/core/PlayerKeyManager.h"
#include "game/core/StoredMoment.h"

namespace qb {

GameCommon* GameCommon::single = nullptr;

namespace {
// Reads an int key, writing the default first when it is missing.
int GetOrCreate(const std::string& key, int def) {
    // The default becomes the stored value, so changing def later only reaches players whose key
    // is still missing. It also means that a key's presence does not show that anything was ever
    // earned or set.
    if (!MPlayerPrefs::HasKey(key)) {
        MPlayerPrefs::SetInt(key, def);
        return def;
    }
    return MPlayerPrefs::GetInt(key);
}
const std::string kLevel = "PlayingLevel";
const std::string kEnergy = "Energy";
const std::string kFame = "Fame";
const std::string kRelife = "RelifeTime";
const std::string kGiveUp = "GiveUpTime";
}  // namespace

// The latest instance to wake takes over single, without turning an earlier one away.
void GameCommon::Awake() { single = this; }
void GameCommon::OnDestroy() {
    // Only the current holder clears the pointer. If a newer instance woke before this one was
    // destroyed, single already points at the newer one and must survive.
    if (single == this) single = nullptr;
}

int GameCommon::level() { return GetOrCreate(kLevel, 1); }
void GameCommon::SetLevel(int value) { MPlayerPrefs::SetInt(kLevel, value); }

int GameCommon::totalCoin() { return GetOrCreate(PlayerKeyManager::coin, 0); }
void GameCommon::SetCoin(int value) { MPlayerPrefs::SetInt(PlayerKeyManager::coin, value); }
// A negative d spends: with 50 coins, AddCoin(-20) stores 30.
void GameCommon::AddCoin(int d) { SetCoin(totalCoin() + d); }

int GameCommon::energy() { return GetOrCreate(kEnergy, 0); }
void GameCommon::SetEnergy(int value) { MPlayerPrefs::SetInt(kEnergy, value); }
void GameCommon::AddEnergy(int d) { SetEnergy(energy() + d); }

int GameCommon::fame() { return GetOrCreate(kFame, 0); }
void GameCommon::SetFame(int f) {
    Log::Info("fame " + std::to_string(f));
    MPlayerPrefs::SetInt(kFame, f);
}
// Writes the store directly instead of calling SetFame, so additions leave no "fame" line in the
// log.
void GameCommon::AddFame(int d) { MPlayerPrefs::SetInt(kFame, fame() + d); }

int GameCommon::GetQuestionIndex(const std::string& category) { return GetOrCreate(Format("{0}_Index", category), 0); }
void GameCommon::SetQuestionIndex(const std::string& category, int value) {
    MPlayerPrefs::SetInt(Format("{0}_Index", category), value);
}

int GameCommon::GetCategoryPoint(const std::string& category) { return GetOrCreate(Format("{0}_Point", category), 0); }
void GameCommon::SetCategoryPoint(const std::string& category, int p) {
    MPlayerPrefs::SetInt(Format("{0}_Point", category), p);
    // Ten points make one rank and the division drops the rest: 37 points give rank 3. A rank set
    // through SetCategoryRank therefore lasts only until the next points write.
    SetCategoryRank(category, p / 10);
}

int GameCommon::GetCategoryRank(const std::string& category) {
    const std::string key = Format("{0}_Rank", category);
    // A missing rank is derived from the points, so 25 points give 2. On a new category this read
    // creates both keys, because GetCategoryPoint stores its own default of 0.
    if (!MPlayerPrefs::HasKey(key)) MPlayerPrefs::SetInt(key, GetCategoryPoint(category) / 10);
    return MPlayerPrefs::GetInt(key);
}
void GameCommon::SetCategoryRank(const std::string& category, int value) {
    MPlayerPrefs::SetInt(Format("{0}_Rank", category), value);
}

std::string GameCommon::language() {
    if (!MPlayerPrefs::HasKey(PlayerKeyManager::LANGUAGE)) MPlayerPrefs::SetLanguage("en");
    return MPlayerPrefs::GetLanguage();
}

int GameCommon::CountRelifeTime() { return StoredMoment::Elapsed(kRelife); }
// The limit itself counts as recharged: 899 gives 0, 900 gives 1.
int GameCommon::relife() { return CountRelifeTime() >= kRelifeSeconds ? 1 : 0; }
void GameCommon::ResetRelifeTime() { StoredMoment::Reset(kRelife); }
int GameCommon::CountGiveUpTime() { return StoredMoment::Elapsed(kGiveUp); }
void GameCommon::ResetGiveUpTime() { StoredMoment::Reset(kGiveUp); }

}  // namespace qb
