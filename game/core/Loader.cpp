/*
 * Runs the start-up as parallel strands that meet in loading(): the next scene loads in the
 * background, the configuration is fetched against a time-out, a tick counter sets a minimum
 * duration, and the bar advances while categories and questions are read. Either the fetch or its
 * time-out calls Init, which applies the stored configuration or the packed one, and then raises
 * completeflag. Once the bar, the flag, the ticks and the scene are all ready, loading() pays the
 * starting currencies and lets the scene activate, directly or through the app-open ad. The
 * configuration values are statics that the rest of the game reads.
 */
#include "game/core/Loader.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>

#include <fcntl.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include "engine/assets/Assets.h"
#include "engine/core/Engine.h"
#include "engine/core/Format.h"
#include "engine/core/JsonBounds.h"
#include "engine/core/Log.h"
#include "engine/net/WebClient.h"
#include "engine/platform/Platform.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/ProgressImg.h"
#include "game/ads/Analytics.h"
#include "game/ads/OpenAdsManager.h"
#include "game/core/GameCommon.h"
#include "game/core/GameData.h"
#include "game/core/MPlayerPrefs.h"
#include "game/core/Settings.h"
#include "game/core/multiLangConst.h"

namespace qb {

namespace fs = std::filesystem;
using nlohmann::json;

Loader* Loader::single = nullptr;
int Loader::completeflag = 0;
int Loader::tik = 0;
// At one tick each 0.1 s, 60 ticks hold the loading screen for about 6 seconds even when
// everything else is ready.
int Loader::maxtik = 60;

// These defaults are repeated in ResetStatics; change both together.
int Loader::init_gold_coins = 200;
int Loader::init_energy_coins = 200;
int Loader::play_coins = 10;
int Loader::roll_coins = 10;
int Loader::expert_coins = 30;
int Loader::remove_coins = 30;
int Loader::change_coins = 30;
int Loader::continue_coins = 20;
int Loader::video_reward_coins = 20;
std::vector<int> Loader::review_level;
int Loader::after_level = 4;
int Loader::every_level = 1;
int Loader::ad_inter_time = 10;
int Loader::after_level_every_one = 30;
int Loader::update_type = 0;
int Loader::update_times = 0;
std::string Loader::update_package = "com.kestrel.quizbox";
std::vector<int> Loader::update_versions;
int Loader::interad_delay = 0;

namespace {

constexpr const char* kOnlineFile = "config_online.json";
// The web client's own limit only cleans up a transfer nobody waits for any more; the loader's
// game-time limit is the one that counts.
constexpr double kTransferLimitSeconds = 30;

// A decimal integer, as text may carry it: optional blanks and sign around the digits.
int ParseDecimal(std::string s) {
    // The unsigned char parameter matters: isspace is undefined for negative values, which a plain
    // char can hold for non-ASCII text.
    auto notSpace = [](unsigned char c) { return !std::isspace(c); };
    s.erase(s.begin(), std::find_if(s.begin(), s.end(), notSpace));
    s.erase(std::find_if(s.rbegin(), s.rend(), notSpace).base(), s.end());
    // from_chars accepts a leading minus but not a plus, so the plus is removed first.
    if (!s.empty() && s[0] == '+') s.erase(0, 1);
    int v = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    // The whole text must be one number that fits an int: " 42 " reads 42, while "12a", "1.5" and
    // an overflowing value read 0.
    if (s.empty() || ec != std::errc() || end != s.data() + s.size()) return 0;
    return v;
}

// The member's text: strings as they are, numbers as written.
std::string MemberText(const json& v) {
    if (v.is_string()) return v.get<std::string>();
    // A number is turned back into text, so 20 passes ParseDecimal, but 20.0 keeps its fraction
    // and reads 0.
    if (v.is_number()) return v.dump();
    return std::string();
}

// Int rule: a missing member or one that is no decimal integer reads 0.
int ReadInt(const json& j, const char* key) {
    auto it = j.find(key);
    return it == j.end() ? 0 : ParseDecimal(MemberText(*it));
}

// The key names of a checked object, for the log: never the body itself.
std::string KeyList(const json& j) {
    std::string keys;
    for (auto it = j.begin(); it != j.end(); ++it) {
        if (!keys.empty()) keys += ", ";
        // Long names are cut to 40 characters and the list stops once it passes 600, so a large
        // configuration cannot flood the log.
        keys += it.key().size() > 40 ? it.key().substr(0, 40) + "..." : it.key();
        if (keys.size() > 600) {
            keys += ", ...";
            break;
        }
    }
    return keys;
}

constexpr const char* kNotAnObject = "it is not a JSON object";

// A JSON object within the size and nesting limits, or a discarded value with the reason.
json ParseConfig(const std::string& text, std::string& why) {
    why = CheckJsonBounds(text);
    if (!why.empty()) return json(json::value_t::discarded);
    // The last argument turns exceptions off: malformed text comes back as a discarded value,
    // which the next check handles together with arrays and plain values.
    json j = json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        why = kNotAnObject;
        return json(json::value_t::discarded);
    }
    return j;
}

bool WriteFileDurably(const std::string& path, const std::string& body) {
    // The body goes to a neighbouring file first and replaces the real one by rename, so a failed
    // write leaves the previous copy intact.
    std::string tmp = path + ".part";
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    size_t done = 0;
    bool ok = true;
    while (ok && done < body.size()) {
        ssize_t n = ::write(fd, body.data() + done, body.size() - done);
        // An interrupted write is repeated; a short one advances done, and the loop goes on with
        // the remainder.
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) ok = false;
        else done += size_t(n);
    }
    // The rename must not reach the disk before the bytes do, or a power cut leaves an empty file.
    if (ok && ::fsync(fd) != 0) ok = false;
    // The descriptor is closed on failure too, and close can itself report a write error, so its
    // result counts.
    if (::close(fd) != 0) ok = false;
    std::error_code ec;
    if (ok) fs::rename(tmp, path, ec);
    if (!ok || ec) {
        fs::remove(tmp, ec);
        return false;
    }
    // Syncing the directory makes the rename itself last through a power cut. Its result does not
    // change the return value, since the new file is already in place.
    std::string dir = fs::path(path).parent_path().string();
    int dfd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
    return true;
}

}  // namespace

