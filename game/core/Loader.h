// The boot loader: starts analytics, the first scene's background load, the online configuration
// fetch and the app-open ad request, fills the loading bar while the question data loads, then
// releases the first scene. One per process; its configuration values are process-wide.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/core/multiLangConst.h"

namespace qb {

class AsyncOperation;
class Text;
class ProgressImg;
class WebRequest;

class Loader : public Behaviour {
public:
    static Loader* single;

    // Layout references (they die with the loading scene; the loader outlives it).
    Ref<Text> loadProgress;
    Ref<ProgressImg> fillbar;

    float p = 0;                            // loading bar position, 0 to 1
    std::shared_ptr<AsyncOperation> async;  // the next scene, held inactive until released
    float progress = 0;                     // that load's progress, 1 once ready to activate
    float timeout = 3;                      // configuration fetch time-out, seconds of game time
    bool downloadComplete = false;
    std::vector<std::function<void()>> callbaclAfterTimeOut;
    std::function<void(float)> downloadProgress;
    std::function<void()> downloadFailed, downloadCompleted, onInitCompleted;
    bool Ready = false;

    static int completeflag;
    static int tik;
    static int maxtik;

    // Online configuration, in force process-wide once Init has run (defaults until then).
    static int init_gold_coins;
    static int init_energy_coins;
    static int play_coins;
    static int roll_coins;
    static int expert_coins;
    static int remove_coins;
    static int change_coins;
    static int continue_coins;
    static int video_reward_coins;
    static std::vector<int> review_level;
    static int after_level;
    static int every_level;
    static int ad_inter_time;
    static int after_level_every_one;
    static int update_type;
    static int update_times;
    static std::string update_package;
    static std::vector<int> update_versions;
    static int interad_delay;

    // The first scene: "Start" once the first start has been recorded, else "Game".
    static std::string NextSceneName();

    void Awake() override;
    void OnDestroy() override;

    void TryFetchConfigFileWithInit();
    void TryFetchConfigFileOnline(std::function<void()> callback);
    // Applies the downloaded copy if there is one, else the packed "Config".
    void Init();

    static bool isOnlineFileExist();
    static std::string onlineFilePath();
    // The full configuration address, or "" when no host is set (offline).
    static std::string ConfigUrl();

    // The game's language code for the device language.
    static std::string getSystemLanguageCode();
    static std::string LanguageCodeFor(const std::string& deviceLanguage);
    // Android-only facts; empty off a phone.
    static std::string GetISOCountryCode() { return ""; }
    static std::string GetLanguageCode() { return ""; }

    // Applies a configuration text to the statics with the reading rules; false (defaults kept)
    // when the text is not a JSON object.
    static bool ApplyConfigText(const std::string& text);
    // Back to the defaults and a fresh start (a new process; tests start several in one).
    static void ResetStatics();

    // The loading caption for position p: "Loading...57%".
    static std::string Caption(float p);

private:
    Routine LoadSceneRoutine(std::string scene);
    Routine loading();
    Routine FetchRoutine(std::function<void()> callback);
    void StarTimeOutCountdown();
    void ShowProgress();
    void ReleaseScene();

    std::shared_ptr<WebRequest> request_;
    Coroutine fetch_;
    bool timeoutCancelled_ = false;
    bool timedOut_ = false;
};

}  // namespace qb
