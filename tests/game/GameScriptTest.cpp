/*
 * Checks two decisions of GameScript: which frame list a score uses, and which leaderboards a save
 * reaches. The first goes through the test peer into the script's private rule. The second runs
 * the static SaveScore and reads the outcome back from the backend's boards and the preference
 * store. Each save case has its own app, so entries from one case cannot add to the totals of the
 * next.
 */
#include <gtest/gtest.h>

#include "GameScript.h"
#include "engine/prefs/PreferenceStore.h"
#include "game/GameScriptTestPeer.h"
#include "support/ServicesHarness.h"
#include "support/TestApp.h"

namespace {

TEST(GameScriptTest, TheScoreChoosesThePopularListAtTheBorders) {
    testing_support::TestApp t;
    GameScript script;
    struct Case {
        int score;
        bool popular;
    };
    const Case cases[] = {{0, true},   {15, true},  {16, true},  {17, false}, {21, true},
                          {25, false}, {35, false}, {36, true},  {37, false}, {54, true},
                          {55, false}, {56, false}, {57, false}, {60, false}};
    int popularScores = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.score);
        EXPECT_EQ(GameScriptTestPeer::UsesPopularList(script, c.score), c.popular);
    }
    // The sum over 0 to 99 also covers scores that the cases above do not list: a border moved
    // between them changes the total.
    for (int s = 0; s < 100; ++s)
        popularScores += GameScriptTestPeer::UsesPopularList(script, s);
    EXPECT_EQ(popularScores, 36);
}

// Which boards a save submits to, by what it improved; the boards' entries tell.
TEST(GameScriptTest, SaveScoreSubmitsTheDayBoardThenTheAllTimeBoardAsTheLevelSays) {
    struct Case {
        const char* what;
        int dayBest, allTimeBest, score;
        int dayEntries, allTimeEntries;
        int storedDayBest;
    };
    const Case cases[] = {
        {"level 0: nothing improved", 7, 9, 7, 0, 0, 7},
        {"level 1: the day's best only", 7, 9, 8, 1, 0, 8},
        {"level 2: both", 7, 9, 12, 1, 1, 12},
        {"level 1 with 0 on a new day: a best below 1 is not sent", -1, 9, 0, 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        testing_support::RestartableApp t;
        t.App().Clock().SetDate("2026-12-27");
        t.SignedIn();
        auto& store = t.App().Get<engine::PreferenceStore>();
        store.SetInt("HighScore", c.allTimeBest);
        // A negative dayBest stands for a day change: a best of 30 is stored under the day before
        // the clock's date. The old 30 is above the new score of 0, yet 0 has to end up as the
        // stored best.
        store.SetInt("HighScoreDay", c.dayBest < 0 ? 30 : c.dayBest);
        store.SetString("HighScoreDayDate", c.dayBest < 0 ? "2026-12-26" : "2026-12-27");
        t.Await(GameScript::SaveScore(c.score));
        auto& backend = t.Services().Backend();
        EXPECT_EQ(backend.GetScores("leaderboard_day", {}).total, c.dayEntries);
        EXPECT_EQ(backend.GetScores("leaderboard_all_time", {}).total, c.allTimeEntries);
        EXPECT_EQ(store.GetInt("HighScoreDay"), c.storedDayBest);
        EXPECT_EQ(store.GetString("HighScoreDayDate"), "2026-12-27");
    }
}

}  // namespace
