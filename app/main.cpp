// quizbox: the game in a window, or headless under the scenario driver.
#include <cstring>
#include <iostream>
#include <memory>
#include <optional>

#include "app/App.h"
#include "engine/assets/Assets.h"
#include "engine/core/Log.h"
#include "game/ads/AdOverlay.h"
#include "game/ads/AdSdk.h"
#include "game/ads/Analytics.h"
#include "game/ads/OpenAdsManager.h"
#include "game/core/DataCheck.h"
#include "game/core/GameData.h"
#include "game/core/Settings.h"
#include "game/scenes/GameScene.h"
#include "game/scenes/GameScenes.h"
#include "game/ui/LogView.h"
#include "sdk/ads/AdStandIns.h"
#include "sdk/analytics/AnalyticsStandIns.h"

namespace {

// The behaviour of the simulated ad services from --ads FILE, checked before anything starts.
std::optional<qb::AdSimBehaviour> g_adsFromFile;

// The ads file if one was given, else the settings' "ads" member, else the defaults.
qb::AdSimBehaviour AdBehaviour() {
    if (g_adsFromFile) return *g_adsFromFile;
    const auto& raw = qb::Settings::Get().raw;
    auto it = raw.find("ads");
    std::string error;
    if (it != raw.end()) {
        if (auto b = qb::AdSimBehaviour::FromJson(*it, error)) return *b;
        qb::Log::Error("settings: " + error + "; the ad services use their defaults");
    }
    return *qb::AdSimBehaviour::FromJson(nlohmann::json::object(), error);
}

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

    // The simulated ad services, as long-lived as the analytics ones; the game draws what they show.
    static qb::GameAdPresenter presenter;
    auto ads = std::make_shared<qb::AdStandIns>(AdBehaviour(), &presenter);
    qb::AdSdk::Install({&ads->first, &ads->second, &ads->consent, &ads->phone, &ads->scheduler});
    ctx.outsideServices = ads;

    ctx.rightAnswer = qb::QuizRightAnswer;
    qb::RegisterGameScenes(engine);
    engine.LoadScene("Loading");
}

std::optional<std::string> CheckData(const std::string& dir) {
    if (auto problem = qb::CheckDataFolder(dir)) return qb::DataFolderMessage(dir, *problem);
    return std::nullopt;
}

}  // namespace

int main(int argc, char** argv) {
    // A bad ads file is a mistake in the command line: say which member, and stop with status 2.
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], "--ads") != 0) continue;
        std::string error;
        g_adsFromFile = qb::AdSimBehaviour::FromFile(argv[i + 1], error);
        if (!g_adsFromFile) {
            std::cerr << "quizbox: --ads " << error << "\n";
            return 2;
        }
    }
    return qb::RunApp(argc, argv, SetupGame, CheckData);
}
