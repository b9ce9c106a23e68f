// cinecube-server over HTTP: who may do what, what is refused, and what concurrency and
// restarts must not break.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <linux/inet_diag.h>
#include <linux/netlink.h>
#include <linux/sock_diag.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cctype>
#include <cfloat>
#include <cmath>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "Database.h"
#include "ServerHarness.h"

using nlohmann::json;
using testing::HasSubstr;
using testing_support::PgCluster;
using testing_support::ServerFixture;

namespace {

constexpr const char* kScores = "/v1/leaderboards/leaderboard_all_time/scores";

// A raw HTTP client holding one player's token.
struct Player {
    explicit Player(const std::string& url) : http(url) {
        auto res = http.Post("/v1/players", "", "application/json");
        EXPECT_TRUE(res && res->status == 201);
        const json reply = json::parse(res->body);
        token = reply["token"];
        id = reply["player"]["id"];
    }
    httplib::Headers Auth() const { return {{"Authorization", "Bearer " + token}}; }
    httplib::Result Submit(const std::string& body) {
        return http.Post(kScores, Auth(), body, "application/json");
    }
    json Get(const std::string& path) {
        auto res = http.Get(path, Auth());
        EXPECT_TRUE(res && res->status == 200) << path;
        return res ? json::parse(res->body, nullptr, false) : json();
    }
    httplib::Client http;
    std::string token;
    std::string id;
};

// The backlog of the TCP socket listening on 127.0.0.1:`port`, as the kernel reports it (what
// `ss -lt` shows as Send-Q), or -1 when no such socket is found.
int ListenBacklog(int port) {
    const int nl = socket(AF_NETLINK, SOCK_DGRAM | SOCK_CLOEXEC, NETLINK_SOCK_DIAG);
    if (nl < 0)
        return -1;
    struct {
        nlmsghdr header;
        inet_diag_req_v2 request;
    } ask{};
    ask.header.nlmsg_len = sizeof(ask);
    ask.header.nlmsg_type = SOCK_DIAG_BY_FAMILY;
    ask.header.nlmsg_flags = NLM_F_REQUEST | NLM_F_DUMP;
    ask.request.sdiag_family = AF_INET;
    ask.request.sdiag_protocol = IPPROTO_TCP;
    ask.request.idiag_states = 1u << TCP_LISTEN;
    int backlog = -1;
    if (send(nl, &ask, sizeof(ask), 0) == static_cast<ssize_t>(sizeof(ask))) {
        alignas(nlmsghdr) char buffer[16384];
        for (bool done = false; !done;) {
            ssize_t length = recv(nl, buffer, sizeof(buffer), 0);
            if (length <= 0)
                break;
            for (auto* h = reinterpret_cast<nlmsghdr*>(buffer); NLMSG_OK(h, length);
                 h = NLMSG_NEXT(h, length)) {
                if (h->nlmsg_type == NLMSG_DONE || h->nlmsg_type == NLMSG_ERROR) {
                    done = true;
                    break;
                }
                const auto* msg = static_cast<const inet_diag_msg*>(NLMSG_DATA(h));
                if (ntohs(msg->id.idiag_sport) == port)
                    backlog = static_cast<int>(msg->idiag_wqueue);
            }
        }
    }
    close(nl);
    return backlog;
}

struct ServerApi : ::testing::Test {
    std::unique_ptr<ServerFixture> db;
    void SetUp() override {
        if (const std::string why = PgCluster::Missing(); !why.empty())
            GTEST_SKIP() << why;
        db = std::make_unique<ServerFixture>();
    }
    std::string Url() const { return db->server.Url(); }
};

TEST_F(ServerApi, ATokenActsOnlyForItsOwnPlayer) {
    Player ann(Url()), ben(Url());
    ASSERT_EQ(ben.Submit(R"({"score": 5})")->status, 200);
    // Ann's token with Ben's id in the body still submits for Ann.
    auto res = ann.Submit(json{{"score", 50}, {"playerId", ben.id}}.dump());
    ASSERT_EQ(res->status, 200);
    EXPECT_EQ(json::parse(res->body)["playerId"], ann.id);
    const json page = ann.Get(std::string(kScores) + "?limit=10");
    ASSERT_EQ(page["results"].size(), 2u);
    EXPECT_EQ(page["results"][1]["playerId"], ben.id);
    EXPECT_EQ(page["results"][1]["score"], 5.0) << "Ben's best is his own";

    // No token, a made-up one, or an ended session: refused, and nothing stored.
    // Anything but the issued form (64 lowercase hex digits) never reaches the database.
    std::string upper = ann.token;
    for (auto& ch : upper)
        ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    httplib::Client anon(Url());
    for (const std::string& auth :
         {std::string(), "Bearer " + std::string(64, 'a'), "Basic " + ann.token, "Bearer " + upper,
          "Bearer " + ann.token.substr(1), "Bearer " + ann.token + "0",
          "Bearer " + std::string(64, '\xff'), "Bearer \xff" + ann.token.substr(1),
          "Bearer " + ann.token.substr(0, 32) + std::string(31, ' ') + "x",
          "Bearer " + std::string(5000, 'a')}) {
        SCOPED_TRACE(auth.substr(0, 80));
        const httplib::Headers headers =
            auth.empty() ? httplib::Headers{} : httplib::Headers{{"Authorization", auth}};
        auto refused = anon.Post(kScores, headers, R"({"score": 99})", "application/json");
        ASSERT_TRUE(refused);
        EXPECT_EQ(refused->status, 401);
        EXPECT_THAT(json::parse(refused->body)["error"].get<std::string>(),
                    HasSubstr("Not signed in"));
        // Ending a well-formed but unknown session has nothing to end and is no fault.
        const bool wellFormed = auth == "Bearer " + std::string(64, 'a');
        auto ended = anon.Delete("/v1/session", headers);
        ASSERT_TRUE(ended);
        EXPECT_EQ(ended->status, wellFormed ? 204 : 401);
    }
    EXPECT_THAT(db->server.LogText(), ::testing::Not(HasSubstr("[error]")))
        << "a bad token is the caller's fault, not the server's";
    EXPECT_EQ(ben.http.Delete("/v1/session", ben.Auth())->status, 204);
    EXPECT_EQ(ben.Submit(R"({"score": 99})")->status, 401);
    EXPECT_EQ(ann.Get(kScores)["total"], 2);
    EXPECT_EQ(ann.Get(kScores)["results"][0]["score"], 50.0);

    // The database keeps only hashes, and the log never shows a token.
    const std::string stored = testing_support::SharedCluster().Value(
        db->database, "SELECT string_agg(encode(token_hash, 'hex'), ',') FROM sessions");
    EXPECT_THAT(stored, ::testing::Not(HasSubstr(ann.token)));
    EXPECT_THAT(db->server.LogText(), ::testing::Not(HasSubstr(ann.token)));
}

TEST_F(ServerApi, MalformedRequestsGetAReasonAndChangeNothing) {
    Player ann(Url());
    ASSERT_EQ(ann.Submit(R"({"score": 7})")->status, 200);
    struct Case {
        const char* method;
        std::string path;
        std::string body;
        int status;
        const char* reason;
    };
    const std::vector<Case> cases = {
        {"POST", kScores, "{not json", 400, "not a JSON object"},
        {"POST", kScores, "[1, 2]", 400, "not a JSON object"},
        {"POST", kScores, R"({"score": "70"})", 400, "not a finite number"},
        {"POST", kScores, R"({"score": 1e999})", 400, "not a JSON object"},  // beyond a double
        {"POST", kScores, R"({"score": 1e10})", 400, "out of range"},
        {"POST", kScores, R"({"score": -3})", 400, "out of range"},
        {"POST", kScores, R"({})", 400, "not a finite number"},
        {"POST", kScores, R"({"score": 70, "pad": ")" + std::string(20000, 'x') + "\"}", 413,
         "too large"},
        {"POST", "/v1/leaderboards/nope/scores", R"({"score": 70})", 404, "Leaderboard not found"},
        {"GET", std::string(kScores) + "?limit=abc", "", 400, "not a whole number"},
        {"GET", std::string(kScores) + "?limit=10x", "", 400, "not a whole number"},
        {"GET", std::string(kScores) + "?limit=0", "", 400, "Page size"},
        {"GET", std::string(kScores) + "?offset=-1", "", 400, "offset"},
        {"GET", std::string(kScores) + "/around-me?rangeLimit=51", "", 400, "Range limit"},
        {"PUT", "/v1/me/name", R"({"name": 12})", 400, "Invalid player name"},
        {"PUT", "/v1/me/name", R"({"name": ""})", 400, "Invalid player name"},
        {"PUT", "/v1/me/name", json{{"name", std::string(51, 'n')}}.dump(), 400, "longer than 50"},
        {"PUT", "/v1/me/name", "{\"name\": \"\\udc00x\"}", 400, "not a JSON object"},
        // The database would keep a name only up to a NUL ("Player#0042" here, another's name).
        {"PUT", "/v1/me/name", R"({"name": "Player#0042\u0000x"})", 400, "NUL character"},
        {"PUT", "/v1/me/name", R"({"name": "\u0000"})", 400, "NUL character"},
        // Subnormal scores: PostgreSQL keeps them, but they are no score a game gives.
        {"POST", kScores, R"({"score": 5e-324})", 400, "subnormal"},
        {"POST", kScores, R"({"score": 2.2250738585072e-308})", 400, "subnormal"},
        // Ids that are not UTF-8 are quoted in the reason without breaking the reply.
        {"POST", "/v1/leaderboards/%FF/scores", R"({"score": 70})", 404, "Leaderboard not found"},
        {"GET", "/v1/leaderboards/%FF/scores", "", 404, "Leaderboard not found"},
        {"GET", "/v1/leaderboards/%FF%FE/scores/around-me", "", 404, "Leaderboard not found"},
        {"POST", "/v1/functions/%C3%28", "", 404, "Cloud function not found"},
        {"POST", "/v1/functions/DropTables", "", 404, "Cloud function not found"},
        {"GET", "/v1/nothing-here", "", 404, "No such resource"},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(std::string(k.method) + " " + k.path.substr(0, 60) + " " +
                     k.body.substr(0, 40));
        httplib::Result res = std::string(k.method) == "GET" ? ann.http.Get(k.path, ann.Auth())
                              : std::string(k.method) == "PUT"
                                  ? ann.http.Put(k.path, ann.Auth(), k.body, "application/json")
                                  : ann.http.Post(k.path, ann.Auth(), k.body, "application/json");
        ASSERT_TRUE(res);
        EXPECT_EQ(res->status, k.status);
        const json reply = json::parse(res->body, nullptr, false);
        ASSERT_TRUE(reply.contains("error")) << res->body;
        EXPECT_THAT(reply["error"].get<std::string>(), HasSubstr(k.reason));
    }
    const json page = ann.Get(kScores);
    EXPECT_EQ(page["total"], 1);
    EXPECT_EQ(page["results"][0]["score"], 7.0);
    EXPECT_EQ(ann.Get("/v1/me")["name"].get<std::string>().substr(0, 7), "Player#");
    EXPECT_THAT(db->server.LogText(), ::testing::Not(HasSubstr("[error]")));

    // Without --test-clock nobody can set the clock.
    testing_support::ServerProcess plain(testing_support::SharedCluster().ConnInfo(db->database));
    httplib::Client http(plain.Url());
    auto res = http.Put("/test/clock", R"({"now": "2030-01-01T00:00:00Z"})", "application/json");
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 404);
}

