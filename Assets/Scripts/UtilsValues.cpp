/*
 * Reads and writes the game's small settings and scores through the preference store of the
 * current application, which is looked up on each call, so an application must exist before the
 * stored values are used. The daily best is a pair, a score and the date it belongs to. Both
 * functions that handle it compare the date with today first and overwrite the pair when it
 * differs.
 */
#include "UtilsValues.h"

#include "Utils.h"
#include "engine/core/Application.h"
#include "engine/prefs/PreferenceStore.h"

namespace {

engine::PreferenceStore& Store() {
    return engine::Application::Current().Get<engine::PreferenceStore>();
}

std::string Today() {
    return engine::Application::Current().Clock().Today();
}

// Asks whether the key exists instead of testing the value, so a stored 0, such as sound switched
// off, is not replaced by a fallback of 1.
int GetIntWithDefault(const char* key, int fallback) {
    auto& store = Store();
    if (store.HasKey(key))
        return store.GetInt(key);
    store.SetInt(key, fallback);
    store.Save();
    return fallback;
}

}  // namespace

int UtilsValues::GetLocalization() {
    return GetIntWithDefault(LocalizationKey, 0);
}

int UtilsValues::GetSound() {
    return GetIntWithDefault(SoundKey, 1);
}

int UtilsValues::GetHighScore() {
    return GetIntWithDefault(HighScoreKey, 0);
}

int UtilsValues::GetHighScoreDay() {
    auto& store = Store();
    const std::string today = Today();
    if (store.GetString(HighScoreDayDateKey) == today)
        return store.GetInt(HighScoreDayKey);
    store.SetInt(HighScoreDayKey, 0);
    store.SetString(HighScoreDayDateKey, today);
    store.Save();
    return 0;
}

// The all-time check comes last and overrides the daily level. With 5 stored for today and 20
// overall, a score of 12 gives 1, 25 updates both bests and gives 2, and 5 gives 0 because a tie
// is no improvement.
int UtilsValues::SaveScoreLocal(int score) {
    auto& store = Store();
    const std::string today = Today();
    int level = 0;
    if (store.GetString(HighScoreDayDateKey) == today) {
        if (store.GetInt(HighScoreDayKey) < score) {
            store.SetInt(HighScoreDayKey, score);
            store.Save();
            level = 1;
        }
    } else {
        // Another day's best is replaced without a comparison, so even a first score of 0 gives at
        // least level 1.
        store.SetString(HighScoreDayDateKey, today);
        store.SetInt(HighScoreDayKey, score);
        store.Save();
        level = 1;
    }
    if (store.GetInt(HighScoreKey) < score) {
        store.SetInt(HighScoreKey, score);
        store.Save();
        return 2;
    }
    return level;
}

std::optional<std::string> UtilsValues::GetRemoveWaitingDay() {
    std::string day = Store().GetString(RemoveWaitingDayKey);
    if (day == Today())
        return day;
    return std::nullopt;
}

void UtilsValues::SetRemoveWaitingDay() {
    Store().SetString(RemoveWaitingDayKey, Today());
}

std::string UtilsValues::GetUser() {
    auto& store = Store();
    // The number alone decides: a name stored without one still gives empty text.
    const std::string number = store.GetString(UsernumberKey);
    if (number.empty())
        return {};
    return Utils::UsernameDisplay(store.GetString(UsernameKey), number);
}

std::vector<engine::Color32> UtilsValues::GetSelectedColors() {
    return {
        {255, 255, 255, 255},  // 0
        {0, 0, 0, 255},        // 1
        {0, 0, 255, 255},      // 2
        {0, 255, 0, 255},      // 3
        {255, 255, 0, 255},    // 4
        {255, 0, 255, 255},    // 5
        {0, 255, 255, 255},    // 6
        {255, 128, 128, 255},  // 7
        {128, 255, 128, 255},  // 8
        {255, 255, 128, 255},  // 9
        {255, 128, 255, 255},  // 10
        {128, 255, 255, 255},  // 11
        {255, 128, 0, 255},    // 12
        {128, 255, 0, 255},    // 13
        {0, 200, 255, 255},    // 14
        {0, 255, 128, 255},    // 15
        {255, 0, 200, 255},    // 16
        {128, 0, 255, 255},    // 17
        {150, 50, 50, 255},    // 18
        {255, 200, 100, 255},  // 19
        {255, 128, 180, 255},  // 20
        {255, 60, 220, 255},   // 21
        {170, 0, 255, 255},    // 22
        {70, 70, 220, 255},    // 23
        {0, 200, 255, 255},    // 24
    };
}
