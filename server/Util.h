#pragma once

#include <chrono>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

namespace cinecube_server {

// The server's UTC clock. Tests may set it (the --test-clock flag): a set moment then moves
// on with real time.
class Clock {
public:
    using TimePoint = std::chrono::system_clock::time_point;
    TimePoint Now() const {
        std::lock_guard lock(mutex_);
        if (!setAt_)
            return std::chrono::system_clock::now();
        return set_ + std::chrono::duration_cast<std::chrono::system_clock::duration>(
                          std::chrono::steady_clock::now() - *setAt_);
    }
    void Set(TimePoint t) {
        std::lock_guard lock(mutex_);
        set_ = t;
        setAt_ = std::chrono::steady_clock::now();
    }

private:
    mutable std::mutex mutex_;
    TimePoint set_;
    std::optional<std::chrono::steady_clock::time_point> setAt_;
};

// Days since 1970-01-01 of a UTC moment: a daily board's period.
int DayNumber(Clock::TimePoint t);
// "yyyy-MM-ddTHH:mm:ss.fffZ".
std::string FormatTime(Clock::TimePoint t);
// Reads "yyyy-MM-ddTHH:mm:ss[.fff]Z".
std::optional<Clock::TimePoint> ParseTime(std::string_view text);

// Text drawn from `alphabet` by the system's random source.
std::string RandomText(std::string_view alphabet, int length);
// Whether `text` is well-formed UTF-8; `characters` receives its length in code points.
bool ValidUtf8(std::string_view text, std::size_t& characters);

// One line on standard error with the UTC time in front. Never pass it a token.
void LogLine(const char* level, const std::string& message);

}  // namespace cinecube_server
