// Device facts, opening addresses and quitting: what the game asks of the phone it runs on.
#pragma once
#include <functional>
#include <string>
#include <vector>

namespace qb {

struct DeviceInfo {
    std::string language = "English";  // the system language, named in English ("Ukrainian", "Chinese")
    std::string model = "Desktop";
    std::string os = "Linux";
    std::string deviceId;
    int screenWidth = 1080, screenHeight = 1920;
};

// "uk_UA.UTF-8" -> "Ukrainian"; unknown or empty -> "English"... or "Unknown" for a code we do not name.
std::string LanguageNameFromLocale(const std::string& locale);
// From LC_ALL, LC_MESSAGES, LANG, in that order.
std::string LanguageNameFromEnvironment();
// Only the schemes the game uses are ever opened.
bool IsOpenableAddress(const std::string& url);

class Platform {
public:
    explicit Platform(bool headless) : headless_(headless) {}
    virtual ~Platform() = default;

    DeviceInfo device;
    bool headless() const { return headless_; }

    // Headless: a log line. In a window: the desktop's opener, started without a shell.
    virtual void OpenURL(const std::string& url);
    const std::vector<std::string>& openedUrls() const { return opened_; }

    void Quit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }
    void ClearQuit() { quitRequested_ = false; }

    // Keep the screen on (a phone would stop dimming); recorded for tests.
    void SetNeverSleep(bool v) { neverSleep_ = v; }
    bool neverSleep() const { return neverSleep_; }

private:
    bool headless_;
    bool quitRequested_ = false;
    bool neverSleep_ = false;
    std::vector<std::string> opened_;
};

}  // namespace qb
