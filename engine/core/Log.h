#pragma once

#include <cstddef>
#include <deque>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace spdlog {
class logger;
}

namespace engine {

enum class LogLevel { Info, Warning, Error };

struct LogLine {
    LogLevel level;
    std::string text;
};

// The engine log: terminal, a log file in the user data folder, and an in-memory capture of the
// most recent lines that tests read line by line.
class Logger {
public:
    Logger(bool toConsole, const std::filesystem::path& logFile);
    ~Logger();

    void Write(LogLevel level, std::string_view text);

    const std::deque<LogLine>& Lines() const { return lines_; }
    std::vector<std::string> Texts() const;
    std::vector<std::string> Texts(LogLevel level) const;
    // True when some captured line equals `text` exactly.
    bool Contains(std::string_view text) const;
    // True when some captured line starts with `prefix`.
    bool ContainsPrefix(std::string_view prefix) const;
    void ClearCapture() { lines_.clear(); }

private:
    static constexpr std::size_t kCaptureLimit = 20000;
    std::shared_ptr<spdlog::logger> logger_;
    std::deque<LogLine> lines_;
};

// Writes to the current application's log, or to stderr when there is none.
namespace Log {
void Info(std::string_view text);
void Warning(std::string_view text);
void Error(std::string_view text);
}  // namespace Log

}  // namespace engine
