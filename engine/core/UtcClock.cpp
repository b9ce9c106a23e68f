/*
 * Converts between clock moments and "yyyy-MM-dd" UTC dates, and can pin the clock to a date.
 */
#include "engine/core/UtcClock.h"

#include <cstdio>
#include <stdexcept>

namespace engine {

std::string UtcClock::FormatDate(TimePoint t) {
    // Rounds down, so one second before the epoch falls on 1969-12-31.
    const auto days = std::chrono::floor<std::chrono::days>(t);
    const std::chrono::year_month_day ymd{days};
    char buf[16];
    std::snprintf(buf, sizeof buf, "%04d-%02u-%02u", static_cast<int>(ymd.year()),
                  static_cast<unsigned>(ymd.month()), static_cast<unsigned>(ymd.day()));
    return buf;
}

std::string UtcClock::Today() const {
    return FormatDate(Now());
}

void UtcClock::SetDate(const std::string& yyyyMmDd) {
    int y = 0;
    unsigned m = 0, d = 0;
    // "2024-05" fills two fields and throws, leaving the clock unchanged.
    if (std::sscanf(yyyyMmDd.c_str(), "%d-%u-%u", &y, &m, &d) != 3) {
        throw std::invalid_argument("UtcClock::SetDate needs yyyy-MM-dd, got " + yyyyMmDd);
    }
    const std::chrono::sys_days day{std::chrono::year{y} / std::chrono::month{m} /
                                    std::chrono::day{d}};
    // From noon, advancing by less than 12 hours keeps the same date.
    fixed_ = day + std::chrono::hours(12);
}

}  // namespace engine
