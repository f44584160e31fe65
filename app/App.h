// The app shell: command line, services, the headless loop, the window loop and the scenario driver.
#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace qb {

class KeyValueStore;
class WebClient;
class MainThreadDispatcher;
class Assets;
class Platform;
class AudioSystem;
struct FrontEnd;

struct AppOptions {
    bool headless = false;
    bool realPace = false;
    std::string script;  // "" none, "-" standard input
    bool window = false;
    std::string home;
    std::string data;
    std::optional<uint64_t> seed;
    std::string lang;   // device language name; "" from the environment
    std::string clock;  // "YYYY-MM-DD HH:MM:SS"; "" real time
    int screenW = 0, screenH = 0;
    std::string settings;
    std::optional<std::string> configHost;
    std::optional<std::string> pictureHost;
    std::string ads;
    std::string events;
    bool testMode = false;
    bool demo = false;
    bool timing = false;  // wall time of the start and of the run, on standard error at the end
};

// Parses argv; on a bad command line returns nullopt and fills error.
std::optional<AppOptions> ParseOptions(int argc, char** argv, std::string& error);
std::string UsageText();

// Everything a run owns; the game's setup and the front end reach it through here.
struct AppContext {
    AppOptions options;
    std::unique_ptr<ManualClock> clock;
    std::unique_ptr<Random> random;
    std::unique_ptr<KeyValueStore> store;
    std::unique_ptr<WebClient> web;
    std::unique_ptr<MainThreadDispatcher> dispatcher;
    // Outside services the game set up (the simulated ad side): they call back through the
    // dispatcher, so they go before it.
    std::shared_ptr<void> outsideServices;
    std::unique_ptr<Assets> assets;
    std::unique_ptr<Platform> platform;
    std::unique_ptr<AudioSystem> audio;
    std::shared_ptr<FrontEnd> frontEnd;  // window and renderer; outlives the engine's scenes
    std::unique_ptr<Engine> engine;

    std::vector<std::string> logLines;  // every log line as printed, for the driver
    // Warnings and errors written while the run was being set up (store and private-folder
    // recoveries), for the game to show where test mode can see them.
    std::vector<std::pair<LogLevel, std::string>> startupProblems;
    static constexpr double kFrame = 1.0 / 60.0;

    // Set by the front end when it can draw: renders the current frame to a PNG.
    std::function<bool(const std::string& file, std::string& error)> screenshot;
    // Set by the game: the current question's right answer, or nullopt when no question is shown.
    std::function<std::optional<std::string>()> rightAnswer;

    // One frame of virtual time; the wall clock moves with it.
    void StepFrame();
    void Shutdown();  // flushes the store
};

using GameSetup = std::function<void(Engine&, AppContext&)>;

// SIGTERM or SIGINT arrived (0 if not): every loop stops at the next frame and the store is flushed.
int StopSignal();

// The line to print when the data folder cannot run the game; nothing when it can.
using DataCheck = std::function<std::optional<std::string>(const std::string& dataDir)>;

// A data check that fails stops start-up with status 3, before any window opens.
int RunApp(int argc, char** argv, GameSetup setup, DataCheck checkData = {});

// Headless scenario driver: runs the script and returns the exit status of the driver contract.
int RunScript(AppContext& ctx, const std::string& scriptPath);
// The window loop (front end); returns the exit status.
int RunWindow(AppContext& ctx);
// Installs the renderer and audio of the front end on a context (window or off-screen).
void InstallFrontEnd(AppContext& ctx, bool window);

}  // namespace qb
