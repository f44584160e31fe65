// quizbox: the game in a window, or headless under the scenario driver.
#include <memory>

#include "app/App.h"
#include "engine/assets/Assets.h"
#include "game/ads/Analytics.h"
#include "game/ads/OpenAdsManager.h"
#include "game/core/DataCheck.h"
#include "game/core/GameData.h"
#include "game/core/Settings.h"
#include "game/scenes/GameScene.h"
#include "game/scenes/GameScenes.h"
#include "game/ui/LogView.h"
#include "sdk/analytics/AnalyticsStandIns.h"

namespace {

void SetupGame(qb::Engine& engine, qb::AppContext& ctx) {
    const qb::AppOptions& o = ctx.options;
    qb::GameOptions game;
    game.settingsFile = o.settings;
    game.configHost = o.configHost;
    game.pictureHost = o.pictureHost;
    game.testMode = o.testMode;
    qb::Settings::Setup(game, ctx.assets->dataDir());
    qb::GameData::TestMode = game.testMode;
    for (auto& [level, text] : ctx.startupProblems) qb::LogView::KeepStartupLine(level, text);
    qb::OpenAdsManager::AD_UNIT_ID = qb::Settings::Get().appOpenAdUnitId;

    // The analytics stand-ins live as long as the process; they read the build settings loaded above.
    static std::unique_ptr<qb::AnalyticsStandIns> analytics;
    analytics = std::make_unique<qb::AnalyticsStandIns>(o.home, o.events);
    qb::Analytics::Install({&analytics->flurry, &analytics->firebase, &analytics->adjust});

    ctx.rightAnswer = qb::QuizRightAnswer;
    qb::RegisterGameScenes(engine);
    engine.LoadScene("Loading");
}

std::optional<std::string> CheckData(const std::string& dir) {
    if (auto problem = qb::CheckDataFolder(dir)) return qb::DataFolderMessage(dir, *problem);
    return std::nullopt;
}

}  // namespace

int main(int argc, char** argv) { return qb::RunApp(argc, argv, SetupGame, CheckData); }
