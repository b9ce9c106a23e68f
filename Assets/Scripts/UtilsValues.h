#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Math.h"

// The small values the game keeps on the device between runs, read and written through the
// preference store; no state of its own. "Today" is the UTC date as "yyyy-MM-dd", and stored
// dates are compared with it for equality only, so a date ahead of today is simply not today.
class UtilsValues {
public:
    // Preference keys; the first-run and settings screens write some of them directly.
    static constexpr const char* LocalizationKey = "Localization";  // int: 0 English, 1 Russian
    static constexpr const char* SoundKey = "Sound";                // int: 1 on, 0 off
    static constexpr const char* UsernameKey = "username";          // text: the bare name
    static constexpr const char* UsernumberKey = "usernumber";      // text: the player number
    static constexpr const char* HighScoreKey = "HighScore";        // int: all-time best
    static constexpr const char* HighScoreDayKey = "HighScoreDay";  // int: best of that day
    static constexpr const char* HighScoreDayDateKey = "HighScoreDayDate";  // text: its day
    static constexpr const char* RemoveWaitingDayKey = "RemoveWaitingDay";  // text: no-wait day

    // Getters with a default write it back, with a save, when the key is missing.
    static int GetLocalization();  // default 0
    static int GetSound();         // default 1
    static int GetHighScore();     // default 0
    // Today's best; the first reading on a new day stores 0 with today's date.
    static int GetHighScoreDay();
    // Stores a finished game's score where it beats the bests: 0 nothing improved, 1 only the
    // daily best (or the first score of a new day), 2 the all-time best.
    static int SaveScoreLocal(int score);

    // The no-wait day when it is today, otherwise none.
    static std::optional<std::string> GetRemoveWaitingDay();
    // Makes today the no-wait day. Deliberately not saved: the next save of any other value
    // makes it durable.
    static void SetRemoveWaitingDay();

    // "name (number)", or empty text when no number is stored.
    static std::string GetUser();

    // A fresh copy of the main menu's 25 title colours.
    static std::vector<engine::Color32> GetSelectedColors();
};