// Resets values only: single and any live loader are left alone.
void Loader::ResetStatics() {
    completeflag = 0;
    tik = 0;
    maxtik = 60;
    init_gold_coins = 200;
    init_energy_coins = 200;
    play_coins = 10;
    roll_coins = 10;
    expert_coins = 30;
    remove_coins = 30;
    change_coins = 30;
    continue_coins = 20;
    video_reward_coins = 20;
    review_level.clear();
    after_level = 4;
    every_level = 1;
    ad_inter_time = 10;
    after_level_every_one = 30;
    update_type = 0;
    update_times = 0;
    update_package = "com.kestrel.quizbox";
    update_versions.clear();
    interad_delay = 0;
}

std::string Loader::LanguageCodeFor(const std::string& deviceLanguage) {
    return multiLangConst::CodeForDevice(deviceLanguage);
}

std::string Loader::getSystemLanguageCode() {
    Engine* e = Engine::Current();
    Platform* platform = e ? e->services().platform : nullptr;
    return LanguageCodeFor(platform ? platform->device.language : std::string());
}

std::string Loader::NextSceneName() { return MPlayerPrefs::HasKey("StartVersion") ? "Start" : "Game"; }

std::string Loader::onlineFilePath() {
    Engine* e = Engine::Current();
    Assets* assets = e ? e->services().assets : nullptr;
    // An empty path means there is nowhere to store a copy; isOnlineFileExist and FetchRoutine
    // both check for it.
    if (!assets || assets->persistentDataPath().empty()) return std::string();
    return assets->persistentDataPath() + "/" + kOnlineFile;
}

