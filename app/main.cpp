// quizbox: the game in a window, or headless under the scenario driver.
#include <memory>

#include "app/App.h"
#include "engine/assets/Assets.h"
#include "game/ads/Analytics.h"
#include "game/ads/OpenAdsManager.h"
#include "game/core/GameData.h"
#include "game/core/Settings.h"
#include "game/scenes/GameScene.h"
#include "game/scenes/GameScenes.h"
#include "sdk/analytics/AnalyticsLog.h"

namespace {

// The analytics stand-ins live as long as the process.
struct AnalyticsServices {
    std::unique_ptr<qb::AnalyticsLog> log;
    std::unique_ptr<qb::FlurryAnalytics> flurry;
    std::unique_ptr<qb::FirebaseAnalytics> firebase;
    std::unique_ptr<qb::AdjustAnalytics> adjust;
};

void SetupGame(qb::Engine& engine, qb::AppContext& ctx) {
    const qb::AppOptions& o = ctx.options;
    qb::GameOptions game;
    game.settingsFile = o.settings;
    game.configHost = o.configHost;
    game.pictureHost = o.pictureHost;
    game.testMode = o.testMode;
    qb::Settings::Setup(game, ctx.assets->dataDir());
    qb::GameData::TestMode = game.testMode;
    qb::OpenAdsManager::AD_UNIT_ID = qb::Settings::Get().appOpenAdUnitId;

    static AnalyticsServices analytics;
    analytics.log = std::make_unique<qb::AnalyticsLog>(std::vector<std::string>{o.home + "/analytics.jsonl", o.events});
    analytics.flurry = std::make_unique<qb::FlurryAnalytics>(analytics.log.get());
    analytics.firebase = std::make_unique<qb::FirebaseAnalytics>(analytics.log.get());
    analytics.adjust = std::make_unique<qb::AdjustAnalytics>(analytics.log.get());
    qb::Analytics::Install({analytics.flurry.get(), analytics.firebase.get(), analytics.adjust.get()},
                           qb::AnalyticsSettings::FromJsonText(qb::Settings::Get().raw.dump(), "settings"));

    ctx.rightAnswer = qb::QuizRightAnswer;
    qb::RegisterGameScenes(engine);
    engine.LoadScene("Loading");
}

}  // namespace

int main(int argc, char** argv) { return qb::RunApp(argc, argv, SetupGame); }