TEST_F(ServerApi, TheSmallestScoresAreStoredAndReadBack) {
    Player ann(Url()), ben(Url());
    // The smallest normal double is a score like any other.
    auto res = ann.Submit(R"({"score": 2.2250738585072014e-308})");
    ASSERT_EQ(res->status, 200) << res->body;
    EXPECT_EQ(json::parse(res->body)["score"], DBL_MIN);
    // A subnormal already in the table (the server once took them) must not break any read.
    testing_support::SharedCluster().Value(
        db->database,
        "SELECT rank FROM submit_score((SELECT id FROM boards WHERE name = "
        "'leaderboard_all_time'), 0, (SELECT pk FROM players WHERE id = '" +
            ben.id + "'), 5e-324, now())");
    const json page = ann.Get(std::string(kScores) + "?limit=10");
    ASSERT_EQ(page["results"].size(), 2u) << page.dump();
    EXPECT_EQ(page["results"][1]["playerId"], ben.id);
    EXPECT_EQ(page["results"][1]["score"], 5e-324);
    const json around = ben.Get(std::string(kScores) + "/around-me?rangeLimit=1");
    ASSERT_EQ(around["results"].size(), 2u) << around.dump();
    EXPECT_EQ(around["results"][1]["score"], 5e-324);
    EXPECT_EQ(around["results"][1]["rank"], 1);
}