bool Loader::isOnlineFileExist() {
    std::string path = onlineFilePath();
    std::error_code ec;
    return !path.empty() && fs::is_regular_file(path, ec);
}

std::string Loader::ConfigUrl() {
    const std::string& host = Settings::Get().configHost;
    return host.empty() ? std::string() : host + "/trivia.json";
}

std::string Loader::Caption(float pos) {
    std::string word = multiLangConst::GetValue(GameCommon::language(), "loading");
    // The percentage is cut, not rounded: 0.578 shows 57%.
    return Format("{0}...{1}%", word, int(pos * 100));
}

// ---- start-up ----

void Loader::Awake() {
    if (single && single != this) {
        Destroy(gameObject());
        return;
    }
    single = this;
    // The loader has to outlive the loading scene, because its coroutines are still running when
    // the next scene is released.
    DontDestroyOnLoad(gameObject());
    Analytics::StartFlurry();
    StartCoroutine(LoadSceneRoutine(NextSceneName()));
    TryFetchConfigFileWithInit();
    StartCoroutine(loading());
    OpenAdsManager::LoadAd();
    // Counting stops at maxtik, the value loading() waits for.
    CallRepeating("tik", 0.1f, 0.1f, [] {
        if (tik < maxtik) ++tik;
    });
}

void Loader::OnDestroy() {
    if (single == this) single = nullptr;
    // Ends a transfer that no one will read any more; a duplicate turned away in Awake has no
    // request.
    if (request_) request_->Abort();
}

Routine Loader::LoadSceneRoutine(std::string scene) {
    // Until the frame has ended async is null, which is why loading() tests it before releasing
    // the scene.
    co_await EndOfFrame();
    async = Engine::Get().LoadSceneAsync(scene);
    // Must be set before the load can finish, or the scene would appear before the bar, the
    // configuration and the currencies are ready.
    async->allowSceneActivation = false;
    while (true) {
        progress = async->progress();
        // With activation held back, 0.9 is taken as fully loaded; waiting for isDone alone could
        // hang here.
        if (progress >= 0.9f || async->isDone()) break;
        co_await NextFrame();
    }
    progress = 1;
}

void Loader::ShowProgress() {
    // The bar and caption belong to the loading scene while the loader lives on, so both
    // references are checked at each use.
    if (auto* bar = fillbar.Get()) bar->UpdateProgress(p);
    if (auto* caption = loadProgress.Get()) caption->text = Caption(p);
}

Routine Loader::loading() {
    co_await NextFrame();
    // The bar runs on time, not on work done: 0.2 per second takes about 2.5 s to reach 0.5, and
    // the next stretch at 0.3 per second about 0.7 s. The two data loads run between the
    // stretches, each within a single frame.
    while (p < 0.5f) {
        p += 0.2f * Time::deltaTime();
        ShowProgress();
        co_await NextFrame();
    }
    GameData::LoadCategoryList();
    while (p < 0.7f) {
        p += 0.3f * Time::deltaTime();
        ShowProgress();
        co_await NextFrame();
    }
    // Needs the category list loaded above, since it reads one question file per listed key.
    GameData::LoadCategoryDic();
    while (true) {
        // Four conditions meet here: the bar is nearly full, the fetch or its time-out has
        // finished with Init done, the minimum time has passed and the scene load exists.
        if (p > 0.99f && completeflag > 0 && tik >= maxtik && async) {
            p = 1;
            ShowProgress();
            // Has to wait for completeflag, because the amounts paid come from the configuration.
            GameData::InitCurrency();
            // When the ad call returns true the routine ends without releasing the scene; async
            // was handed over with the call. Players below after_level skip the ad and go straight
            // to the release.
            if (GameCommon::level() >= after_level && OpenAdsManager::ShowAdIfAvailable(async)) co_return;
            ReleaseScene();
            co_return;
        }
        p += 0.1f * Time::deltaTime();
        // p may grow past 1 while the other conditions are pending; the display then stays just
        // under full until the final 100%.
        if (p < 1) ShowProgress();
        co_await NextFrame();
    }
}

