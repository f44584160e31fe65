/*
 * Turns a command line into a running game and a process exit status. ParseOptions fills an
 * AppOptions, MakeContext builds the services and the engine around it in one AppContext, and
 * RunApp adds the front end and either the game or the gallery before handing control to the
 * script driver, the headless loop or the window loop. StepFrame is the shared heartbeat: it moves
 * the virtual clock and the engine by the same fixed step. A stop signal only sets a flag, which
 * StepFrame turns into a quit request and RunApp into the exit status. Logging is hooked up before
 * the context exists, so lines written meanwhile are buffered and moved in afterwards.
 */
#include "app/App.h"

#include "app/Gallery.h"

#include <SDL.h>
#include <signal.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <thread>

#include "engine/assets/Assets.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/net/WebClient.h"
#include "engine/platform/Dispatcher.h"
#include "engine/platform/Platform.h"
#include "engine/store/KeyValueStore.h"

namespace qb {

namespace fs = std::filesystem;

namespace {
// A signal handler may write very little besides a volatile sig_atomic_t, so the handler stores
// the signal number and nothing more. Logging and saving wait until normal code sees the flag.
volatile std::sig_atomic_t g_stopSignal = 0;
extern "C" void OnStopSignal(int sig) { g_stopSignal = sig; }

// Our own handlers, in every mode: SDL's would only post a quit event, which a headless run
// never reads.
void InstallStopHandlers() {
    // SDL reads this hint when it initialises, so it must be set before the front end is
    // installed.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    struct sigaction sa {};
    sa.sa_handler = OnStopSignal;
    sigemptyset(&sa.sa_mask);
    sigaction(SIGTERM, &sa, nullptr);
    sigaction(SIGINT, &sa, nullptr);
}
}  // namespace

int StopSignal() { return g_stopSignal; }

std::string UsageText() {
    return R"(usage: quizbox [options]
  --headless             no window; frames run at a fixed 1/60 s of virtual time
  --pace fast|real       headless pacing (default fast)
  --script FILE|-        run a scenario script, then exit (implies --headless unless --window)
  --window               show the window while a script runs
  --home DIR             private storage (default $XDG_DATA_HOME/quizbox)
  --data DIR             packed game data folder
  --seed N               seeds every random draw
  --lang NAME            device language, named in English ("Ukrainian")
  --clock "YYYY-MM-DD HH:MM:SS"   local wall-clock time at start
  --screen WxH           screen size in pixels (headless 1080x1920, window 540x960)
  --settings FILE        build settings instead of the shipped ones
  --config-host URL      configuration host ("" = no network)
  --picture-host URL     picture host
  --ads FILE             behaviour of the simulated ad networks
  --events FILE          also append analytics reports to FILE
  --test-mode            test mode on
  --timing               at the end, the wall time of the start and of the run on standard error
  --demo                 the widget gallery instead of the game
)";
}

