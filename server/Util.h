#pragma once

#include <atomic>
#include <chrono>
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
        return std::chrono::system_clock::now() + std::chrono::microseconds(offsetUs_.load());
    }
    void Set(TimePoint t) {
        offsetUs_ = std::chrono::duration_cast<std::chrono::microseconds>(
                        t - std::chrono::system_clock::now())
                        .count();
    }

private:
    std::atomic<long long> offsetUs_{0};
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