void Loader::ReleaseScene() {
    if (async) async->allowSceneActivation = true;
}

// ---- configuration ----

void Loader::TryFetchConfigFileWithInit() {
    TryFetchConfigFileOnline([this] { Init(); });
}

void Loader::TryFetchConfigFileOnline(std::function<void()> callback) {
    // The callback is kept twice: this copy is for the time-out, the one moved into the routine is
    // for a fetch that ends in time. Only one of the two paths gets to run it.
    callbaclAfterTimeOut.push_back(callback);
    CallLater("StarTimeOutCountdown", timeout, [this] { StarTimeOutCountdown(); });
    fetch_ = StartCoroutine(FetchRoutine(std::move(callback)));
}

Routine Loader::FetchRoutine(std::function<void()> callback) {
    std::string url = ConfigUrl();
    WebClient* web = Engine::Get().services().web;
    // With no host or web client, request_ stays null: the code below takes that as a failed fetch
    // without a warning and still runs the callback, so Init uses what is already on the device.
    if (url.empty() || !web) {
        Log::Info("no configuration host; using the stored configuration");
    } else {
        request_ = web->Get(url, kTransferLimitSeconds);
        // A plain frame loop: a capturing predicate inside co_await is destroyed twice by this
        // compiler when the routine is stopped while it waits.
        while (!request_->IsDone()) co_await NextFrame();
    }
    downloadComplete = true;
    // Set before the pause below. If the answer comes at 2.95 s, the timer fires at 3 s inside
    // that 0.1 s pause and must neither run the callbacks nor raise completeflag before Init has
    // run.
    timeoutCancelled_ = true;
    const WebResponse* response = request_ ? &request_->Response() : nullptr;
    bool ok = response && response->responseCode == 200;
    if (ok) {
        Log::Error("download completed");
        std::string body = response->Text();
        // Only a bounded JSON object may replace the copy in force: anything else would be read
        // again at every later start, offline too.
        std::string why;
        json parsed = ParseConfig(body, why);
        std::string path = onlineFilePath();
        if (parsed.is_discarded()) {
            if (why == kNotAnObject)
                Log::Error("downloaded configuration is not a JSON object; keeping the previous copy");
            else
                Log::Error(Format("downloaded configuration ({0} bytes) is refused: {1}; keeping the previous copy",
                                  body.size(), why));
            ok = false;
        } else if (path.empty() || !WriteFileDurably(path, body)) {
            Log::Error(Format("cannot write the downloaded configuration to {0}", path));
            ok = false;
        }
    } else if (response) {
        Log::Warning(Format("configuration download failed: {0}",
                            response->error.empty() ? std::string("no answer") : response->error));
    }
    if (ok) {
        // Told only after the new copy is on disk; a refused body or a failed write counts as a
        // failed download.
        if (downloadCompleted) downloadCompleted();
    } else if (downloadFailed) {
        downloadFailed();
    }
    co_await Seconds(0.1);
    // The callback comes before the flag, so whoever sees completeflag above 0 finds the
    // configuration already applied.
    if (callback) callback();
    ++completeflag;
}

void Loader::StarTimeOutCountdown() {
    if (timeoutCancelled_) return;  // the transfer ended first and cancelled it
    if (!downloadComplete) {
        // The routine is stopped before the abort, so it cannot wake on the ended request and run
        // its callback as well.
        StopCoroutine(fetch_);
        if (request_) request_->Abort();
        timedOut_ = true;
        if (downloadFailed) downloadFailed();
        // Works on a copy, because a callback that starts another fetch would grow the list during
        // the loop.
        auto callbacks = callbaclAfterTimeOut;
        for (auto& fn : callbacks)
            if (fn) fn();
        Log::Error("download timeout");
    }
    // As in the fetch, the flag is raised only after the callbacks, and so after Init.
    ++completeflag;
}