TEST_F(ServerApi, TheDatabaseLayerRefusesNulAndReadsEveryDouble) {
    cinecube_server::Connection c(testing_support::SharedCluster().ConnInfo(db->database));
    // libpq would cut the text at the NUL: refuse it rather than store something else.
    EXPECT_THROW(c.Exec("echo", "SELECT $1::text", {std::string("Player#0042\0x", 13)}),
                 std::invalid_argument);
    EXPECT_EQ(c.Exec("echo", "SELECT $1::text", {"Player#0042"}).Text(0, 0), "Player#0042");
    const cinecube_server::Rows rows =
        c.Exec("doubles",
               "SELECT 5e-324::float8, 2.2250738585072014e-308::float8, 0.1::float8, "
               "1e9::float8, 'NaN'::text",
               {});
    EXPECT_EQ(rows.Double(0, 0), 5e-324);
    EXPECT_EQ(rows.Double(0, 1), DBL_MIN);
    EXPECT_EQ(rows.Double(0, 2), 0.1);
    EXPECT_EQ(rows.Double(0, 3), 1e9);
    EXPECT_EQ(std::isnan(rows.Double(0, 4)), true);
}

TEST_F(ServerApi, ConcurrentFirstRunsGetDistinctNumbersAndOnePlayerKeepsOne) {
    constexpr int kPlayers = 24;
    std::vector<std::unique_ptr<Player>> players;
    for (int i = 0; i < kPlayers; ++i)
        players.push_back(std::make_unique<Player>(Url()));
    // The sign-ins' idle connections would each hold a server thread meanwhile.
    for (auto& p : players)
        p->http.stop();
    // Each player asks twice at once, as two first runs of one game might.
    std::vector<std::string> counts(kPlayers * 2);
    std::vector<std::thread> threads;
    for (int i = 0; i < kPlayers * 2; ++i) {
        threads.emplace_back([&, i] {
            httplib::Client http(Url());
            auto res = http.Post("/v1/functions/CountUser", players[i / 2]->Auth(), "",
                                 "application/json");
            if (res && res->status == 200)
                counts[i] = json::parse(res->body)["count"];
        });
    }
    for (auto& t : threads)
        t.join();
    std::set<std::string> distinct;
    for (int i = 0; i < kPlayers; ++i) {
        EXPECT_EQ(counts[2 * i], counts[2 * i + 1]) << "one player, one number";
        distinct.insert(counts[2 * i]);
    }
    EXPECT_EQ(distinct.size(), static_cast<std::size_t>(kPlayers)) << "no number twice";
    std::set<int> numbers;
    for (const auto& c : distinct)
        numbers.insert(std::stoi(c));
    EXPECT_EQ(*numbers.begin(), 1);
    EXPECT_EQ(*numbers.rbegin(), kPlayers) << "increasing from 1 without gaps";
}

