/*
 * Exercises the static operations of LeaderboardUIScript, from stored bests to board entries,
 * reads and the heading text. The fixture writes bests to the preference store; AddPlayerScore
 * picks the one for the board, sends it and logs the entry, and the tests compare its answer with
 * the board and the captured log. Failure and absence are kept apart: a list read that fails
 * answers an empty list, while a response without a list answers a missing one. The heading tests
 * use no service, just an application over string files written for them.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "LeaderboardUIScript.h"
#include "engine/prefs/PreferenceStore.h"
#include "support/ServicesHarness.h"

using testing::ElementsAre;
using testing::IsEmpty;
using testing_support::RestartableApp;

namespace {

using Entries = std::optional<std::vector<LeaderboardUIScript::Entry>>;
constexpr const char* kAllTime = LeaderboardUIScript::TopLeaderboardId;
constexpr const char* kDay = LeaderboardUIScript::TodayTopLeaderboardId;

// Each test starts with the clock on 2026-12-27, which is also the default date of StoreBests. A
// daily best therefore counts as today's unless the test passes another date.
class LeaderboardUIScriptTest : public ::testing::Test {
protected:
    RestartableApp t;

    void SetUp() override { t.App().Clock().SetDate("2026-12-27"); }
    void StoreBests(int allTime, int day, const std::string& dayDate = "2026-12-27") {
        auto& store = t.App().Get<engine::PreferenceStore>();
        store.SetInt("HighScore", allTime);
        store.SetInt("HighScoreDay", day);
        store.SetString("HighScoreDayDate", dayDate);
        // The bests are written out here, and a test that starts the app again relies on finding
        // them afterwards.
        store.Save();
    }
    int BoardTotal(const char* board) {
        return t.Await(t.Services().Leaderboards().GetScores(board)).total;
    }
    // Puts an entry on a board straight through the backend, for a player who never signs in. The
    // player is created the first time an id is used; later calls with that id just add a score.
    void Other(const std::string& id, const char* board, double score) {
        auto& backend = t.Services().Backend();
        if (!backend.Store().FindPlayer(id))
            backend.Store().CreatePlayer({id, id + "#0000", "0000"});
        backend.AddPlayerScore(board, id, score);
    }
};

TEST_F(LeaderboardUIScriptTest, SubmitsTheBestStoredForTheBoardAndLogsTheEntry) {
    t.SignedIn();
    StoreBests(10, 4);
    t.App().Log().ClearCapture();
    const auto allTime = t.Await(LeaderboardUIScript::AddPlayerScore(kAllTime));
    ASSERT_TRUE(allTime);
    EXPECT_EQ(allTime->score, 10);
    // Ranks count from 0, so the sole entry on a board has rank 0.
    EXPECT_EQ(allTime->rank, 0);
    EXPECT_EQ(allTime->playerId, t.Services().Authentication().PlayerId());
    const auto day = t.Await(LeaderboardUIScript::AddPlayerScore(kDay));
    ASSERT_TRUE(day);
    EXPECT_EQ(day->score, 4);

    const auto lines = t.App().Log().Texts();
    ASSERT_EQ(lines.size(), 2u);
    const std::string prefix = "AddPlayerScore: ";
    // A search backwards from position 0 can match at the very start alone, so this tests for a
    // prefix. What follows the prefix is parsed as JSON, which keeps the comparison free of key
    // order and spacing.
    ASSERT_EQ(lines[0].rfind(prefix, 0), 0u) << lines[0];
    const auto logged = nlohmann::json::parse(lines[0].substr(prefix.size()));
    EXPECT_EQ(logged, nlohmann::json(*allTime));
    EXPECT_EQ(logged.at("score"), 10.0);

    // Sent again every time, also when nothing improved.
    EXPECT_TRUE(t.Await(LeaderboardUIScript::AddPlayerScore(kAllTime)));
    EXPECT_EQ(t.App().Log().Texts().size(), 3u);
}

TEST_F(LeaderboardUIScriptTest, BestsBelowOneAreNotSent) {
    t.SignedIn();
    struct Case {
        int best;
        bool sent;
    };
    // The cases share one app, so their order matters: -3 and 0 must leave both boards empty. With
    // 1 first, its entries would still be there when a total of 0 is expected.
    for (const Case c : {Case{-3, false}, Case{0, false}, Case{1, true}}) {
        SCOPED_TRACE(c.best);
        StoreBests(c.best, c.best);
        t.App().Log().ClearCapture();
        for (const char* board : {kAllTime, kDay}) {
            auto task = LeaderboardUIScript::AddPlayerScore(board);
            if (!c.sent) {
                EXPECT_TRUE(task.IsReady()) << "nothing to wait for";
                // The result can be read without Await because the task has already completed.
                EXPECT_EQ(task.Result(), std::nullopt);
            } else {
                EXPECT_TRUE(t.Await(std::move(task)));
            }
            EXPECT_EQ(BoardTotal(board), c.sent ? 1 : 0);
        }
        EXPECT_EQ(t.App().Log().Texts().size(), c.sent ? 2u : 0u);
    }
}

TEST_F(LeaderboardUIScriptTest, ADailyBestOfAnEarlierDayIsResetAndNotSent) {
    t.SignedIn();
    // The 9 belongs to the day before the clock's date. It is reset to 0, and 0 is below the least
    // score that is sent, so the board stays empty.
    StoreBests(20, 9, "2026-12-26");
    EXPECT_EQ(t.Await(LeaderboardUIScript::AddPlayerScore(kDay)), std::nullopt);
    EXPECT_EQ(t.App().Get<engine::PreferenceStore>().GetInt("HighScoreDay"), 0);
    EXPECT_EQ(BoardTotal(kDay), 0);
}

TEST_F(LeaderboardUIScriptTest, OnlyTheExactAllTimeIdentifierSendsTheAllTimeBest) {
    t.SignedIn();
    StoreBests(20, 3);
    t.App().Log().ClearCapture();
    // The comparison respects case, so this spelling counts as some other board and takes the
    // daily best. That is 3, high enough to be sent, so the request goes out and the service
    // refuses the unknown board.
    EXPECT_EQ(t.Await(LeaderboardUIScript::AddPlayerScore("Leaderboard_All_Time")), std::nullopt);
    EXPECT_THAT(t.App().Log().Texts(),
                ElementsAre("CatchError in AddPlayerScore: Leaderboard not found: "
                            "\"Leaderboard_All_Time\""));

    // On a service that has a board of that name, today's best is what goes to it.
    t.settings["services-leaderboards"] = R"([{"id": "Leaderboard_All_Time"}])";
    // The app comes up again with the changed board list. The date and the sign-in have to be
    // repeated, while the bests of 20 and 3 are still in the store.
    t.Start();
    t.App().Clock().SetDate("2026-12-27");
    t.SignedIn();
    const auto entry = t.Await(LeaderboardUIScript::AddPlayerScore("Leaderboard_All_Time"));
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->score, 3);
}

TEST_F(LeaderboardUIScriptTest, BeforeInitialisationEveryOperationAnswersItsFailureResult) {
    // Both bests have to be at least 1: with a lower one AddPlayerScore would return early and log
    // no error.
    StoreBests(5, 5);
    const std::string why = "Services are not initialized: initialize them before ";
    auto add = LeaderboardUIScript::AddPlayerScore(kAllTime);
    EXPECT_TRUE(add.IsReady()) << "no request goes out, so the call completes before it returns";
    EXPECT_EQ(t.Await(std::move(add)), std::nullopt);
    const Entries scores = t.Await(LeaderboardUIScript::GetScores(kAllTime, 100));
    const Entries around = t.Await(LeaderboardUIScript::GetScoresWithPlayer(kAllTime, 5));
    EXPECT_EQ(t.Await(LeaderboardUIScript::GetTotalPlayers(kAllTime)), std::nullopt);
    ASSERT_TRUE(scores && around) << "a failure answers a new empty list, not a missing one";
    EXPECT_THAT(*scores, IsEmpty());
    EXPECT_THAT(*around, IsEmpty());
    // The end of each message names the request, not the operation. GetScoresWithPlayer goes
    // through GetPlayerRange, and GetTotalPlayers through GetScores, since the total comes with a
    // page of scores.
    EXPECT_THAT(t.App().Log().Texts(),
                ElementsAre("CatchError in AddPlayerScore: " + why + "AddPlayerScore",
                            "CatchError in GetScores: " + why + "GetScores",
                            "CatchError in GetScoresWithPlayer: " + why + "GetPlayerRange",
                            "CatchError in GetTotalPlayers: " + why + "GetScores"));
}

TEST_F(LeaderboardUIScriptTest, ServiceErrorsAreCaughtWithTheMessageAlone) {
    t.SignedIn();
    StoreBests(5, 5);
    auto& faults = t.Services().Faults();
    // One failure is set up for each request made below. GetScores stands twice because
    // GetTotalPlayers uses it as well.
    for (const char* call : {"AddPlayerScore", "GetScores", "GetPlayerRange", "GetScores"}) {
        faults.FailNext(call, std::string(call) + " refused");
    }
    t.App().Log().ClearCapture();
    EXPECT_EQ(t.Await(LeaderboardUIScript::AddPlayerScore(kDay)), std::nullopt);
    EXPECT_THAT(t.Await(LeaderboardUIScript::GetScores(kDay, 100)).value(), IsEmpty());
    EXPECT_THAT(t.Await(LeaderboardUIScript::GetScoresWithPlayer(kDay, 5)).value(), IsEmpty());
    EXPECT_EQ(t.Await(LeaderboardUIScript::GetTotalPlayers(kDay)), std::nullopt);
    EXPECT_THAT(t.App().Log().Texts(),
                ElementsAre("CatchError in AddPlayerScore: AddPlayerScore refused",
                            "CatchError in GetScores: GetScores refused",
                            "CatchError in GetScoresWithPlayer: GetPlayerRange refused",
                            "CatchError in GetTotalPlayers: GetScores refused"));
}

TEST_F(LeaderboardUIScriptTest, ReadsPagesTotalsAndTheEntriesAroundThePlayer) {
    t.SignedIn();
    t.App().Log().ClearCapture();
    // An empty board is a successful answer of 0, distinct from the missing value that a failure
    // gives.
    EXPECT_EQ(t.Await(LeaderboardUIScript::GetTotalPlayers(kAllTime)), std::optional<int>(0));
    const Entries empty = t.Await(LeaderboardUIScript::GetScores(kAllTime, 100));
    ASSERT_TRUE(empty);
    EXPECT_THAT(*empty, IsEmpty());

    for (int i = 1; i <= 150; ++i)
        Other("p" + std::to_string(i), kAllTime, i);
    // The player's 75 ties with p75, who is already on the board. Together with the 150 others
    // this makes a total of 151.
    StoreBests(75, 0);
    t.Await(LeaderboardUIScript::AddPlayerScore(kAllTime));
    const Entries top = t.Await(LeaderboardUIScript::GetScores(kAllTime, 100));
    ASSERT_EQ(top->size(), 100u) << "one page only";
    EXPECT_EQ(top->front().playerId, "p150");
    EXPECT_EQ(t.Await(LeaderboardUIScript::GetTotalPlayers(kAllTime)), std::optional<int>(151));
    const Entries around = t.Await(LeaderboardUIScript::GetScoresWithPlayer(kAllTime, 5));
    // Five entries on either side and the player's own make 11, which puts the player at index 5.
    ASSERT_EQ(around->size(), 11u);
    EXPECT_EQ((*around)[5].playerId, t.Services().Authentication().PlayerId());
    // The scores 76 to 150 are 75 entries above the player. The earlier entry of p75 with the same
    // score also stands ahead, so 76 entries precede the player, and a rank counted from 0 is 76.
    EXPECT_EQ((*around)[5].rank, 76);
    // The single line comes from the AddPlayerScore call above.
    EXPECT_EQ(t.App().Log().Texts().size(), 1u) << "reads log nothing on success";

    // A page or range answered without a list gives a missing list, not a failure.
    t.Services().Faults().WithoutListNext("GetScores");
    t.Services().Faults().WithoutListNext("GetPlayerRange");
    EXPECT_EQ(t.Await(LeaderboardUIScript::GetScores(kAllTime, 100)), std::nullopt);
    EXPECT_EQ(t.Await(LeaderboardUIScript::GetScoresWithPlayer(kAllTime, 5)), std::nullopt);
    EXPECT_EQ(t.App().Log().Texts().size(), 1u);
}

}  // namespace

namespace {

// The heading from the player's entry and the board's count, on a string table of its own.
class HeadingTextTest : public ::testing::Test {
protected:
    testing_support::TempDir data, assets;
    // Declared after the folders and so destroyed before them: the application is gone by the time
    // its data and assets are removed.
    std::unique_ptr<engine::Application> app;

    void SetUp() override {
        std::filesystem::create_directories(assets.Path() / "Localization");
        // The stream is a temporary that closes at the end of the statement, so the file is
        // complete before the application is created.
        std::ofstream(assets.Path() / "Localization" / "UI_Text.en.json") << R"({
          "congratulations.you.ranked.all.time.top": "<rank>/<rank> of <playerscount>: <score>",
          "congratulations.you.ranked.today.top": "Today <rank> with <score>",
          "connect.to.the.internet": "Offline",
          "play.to.secure.your.ranking": "Play"
        })";
        std::ofstream(assets.Path() / "Localization" / "UI_Text.ru.json") << "{}";
        auto options = testing_support::TestOptions(data.Path());
        options.assetsRoot = assets.Path();
        // HeadingText takes no application as an argument, yet it finds the strings of this one,
        // so the application has to exist before the test calls it.
        app = std::make_unique<engine::Application>(options);
    }
    static LeaderboardUIScript::Entry Ranked(int rank, double score) {
        LeaderboardUIScript::Entry e;
        e.rank = rank;
        e.score = score;
        return e;
    }
};

TEST_F(HeadingTextTest, FillsTheBoardsTemplateOrSaysWhatIsMissing) {
    const std::string rank1 = "<b><color=#00B000>1</color></b>";
    struct Case {
        const char* id;
        std::optional<LeaderboardUIScript::Entry> entry;
        std::optional<int> total;
        std::string heading;
    };
    // Ranks are stored from 0 and shown from 1, so 0 appears as 1 and 11 as 12. The all-time
    // template names the rank twice to show that every occurrence is filled. Where the total is
    // missing, the offline text appears with or without an entry; where just the entry is missing,
    // the call to play appears.
    const Case cases[] = {
        {kAllTime, Ranked(0, 75), 151,
         rank1 + "/" + rank1 + " of <b><color=black>151</color></b>: <b><color=red>75</color></b>"},
        // Today's template has no count: it is left out, with no error.
        {kDay, Ranked(11, 1234567), 0,
         "Today <b><color=#00B000>12</color></b> with <b><color=red>1234567</color></b>"},
        {"Leaderboard_All_Time", Ranked(11, 3), 20,
         "Today <b><color=#00B000>12</color></b> with <b><color=red>3</color></b>"},
        {kAllTime, Ranked(0, 75), std::nullopt, "Offline"},
        {kAllTime, std::nullopt, std::nullopt, "Offline"},
        {kDay, std::nullopt, 151, "<b><size=39><color=#00B000>Play</color></size></b>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.heading);
        EXPECT_EQ(LeaderboardUIScript::HeadingText(c.id, c.entry, c.total), c.heading);
    }
    // Every case above, those with missing values included, has to pass without a warning or an
    // error in the log.
    EXPECT_THAT(app->Log().Texts(engine::LogLevel::Warning), IsEmpty());
    EXPECT_THAT(app->Log().Texts(engine::LogLevel::Error), IsEmpty());
}

}  // namespace
