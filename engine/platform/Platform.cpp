/*
 * Turns locale strings into English language names and hands addresses to the desktop's opener. A
 * language name comes from environment variables, through a parser that keeps the leading code, to
 * a fixed table. An address is checked first, then recorded, and a process is started for it only
 * when the platform is not headless, so a headless run can still be judged by the recorded list.
 */
#include "engine/platform/Platform.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cstdlib>
#include <map>

#include "engine/core/Log.h"

extern char** environ;

namespace qb {

std::string LanguageNameFromLocale(const std::string& locale) {
    static const std::map<std::string, std::string> names = {
        {"en", "English"},    {"id", "Indonesian"},    {"de", "German"},        {"fr", "French"},
        {"it", "Italian"},    {"es", "Spanish"},       {"pt", "Portuguese"},    {"ru", "Russian"},
        {"tr", "Turkish"},    {"uk", "Ukrainian"},     {"pl", "Polish"},        {"nl", "Dutch"},
        {"sv", "Swedish"},    {"zh", "Chinese"},       {"ja", "Japanese"},      {"ko", "Korean"},
        {"ar", "Arabic"},     {"cs", "Czech"},         {"da", "Danish"},        {"fi", "Finnish"},
        {"el", "Greek"},      {"he", "Hebrew"},        {"hi", "Hindi"},         {"hu", "Hungarian"},
        {"nb", "Norwegian"},  {"no", "Norwegian"},     {"ro", "Romanian"},      {"sk", "Slovak"},
        {"th", "Thai"},       {"vi", "Vietnamese"},    {"bg", "Bulgarian"},     {"ca", "Catalan"},
        {"et", "Estonian"},   {"lv", "Latvian"},       {"lt", "Lithuanian"},    {"sl", "Slovenian"},
        {"be", "Belarusian"}, {"is", "Icelandic"},     {"eu", "Basque"},        {"af", "Afrikaans"},
        {"fo", "Faroese"},    {"sr", "SerboCroatian"}, {"hr", "SerboCroatian"}, {"ms", "Indonesian"},
    };
    // These names carry no language code, so they must be caught here: "C" would otherwise be
    // lowered to "c" and end as "Unknown".
    if (locale.empty() || locale == "C" || locale == "POSIX") return "English";
    std::string code;
    for (char c : locale) {
        // Territory, encoding and modifier are cut off: "pt_BR.UTF-8" stops at the underscore and
        // leaves "pt".
        if (c == '_' || c == '.' || c == '@' || c == '-') break;
        code += char(std::tolower(static_cast<unsigned char>(c)));
    }
    auto it = names.find(code);
    return it == names.end() ? "Unknown" : it->second;
}

std::string LanguageNameFromEnvironment() {
    for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* v = std::getenv(var);
        // A variable that is set but empty counts as unset, so the next one is tried.
        if (v && *v) return LanguageNameFromLocale(v);
    }
    return "English";
}

bool IsOpenableAddress(const std::string& url) {
    for (const char* scheme : {"https://", "http://", "mailto:", "market://"})
        if (url.rfind(scheme, 0) == 0 && url.size() > std::string(scheme).size()) {
            // The unsigned cast keeps UTF-8 bytes from 0x80 up out of the control-character test.
            for (char c : url)
                if (static_cast<unsigned char>(c) < 0x20 || c == ' ') return false;
            return true;
        }
    return false;
}

void Platform::OpenURL(const std::string& url) {
    if (!IsOpenableAddress(url)) {
        Log::Warning("OpenURL refused (scheme not allowed): " + url);
        return;
    }
    // Recorded before the headless test, so openedUrls() lists accepted addresses in both modes.
    opened_.push_back(url);
    Log::Info("OpenURL: " + url);
    if (headless_) return;
    pid_t pid = 0;
    // The address is one argument by itself, so "&" or ";" in it has no special meaning.
    const char* argv[] = {"xdg-open", url.c_str(), nullptr};
    if (posix_spawnp(&pid, "xdg-open", nullptr, nullptr, const_cast<char* const*>(argv), environ) != 0) {
        Log::Warning("OpenURL: no desktop opener available");
        return;
    }
    // The opener detaches quickly; reap it without blocking the frame for long.
    int status = 0;
    waitpid(pid, &status, WNOHANG);
}

}  // namespace qb
