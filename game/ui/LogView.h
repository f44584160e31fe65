// The testers' on-screen log: collects the analytics and debug lines of the engine log for the
// whole run and shows them in a panel that a button expands and collapses. One per process.
#pragma once
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Log.h"

namespace qb {

class Camera;
class MainThreadDispatcher;
class Canvas;
class RectTransform;
class Text;

class LogView : public Behaviour {
public:
    static LogView* _instance;

    Canvas* canvas = nullptr;
    GameObject* showButton = nullptr;
    GameObject* button = nullptr;  // its first text is the label
    GameObject* panel = nullptr;
    RectTransform* Content = nullptr;
    Text* Message = nullptr;
    Ref<Camera> worldCamera;

    bool isShowing = false;
    std::string m_logs;
    int line = 0;

    static constexpr const char* kShownLabel = "收起";
    static constexpr const char* kHiddenLabel = "展开";

    // Writes "<DebugMessage> " + str to the engine log, where the view picks it up.
    static void LogMsg(const std::string& str);
    // A problem written before any view existed (a store recovery at start); the view shows it first.
    static void KeepStartupLine(LogLevel kind, const std::string& text);

    void OnShowButtonClick();
    void HidePanel();
    void Clear();
    // One engine log message through the collecting rules.
    void Collect(LogLevel kind, const std::string& text);
    void Append(LogLevel kind, const std::string& text);
    static bool Wanted(const std::string& text);
    // Collects the lines other threads wrote since the last call (main thread).
    void DrainPending();

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void SetLabel(const char* label);
    void SetContentSize(float w, float h);
    int logListener_ = 0;
    int sceneListener_ = 0;
    std::thread::id mainThread_;
    MainThreadDispatcher* dispatcher_ = nullptr;
    std::mutex pendingLock_;
    std::vector<std::pair<LogLevel, std::string>> pending_;  // lines written on other threads
};

}  // namespace qb
