/*
 * Sends each line to spdlog and to an in-memory capture. The query methods read the capture alone,
 * so they answer the same with no sinks at all. The free functions go through WriteCurrent, which
 * picks the logger of the current application and falls back to stderr when there is none.
 */
#include "engine/core/Log.h"

#include <spdlog/sinks/basic_file_sink.h>
#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <cstdio>

#include "engine/core/Application.h"

namespace engine {

Logger::Logger(bool toConsole, const std::filesystem::path& logFile) {
    std::vector<spdlog::sink_ptr> sinks;
    if (toConsole) {
        sinks.push_back(std::make_shared<spdlog::sinks::stderr_color_sink_mt>());
    }
    if (!logFile.empty()) {
        // A log file that cannot be opened costs only its own sink: the failure goes to stderr and
        // the logger is built from the sinks that are left.
        try {
            std::filesystem::create_directories(logFile.parent_path());
            // The true argument truncates, so the file starts empty each time a logger opens it.
            sinks.push_back(
                std::make_shared<spdlog::sinks::basic_file_sink_mt>(logFile.string(), true));
        } catch (const std::exception& e) {
            std::fprintf(stderr, "Log file %s cannot be opened: %s\n", logFile.c_str(), e.what());
        }
    }
    logger_ = std::make_shared<spdlog::logger>("cinecube", sinks.begin(), sinks.end());
    logger_->set_pattern("[%H:%M:%S.%e] [%l] %v");
    // Warnings and errors are flushed as they are written; info lines may wait in the buffer, at
    // the latest until the destructor flushes.
    logger_->flush_on(spdlog::level::warn);
}

Logger::~Logger() {
    if (logger_) {
        logger_->flush();
    }
}

void Logger::Write(LogLevel level, std::string_view text) {
    switch (level) {
        case LogLevel::Info:
            // The text is passed as an argument, not as the format, so braces in it are printed as
            // they stand.
            logger_->info("{}", text);
            break;
        case LogLevel::Warning:
            logger_->warn("{}", text);
            break;
        case LogLevel::Error:
            logger_->error("{}", text);
            break;
    }
    // The oldest line goes before the new one is added: with 20000 lines held, the next write
    // leaves 20000 again.
    if (lines_.size() == kCaptureLimit) {
        lines_.pop_front();
    }
    lines_.push_back({level, std::string(text)});
}

std::vector<std::string> Logger::Texts() const {
    std::vector<std::string> out;
    out.reserve(lines_.size());
    for (const auto& l : lines_)
        out.push_back(l.text);
    return out;
}

std::vector<std::string> Logger::Texts(LogLevel level) const {
    std::vector<std::string> out;
    for (const auto& l : lines_) {
        if (l.level == level)
            out.push_back(l.text);
    }
    return out;
}

bool Logger::Contains(std::string_view text) const {
    return std::any_of(lines_.begin(), lines_.end(),
                       [&](const LogLine& l) { return l.text == text; });
}

bool Logger::ContainsPrefix(std::string_view prefix) const {
    return std::any_of(lines_.begin(), lines_.end(),
                       [&](const LogLine& l) { return l.text.starts_with(prefix); });
}

namespace {
void WriteCurrent(LogLevel level, std::string_view text) {
    if (Application::HasCurrent()) {
        Application::Current().Log().Write(level, text);
        return;
    }
    static const char* names[] = {"info", "warning", "error"};
    // The explicit length is needed because a string_view need not end in a null character.
    std::fprintf(stderr, "[%s] %.*s\n", names[static_cast<int>(level)],
                 static_cast<int>(text.size()), text.data());
}
}  // namespace

namespace Log {
void Info(std::string_view text) {
    WriteCurrent(LogLevel::Info, text);
}
void Warning(std::string_view text) {
    WriteCurrent(LogLevel::Warning, text);
}
void Error(std::string_view text) {
    WriteCurrent(LogLevel::Error, text);
}
}  // namespace Log

}  // namespace engine
