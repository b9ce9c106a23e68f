/*
 * Checks the rules of the leaderboards service on the in-process back end, through the tasks that
 * a game would await. The fixture signs one player in before each test; that player's scores go
 * through the service while rivals' scores are written straight into the back end, and both meet
 * on the same boards. The cases cover ranking and ties, the change of day by the application's
 * clock, refused requests, board settings, and what a restart or a rolled-back transaction leaves
 * behind. The order of submissions matters throughout, since it decides who stands first among
 * equal scores.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "support/ServicesHarness.h"

using namespace engine;
using testing::HasSubstr;
using testing_support::FailureOf;
using testing_support::RestartableApp;

namespace {

constexpr const char* kAllTime = "leaderboard_all_time";
constexpr const char* kDay = "leaderboard_day";

// A signed-in player and a board with other players put straight into the back end.
struct LeaderboardsTest : ::testing::Test {
    RestartableApp t;
    void SetUp() override { t.SignedIn(); }
    LeaderboardsService& Boards() { return t.Services().Leaderboards(); }
    std::string Me() { return t.Services().Authentication().PlayerId(); }

    // The player is created only on first use, so a test may submit for the same id again, and a
    // lower score then leaves the entry alone. The id doubles as the name, with "#0000" as its
    // tag.
    void Other(const std::string& id, const std::string& board, double score) {
        auto& backend = t.Services().Backend();
        if (!backend.Store().FindPlayer(id))
            backend.Store().CreatePlayer({id, id + "#0000", "0000"});
        backend.AddPlayerScore(board, id, score);
    }
    // Reduces entries to their ids in the order given, so one comparison checks both who is listed
    // and where.
    static std::vector<std::string> Ids(const std::vector<LeaderboardEntry>& entries) {
        std::vector<std::string> ids;
        for (const auto& e : entries)
            ids.push_back(e.playerId);
        return ids;
    }
    static std::vector<int> Ranks(const std::vector<LeaderboardEntry>& entries) {
        std::vector<int> ranks;
        for (const auto& e : entries)
            ranks.push_back(e.rank);
        return ranks;
    }
};

TEST_F(LeaderboardsTest, KeepsEachPlayersBestScore) {
    t.Await(t.Services().Authentication().UpdatePlayerName("Brave(12)"));
    const LeaderboardEntry first = t.Await(Boards().AddPlayerScore(kAllTime, 5));
    EXPECT_EQ(first.playerId, Me());
    EXPECT_EQ(first.playerName, t.Services().Authentication().PlayerName());
    EXPECT_EQ(first.rank, 0);
    EXPECT_EQ(first.score, 5);
    EXPECT_FALSE(first.updatedTime.empty());

    // A minute passes so that a wrongly renewed updatedTime would differ from the first one.
    t.App().Clock().Advance(std::chrono::seconds(60));
    for (double lowerOrEqual : {3.0, 5.0}) {
        const LeaderboardEntry same = t.Await(Boards().AddPlayerScore(kAllTime, lowerOrEqual));
        EXPECT_EQ(same.score, 5);
        EXPECT_EQ(same.updatedTime, first.updatedTime) << "nothing changed";
    }
    EXPECT_EQ(t.Await(Boards().AddPlayerScore(kAllTime, 8)).score, 8);
    const auto page = t.Await(Boards().GetScores(kAllTime));
    EXPECT_EQ(page.total, 1);
    // An ASSERT, because front() must not be called on an empty list.
    ASSERT_EQ(page.results->size(), 1u);
    EXPECT_EQ(page.results->front().score, 8);
}

TEST_F(LeaderboardsTest, RanksHighToLowWithTheEarlierScoreFirstOnTies) {
    Other("alice", kAllTime, 10);
    Other("bob", kAllTime, 20);
    t.Await(Boards().AddPlayerScore(kAllTime, 10));  // after alice
    Other("carol", kAllTime, 10);
    Other("alice", kAllTime, 9);  // lower: alice keeps 10 and her place

    const auto page = t.Await(Boards().GetScores(kAllTime, {std::nullopt, 100}));
    EXPECT_EQ(page.total, 4);
    EXPECT_EQ(Ids(*page.results), (std::vector<std::string>{"bob", "alice", Me(), "carol"}));
    EXPECT_EQ(Ranks(*page.results), (std::vector<int>{0, 1, 2, 3}));

    // Offset 2 and limit 1: the rank is the place on the whole board, so the lone entry has 2
    // rather than 0, and the total still counts all four players.
    const auto second = t.Await(Boards().GetScores(kAllTime, {2, 1}));
    EXPECT_EQ(Ids(*second.results), std::vector<std::string>{Me()});
    EXPECT_EQ(Ranks(*second.results), std::vector<int>{2});
    EXPECT_EQ(second.total, 4);

    // Improving moves the player up; reaching a tie puts them after those who got there first.
    const auto improved = t.Await(Boards().AddPlayerScore(kAllTime, 20));
    // Bob got to 20 first and stays at 0; the player passes alice, who has 10, and lands at 1.
    EXPECT_EQ(improved.rank, 1);
    const auto top = t.Await(Boards().GetScores(kAllTime, {std::nullopt, 1}));
    EXPECT_EQ(Ids(*top.results), std::vector<std::string>{"bob"});
    EXPECT_EQ(top.total, 4);
}

TEST_F(LeaderboardsTest, EmptyBoardAnswersAnEmptyListAndZeroTotal) {
    const auto page = t.Await(Boards().GetScores(kDay, {std::nullopt, 1}));
    // An empty board still carries a list, and the optional must hold a value before the next line
    // dereferences it.
    ASSERT_TRUE(page.results.has_value());
    EXPECT_TRUE(page.results->empty());
    EXPECT_EQ(page.total, 0);
}

TEST_F(LeaderboardsTest, DailyBoardStartsEmptyAtUtcMidnight) {
    t.App().Clock().SetDate("2026-12-27");
    // The sum counts from noon: 12:00 plus 11 h 59 min.
    t.App().Clock().Advance(std::chrono::hours(11) + std::chrono::minutes(59));  // 23:59
    t.Await(Boards().AddPlayerScore(kDay, 7));
    t.Await(Boards().AddPlayerScore(kAllTime, 7));
    Other("alice", kDay, 9);
    EXPECT_EQ(t.Await(Boards().GetScores(kDay)).total, 2);

    t.App().Clock().Advance(std::chrono::minutes(2));  // 00:01 the next day
    const auto day = t.Await(Boards().GetScores(kDay));
    EXPECT_EQ(day.total, 0);
    EXPECT_TRUE(day.results->empty());
    EXPECT_EQ(t.Await(Boards().GetScores(kAllTime)).total, 1) << "the all-time board stays";
    // Entries around a player who has none today are a failure, whereas GetScores answers the same
    // empty board with an empty page.
    Task<LeaderboardScores> around = Boards().GetPlayerRange(kDay);
    ASSERT_TRUE(t.Finish(around));
    EXPECT_THAT(FailureOf(around), HasSubstr("no entry"));

    const auto fresh = t.Await(Boards().AddPlayerScore(kDay, 3));
    EXPECT_EQ(fresh.rank, 0);
    EXPECT_EQ(fresh.score, 3) << "yesterday's 7 does not count today";

    // A restart on the new day finds the same state.
    t.Start();
    // The date is set again before signing in, so that the new run also takes the 28th as today;
    // the one entry is the 3 submitted before the restart.
    t.App().Clock().SetDate("2026-12-28");
    t.SignedIn();
    EXPECT_EQ(t.Await(Boards().GetScores(kDay)).total, 1);
}

TEST_F(LeaderboardsTest, DailyBoardRanksAfreshWhenTheClockGoesBackADay) {
    // A clock set back over midnight (a corrected system clock) returns to a day whose
    // entries were dropped; ranks must not count those entries.
    t.App().Clock().SetDate("2026-12-27");
    Other("alice", kDay, 10);
    EXPECT_EQ(t.Await(Boards().AddPlayerScore(kDay, 5)).rank, 1);
    t.App().Clock().SetDate("2026-12-28");
    EXPECT_EQ(t.Await(Boards().GetScores(kDay)).total, 0);
    t.App().Clock().SetDate("2026-12-27");
    // The same 5 had rank 1 below alice's 10 on the first visit to this day. Her entry is gone
    // now, so it takes rank 0.
    const auto again = t.Await(Boards().AddPlayerScore(kDay, 5));
    EXPECT_EQ(again.rank, 0);
    EXPECT_EQ(t.Await(Boards().GetPlayerRange(kDay, {2})).results->front().rank, 0);
}

// Going back hides the entries of a later day but does not drop them; they show again once the
// clock reaches their day.
TEST_F(LeaderboardsTest, DailyBoardKeepsLaterDaysWhenTheClockIsSetBack) {
    t.App().Clock().SetDate("2026-12-28");
    Other("alice", kDay, 9);
    t.Await(Boards().AddPlayerScore(kDay, 7));
    t.App().Clock().SetDate("2026-12-27");  // set back, within the run
    EXPECT_EQ(t.Await(Boards().GetScores(kDay)).total, 0);
    t.Start();  // and at the first use of a new run
    t.App().Clock().SetDate("2026-12-27");
    t.SignedIn();
    EXPECT_EQ(t.Await(Boards().GetScores(kDay)).total, 0);

    t.App().Clock().SetDate("2026-12-28");  // the clock is right again
    const auto day = t.Await(Boards().GetScores(kDay));
    EXPECT_EQ(day.total, 2);
    EXPECT_EQ(Ids(*day.results), (std::vector<std::string>{"alice", Me()}));
    // Alice's 9 stands above the player's 7, so the last entry of the range is the player, at rank
    // 1.
    EXPECT_EQ(t.Await(Boards().GetPlayerRange(kDay, {1})).results->back().rank, 1);
}

TEST_F(LeaderboardsTest, EntriesAroundThePlayerReachLimitAboveAndBelow) {
    for (int i = 1; i <= 20; ++i)
        Other("p" + std::to_string(i), kAllTime, i);
    t.Await(Boards().AddPlayerScore(kAllTime, 10));  // ties p10, ranked after it
    // Limit 3 means up to three entries on each side plus the player, seven in all. Scores 20 down
    // to 11 take ranks 0 to 9 and p10 takes 10, so the tied player stands at 11.
    const auto around = t.Await(Boards().GetPlayerRange(kAllTime, {3}));
    EXPECT_EQ(Ids(*around.results),
              (std::vector<std::string>{"p12", "p11", "p10", Me(), "p9", "p8", "p7"}));
    EXPECT_EQ(Ranks(*around.results), (std::vector<int>{8, 9, 10, 11, 12, 13, 14}));

    // At the top there is nothing above; the default range still shows those below.
    t.Await(Boards().AddPlayerScore(kAllTime, 50));
    // Places missing above are not made up below: the limit of 2 gives three entries here, not
    // five.
    const auto top = t.Await(Boards().GetPlayerRange(kAllTime, {2}));
    EXPECT_EQ(Ids(*top.results), (std::vector<std::string>{Me(), "p20", "p19"}));
    EXPECT_EQ(Ranks(*top.results), (std::vector<int>{0, 1, 2}));
}

// Two rivals tie before the player and two after, so only the order of arrival separates the
// neighbours on either side.
TEST_F(LeaderboardsTest, TiesAroundThePlayerKeepBoardOrder) {
    for (const char* id : {"a", "b"})
        Other(id, kAllTime, 5);
    t.Await(Boards().AddPlayerScore(kAllTime, 5));
    for (const char* id : {"c", "d"})
        Other(id, kAllTime, 5);
    const auto around = t.Await(Boards().GetPlayerRange(kAllTime, {1}));
    EXPECT_EQ(Ids(*around.results), (std::vector<std::string>{"b", Me(), "c"}));
    EXPECT_EQ(Ranks(*around.results), (std::vector<int>{1, 2, 3}));
    const auto page = t.Await(Boards().GetScores(kAllTime));
    EXPECT_EQ(Ids(*page.results), (std::vector<std::string>{"a", "b", Me(), "c", "d"}));
}

TEST_F(LeaderboardsTest, UnknownBoardsAndBadRequestsFailWithAClearMessage) {
    // Board ids are matched with their case, so this is not the board in kAllTime.
    Task<LeaderboardEntry> add = Boards().AddPlayerScore("Leaderboard_All_Time", 5);
    Task<LeaderboardScoresPage> page = Boards().GetScores("nope");
    Task<LeaderboardScoresPage> tooBig = Boards().GetScores(kAllTime, {std::nullopt, 1001});
    // NaN compares false with every number, so it would have no place in a ranking.
    Task<LeaderboardEntry> notANumber = Boards().AddPlayerScore(kAllTime, std::nan(""));
    for (auto* task : {&page, &tooBig})
        ASSERT_TRUE(t.Finish(*task));
    ASSERT_TRUE(t.Finish(add));
    ASSERT_TRUE(t.Finish(notANumber));
    EXPECT_EQ(FailureOf(add), "Leaderboard not found: \"Leaderboard_All_Time\"");
    EXPECT_EQ(FailureOf(page), "Leaderboard not found: \"nope\"");
    EXPECT_THAT(FailureOf(tooBig), HasSubstr("Page size must be from 1 to 1000"));
    EXPECT_THAT(FailureOf(notANumber), HasSubstr("not a finite number"));
    EXPECT_EQ(t.Await(Boards().GetScores(kAllTime)).total, 0) << "nothing was stored";
}

TEST_F(LeaderboardsTest, ScoresSurviveARestart) {
    t.Await(Boards().AddPlayerScore(kAllTime, 12));
    Other("alice", kAllTime, 30);
    t.Start();
    t.SignedIn();
    // A lower score on purpose: the answer of 12 can only come from the entry stored before the
    // restart, and rank 1 from alice's stored 30.
    const auto entry = t.Await(Boards().AddPlayerScore(kAllTime, 1));
    EXPECT_EQ(entry.score, 12);
    EXPECT_EQ(entry.rank, 1);
    EXPECT_EQ(t.Await(Boards().GetScores(kAllTime)).total, 2);
}

TEST(LeaderboardsConfig, BoardsComeFromTheSettingsWithTheBuiltInListAsFallback) {
    // The configured list replaces the built-in one instead of adding to it, so the all-time board
    // is unknown to this application.
    RestartableApp custom(RestartableApp::Settings{
        {"services-leaderboards", R"([{"id": "weekly", "resetDaily": false}])"}});
    custom.SignedIn();
    EXPECT_EQ(custom.Await(custom.Services().Leaderboards().AddPlayerScore("weekly", 4)).score, 4);
    Task<LeaderboardEntry> gone = custom.Services().Leaderboards().AddPlayerScore(kAllTime, 4);
    ASSERT_TRUE(custom.Finish(gone));
    EXPECT_THAT(FailureOf(gone), HasSubstr("Leaderboard not found"));

    // Text that is not JSON is logged and ignored; the built-in boards, kDay among them, are used
    // instead.
    RestartableApp broken(RestartableApp::Settings{{"services-leaderboards", "{not json"}});
    broken.SignedIn();
    EXPECT_TRUE(
        broken.App().Log().ContainsPrefix("Services: setting services-leaderboards ignored: "));
    EXPECT_EQ(broken.Await(broken.Services().Leaderboards().AddPlayerScore(kDay, 2)).score, 2);

    // The list must be an array of objects, each with a non-empty id and a true or false
    // resetDaily. The texts break this one by one: no id, an empty id, text as the flag, an object
    // in place of the array.
    for (const char* bad :
         {"[{}]", R"([{"id": ""}])", R"([{"id": "x", "resetDaily": "yes"}])", R"({"id": "x"})"}) {
        EXPECT_THROW(ParseBoardConfig(bad), std::invalid_argument) << bad;
    }
}

}  // namespace

namespace {

TEST_F(LeaderboardsTest, ARolledBackBulkLoadLeavesRanksAsStored) {
    Other("alice", kAllTime, 10);
    EXPECT_EQ(t.Await(Boards().AddPlayerScore(kAllTime, 5)).rank, 1);
    auto& store = t.Services().Backend().Store();
    // The exception leaves after both scores went in, and the store undoes them. If ranks still
    // counted bob's 50 and carol's 60, the player would fall from 1 to 3.
    EXPECT_THROW(store.InTransaction([&] {
        Other("bob", kAllTime, 50);
        Other("carol", kAllTime, 60);
        throw std::runtime_error("load aborted");
    }),
                 std::runtime_error);
    EXPECT_EQ(t.Await(Boards().AddPlayerScore(kAllTime, 5)).rank, 1);
    EXPECT_EQ(t.Await(Boards().GetScores(kAllTime)).total, 2);
}

}  // namespace
