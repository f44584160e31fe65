/*
 * Gathers selected engine log lines into one growing text and shows it in a collapsible panel.
 * Awake takes over the lines kept before the view existed, then registers a log listener. Lines
 * logged on the main thread go straight to Collect, those from other threads wait in pending_
 * under a lock until DrainPending moves them over. Text objects are therefore touched on the main
 * thread, and only pending_ is shared between threads.
 */
#include "game/ui/LogView.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Dispatcher.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "game/home/CameraScript.h"

namespace qb {

LogView* LogView::_instance = nullptr;

// The prefix contains "DebugMessage", one of the words Wanted looks for, so the line passes the
// filter.
void LogView::LogMsg(const std::string& str) { Log::Info("<DebugMessage> " + str); }

namespace {
std::vector<std::pair<LogLevel, std::string>>& StartupLines() {
    // Local to the function, so it is constructed on first use, however early a line is kept.
    static std::vector<std::pair<LogLevel, std::string>> lines;
    return lines;
}
}  // namespace

void LogView::KeepStartupLine(LogLevel kind, const std::string& text) { StartupLines().emplace_back(kind, text); }

void LogView::Awake() {
    if (_instance && _instance != this) {
        Destroy(gameObject());
        return;
    }
    _instance = this;
    DontDestroyOnLoad(gameObject());
    mainThread_ = std::this_thread::get_id();
    dispatcher_ = Engine::Get().services().dispatcher;
    // Goes to Append directly, so kept lines skip the Wanted filter. Emptying the list afterwards
    // stops a later view from showing them again.
    for (auto& [kind, text] : StartupLines()) Append(kind, text);
    StartupLines().clear();
    // Listening from creation, so nothing is missed while the overlay is hidden.
    logListener_ = Log::AddListener([this](LogLevel kind, const std::string& text) {
        // Tested before the thread check, so an unwanted line from another thread takes no lock
        // and queues no task.
        if (!Wanted(text)) return;
        if (std::this_thread::get_id() == mainThread_) {
            Collect(kind, text);
            return;
        }
        {
            std::lock_guard<std::mutex> lock(pendingLock_);
            pending_.push_back({kind, text});
        }
        // The main thread picks it up even while the overlay is hidden (and so not updated).
        if (dispatcher_)
            dispatcher_->Enqueue([] {
                // Looks the view up when the task runs instead of capturing it, since the view may
                // be destroyed by then.
                if (_instance) _instance->DrainPending();
            });
    });
}

void LogView::Start() {
    worldCamera = Camera::main;
    sceneListener_ = Engine::Get().AddActiveSceneChanged(
        [this](const std::string&, const std::string&) { worldCamera = Camera::main; });
    if (panel) panel->SetActive(isShowing);
    SetLabel(isShowing ? kShownLabel : kHiddenLabel);
}

void LogView::Update() { DrainPending(); }

void LogView::DrainPending() {
    std::vector<std::pair<LogLevel, std::string>> lines;
    {
        std::lock_guard<std::mutex> lock(pendingLock_);
        // Swapping keeps the lock short: writers on other threads do not wait while the text is
        // built.
        lines.swap(pending_);
    }
    for (auto& [kind, text] : lines) Collect(kind, text);
}

void LogView::OnDestroy() {
    // The listener captures this view, so it must not outlive it. A discarded copy registered
    // nothing and its handles are still 0.
    if (logListener_) Log::RemoveListener(logListener_);
    logListener_ = 0;
    if (sceneListener_ && Engine::Current()) Engine::Get().RemoveActiveSceneChanged(sceneListener_);
    sceneListener_ = 0;
    if (_instance == this) _instance = nullptr;
}

void LogView::SetLabel(const char* label) {
    if (!button) return;
    if (auto* t = button->GetComponentInChildren<Text>(true)) t->text = label;
}

void LogView::SetContentSize(float w, float h) {
    if (Content) Content->sizeDelta = {w, h};
}

// Tagged lines, and what the store says about keeping progress (a tester must see that at once).
bool LogView::Wanted(const std::string& text) {
    return text.find("FlurryAnalyticsReport") != std::string::npos || text.find("DebugMessage") != std::string::npos ||
           text.rfind("KeyValueStore:", 0) == 0;
}

void LogView::Collect(LogLevel kind, const std::string& text) {
    if (Wanted(text)) Append(kind, text);
}

void LogView::Append(LogLevel kind, const std::string& text) {
    // Lengths in characters, as the text shows them.
    size_t chars = 0;
    // Counts the bytes that are not UTF-8 continuation bytes (0x80 to 0xBF), so a three-byte
    // Chinese character counts as one.
    for (unsigned char c : text)
        if ((c & 0xC0) != 0x80) ++chars;
    // 46 characters give a width of 46 * 20 + 68 = 988; lines up to 45 leave the width as it is.
    if (chars > 45 && Content) Content->sizeDelta.x = float(chars) * 20 + 68;
    m_logs += LogLevelName(kind);
    m_logs += " : ";
    m_logs += text;
    m_logs += "\n";
    if (Message) Message->text = m_logs;
    ++line;
    if (Content) Content->sizeDelta.y = float(line) * 50 + 40;
}

void LogView::OnShowButtonClick() {
    if (isShowing) {
        HidePanel();
        return;
    }
    if (panel) panel->SetActive(true);
    isShowing = true;
    if (Message) Message->text = m_logs;
    // Seven lines need 7 * 50 + 40 = 390, which is also the minimum; eight give 440.
    SetContentSize(956, line < 8 ? 390.f : float(line) * 50 + 40);
    SetLabel(kShownLabel);
}

void LogView::HidePanel() {
    if (panel) panel->SetActive(false);
    isShowing = false;
    SetLabel(kHiddenLabel);
}

void LogView::Clear() {
    m_logs.clear();
    if (Message) Message->text.clear();
    line = 0;
    SetContentSize(956, 390);
}

}  // namespace qb