std::optional<AppOptions> ParseOptions(int argc, char** argv, std::string& error) {
    AppOptions o;
    // Takes i by reference and steps it onto the value, so the loop's own ++i then lands on the
    // next option. The word is taken whatever it looks like: "--lang --demo" sets the language to
    // "--demo".
    auto need = [&](int& i, const char* flag) -> std::optional<std::string> {
        if (i + 1 >= argc) {
            error = std::string(flag) + " needs a value";
            return std::nullopt;
        }
        return std::string(argv[++i]);
    };
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        std::optional<std::string> v;
        if (a == "--headless") o.headless = true;
        else if (a == "--window") o.window = true;
        else if (a == "--test-mode") o.testMode = true;
        else if (a == "--timing") o.timing = true;
        else if (a == "--demo") o.demo = true;
        else if (a == "--help" || a == "-h") {
            error = "help";
            return std::nullopt;
        } else if (a == "--pace") {
            // The test asks whether a value was given, not whether it is non-empty. An empty
            // argument passes, which is how --config-host "" differs from leaving the option out.
            if (!(v = need(i, "--pace"))) return std::nullopt;
            if (*v == "real") o.realPace = true;
            else if (*v != "fast") {
                error = "--pace must be fast or real";
                return std::nullopt;
            }
        } else if (a == "--script") {
            if (!(v = need(i, "--script"))) return std::nullopt;
            // The error_code overload keeps a failed lookup from throwing. A path that does not
            // exist gets through here and is reported by RunScript when it cannot open it.
            std::error_code ec;
            if (*v != "-" && fs::is_directory(*v, ec)) {
                error = "--script " + *v + " is a folder, not a script file";
                return std::nullopt;
            }
            o.script = *v;
        } else if (a == "--home") {
            if (!(v = need(i, "--home"))) return std::nullopt;
            o.home = *v;
        } else if (a == "--data") {
            if (!(v = need(i, "--data"))) return std::nullopt;
            o.data = *v;
        } else if (a == "--seed") {
            if (!(v = need(i, "--seed"))) return std::nullopt;
            // Digits only: strtoull would take "-1" as a huge seed and wrap what does not fit.
            char* end = nullptr;
            // The largest seed and anything above it both come back as 18446744073709551615, so
            // only errno tells them apart. strtoull never clears errno, hence the zero beforehand.
            errno = 0;
            unsigned long long n = std::strtoull(v->c_str(), &end, 10);
            if (v->empty() || v->find_first_not_of("0123456789") != std::string::npos || *end || errno == ERANGE) {
                error = "--seed must be a whole number from 0 to 18446744073709551615";
                return std::nullopt;
            }
            o.seed = n;
        } else if (a == "--lang") {
            if (!(v = need(i, "--lang"))) return std::nullopt;
            o.lang = *v;
        } else if (a == "--clock") {
            if (!(v = need(i, "--clock"))) return std::nullopt;
            // MakeContext dereferences ParseLocalTime's result without testing it and relies on
            // this check.
            if (!ParseLocalTime(*v)) {
                error = "--clock must be \"YYYY-MM-DD HH:MM:SS\"";
                return std::nullopt;
            }
            o.clock = *v;
        } else if (a == "--screen") {
            if (!(v = need(i, "--screen"))) return std::nullopt;
            int w = 0, h = 0;
            char x = 0, tail = 0;
            // Exactly three conversions means width, separator and height with nothing after them:
            // "540x960" gives 3, "540x" gives 2 and "540x960p" gives 4 because tail catches the
            // extra letter.
            if (std::sscanf(v->c_str(), "%d%c%d%c", &w, &x, &h, &tail) != 3 || (x != 'x' && x != 'X') || w < 16 ||
                h < 16 || w > 8192 || h > 8192) {
                error = "--screen must be WxH";
                return std::nullopt;
            }
            o.screenW = w;
            o.screenH = h;
        } else if (a == "--settings") {
            if (!(v = need(i, "--settings"))) return std::nullopt;
            o.settings = *v;
        } else if (a == "--config-host") {
            if (!(v = need(i, "--config-host"))) return std::nullopt;
            o.configHost = *v;
        } else if (a == "--picture-host") {
            if (!(v = need(i, "--picture-host"))) return std::nullopt;
            o.pictureHost = *v;
        } else if (a == "--ads") {
            if (!(v = need(i, "--ads"))) return std::nullopt;
            o.ads = *v;
        } else if (a == "--events") {
            if (!(v = need(i, "--events"))) return std::nullopt;
            o.events = *v;
        } else {
            error = "unknown option " + a;
            return std::nullopt;
        }
    }
    // Decided after the loop so that the order of --script and --window does not matter, and
    // before the screen defaults, which depend on headless.
    if (!o.script.empty() && !o.window) o.headless = true;
    // Zero can only mean that --screen was not given, since accepted sizes start at 16. Width and
    // height are set together, so testing one is enough.
    if (o.screenW == 0) {
        o.screenW = o.headless ? 1080 : 540;
        o.screenH = o.headless ? 1920 : 960;
    }
    // An environment variable that is set but empty counts as unset. Without XDG_DATA_HOME the
    // path is built under HOME, and without that under the current folder.
    if (o.home.empty()) {
        const char* xdg = std::getenv("XDG_DATA_HOME");
        const char* home = std::getenv("HOME");
        if (xdg && *xdg) o.home = std::string(xdg) + "/quizbox";
        else o.home = std::string(home && *home ? home : ".") + "/.local/share/quizbox";
    }
    if (o.data.empty()) {
        const char* env = std::getenv("QUIZBOX_DATA");
        o.data = env && *env ? env : QB_DEFAULT_DATA_DIR;
    }
    return o;
}

