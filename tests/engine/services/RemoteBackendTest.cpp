// One table of rules for both back ends (in-process and cinecube-server), and what only the
// remote one meets: other players on other machines, a server that is down, slow or confused.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <httplib.h>

#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "ServerHarness.h"
#include "engine/services/RemoteClient.h"
#include "support/ServicesHarness.h"

using namespace engine;
using testing::HasSubstr;
using testing::MatchesRegex;
using testing::StartsWith;
using testing_support::FailureOf;
using testing_support::PgCluster;
using testing_support::RestartableApp;
using testing_support::ServerFixture;
using testing_support::TempDir;

namespace {

constexpr const char* kAllTime = "leaderboard_all_time";
constexpr const char* kDay = "leaderboard_day";

// The game clients alive in this test. Continuations go to the newest application's queue,
// so waiting for one client steps the frames of all of them.
std::vector<RestartableApp*>& LiveClients() {
    // The list does not own the applications. Client adds its own on construction and takes it off
    // on destruction, so no pointer here outlives what it points to.
    static std::vector<RestartableApp*> live;
    return live;
}

// Steps frames until the task is ready, in real time too: the server answers from another
// thread, however many frames go by.
template <class T>
bool FinishReal(Task<T>& task, double seconds = 10) {
    // Measured on the steady clock, so a change of the system time cannot stretch or cut the wait.
    // Seconds become whole milliseconds: 0.5 gives 500.
    const auto deadline = std::chrono::steady_clock::now() +
                          std::chrono::milliseconds(static_cast<int>(seconds * 1000));
    // A task that is ready already costs no frame. Otherwise each turn steps every live client by
    // 0.01 s and then sleeps for half a millisecond, which lets the server and worker threads run.
    while (!task.IsReady() && std::chrono::steady_clock::now() < deadline) {
        for (RestartableApp* app : LiveClients())
            app->App().Frame(0.01);
        std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    return task.IsReady();
}

// One game client: an application on a data folder of its own.
struct Client {
    // The list gets the address of the member t, which holds only while this object stays where it
    // is; that is why copying is deleted below, and moving with it.
    explicit Client(RestartableApp::Settings settings) : t(std::move(settings)) {
        LiveClients().push_back(&t);
    }
    // This body runs before the members are destroyed, so the application is off the list before
    // it goes away and FinishReal can no longer step it.
    ~Client() { std::erase(LiveClients(), &t); }
    Client(const Client&) = delete;
    Client& operator=(const Client&) = delete;
    RestartableApp t;
    // Asks the application on each call, so that no reference from before a restart is kept.
    Services& S() { return t.Services(); }
    template <class T>
    T Await(Task<T>&& task) {
        EXPECT_TRUE(FinishReal(task)) << "the task never finished";
        // Decided at compile time, because a void result has no value to move out.
        if constexpr (std::is_void_v<T>) {
            task.Result();
        } else {
            // The caller gave the task up by passing an rvalue, so its result can be moved instead
            // of copied.
            return std::move(task.Result());
        }
    }
    // The counterpart of Await for requests that should fail: it steps the frames in the same way,
    // then reads the failure's text instead of the value.
    template <class T>
    std::string Failure(Task<T>&& task) {
        EXPECT_TRUE(FinishReal(task)) << "the task never finished";
        return FailureOf(task);
    }
    // Initialize may already have brought back a stored session; the anonymous sign-in is then
    // left out and the player stays the same.
    void SignedIn() {
        Await(S().Initialize({"production"}));
        if (!S().Authentication().IsSignedIn())
            Await(S().Authentication().SignInAnonymously());
    }
};

enum class Backend { Local, Remote };

// The same cases for both back ends. Other players come from outside the game under test:
// straight into the store for the local back end, from clients of their own for the server.
struct BothBackends : ::testing::TestWithParam<Backend> {
    // Null for the local back end; Other and SetClock tell the two cases apart by it. As the first
    // member it is destroyed last, after the clients that talk to it.
    std::unique_ptr<ServerFixture> server;
    std::unique_ptr<Client> me;
    // Holds one session file for each other player. It is declared before the clients that use it,
    // so the folder goes away after them.
    TempDir othersDir;
    std::map<std::string, std::unique_ptr<RemoteClient>> others;

    void SetUp() override {
        RestartableApp::Settings settings;
        if (GetParam() == Backend::Remote) {
            // A non-empty reason means that the database is not to be had here. The remote cases
            // are then skipped rather than failed, and the local ones still run.
            if (const std::string why = PgCluster::Missing(); !why.empty())
                GTEST_SKIP() << why;
            server = std::make_unique<ServerFixture>();
            // This setting alone picks the back end: with it the same service calls go to the
            // server, without it they stay in the process.
            settings["services-url"] = server->server.Url();
        }
        me = std::make_unique<Client>(settings);
        me->SignedIn();
    }
    LeaderboardsService& Boards() { return me->S().Leaderboards(); }

    void Other(const std::string& name, const std::string& board, double score) {
        if (!server) {
            auto& backend = me->S().Backend();
            if (!backend.Store().FindPlayer(name))
                backend.Store().CreatePlayer({name, name + "#0000", "0000"});
            backend.AddPlayerScore(board, name, score);
            return;
        }
        // A new name gets an empty pointer from operator[], so its first score creates the client,
        // signs it in and names it. Later scores reuse that client and count for the same player.
        auto& client = others[name];
        if (!client) {
            client = std::make_unique<RemoteClient>(server->server.Url(),
                                                    othersDir.Path() / (name + ".json"), 5);
            client->SignInAnonymously();
            client->SetPlayerName(name);
        }
        // RemoteClient answers directly rather than through a task, so the submission is over when
        // Other returns. The tie tests rely on this fixed order between rivals and the player.
        client->AddPlayerScore(board, score);
    }
    // Sets the UTC clock that the back end's boards go by.
    void SetClock(const std::string& utc) {
        if (server) {
            server->server.SetClock(utc);
        } else {
            // Zeroed first, since strptime sets only the fields that its format names. timegm
            // reads them as UTC; mktime would apply the local time zone and could move the time to
            // another day.
            std::tm tm{};
            strptime(utc.c_str(), "%Y-%m-%dT%H:%M:%SZ", &tm);
            me->t.App().Clock().Set(std::chrono::system_clock::from_time_t(timegm(&tm)));
        }
    }
    // The names before "#", the signed-in player as "me".
    std::vector<std::string> Names(const std::vector<LeaderboardEntry>& entries) {
        // Player ids from a server cannot be written into a test beforehand, so the comparison
        // uses names without their tag: "alice#0000" gives "alice".
        std::vector<std::string> names;
        for (const auto& e : entries) {
            names.push_back(e.playerId == me->S().Authentication().PlayerId()
                                ? "me"
                                : e.playerName.substr(0, e.playerName.find('#')));
        }
        return names;
    }
    static std::vector<int> Ranks(const std::vector<LeaderboardEntry>& entries) {
        std::vector<int> ranks;
        for (const auto& e : entries)
            ranks.push_back(e.rank);
        return ranks;
    }
};

TEST_P(BothBackends, KeepsEachPlayersBestScore) {
    me->Await(me->S().Authentication().UpdatePlayerName("Brave(12)"));
    const LeaderboardEntry first = me->Await(Boards().AddPlayerScore(kAllTime, 5));
    EXPECT_EQ(first.playerId, me->S().Authentication().PlayerId());
    EXPECT_EQ(first.playerName, me->S().Authentication().PlayerName());
    EXPECT_EQ(first.rank, 0);
    EXPECT_EQ(first.score, 5);
    // The dots stand for any character, so only the shape is checked, as in
    // 2026-12-27T23:59:00.000Z: the test does not set the clock and cannot know the value.
    EXPECT_THAT(first.updatedTime, MatchesRegex(R"(....-..-..T..:..:..\....Z)"));
    // Only a strictly higher score replaces the entry. 3 and 5 leave the stored 5 and its time
    // alone, and the 8 after the loop takes its place.
    for (double lowerOrEqual : {3.0, 5.0}) {
        const LeaderboardEntry same = me->Await(Boards().AddPlayerScore(kAllTime, lowerOrEqual));
        EXPECT_EQ(same.score, 5);
        EXPECT_EQ(same.updatedTime, first.updatedTime) << "nothing changed";
    }
    EXPECT_EQ(me->Await(Boards().AddPlayerScore(kAllTime, 8)).score, 8);
    const auto page = me->Await(Boards().GetScores(kAllTime));
    EXPECT_EQ(page.total, 1);
    ASSERT_EQ(page.results->size(), 1u);
    EXPECT_EQ(page.results->front().score, 8);
}

TEST_P(BothBackends, RanksHighToLowWithTheEarlierScoreFirstOnTies) {
    Other("alice", kAllTime, 10);
    Other("bob", kAllTime, 20);
    me->Await(Boards().AddPlayerScore(kAllTime, 10));  // after alice
    Other("carol", kAllTime, 10);
    Other("alice", kAllTime, 9);  // lower: alice keeps 10 and her place

    const auto page = me->Await(Boards().GetScores(kAllTime, {std::nullopt, 100}));
    EXPECT_EQ(page.total, 4);
    EXPECT_EQ(Names(*page.results), (std::vector<std::string>{"bob", "alice", "me", "carol"}));
    EXPECT_EQ(Ranks(*page.results), (std::vector<int>{0, 1, 2, 3}));
    // Skipping two entries passes bob and alice. The player keeps rank 2 from the whole board,
    // whatever the page starts with.
    const auto second = me->Await(Boards().GetScores(kAllTime, {2, 1}));
    EXPECT_EQ(Names(*second.results), std::vector<std::string>{"me"});
    EXPECT_EQ(Ranks(*second.results), std::vector<int>{2});
    EXPECT_EQ(second.total, 4);
    // With four entries, offset 4 is just past the end: the page is empty but valid, and its total
    // still says 4.
    const auto beyond = me->Await(Boards().GetScores(kAllTime, {4, 10}));
    EXPECT_TRUE(beyond.results->empty());
    EXPECT_EQ(beyond.total, 4);

    // Reaching a tie puts the player after those who got there first.
    EXPECT_EQ(me->Await(Boards().AddPlayerScore(kAllTime, 20)).rank, 1);
    const auto top = me->Await(Boards().GetScores(kAllTime, {std::nullopt, 1}));
    EXPECT_EQ(Names(*top.results), std::vector<std::string>{"bob"});
}

TEST_P(BothBackends, EntriesAroundThePlayerReachLimitAboveAndBelow) {
    for (int i = 1; i <= 12; ++i)
        Other("p" + std::to_string(i), kAllTime, i);
    me->Await(Boards().AddPlayerScore(kAllTime, 6));  // ties p6, ranked after it
    // Scores 12 down to 7 take ranks 0 to 5 and p6 takes 6, so the tied player is at 7. Three on
    // each side give ranks 4 to 10.
    const auto around = me->Await(Boards().GetPlayerRange(kAllTime, {3}));
    EXPECT_EQ(Names(*around.results),
              (std::vector<std::string>{"p8", "p7", "p6", "me", "p5", "p4", "p3"}));
    EXPECT_EQ(Ranks(*around.results), (std::vector<int>{4, 5, 6, 7, 8, 9, 10}));

    me->Await(Boards().AddPlayerScore(kAllTime, 50));
    const auto top = me->Await(Boards().GetPlayerRange(kAllTime, {2}));
    EXPECT_EQ(Names(*top.results), (std::vector<std::string>{"me", "p12", "p11"}));
    EXPECT_EQ(Ranks(*top.results), (std::vector<int>{0, 1, 2}));
    // 0 is the smallest limit accepted and leaves the player's own entry.
    const auto alone = me->Await(Boards().GetPlayerRange(kAllTime, {0}));
    EXPECT_EQ(Names(*alone.results), std::vector<std::string>{"me"});
}

TEST_P(BothBackends, DailyBoardStartsEmptyAtUtcMidnight) {
    // The two times set in this test are two minutes apart but on different UTC days, so the board
    // changes without any real waiting.
    SetClock("2026-12-27T23:59:00Z");
    me->Await(Boards().AddPlayerScore(kDay, 7));
    me->Await(Boards().AddPlayerScore(kAllTime, 7));
    Other("alice", kDay, 9);
    EXPECT_EQ(me->Await(Boards().GetScores(kDay)).total, 2);

    SetClock("2026-12-28T00:01:00Z");
    const auto day = me->Await(Boards().GetScores(kDay));
    EXPECT_EQ(day.total, 0);
    EXPECT_TRUE(day.results->empty());
    EXPECT_EQ(me->Await(Boards().GetScores(kAllTime)).total, 1) << "the all-time board stays";
    EXPECT_THAT(me->Failure(Boards().GetPlayerRange(kDay)), HasSubstr("no entry"));
    const auto fresh = me->Await(Boards().AddPlayerScore(kDay, 3));
    EXPECT_EQ(fresh.rank, 0);
    EXPECT_EQ(fresh.score, 3) << "yesterday's 7 does not count today";
}

// The expected texts are the same for both back ends, so a refusal must be worded alike wherever
// it is made. The numbers lie one step outside their ranges: 1001 for a page size up to 1000, -1
// for an offset from 0, 51 for a range limit up to 50.
TEST_P(BothBackends, UnknownBoardsAndBadRequestsFailWithAClearMessage) {
    EXPECT_EQ(me->Failure(Boards().AddPlayerScore("Leaderboard_All_Time", 5)),
              "Leaderboard not found: \"Leaderboard_All_Time\"");
    EXPECT_EQ(me->Failure(Boards().GetScores("nope")), "Leaderboard not found: \"nope\"");
    EXPECT_THAT(me->Failure(Boards().GetScores(kAllTime, {std::nullopt, 1001})),
                HasSubstr("Page size must be from 1 to 1000"));
    EXPECT_THAT(me->Failure(Boards().GetScores(kAllTime, {-1, 10})),
                HasSubstr("offset must not be negative"));
    EXPECT_THAT(me->Failure(Boards().GetPlayerRange(kAllTime, {51})),
                HasSubstr("Range limit must be from 0 to 50"));
    EXPECT_THAT(me->Failure(Boards().AddPlayerScore(kAllTime, std::nan(""))),
                HasSubstr("not a finite number"));
    EXPECT_THAT(me->Failure(me->S().CloudFunctions().CallEndpoint("NoSuchFunction")),
                HasSubstr("Cloud function not found: \"NoSuchFunction\""));
    // Asked last, after the refused submissions, to show that none of them left an entry.
    EXPECT_EQ(me->Await(Boards().GetScores(kAllTime)).total, 0) << "nothing was stored";
}

TEST_P(BothBackends, NamesAreKeptExactlyWithTheTagAndBadOnesRefused) {
    auto& auth = me->S().Authentication();
    const std::string name = me->Await(auth.UpdatePlayerName("Brave(12)"));
    EXPECT_THAT(name, MatchesRegex(R"(Brave\(12\)#[0-9][0-9][0-9][0-9])"));
    EXPECT_EQ(auth.PlayerName(), name);
    // The last five characters are "#" and four digits, as in "#0042". Every later name must come
    // back with this same tag.
    const std::string tag = name.substr(name.size() - 5);
    // Each of these letters takes two bytes in UTF-8, so the name has 50 characters in 100 bytes.
    // It is accepted while 51 plain letters are refused, which shows that the limit counts
    // characters.
    std::string fifty;
    for (int i = 0; i < 50; ++i)
        fifty += "Ж";
    // Characters with a meaning in SQL, HTML, search patterns or JSON, and a line break: a name
    // must come back exactly as given, with nothing dropped or escaped.
    for (const std::string& kept : {std::string("x'); DROP TABLE players;--"),
                                    std::string("<b>Ёжик</b>\"%_\\"), std::string("a\nb"), fifty}) {
        EXPECT_EQ(me->Await(auth.UpdatePlayerName(kept)), kept + tag) << "the tag is the player's";
    }
    me->Await(Boards().AddPlayerScore(kAllTime, 4));
    EXPECT_EQ(me->Await(Boards().GetScores(kAllTime)).results->front().playerName, fifty + tag);
    const std::string before = auth.PlayerName();
    // The lengths just outside the allowed range, 0 and 51. Neither may disturb the name that was
    // set before.
    for (const std::string& bad : {std::string(), std::string(51, 'a')})
        EXPECT_THAT(me->Failure(auth.UpdatePlayerName(bad)), HasSubstr("Invalid player name"));
    EXPECT_EQ(auth.PlayerName(), before);
}

TEST_P(BothBackends, SessionSurvivesARestartUntilSignOut) {
    const std::string name = me->Await(me->S().Authentication().UpdatePlayerName("Brave(12)"));
    const std::string id = me->S().Authentication().PlayerId();
    me->t.Start();
    // Initialize alone has to bring the session back; no sign-in has been made in this run yet.
    me->Await(me->S().Initialize({"production"}));
    EXPECT_EQ(me->S().Authentication().PlayerId(), id);
    EXPECT_EQ(me->S().Authentication().PlayerName(), name);
    me->Await(me->S().Authentication().SignInAnonymously());
    EXPECT_EQ(me->S().Authentication().PlayerId(), id) << "signing in again keeps the player";

    me->S().Authentication().SignOut();
    EXPECT_FALSE(me->S().Authentication().IsSignedIn());
    EXPECT_EQ(me->Failure(me->S().Leaderboards().AddPlayerScore(kAllTime, 3)),
              "No player is signed in");
    // The second restart shows that signing out also removed what was stored: Initialize finds
    // nobody, and the anonymous sign-in then makes a new player.
    me->t.Start();
    me->Await(me->S().Initialize({"production"}));
    EXPECT_FALSE(me->S().Authentication().IsSignedIn());
    me->Await(me->S().Authentication().SignInAnonymously());
    EXPECT_NE(me->S().Authentication().PlayerId(), id);
}

TEST_P(BothBackends, ARequestBeforeInitialisationIsFinishedWhenReturned) {
    me->t.Start();  // a new process, not initialised yet
    Task<LeaderboardScoresPage> early = me->S().Leaderboards().GetScores(kAllTime);
    // Asked before any frame is stepped, which the Failure helper would do, so the refusal cannot
    // have come through the queue or from a server.
    ASSERT_TRUE(early.IsReady()) << "nothing was sent";
    EXPECT_THAT(FailureOf(early), HasSubstr("not initialized"));
}

TEST_P(BothBackends, TestHooksAndOfflineActOnBothBackEnds) {
    me->S().Faults().FailNext("AddPlayerScore", "boom");
    EXPECT_EQ(me->Failure(Boards().AddPlayerScore(kAllTime, 3)), "boom");
    // The answer then has a total but no list at all, which a caller must be able to tell from an
    // empty list.
    me->S().Faults().WithoutListNext("GetScores");
    const auto page = me->Await(Boards().GetScores(kAllTime));
    EXPECT_FALSE(page.results.has_value());
    EXPECT_EQ(page.total, 0) << "the failed submission stored nothing";
    // Changed while the application runs: the next request already fails, with no restart or new
    // sign-in between.
    me->t.App().MutableOptions().settings["offline"] = "1";
    EXPECT_THAT(me->Failure(Boards().GetScores(kAllTime)), StartsWith("Network unreachable"));
}

INSTANTIATE_TEST_SUITE_P(, BothBackends, ::testing::Values(Backend::Local, Backend::Remote),
                         [](const auto& info) {
                             // The names end up after the test's own, as in
                             // KeepsEachPlayersBestScore/Remote, so that a failure tells which
                             // back end it belongs to.
                             return info.param == Backend::Local ? "Local" : "Remote";
                         });

// ---- the remote back end alone ------------------------------------------------------------

struct RemoteServices : ::testing::Test {
    // A skip in SetUp keeps the test body from running, so the bodies may create a ServerFixture
    // without asking again.
    void SetUp() override {
        if (const std::string why = PgCluster::Missing(); !why.empty())
            GTEST_SKIP() << why;
    }
};

TEST_F(RemoteServices, TwoClientsOnTwoServersSeeEachOthersScoresOnBothBoards) {
    ServerFixture db;
    // A second server process on the same database: nothing lives in one server's memory.
    testing_support::ServerProcess second(testing_support::SharedCluster().ConnInfo(db.database));
    Client ann({{"services-url", db.server.Url()}});
    Client ben({{"services-url", second.Url()}});
    for (Client* c : {&ann, &ben})
        c->SignedIn();
    // The tag after each name is not known to the test, so the checks below compare only how the
    // names start.
    ann.Await(ann.S().Authentication().UpdatePlayerName("Ann"));
    ben.Await(ben.S().Authentication().UpdatePlayerName("Ben"));
    EXPECT_NE(ann.S().Authentication().PlayerId(), ben.S().Authentication().PlayerId());
    for (const char* board : {kAllTime, kDay}) {
        SCOPED_TRACE(board);
        ann.Await(ann.S().Leaderboards().AddPlayerScore(board, 12));
        // Ann's 12 went in through the other server, and Ben's 30 still ranks first here. Each
        // client then reads through its own server and must find both entries.
        EXPECT_EQ(ben.Await(ben.S().Leaderboards().AddPlayerScore(board, 30)).rank, 0);
        for (Client* c : {&ann, &ben}) {
            const auto page = c->Await(c->S().Leaderboards().GetScores(board));
            EXPECT_EQ(page.total, 2);
            ASSERT_EQ(page.results->size(), 2u);
            EXPECT_THAT(page.results->at(0).playerName, StartsWith("Ben#"));
            EXPECT_THAT(page.results->at(1).playerName, StartsWith("Ann#"));
        }
        // The limit of 5 is wider than the board, so only the two entries that exist come back.
        const auto around = ann.Await(ann.S().Leaderboards().GetPlayerRange(board, {5}));
        EXPECT_EQ(around.results->size(), 2u);
    }
}

TEST_F(RemoteServices, CountUserHandsEachPlayerOneNumber) {
    ServerFixture db;
    Client ann({{"services-url", db.server.Url()}});
    Client ben({{"services-url", db.server.Url()}});
    ann.SignedIn();
    ben.SignedIn();
    const auto count = [](Client& c) {
        return c.Await(c.S().CloudFunctions().CallEndpoint("CountUser"));
    };
    // The count is text rather than a number, which is why the later checks compare with "2" and
    // "1".
    EXPECT_EQ(count(ann),
              nlohmann::json::parse(R"({"success": true, "count": "1", "message": ""})"));
    EXPECT_EQ(count(ben)["count"], "2");
    // Ann's second call comes after Ben's first and still answers 1, so a repeated call hands out
    // no new number.
    EXPECT_EQ(count(ann)["count"], "1") << "a player's number stays theirs";
}

TEST_F(RemoteServices, ServerRestartedMidGameLosesNoScoreAndKeepsTheSession) {
    ServerFixture db;
    Client ann({{"services-url", db.server.Url()}});
    ann.SignedIn();
    ann.Await(ann.S().Leaderboards().AddPlayerScore(kAllTime, 21));
    db.server.Stop();
    // The failed 25 is not kept and sent later: after the restart the board still shows 21, the
    // last score that the server took.
    EXPECT_THAT(ann.Failure(ann.S().Leaderboards().AddPlayerScore(kAllTime, 25)),
                StartsWith("Network unreachable"));
    db.server.Start();
    // The same client carries on without signing in again, so the server must recognise a session
    // made before it was restarted.
    const auto page = ann.Await(ann.S().Leaderboards().GetScores(kAllTime));
    EXPECT_EQ(page.total, 1);
    EXPECT_EQ(page.results->front().score, 21);
    EXPECT_EQ(page.results->front().playerId, ann.S().Authentication().PlayerId());
}

// A stand-in server on loopback that answers every request with `handler`.
struct FakeServer {
    explicit FakeServer(httplib::Server::Handler handler) {
        // The pattern matches every path, so the handler itself has to tell requests apart by
        // req.path.
        server.Get(".*", handler);
        server.Post(".*", handler);
        server.Put(".*", handler);
        // Binding before the thread starts makes the port known to Url() as soon as the
        // constructor returns. The system picks a free one, so tests running side by side do not
        // collide.
        port = server.bind_to_any_port("127.0.0.1");
        thread = std::thread([this] { server.listen_after_bind(); });
        // The constructor returns only once the server is running, so a test can send its first
        // request right away.
        while (!server.is_running())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~FakeServer() {
        // stop() makes listen_after_bind return, and only then can the join finish. Destroying a
        // thread that was not joined would end the whole test program.
        server.stop();
        thread.join();
    }
    std::string Url() const { return "http://127.0.0.1:" + std::to_string(port); }
    httplib::Server server;
    int port = 0;
    std::thread thread;
};

// The part of a stand-in server that answers the health check and signs in player "p1" with
// token "t"; false for every other request.
bool AnswerHealthOrSignIn(const httplib::Request& req, httplib::Response& res) {
    if (req.path == "/v1/health") {
        res.set_content(R"({"ok": true})", "application/json");
        return true;
    }
    if (req.path == "/v1/players") {
        res.status = 201;
        res.set_content(R"({"token": "t", "player": {"id": "p1", "name": "Player#0001"}})",
                        "application/json");
        return true;
    }
    // Nothing has been written to the response on this path, so the caller is free to fill in its
    // own.
    return false;
}

TEST(RemoteServicesFailures, ADeadServerFailsInitialisationWithoutHoldingTheFrame) {
    // A port that nobody listens on: bound once, then closed again.
    int port = 0;
    {
        httplib::Server probe;
        // The system names a port that is free at this moment. The probe is gone at the end of the
        // block, before the client gets the address.
        port = probe.bind_to_any_port("127.0.0.1");
    }
    Client c({{"services-url", "http://127.0.0.1:" + std::to_string(port)}});
    Task<> init = c.S().Initialize({"production"});
    EXPECT_FALSE(init.IsReady()) << "the answer comes later, from the main-thread queue";
    EXPECT_THAT(c.Failure(std::move(init)), StartsWith("Network unreachable"));
    EXPECT_EQ(c.S().State(), ServicesState::Uninitialized) << "a later call may retry";
}

TEST(RemoteServicesFailures, ASlowServerTimesOutWhileFramesGoOn) {
    FakeServer slow([](const httplib::Request&, httplib::Response& res) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1500));
        res.set_content(R"({"ok": true})", "application/json");
    });
    // The client gives up after 200 ms while each answer takes 1500 ms, so no answer can come in
    // time.
    Client c({{"services-url", slow.Url()}, {"services-timeout-ms", "200"}});
    Task<> init = c.S().Initialize({"production"});
    int frames = 0;
    // Steps the frames by hand in order to count them. With at least 1 ms a turn, up to about 200
    // turns fit into the time-out; asking for more than 20 leaves room for a slow machine. The
    // upper bound ends the loop if the task never finishes.
    while (!init.IsReady() && frames < 100000) {
        c.t.App().Frame(0.01);
        ++frames;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_GT(frames, 20) << "frames ran while the request waited";
    EXPECT_THAT(FailureOf(init), StartsWith("Network unreachable"));
}

TEST(RemoteServicesFailures, ADribbledOrEndlessAnswerIsBrokenOff) {
    struct Case {
        const char* name;
        const char* timeoutMs;
        httplib::Server::Handler handler;
    };
    const std::vector<Case> cases = {
        // Each byte well within the time-out, the whole answer far beyond it.
        {"a byte every 50 ms", "300",
         [](const httplib::Request&, httplib::Response& res) {
             // A length of 1000 bytes at 50 ms each makes 50 s in all, against a time-out of 300
             // ms. A limit on single reads would not notice, as each waits only 50 ms; the limit
             // must cover the whole answer.
             res.set_content_provider(
                 1000, "application/json", [](size_t, size_t, httplib::DataSink& sink) {
                     std::this_thread::sleep_for(std::chrono::milliseconds(50));
                     return sink.write(" ", 1);
                 });
         }},
        {"an endless answer", "5000",
         [](const httplib::Request&, httplib::Response& res) {
             // A chunked answer states no length, so the client cannot refuse it beforehand. The
             // provider sends 64 KiB at a time and stops when write returns false, once the client
             // has hung up.
             res.set_chunked_content_provider("application/json",
                                              [](size_t, httplib::DataSink& sink) {
                                                  const std::string chunk(64 * 1024, ' ');
                                                  return sink.write(chunk.data(), chunk.size());
                                              });
         }},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        FakeServer stuck(k.handler);
        Client c({{"services-url", stuck.Url()}, {"services-timeout-ms", k.timeoutMs}});
        // The second attempt uses the same client, so it fails in the expected way only if the
        // first did not leave the worker stuck. Each must end within the ten seconds that Failure
        // waits.
        for (int attempt = 0; attempt < 2; ++attempt) {
            EXPECT_THAT(c.Failure(c.S().Initialize({"production"})),
                        StartsWith("Network unreachable"))
                << "the worker answers the next call too";
        }
    }
}

// A stand-in server on loopback that answers each connection with a status line and then one
// header line every 50 ms, for ever: no single read waits long.
struct HeaderDribbler {
    HeaderDribbler() {
        // Uses plain sockets, because the header lines have to go out one at a time.
        listener = socket(AF_INET, SOCK_STREAM, 0);
        // The zeroed address leaves the port at 0, which asks the system for a free one.
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof address;
        bind(listener, reinterpret_cast<sockaddr*>(&address), size);
        listen(listener, 4);
        // Reads back the port that the system chose. It is in network byte order, hence the ntohs.
        getsockname(listener, reinterpret_cast<sockaddr*>(&address), &size);
        port = ntohs(address.sin_port);
        thread = std::thread([this] { Serve(); });
    }
    ~HeaderDribbler() {
        // The order matters: the flag lets Serve return, the join waits until the thread no longer
        // uses the listener, and only then is the socket closed.
        stop = true;
        thread.join();
        close(listener);
    }
    void Serve() {
        while (!stop) {
            pollfd waiting{listener, POLLIN, 0};
            // Waits at most 20 ms at a time, so the thread soon sees the stop flag even when
            // nobody connects. Going straight to accept could block and hold up the destructor's
            // join for ever.
            if (poll(&waiting, 1, 20) <= 0)
                continue;
            const int peer = accept(listener, nullptr, nullptr);
            char request[4096];
            recv(peer, request, sizeof request, 0);
            std::string line = "HTTP/1.1 200 OK\r\n";
            // MSG_NOSIGNAL turns a write to a closed connection into an error; without it SIGPIPE
            // would end the test program. The error ends the loop, and the thread goes back to
            // wait for the next connection.
            while (!stop && send(peer, line.data(), line.size(), MSG_NOSIGNAL) > 0) {
                // The status line is sent once and this header from then on. The empty line that
                // would end the headers never comes, so the client cannot get as far as a body.
                line = "X-Wait: 1\r\n";
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
            }
            close(peer);
        }
    }
    std::string Url() const { return "http://127.0.0.1:" + std::to_string(port); }
    int listener = -1;
    int port = 0;
    // Set by the destructor while the serving thread reads it, so it has to be atomic.
    std::atomic<bool> stop = false;
    std::thread thread;
};

TEST(RemoteServicesFailures, DribbledHeadersAreBrokenOffAtTheTimeOut) {
    HeaderDribbler stuck;
    // A header arrives every 50 ms, well inside the 300 ms, so only a limit on the whole exchange
    // can end the wait.
    Client c({{"services-url", stuck.Url()}, {"services-timeout-ms", "300"}});
    for (int attempt = 0; attempt < 2; ++attempt) {
        EXPECT_THAT(c.Failure(c.S().Initialize({"production"})), StartsWith("Network unreachable"))
            << "the worker answers the next call too";
    }
}

TEST(RemoteServicesFailures, GarbageAnswersFailAsUnreadable) {
    struct Case {
        const char* name;
        int status;
        const char* body;
        const char* failure;
    };
    // All but the last case have status 200, so the failure must come from reading the body. 1e300
    // and 99999999999 do not fit an int and must be refused, not cut down to some other rank or
    // total; the 502 has no reason in its body, so its number is reported.
    const std::vector<Case> cases = {
        {"html", 200, "<html>hello</html>", "unreadable"},
        {"page without a total", 200, R"({"results": []})", "unreadable"},
        {"entry of the wrong shape", 200,
         R"({"offset": 0, "limit": 1, "total": 1, "results": [7]})", "not an object"},
        {"rank as text", 200,
         R"({"offset": 0, "limit": 1, "total": 1, "results": [{"playerId": "a", "rank": "x", "score": 1}]})",
         "unreadable"},
        {"total as a float", 200, R"({"offset": 0, "limit": 1, "total": 1e300, "results": []})",
         "unreadable"},
        {"rank as a float", 200,
         R"({"offset": 0, "limit": 1, "total": 1, "results": [{"playerId": "a", "rank": 1e300, "score": 1}]})",
         "unreadable"},
        {"rank beyond int", 200,
         R"({"offset": 0, "limit": 1, "total": 1, "results": [{"playerId": "a", "rank": 99999999999, "score": 1}]})",
         "unreadable"},
        {"offset below int", 200, R"({"offset": -99999999999, "limit": 1, "total": 1})",
         "unreadable"},
        {"server error without a reason", 502, "bad gateway", "status 502"},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        // Sign-in works; the page answer is the garbage.
        FakeServer confused([&](const httplib::Request& req, httplib::Response& res) {
            if (!AnswerHealthOrSignIn(req, res)) {
                res.status = k.status;
                res.set_content(k.body, "application/json");
            }
        });
        Client c({{"services-url", confused.Url()}});
        c.SignedIn();
        EXPECT_THAT(c.Failure(c.S().Leaderboards().GetScores(kAllTime)), HasSubstr(k.failure));
    }
}

// The session file against a stand-in server that signs in player "p1" with token "t" and
// refuses everything else (a sign-out's DELETE among it).
struct RemoteSessionFile : ::testing::Test {
    TempDir dir;
    // Built from dir, so it must be declared after it: members are initialised in the order of
    // their declaration.
    std::filesystem::path file = dir.Path() / "services-session.json";
    FakeServer server{[](const httplib::Request& req, httplib::Response& res) {
        if (!AnswerHealthOrSignIn(req, res))
            res.status = 500;
    }};
    // Each call makes a new client on the same file, as a new start of the game would; what one
    // stored, the next one finds.
    std::unique_ptr<RemoteClient> Open() {
        return std::make_unique<RemoteClient>(server.Url(), file, 5);
    }
    // The temporary stream is closed at the end of the statement, so the text is written out
    // before a client opens the file.
    void Write(const std::string& text) { std::ofstream(file) << text; }
    nlohmann::json Stored() {
        std::ifstream in(file);
        // Parses without exceptions: broken text gives a discarded value and a file that cannot be
        // opened gives null, so the caller's comparison fails instead of the test ending in a
        // throw.
        return in ? nlohmann::json::parse(in, nullptr, false) : nlohmann::json();
    }
};

TEST_F(RemoteSessionFile, AFileOfTheWrongShapeIsNoSession) {
    // The four texts have null for the server, a number for the token, an array in place of the
    // object, and no JSON at all. The second names the right server, so only the type of its token
    // can rule it out.
    for (const std::string& text : {std::string(R"({"server": null, "token": "t"})"),
                                    R"({"server": ")" + server.Url() + R"(", "token": 5})",
                                    std::string("[1]"), std::string("not json")}) {
        SCOPED_TRACE(text);
        Write(text);
        auto client = Open();
        EXPECT_EQ(client->Connect(), std::nullopt);
        EXPECT_EQ(client->SignInAnonymously().id, "p1");
        EXPECT_EQ(Stored(), (nlohmann::json{{"server", server.Url()}, {"token", "t"}}))
            << "the sign-in replaced the file";
    }
}

TEST_F(RemoteSessionFile, IsKeptForTheOwnerAloneOverAStalePartialFile) {
    const std::string partial = file.string() + ".partial";
    // Prepares a leftover partial file that every user may read. A mode given when opening a file
    // counts only if the file is new, so merely writing into this one and renaming it would carry
    // 0644 over to the session file.
    Write("");
    std::filesystem::rename(file, partial);
    ASSERT_EQ(chmod(partial.c_str(), 0644), 0);
    Open()->SignInAnonymously();
    struct stat st {};
    ASSERT_EQ(stat(file.c_str(), &st), 0);
    // The mask keeps the permission bits and drops the file type. 0600 lets the owner read and
    // write and gives nobody else access.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_EQ(Stored()["token"], "t");
}

TEST_F(RemoteSessionFile, SignOutDropsTheFileEvenWhenTheServerRefuses) {
    auto client = Open();
    client->SignInAnonymously();
    // Makes sure that the sign-in wrote a file; otherwise its absence after the sign-out would
    // prove nothing.
    ASSERT_TRUE(std::filesystem::exists(file));
    client->SignOut();  // the server answers the DELETE with 500
    EXPECT_FALSE(std::filesystem::exists(file));
    EXPECT_EQ(Open()->Connect(), std::nullopt) << "the next start signs nobody in";
}

}  // namespace
