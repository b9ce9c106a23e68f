/*
 * Drives the services through whole asynchronous calls: a test starts a request, gets a Task, runs
 * the headless application until the task is ready, then reads its result or its failure text.
 * RestartableApp owns the application in most tests, and its Start puts a new one over the same
 * stored data, so references into the old one have to be fetched again. Requests need Initialize
 * first, and cloud calls also need a signed-in player. Faults are armed on the running services
 * and used up by the next calls of the named request. The damaged-data tests go below this layer
 * and prepare the database file by hand.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "support/DamagedIndex.h"
#include "support/ServicesHarness.h"

using namespace engine;
using testing::HasSubstr;
using testing::MatchesRegex;
using testing_support::FailureOf;
using testing_support::RestartableApp;

namespace {

// The count travels as text although it holds a number, so a reply with a bare 7 there does not
// decode.
struct CountReply {
    bool success = false;
    std::string count;
    std::string message;
};
// Found by the JSON library through argument-dependent lookup. A missing key makes at throw and a
// wrong type makes get_to throw, so an incomplete reply fails instead of leaving the defaults in
// place.
void from_json(const nlohmann::json& j, CountReply& r) {
    j.at("success").get_to(r.success);
    j.at("count").get_to(r.count);
    j.at("message").get_to(r.message);
}

// Every request other than the initialisation, started against a given Services.
struct NamedCall {
    const char* name;
    // Takes the Services as a parameter instead of capturing it, so the same list can be run
    // against a new application on each pass of a loop.
    std::function<Task<>(Services&)> start;
};
// Drops the result so that requests with different result types fit one Task<> signature. A
// failure is rethrown by the co_await and so reaches the outer task unchanged. The inner task is
// taken by value, which keeps it alive in the coroutine's own frame.
template <class T>
Task<> Discard(Task<T> task) {
    co_await task;
}
// The arguments are ones the services accept in a good state, so a failure in a loop over this
// list comes from the state being tested. SignInAnonymously already gives a Task<> and needs no
// Discard.
std::vector<NamedCall> AllRequests() {
    return {
        {"SignInAnonymously", [](Services& s) { return s.Authentication().SignInAnonymously(); }},
        {"UpdatePlayerName",
         [](Services& s) { return Discard(s.Authentication().UpdatePlayerName("Brave(12)")); }},
        {"AddPlayerScore",
         [](Services& s) {
             return Discard(s.Leaderboards().AddPlayerScore("leaderboard_all_time", 5));
         }},
        {"GetScores",
         [](Services& s) { return Discard(s.Leaderboards().GetScores("leaderboard_all_time")); }},
        {"GetPlayerRange",
         [](Services& s) {
             return Discard(s.Leaderboards().GetPlayerRange("leaderboard_all_time"));
         }},
        {"CallEndpoint",
         [](Services& s) { return Discard(s.CloudFunctions().CallEndpoint("CountUser")); }},
    };
}

TEST(ServicesStates, InitialisationGoesThroughInitialisingAndAnswersLater) {
    RestartableApp t;
    Services& s = t.Services();
    EXPECT_EQ(s.State(), ServicesState::Uninitialized);
    Task<> init = s.Initialize({"production"});
    EXPECT_FALSE(init.IsReady()) << "never completes inside the call";
    EXPECT_EQ(s.State(), ServicesState::Initializing);
    // A second call while the first is still under way joins it. Both tasks must finish well,
    // although only the first is awaited directly.
    Task<> joined = s.Initialize({"production"});
    // Await takes the task over, while joined stays a local variable so that its failure text can
    // be read afterwards.
    t.Await(std::move(init));
    EXPECT_TRUE(t.Finish(joined));
    EXPECT_EQ(FailureOf(joined), "");
    EXPECT_EQ(s.State(), ServicesState::Initialized);
    EXPECT_EQ(s.Environment(), "production");
    // No player has ever signed in on this data, and initialising alone does not create one.
    EXPECT_FALSE(s.Authentication().IsSignedIn());
}

TEST(ServicesStates, AnswersArriveAfterTheConfiguredLatencyInUnscaledTime) {
    RestartableApp t(RestartableApp::Settings{{"services-latency-ms", "300"}});
    // At scale 0 the scaled clock stands still, so a latency counted in scaled time would never
    // run out and the last check would fail.
    t.App().GetTime().SetTimeScale(0);  // a paused game still hears from the services
    Task<> init = t.Services().Initialize({"production"});
    HeadlessRunner run{t.App(), 0.01};
    run.Seconds(0.25);
    EXPECT_FALSE(init.IsReady());
    run.Seconds(0.1);
    EXPECT_TRUE(init.IsReady());
}

TEST(ServicesStates, EveryRequestBeforeInitialisationFailsSayingSo) {
    for (const auto& call : AllRequests()) {
        SCOPED_TRACE(call.name);
        // A new application for each request, so that none of them can meet services another one
        // has changed.
        RestartableApp t;
        // No frame is run between this call and the check, so the failure has to be set
        // synchronously. Discard must therefore run straight through when the inner task has
        // already failed.
        Task<> task = call.start(t.Services());
        // Nothing is sent, so the failure is there before the call returns.
        ASSERT_TRUE(task.IsReady());
        EXPECT_THAT(FailureOf(task), HasSubstr("not initialized"));
    }
}

TEST(ServicesStates, OfflineFailsInitialisationAndEveryCallLikeALostNetwork) {
    RestartableApp t(RestartableApp::Settings{{"offline", "1"}});
    Task<> init = t.Services().Initialize({"production"});
    ASSERT_TRUE(t.Finish(init));
    EXPECT_THAT(FailureOf(init), HasSubstr("Network unreachable"));
    EXPECT_EQ(t.Services().State(), ServicesState::Uninitialized) << "a later call may retry";

    // The network goes away after a good start.
    t.settings.clear();
    // The new application starts from the emptied settings and is online again.
    t.Start();
    t.SignedIn();
    // Changes the options of the running application, so the setting has to be looked up when a
    // request is made and not just once at start.
    t.App().MutableOptions().settings["offline"] = "1";
    for (const auto& call : AllRequests()) {
        SCOPED_TRACE(call.name);
        Task<> task = call.start(t.Services());
        ASSERT_TRUE(t.Finish(task));
        EXPECT_THAT(FailureOf(task), HasSubstr("Network unreachable"));
    }
}

TEST(ServicesStates, AFailedInitialisationLeavesItUninitialisedForARetry) {
    RestartableApp t;
    // The fault is good for one request. Both tasks below still report it, which shows that the
    // second call shared the first request: a request of its own would have succeeded.
    t.Services().Faults().FailNext("Initialize", "server busy");
    Task<> first = t.Services().Initialize({"production"});
    Task<> joined = t.Services().Initialize({"production"});
    ASSERT_TRUE(t.Finish(first));
    ASSERT_TRUE(t.Finish(joined));
    EXPECT_EQ(FailureOf(first), "server busy");
    EXPECT_EQ(FailureOf(joined), "server busy");
    EXPECT_EQ(t.Services().State(), ServicesState::Uninitialized);
    // The fault is used up and the state is back to Uninitialized, so this call begins a new
    // attempt instead of joining the failed one.
    t.Await(t.Services().Initialize({"production"}));
    EXPECT_EQ(t.Services().State(), ServicesState::Initialized);
}

// Ways the services file is found damaged at start; each writes the damaged file.
struct DataDamage {
    const char* name;
    std::function<void(const std::filesystem::path&)> make;
};
// Two depths of damage: a file that is no database at all, and one that opens normally and gives
// itself away only when the index is compared with its table.
std::vector<DataDamage> DataDamages() {
    return {
        {"NotADatabase",
         [](const std::filesystem::path& file) {
             // The temporary stream is closed at the end of the statement, so the bytes are on
             // disk before the application opens the file. A SQLite file begins with a fixed
             // header text, which a run of x cannot match.
             std::ofstream(file, std::ios::binary) << std::string(4096, 'x');
         }},
        // A signed-in player with a score, whose entry in the score index no longer matches
        // the row: the file opens and a quick check passes.
        {"ScoreIndex",
         [](const std::filesystem::path& file) {
             UtcClock clock;
             // Declared outside the block because the id is still needed once the backend is gone.
             std::string id;
             {
                 // The inner block destroys the backend before the index is altered, so the file
                 // is not edited under an open connection.
                 LocalBackend backend(file, ParseBoardConfig(DefaultBoardConfig()), clock);
                 id = backend.SignInAnonymously().id;
                 backend.AddPlayerScore("leaderboard_all_time", id, 5);
             }
             std::string other = id;
             // Gives an id of the same length that is sure to differ: a final A becomes B, and
             // whatever else stands there becomes A.
             other.back() = other.back() == 'A' ? 'B' : 'A';
             // SQLite gives names of this form to the indexes it creates itself for a table's
             // UNIQUE or PRIMARY KEY constraints.
             testing_support::DamageIndex(file, "sqlite_autoindex_scores_1", id, other);
         }},
    };
}

// Each kind of damage is followed by two starts on the same folder. The first must replace the
// file, and the second must find a good one and leave it alone.
TEST(ServicesDamagedData, ADamagedDataFileIsSetAsideAndTheServicesStartAfresh) {
    for (const auto& damage : DataDamages()) {
        SCOPED_TRACE(damage.name);
        testing_support::TempDir dir;
        const auto file = dir.Path() / "services.sqlite";
        // A fatal assertion inside the helper would only leave the helper, so this wrapper is what
        // ends the test when the damage could not be made.
        ASSERT_NO_FATAL_FAILURE(damage.make(file));
        for (int start = 0; start < 2; ++start) {
            // Built directly on the prepared folder, since the damaged file has to be there before
            // the first start. The application is destroyed at the end of each pass, which lets
            // the next one open the file anew.
            Application app(testing_support::TestOptions(dir.Path()));
            auto& services = app.Get<Services>();
            HeadlessRunner run{app, 0.01};
            // Generic because the tasks have different result types. The run is bounded, so a
            // request that never answers fails the assertion instead of hanging the test.
            auto finish = [&](auto& task) {
                return run.Until([&] { return task.IsReady(); }, 1000);
            };
            Task<> init = services.Initialize({"production"});
            ASSERT_TRUE(finish(init));
            EXPECT_EQ(FailureOf(init), "");
            int lines = 0;
            // rfind with position 0 can match only at the start of the line, so this counts the
            // error lines that begin with the prefix.
            for (const auto& line : app.Log().Texts(LogLevel::Error))
                lines += line.rfind("Services: ", 0) == 0;
            EXPECT_EQ(lines, start == 0 ? 1 : 0) << "one line when the file is set aside";
            Task<> signIn = services.Authentication().SignInAnonymously();
            ASSERT_TRUE(finish(signIn));
            Task<LeaderboardEntry> add =
                services.Leaderboards().AddPlayerScore("leaderboard_all_time", 3);
            ASSERT_TRUE(finish(add));
            ASSERT_EQ(FailureOf(add), "");
            // Ranks count from zero. The second start works on the file the first one created and
            // must reach the top rank again.
            EXPECT_EQ(add.Result().rank, 0);
        }
        // Counted after both starts, so a second set-aside file from the healthy start would also
        // be noticed. Only the beginning of the name is fixed here, the rest is left open.
        int kept = 0;
        for (const auto& e : std::filesystem::directory_iterator(dir.Path()))
            kept += e.path().filename().string().rfind("services.sqlite.damaged-", 0) == 0;
        EXPECT_EQ(kept, 1);
    }
}

TEST(ServicesDamagedData, AScoreThatCannotBeReadBackFailsTheRequest) {
    testing_support::TempDir dir;
    const auto file = dir.Path() / "services.sqlite";
    ServicesStore store(file);
    store.CreatePlayer({"me", "Me#0001", "0001"});
    // Stands in for a damaged index: the row just written is not found again.
    sqlite3* other = nullptr;
    // A second connection to the file the store holds open. Triggers are part of the database
    // schema, so this one also fires for rows the store inserts.
    ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
    // The insert itself succeeds and the row is removed within the same statement, so the trouble
    // shows only when the store reads the row back.
    ASSERT_EQ(sqlite3_exec(other,
                           "CREATE TRIGGER lose AFTER INSERT ON scores "
                           "BEGIN DELETE FROM scores WHERE seq = NEW.seq; END",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    // Closed before the store writes, so that this connection cannot hold a lock on the file.
    sqlite3_close(other);
    try {
        store.AddScore("board", "", "me", 5, "2026-12-27T12:00:00.000Z");
        ADD_FAILURE() << "the lost score was answered";
    } catch (const std::runtime_error& e) {
        EXPECT_THAT(e.what(), HasSubstr("cannot be read"));
    }
}

TEST(ServicesFaultHooks, FailNextAndNeverAnswerNextAffectOneCallEach) {
    RestartableApp t;
    t.SignedIn();
    auto& boards = t.Services().Leaderboards();
    t.Services().Faults().FailNext("AddPlayerScore", "boom");
    Task<LeaderboardEntry> failed = boards.AddPlayerScore("leaderboard_all_time", 3);
    ASSERT_TRUE(t.Finish(failed));
    EXPECT_EQ(FailureOf(failed), "boom");
    // The same call with the same arguments now goes through: the fault was spent on the one
    // before.
    EXPECT_EQ(t.Await(boards.AddPlayerScore("leaderboard_all_time", 3)).score, 3);

    t.Services().Faults().NeverAnswerNext("GetScores");
    Task<LeaderboardScoresPage> silent = boards.GetScores("leaderboard_all_time");
    // Finish gives false when its limit of 500 runs out with the task still pending. This task
    // stays pending for the rest of the test.
    EXPECT_FALSE(t.Finish(silent, 500));
    // Answered while the silent request is still waiting, so one lost answer does not block later
    // requests.
    EXPECT_EQ(t.Await(boards.GetScores("leaderboard_all_time")).total, 1);

    // The page arrives as a success with its total but with no list at all, which callers must
    // tell apart from an empty list.
    t.Services().Faults().WithoutListNext("GetScores");
    auto page = t.Await(boards.GetScores("leaderboard_all_time"));
    EXPECT_FALSE(page.results.has_value());
    EXPECT_EQ(page.total, 1);
}

TEST(ServicesAuthentication, AnonymousPlayerKeepsTheGivenNamePlusFourDigits) {
    RestartableApp t;
    t.SignedIn();
    auto& auth = t.Services().Authentication();
    EXPECT_TRUE(auth.IsSignedIn());
    EXPECT_EQ(auth.PlayerId().size(), 28u);
    const std::string name = t.Await(auth.UpdatePlayerName("Brave(12)"));
    EXPECT_THAT(name, MatchesRegex(R"(Brave\(12\)#[0-9][0-9][0-9][0-9])"));
    EXPECT_EQ(auth.PlayerName(), name);
    // The tag is the # and four digits, five bytes at the end: "Brave(12)#0042" gives "#0042".
    const std::string tag = name.substr(name.size() - 5);
    EXPECT_EQ(t.Await(auth.UpdatePlayerName("()")), "()" + tag) << "the tag is the player's own";
}

TEST(ServicesAuthentication, NamesFromOutsideAreKeptExactlyAndBadOnesRefused) {
    RestartableApp t;
    t.SignedIn();
    auto& auth = t.Services().Authentication();
    // A quote that would end an SQL string, pattern characters with a backslash and non-Latin
    // letters, and a line break. Each has to come back byte for byte ahead of the five-byte tag.
    for (const char* hostile : {"x'); DROP TABLE players;--", "Ёжик\"%_\\", "a\nb"}) {
        const std::string stored = t.Await(auth.UpdatePlayerName(hostile));
        EXPECT_EQ(stored.substr(0, stored.size() - 5), hostile);
    }
    const std::string before = auth.PlayerName();
    // The two ends just outside the allowed length: no characters, and one more than the 50 that
    // are accepted.
    for (const std::string& bad : {std::string(), std::string(51, 'a')}) {
        Task<std::string> task = auth.UpdatePlayerName(bad);
        ASSERT_TRUE(t.Finish(task));
        EXPECT_THAT(FailureOf(task), HasSubstr("Invalid player name"));
    }
    EXPECT_EQ(auth.PlayerName(), before);
    // 50 Cyrillic letters are 100 bytes but within the limit of 50 characters.
    std::string fifty;
    for (int i = 0; i < 50; ++i)
        fifty += "Ж";
    EXPECT_EQ(t.Await(auth.UpdatePlayerName(fifty)).substr(0, fifty.size()), fifty);
}

TEST(ServicesAuthentication, SessionSurvivesARestartUntilSignOut) {
    RestartableApp t;
    t.SignedIn();
    const std::string name = t.Await(t.Services().Authentication().UpdatePlayerName("Brave(12)"));
    const std::string id = t.Services().Authentication().PlayerId();

    // From here on the earlier application is gone, so the authentication object is fetched again.
    t.Start();
    auto* auth = &t.Services().Authentication();
    EXPECT_FALSE(auth->IsSignedIn()) << "not before initialisation";
    // Initialising alone restores the stored session. There is no sign-in between this line and
    // the checks.
    t.Await(t.Services().Initialize({"production"}));
    EXPECT_TRUE(auth->IsSignedIn());
    EXPECT_EQ(auth->PlayerId(), id);
    EXPECT_EQ(auth->PlayerName(), name);
    t.Await(auth->SignInAnonymously());
    EXPECT_EQ(auth->PlayerId(), id) << "signing in again keeps the player";

    auth->SignOut();
    EXPECT_FALSE(auth->IsSignedIn());
    // The restart shows that signing out was stored too, and did not just change the running
    // application.
    t.Start();
    t.Await(t.Services().Initialize({"production"}));
    EXPECT_FALSE(t.Services().Authentication().IsSignedIn());
    t.Await(t.Services().Authentication().SignInAnonymously());
    EXPECT_NE(t.Services().Authentication().PlayerId(), id);
}

TEST(ServicesCloudFunctions, CountUserHandsOutIncreasingNumbersAcrossRestarts) {
    RestartableApp t;
    t.SignedIn();
    auto& cloud = t.Services().CloudFunctions();
    const nlohmann::json first = t.Await(cloud.CallEndpoint("CountUser"));
    EXPECT_EQ(first, nlohmann::json::parse(R"({"success": true, "count": "1", "message": ""})"));
    // Goes through DecodeReply's typed path and continues the numbering of the untyped call above.
    EXPECT_EQ(t.Await(cloud.CallEndpointAs<CountReply>("CountUser")).count, "2");

    t.Start();
    t.SignedIn();
    // Two numbers were handed out before the restart, so a 3 here means the count lives in the
    // stored data.
    const CountReply third =
        t.Await(t.Services().CloudFunctions().CallEndpointAs<CountReply>("CountUser"));
    EXPECT_TRUE(third.success);
    EXPECT_EQ(third.count, "3");
    EXPECT_EQ(third.message, "");
}

TEST(ServicesCloudFunctions, UnknownEndpointsAndUnreadableRepliesFail) {
    RestartableApp t;
    t.SignedIn();
    auto& cloud = t.Services().CloudFunctions();
    Task<nlohmann::json> unknown = cloud.CallEndpoint("NoSuchFunction");
    ASSERT_TRUE(t.Finish(unknown));
    EXPECT_THAT(FailureOf(unknown), HasSubstr("Cloud function not found: \"NoSuchFunction\""));

    try {
        // Decoding reads success, then throws at count because 7 is not text. DecodeReply has to
        // turn that library exception into a ServiceError for the catch below.
        DecodeReply<CountReply>(nlohmann::json::parse(R"({"success": true, "count": 7})"));
        ADD_FAILURE() << "a number where text belongs must not decode";
    } catch (const ServiceError& e) {
        EXPECT_THAT(e.what(), HasSubstr("Cannot read the cloud function's reply"));
    }
}

TEST(ServicesCloudFunctions, ATestCanGiveTheNextReplyAsRawText) {
    RestartableApp t;
    t.SignedIn();
    auto& cloud = t.Services().CloudFunctions();
    // Raw answers queue up: the first call takes this one and the second takes the next. This
    // reply has no count, so it is read as plain JSON and not as a CountReply.
    t.Services().Faults().AnswerNext("CallEndpoint", R"({"success": false, "message": "busy"})");
    t.Services().Faults().AnswerNext("CallEndpoint", "Bad gateway");
    EXPECT_EQ(t.Await(cloud.CallEndpoint("CountUser")),
              nlohmann::json::parse(R"({"success": false, "message": "busy"})"));
    Task<nlohmann::json> notJson = cloud.CallEndpoint("CountUser");
    ASSERT_TRUE(t.Finish(notJson));
    EXPECT_EQ(FailureOf(notJson), "The cloud function's reply is not JSON: Bad gateway");
    EXPECT_EQ(t.Await(cloud.CallEndpointAs<CountReply>("CountUser")).count, "1")
        << "used up, and the function's own count untouched";
}

TEST(ServicesCloudFunctions, RequestsNeedASignedInPlayer) {
    RestartableApp t;
    // Initialised by hand because SignedIn would also sign a player in, and that is the step left
    // out here.
    t.Await(t.Services().Initialize({"production"}));
    Task<nlohmann::json> call = t.Services().CloudFunctions().CallEndpoint("CountUser");
    ASSERT_TRUE(t.Finish(call));
    EXPECT_THAT(FailureOf(call), HasSubstr("No player is signed in"));
}

}  // namespace

namespace {

// The game awaits the services from its own coroutines, with arguments built in the co_await.
Task<std::string> StartUpFromACoroutine(Services& s) {
    // Temporaries in a co_await expression live until the whole expression ends, across the
    // suspension. The calls must work with arguments that disappear right after that.
    co_await s.Initialize({"production"});
    co_await s.Authentication().SignInAnonymously();
    co_await s.Authentication().UpdatePlayerName(std::string("Brave") + "(12)");
    const CountReply reply = co_await s.CloudFunctions().CallEndpointAs<CountReply>("CountUser");
    co_return s.Environment() + " " + reply.count;
}

TEST(ServicesStates, CallsWithTemporaryArgumentsFromInsideACoroutine) {
    RestartableApp t;
    // The environment, a space and the first number CountUser gives on new data.
    EXPECT_EQ(t.Await(StartUpFromACoroutine(t.Services())), "production 1");
}

}  // namespace
