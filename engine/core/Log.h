// The engine log: five levels and listeners; every subsystem writes here instead of to stdout.
#pragma once
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace qb {

enum class LogLevel { Log, Warning, Error, Assert, Exception };

const char* LogLevelName(LogLevel level);

class Log {
public:
    using Listener = std::function<void(LogLevel, const std::string&)>;

    static void Write(LogLevel level, std::string_view text);
    static void Info(std::string_view text) { Write(LogLevel::Log, text); }
    static void Warning(std::string_view text) { Write(LogLevel::Warning, text); }
    static void Error(std::string_view text) { Write(LogLevel::Error, text); }
    static void Assert(std::string_view text) { Write(LogLevel::Assert, text); }
    static void Exception(std::string_view text) { Write(LogLevel::Exception, text); }

    // Listeners are called on the writing thread, in the order they were added.
    static int AddListener(Listener listener);
    static void RemoveListener(int id);
    static void ClearListeners();
};

}  // namespace qb