void AppContext::StepFrame() {
    // The frame is skipped altogether; callers notice through quitRequested() and leave their
    // loops.
    if (g_stopSignal) {
        platform->Quit();
        return;
    }
    if (options.realPace || !options.headless) {
        // Real pacing: the frame takes its sixtieth of a second of wall time.
        static thread_local auto next = std::chrono::steady_clock::now();
        auto now = std::chrono::steady_clock::now();
        if (next > now) std::this_thread::sleep_until(next);
        // A frame that is on time keeps the schedule, so sleep overshoot does not add up. A late
        // one restarts it from now: with next at 100 ms and now at 130 ms, the following frame is
        // due at about 146.7 ms, not 116.7, and no burst of catch-up frames follows.
        next = std::max(next, now) + std::chrono::microseconds(16667);
    }
    // The clock moves first so that code run inside the frame reads the new time. The step stays
    // kFrame however long the frame really took, so a slow machine slows the game instead of
    // changing its steps.
    clock->Advance(kFrame);
    engine->Frame(kFrame, kFrame);
}

void AppContext::Shutdown() {
    if (store) store->Save();
}

static std::unique_ptr<AppContext> MakeContext(const AppOptions& o) {
    auto ctx = std::make_unique<AppContext>();
    ctx->options = o;
    double start = 0;
    if (!o.clock.empty()) start = double(*ParseLocalTime(o.clock));
    else start = SystemClock().Now();
    ctx->clock = std::make_unique<ManualClock>(start);
    // The optional separates "--seed 0", which is used as given, from no seed at all, which takes
    // the steady clock's tick count and so varies between runs.
    uint64_t seed = o.seed ? *o.seed : uint64_t(std::chrono::steady_clock::now().time_since_epoch().count());
    ctx->random = std::make_unique<Random>(seed);
    std::error_code ec;
    // Failure to create the folder does not stop the start; the store is then given an empty path
    // in place of the prefs file.
    fs::create_directories(o.home, ec);
    ctx->store = std::make_unique<KeyValueStore>(ec ? std::string() : o.home + "/prefs.sqlite");
    ctx->web = std::make_unique<WebClient>();
    ctx->dispatcher = std::make_unique<MainThreadDispatcher>();
    ctx->assets = std::make_unique<Assets>(o.data, o.home);
    ctx->platform = std::make_unique<Platform>(o.headless);
    ctx->platform->device.language = o.lang.empty() ? LanguageNameFromEnvironment() : o.lang;
    ctx->platform->device.screenWidth = o.screenW;
    ctx->platform->device.screenHeight = o.screenH;
    // The engine gets plain pointers while the context keeps ownership. AppContext declares engine
    // after these services, so it is destroyed before them; keep that order when adding a service.
    EngineServices s;
    s.clock = ctx->clock.get();
    s.random = ctx->random.get();
    s.store = ctx->store.get();
    s.web = ctx->web.get();
    s.dispatcher = ctx->dispatcher.get();
    s.assets = ctx->assets.get();
    s.platform = ctx->platform.get();
    ctx->engine = std::make_unique<Engine>(s);
    ctx->engine->SetScreenSize(o.screenW, o.screenH);
    return ctx;
}

