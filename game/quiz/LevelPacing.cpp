// Between-level interstitial rules shared by the success panel, the fail buttons, Next and Play.
#include "game/quiz/LevelPacing.h"

#include "engine/core/Log.h"
#include "game/ads/AdManager.h"
#include "game/core/GameCommon.h"
#include "game/core/Loader.h"

namespace qb {

// With after_level 3, every_level 2 and after_level_every_one 10, levels 4, 6 and 8 pass, 5 and 7
// do not, and 10 and up all pass. The after_level test comes first, so it wins over the other two.
bool LevelPacing::Passes(int L) {
    if (L < Loader::after_level) return false;
    if (L >= Loader::after_level_every_one) return true;
    // The zero test must stay on the left: it keeps the modulo from dividing by zero.
    return Loader::every_level != 0 && L % Loader::every_level == 0;
}

bool LevelPacing::PassesNow() { return Passes(GameCommon::level()); }

bool LevelPacing::GiveUpGatePasses(int secondsSinceGiveUp, int level) {
    return secondsSinceGiveUp > Loader::ad_inter_time && level >= Loader::after_level;
}

bool LevelPacing::GiveUpGate() {
    GameCommon* common = GameCommon::single;
    if (!common) {
        // No progress facade in this scene: nothing to pace against, so no ad.
        Log::Warning("LevelPacing: no GameCommon, give-up gate closed");
        return false;
    }
    // A refusal returns before the reset, so the waiting time keeps adding up. A pass uses it up,
    // so ask once per give-up.
    if (!GiveUpGatePasses(common->CountGiveUpTime(), GameCommon::level())) return false;
    common->ResetGiveUpTime();
    return true;
}

bool LevelPacing::IsNoDelay() { return Loader::interad_delay == 0; }
bool LevelPacing::IsDelay() { return Loader::interad_delay == 1 || Loader::interad_delay == 2; }
bool LevelPacing::IsOnPay() { return Loader::interad_delay == 4; }

namespace {
// Without an ad manager this does nothing, yet the callers below still write their log line.
void ShowInter() {
    if (AdManager::_instance) AdManager::_instance->ShowInterAd();
}
}  // namespace

void LevelPacing::ShowNoDelayAd() {
    ShowInter();
    Log::Error("<Admob interdelay>nodelay ad : 0");
}

void LevelPacing::ShowDelayAd() {
    ShowInter();
    Log::Error("<Admob interdelay>delay ad : 1、2");
}

void LevelPacing::ShowOnPayAd() {
    ShowInter();
    Log::Error("<Admob interdelay>delay ad : 4");
}

}  // namespace qb