bool Loader::ApplyConfigText(const std::string& text) {
    std::string why;
    json j = ParseConfig(text, why);
    if (j.is_discarded()) {
        Log::Warning(Format("configuration of {0} bytes refused: {1}", text.size(), why));
        return false;
    }
    Log::Info(Format("configuration of {0} bytes, keys: {1}", text.size(), KeyList(j)));
    // An accepted object sets these values even for members it lacks: without "play_coins" the
    // price becomes 0, not the default of 10. Defaults survive only when the whole text is
    // refused.
    init_gold_coins = ReadInt(j, "init_gold_coins");
    init_energy_coins = ReadInt(j, "init_energy_coins");
    play_coins = ReadInt(j, "play_coins");
    roll_coins = ReadInt(j, "roll_coins");
    expert_coins = ReadInt(j, "expert_coins");
    remove_coins = ReadInt(j, "remove_coins");
    change_coins = ReadInt(j, "change_coins");
    continue_coins = ReadInt(j, "continue_coins");
    video_reward_coins = ReadInt(j, "video_reward_coins");
    // Skipped unless the member is an array. Entries may be numbers or text, and one that is no
    // integer goes in as 0.
    if (auto it = j.find("review_level"); it != j.end() && it->is_array())
        for (auto& v : *it) review_level.push_back(ParseDecimal(MemberText(v)));
    after_level = ReadInt(j, "after_level");
    every_level = ReadInt(j, "every_level");
    ad_inter_time = ReadInt(j, "ad_inter_time");
    after_level_every_one = ReadInt(j, "after_level_every_one");
    // The update settings count as a group: without "update_versions" the type, times and package
    // are not read, even if present.
    if (auto it = j.find("update_versions"); it != j.end()) {
        update_type = ReadInt(j, "update_type");
        update_times = ReadInt(j, "update_times");
        if (auto pkg = j.find("update_package"); pkg != j.end()) update_package = MemberText(*pkg);
        std::string list = MemberText(*it);
        size_t start = 0;
        while (true) {
            size_t comma = list.find(',', start);
            // "3,5,8" gives 3, 5 and 8, and an empty piece gives 0, so "3,,5" gives 3, 0, 5. For
            // the last piece comma is npos, and substr then takes the rest of the text.
            update_versions.push_back(ParseDecimal(list.substr(start, comma - start)));
            if (comma == std::string::npos) break;
            start = comma + 1;
        }
    }
    // Unlike the prices, a missing delay keeps its present value.
    if (j.contains("interad_delay")) interad_delay = ReadInt(j, "interad_delay");
    Log::Info(Format("prices in force: play_coins={0} roll_coins={1} expert_coins={2}", play_coins, roll_coins,
                     expert_coins));
    return true;
}

void Loader::Init() {
    std::string text;
    if (isOnlineFileExist()) {
        Log::Error("got online json file");
        // Reads under the same byte limit as the JSON check. If the read fails, text stays empty
        // and is refused below, which leaves the values as they were.
        auto bytes = Assets::ReadFile(onlineFilePath(), JsonLimits{}.maxBytes);
        if (bytes) text.assign(bytes->begin(), bytes->end());
        else Log::Error("the stored configuration cannot be read or is too big");
    } else {
        Log::Error("got local json file");
        Assets* assets = Engine::Get().services().assets;
        if (auto packed = assets ? assets->LoadText("Config") : std::nullopt) text = *packed;
    }
    if (!ApplyConfigText(text)) Log::Error("the configuration is not a JSON object; keeping the defaults");
    // Set whether or not the text was accepted: Ready means the values are settled, not that a
    // configuration was found.
    Ready = true;
    if (onInitCompleted) onInitCompleted();
}

}  // namespace qb