int RunApp(int argc, char** argv, GameSetup setup, DataCheck checkData) {
    // Log lines must survive a killed process, even when standard output is a file or a pipe.
    const auto started = std::chrono::steady_clock::now();
    // setvbuf must come before the first output to stdout.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    InstallStopHandlers();
    std::string error;
    auto opts = ParseOptions(argc, argv, error);
    if (!opts) {
        // "help" in error is a marker, not a mistake: usage goes to standard output with status 0,
        // while a real error goes to standard error with status 2.
        if (error == "help") {
            std::cout << UsageText();
            return 0;
        }
        std::cerr << "quizbox: " << error << "\n" << UsageText();
        return 2;
    }
    // The gallery draws without game data; the game would open grey and unplayable.
    if (checkData && !opts->demo) {
        if (auto line = checkData(opts->data)) {
            std::cerr << *line << "\n";
            return 3;
        }
    }
    // A script run without --window has already been made headless by ParseOptions, so it passes
    // here without a display.
    if (!opts->headless && !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) {
        std::cerr << "quizbox: no display found, so no window can open.\n"
                     "Run it headless instead, for example:\n"
                     "  quizbox --headless --script tests/scenarios/first_launch.qbs\n";
        return 2;
    }
    int status = 0;
    int listener = 0;
    // Listening before anything is opened: the store's and the private folder's recoveries are
    // written while the context is made.
    AppContext* raw = nullptr;
    std::vector<std::string> early;
    std::vector<std::pair<LogLevel, std::string>> earlyProblems;
    try {
        // raw is captured by reference, so this one listener changes behaviour once raw is set
        // below: until then lines carry t=0.000 and go to early, afterwards they carry engine time
        // and go to the context.
        listener = Log::AddListener([&raw, &early, &earlyProblems](LogLevel level, const std::string& text) {
            double t = raw && raw->engine ? raw->engine->time().realtimeSinceStartup : 0.0;
            char head[48];
            std::snprintf(head, sizeof head, "t=%.3f %s ", t, LogLevelName(level));
            std::string line = head + text;
            if (raw) {
                raw->logLines.push_back(line);
            } else {
                early.push_back(line);
                if (level != LogLevel::Log) earlyProblems.emplace_back(level, text);
            }
            std::fwrite(line.data(), 1, line.size(), stdout);
            std::fputc('\n', stdout);
        });
        auto ctx = MakeContext(*opts);
        // The buffers move in before raw is set. Once raw points at the context the listener
        // appends there, and a later assignment would wipe those lines.
        ctx->logLines = std::move(early);
        ctx->startupProblems = std::move(earlyProblems);
        raw = ctx.get();
        InstallFrontEnd(*ctx, !opts->headless);
        if (opts->demo) {
            RegisterGallery(*ctx->engine);
            OpenGallery(*ctx->engine);
        } else {
            setup(*ctx->engine, *ctx);
        }
        const auto ran = std::chrono::steady_clock::now();
        if (!opts->script.empty()) {
            status = RunScript(*ctx, opts->script);
        } else if (opts->headless) {
            while (!ctx->platform->quitRequested()) ctx->StepFrame();
        } else {
            status = RunWindow(*ctx);
        }
        if (opts->timing) {
            const auto end = std::chrono::steady_clock::now();
            const double setupS = std::chrono::duration<double>(ran - started).count();
            const double runS = std::chrono::duration<double>(end - ran).count();
            std::fprintf(stderr, "timing: start %.4f s, %llu frames, %.3f virtual s in %.4f s\n", setupS,
                         (unsigned long long)ctx->engine->time().frameCount, ctx->engine->time().unscaledTime, runS);
        }
        // A signal overrides the status of the script or window loop. By shell convention it is
        // 128 plus the number: SIGINT (2) gives 130 and SIGTERM (15) gives 143.
        if (int sig = StopSignal()) {
            Log::Info(Format("stopped by signal {0}; saving progress and leaving", sig));
            status = 128 + sig;
        }
        // The order matters: the store is saved first, the engine is torn down while the listener
        // can still record what it logs, and the listener goes before ctx leaves scope because it
        // writes through raw.
        ctx->Shutdown();
        ctx->engine.reset();
        Log::RemoveListener(listener);
        std::fflush(stdout);
    } catch (const std::exception& ex) {
        Log::RemoveListener(listener);
        std::cerr << "quizbox: stopped abnormally: " << ex.what() << "\n";
        return 3;
    } catch (...) {
        Log::RemoveListener(listener);
        std::cerr << "quizbox: stopped abnormally\n";
        return 3;
    }
    return status;
}

}  // namespace qb
