#pragma once

#include <chrono>
#include <optional>
#include <string>

namespace engine {

// The UTC clock. Tests set it to a fixed moment and move it on.
class UtcClock {
public:
    using TimePoint = std::chrono::system_clock::time_point;

    TimePoint Now() const { return fixed_ ? *fixed_ : std::chrono::system_clock::now(); }
    // Today's date in UTC as "yyyy-MM-dd".
    std::string Today() const;
    static std::string FormatDate(TimePoint t);

    void Set(TimePoint t) { fixed_ = t; }
    // Sets the clock to noon UTC of the given "yyyy-MM-dd" date.
    void SetDate(const std::string& yyyyMmDd);
    void Advance(std::chrono::seconds s) { fixed_ = Now() + s; }
    void UseSystemClock() { fixed_.reset(); }

private:
    std::optional<TimePoint> fixed_;
};

}  // namespace engine
