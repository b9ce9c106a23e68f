/*
 * Helpers for time, random text, UTF-8 checks and logging. Times are handled in UTC: FormatTime
 * writes the form with milliseconds that ParseTime reads back, and LogLine puts FormatTime's text
 * in front of each line. Bad time text gives an empty optional and bad UTF-8 gives false, while a
 * failing random source throws. The functions share no state; the mutex belongs to LogLine alone.
 */
#include "Util.h"

#include <sys/random.h>

#include <cstdio>
#include <mutex>
#include <stdexcept>

namespace cinecube_server {

// Floors rather than truncates, so a moment one second before 1970 is day -1, not day 0.
int DayNumber(Clock::TimePoint t) {
    return static_cast<int>(std::chrono::floor<std::chrono::days>(t).time_since_epoch().count());
}

std::string FormatTime(Clock::TimePoint t) {
    using namespace std::chrono;
    // Flooring to milliseconds first keeps the time of day from zero up to just under 24 hours,
    // even before 1970.
    const auto ms = floor<milliseconds>(t);
    const auto day = floor<days>(ms);
    const year_month_day ymd{day};
    const hh_mm_ss hms{ms - day};
    char buf[40];
    std::snprintf(buf, sizeof buf, "%04d-%02u-%02uT%02d:%02d:%02d.%03dZ", int(ymd.year()),
                  unsigned(ymd.month()), unsigned(ymd.day()), int(hms.hours().count()),
                  int(hms.minutes().count()), int(hms.seconds().count()),
                  int(hms.subseconds().count()));
    return buf;
}

std::optional<Clock::TimePoint> ParseTime(std::string_view text) {
    using namespace std::chrono;
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0, ms = 0;
    const std::string t(text);
    char z = 0;
    // The count includes the closing character, so the form with a fraction needs 8 fields and the
    // one without needs 7. "2024-01-02T03:04:05Z" stops the first scan at 6; ms is reset and the
    // second scan reads it.
    if (std::sscanf(t.c_str(), "%4d-%2d-%2dT%2d:%2d:%2d.%3d%c", &y, &mo, &d, &h, &mi, &s, &ms,
                    &z) != 8 &&
        (ms = 0,
         std::sscanf(t.c_str(), "%4d-%2d-%2dT%2d:%2d:%2d%c", &y, &mo, &d, &h, &mi, &s, &z) != 7)) {
        return std::nullopt;
    }
    const year_month_day ymd{year(y), month(unsigned(mo)), day(unsigned(d))};
    // The calendar check refuses dates such as 30 February; a leap second (":60") is refused too.
    if (z != 'Z' || !ymd.ok() || h > 23 || mi > 59 || s > 59)
        return std::nullopt;
    return sys_days(ymd) + hours(h) + minutes(mi) + seconds(s) + milliseconds(ms);
}

// Draws 64 bytes at a time until the text is long enough. The alphabet must not be empty, because
// its size is a divisor.
std::string RandomText(std::string_view alphabet, int length) {
    std::string text;
    unsigned char bytes[64];
    while (static_cast<int>(text.size()) < length) {
        if (getrandom(bytes, sizeof bytes, 0) != static_cast<ssize_t>(sizeof bytes))
            throw std::runtime_error("The system's random source failed");
        for (unsigned char b : bytes) {
            // Bytes past the last whole multiple of the alphabet would favour its first letters.
            const unsigned limit = 256 - 256 % alphabet.size();
            // With 10 letters the limit is 250: bytes 250 to 255 are dropped and each letter keeps
            // 25 byte values.
            if (b < limit && static_cast<int>(text.size()) < length)
                text += alphabet[b % alphabet.size()];
        }
    }
    return text;
}

// When the answer is false, `characters` holds the count of code points read before the bad one.
bool ValidUtf8(std::string_view text, std::size_t& characters) {
    characters = 0;
    for (std::size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        int extra = c < 0x80           ? 0
                    : (c >> 5) == 0x6  ? 1
                    : (c >> 4) == 0xE  ? 2
                    : (c >> 3) == 0x1E ? 3
                                       : -1;
        // Refuses stray continuation bytes, the lead bytes C0 and C1, which could only start
        // overlong forms, and a sequence cut off by the end of the text.
        if (extra < 0 || (extra == 1 && c < 0xC2) || i + extra >= text.size())
            return false;
        // The shift leaves the lead byte's payload bits: E2 82 AC starts as 2, becomes 0x82, then
        // 0x20AC.
        unsigned cp = extra == 0 ? c : c & (0x3F >> extra);
        for (int k = 1; k <= extra; ++k) {
            const auto cc = static_cast<unsigned char>(text[i + k]);
            if ((cc & 0xC0) != 0x80)
                return false;
            cp = (cp << 6) | (cc & 0x3F);
        }
        // Refuses overlong forms, UTF-16 surrogates and values past the end of Unicode.
        if ((extra == 2 && (cp < 0x800 || (cp >= 0xD800 && cp <= 0xDFFF))) ||
            (extra == 3 && (cp < 0x10000 || cp > 0x10FFFF))) {
            return false;
        }
        i += extra + 1;
        ++characters;
    }
    return true;
}

void LogLine(const char* level, const std::string& message) {
    static std::mutex mutex;
    // The line is built before the lock is taken, so threads wait only for the write itself.
    const std::string line =
        FormatTime(std::chrono::system_clock::now()) + " [" + level + "] " + message + "\n";
    std::lock_guard lock(mutex);
    std::fputs(line.c_str(), stderr);
    std::fflush(stderr);
}

}  // namespace cinecube_server