TEST_F(ServerApi, ABurstOfNewConnectionsFitsTheListenQueue) {
    // With the HTTP library's backlog of 5, forty players connecting at once overflowed the
    // queue; the stalled handshakes then missed the first request's time-out.
    const int backlog = ListenBacklog(db->server.Port());
    ASSERT_NE(backlog, -1) << "no listening socket found on port " << db->server.Port();
    EXPECT_GE(backlog, 128);
}

TEST_F(ServerApi, ConcurrentSubmissionsKeepRanksAndPagesInStep) {
    // Players overtake each other from many threads; afterwards every rank, every page and
    // the total must agree with the scores as they stand.
    constexpr int kPlayers = 40, kRounds = 6;
    std::vector<std::unique_ptr<Player>> players;
    for (int i = 0; i < kPlayers; ++i)
        players.push_back(std::make_unique<Player>(Url()));
    for (auto& p : players)
        p->http.stop();  // an idle connection holds a server thread
    std::vector<std::thread> threads;
    std::atomic<int> failures{0};
    for (int i = 0; i < kPlayers; ++i) {
        threads.emplace_back([&, i] {
            // Requests wait on each other's row locks; on a loaded machine that can take a
            // while, which is not the failure this test looks for.
            httplib::Client http(Url());
            http.set_read_timeout(60, 0);
            for (int r = 0; r < kRounds; ++r) {
                // Crossing scores (and ties at .5 steps) so that buckets and blocks swap.
                const double score = (i % 2 ? r * 10 : (kRounds - r) * 3) + (i % 3) * 0.5 + r;
                const std::string body = json{{"score", score}}.dump();
                auto res = http.Post(kScores, players[i]->Auth(), body, "application/json");
                // On a loaded machine the server may drop an idle keep-alive connection just
                // as the next request goes out; a best is kept however often it is sent.
                if (!res)
                    res = http.Post(kScores, players[i]->Auth(), body, "application/json");
                if (!res || res->status != 200) {
                    ++failures;
                    ADD_FAILURE() << (res ? res->body : httplib::to_string(res.error()));
                }
            }
        });
    }
    for (auto& t : threads)
        t.join();
    EXPECT_EQ(failures, 0);
    const json page = players[0]->Get(std::string(kScores) + "?limit=100");
    EXPECT_EQ(page["total"], kPlayers);
    ASSERT_EQ(page["results"].size(), static_cast<std::size_t>(kPlayers));
    for (int i = 0; i < kPlayers; ++i) {
        const json& e = page["results"][i];
        EXPECT_EQ(e["rank"], i);
        if (i > 0) {
            EXPECT_LE(e["score"].get<double>(), page["results"][i - 1]["score"].get<double>());
        }
        // Pages that start anywhere agree with the top page.
        const json one =
            players[0]->Get(std::string(kScores) + "?limit=1&offset=" + std::to_string(i));
        EXPECT_EQ(one["results"][0]["playerId"], e["playerId"]) << "offset " << i;
    }
    for (int i = 0; i < kPlayers; i += 7) {
        const json around = players[i]->Get(std::string(kScores) + "/around-me?rangeLimit=0");
        const json& mine = around["results"][0];
        EXPECT_EQ(page["results"][mine["rank"].get<int>()]["playerId"], players[i]->id);
    }
}

}  // namespace
