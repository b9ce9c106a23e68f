// cinecube-server under load, on loopback against a PostgreSQL cluster of its own:
// - concurrent players signing in and submitting scores: submissions per second, p50 and p99
//   latency, and a check that every accepted best is on the board afterwards;
// - ranks and pages on a board of 10,000,000 entries seeded in SQL.
#include <benchmark/benchmark.h>
#include <httplib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <nlohmann/json.hpp>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "ServerHarness.h"

using nlohmann::json;
using testing_support::PgCluster;
using testing_support::ServerProcess;
using Clock = std::chrono::steady_clock;

namespace {

// Submissions post to this path as it stands; the reads append "/around-me" or a query string to
// it.
constexpr const char* kScores = "/v1/leaderboards/leaderboard_all_time/scores";

// A player with a keep-alive connection of its own.
struct Player {
    // Signs in with an empty POST and keeps the token from the reply as a bearer header, which
    // every later request must pass along. Anything but a 201 throws, so no player exists without
    // a token.
    explicit Player(const std::string& url) : http(url) {
        http.set_keep_alive(true);
        // Without this, Nagle's algorithm could hold back small writes until an earlier one is
        // acknowledged, and the wait would show up as server latency.
        http.set_tcp_nodelay(true);
        auto res = http.Post("/v1/players", "", "application/json");
        if (!res || res->status != 201)
            throw std::runtime_error("sign-in failed");
        headers = {
            {"Authorization", "Bearer " + json::parse(res->body)["token"].get<std::string>()}};
    }
    httplib::Client http;
    httplib::Headers headers;
};

// Sorts `v` in place and picks one sample without interpolating. With 10 samples, p = 0.99 gives
// index 9, the largest; p = 1 would give 10, which the cap brings back to 9. An empty `v` gives 0.
double Percentile(std::vector<double>& v, double p) {
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, static_cast<std::size_t>(p * v.size()))];
}

// range(1): the cluster's durability (PgCluster::Durability).
void BM_ServerSubmissions(benchmark::State& state) {
    if (const std::string why = PgCluster::Missing(); !why.empty()) {
        state.SkipWithError(why.c_str());
        return;
    }
    const int clients = static_cast<int>(state.range(0));
    constexpr int kPerClient = 400;
    PgCluster cluster(static_cast<PgCluster::Durability>(state.range(1)));
    const std::string db = cluster.NewDatabase();
    // Players hold their connections open for the whole run, so the thread count grows with them:
    // 32 clients get 40 threads.
    ServerProcess server(cluster.ConnInfo(db), {"--threads", std::to_string(clients + 8)});
    for (auto _ : state) {
        std::vector<std::unique_ptr<Player>> players;
        // Sign-ins run one after another on this thread, so their rate is a sequential one, unlike
        // that of the submissions.
        const auto signInStart = Clock::now();
        for (int i = 0; i < clients; ++i)
            players.push_back(std::make_unique<Player>(server.Url()));
        const double signInSeconds =
            std::chrono::duration<double>(Clock::now() - signInStart).count();
        // One slot per client, sized before any thread starts: each thread writes only to index
        // `i`, so these vectors need no lock. Only `failed` is shared by the writers, hence
        // atomic.
        std::vector<std::vector<double>> latencies(clients);
        // -1 lies below every score drawn (0 to 5000), so the first accepted one replaces it.
        std::vector<double> best(clients, -1);
        std::atomic<int> failed{0};
        const auto start = Clock::now();
        std::vector<std::thread> threads;
        for (int i = 0; i < clients; ++i) {
            // `i` is captured by value because the loop goes on changing it; the rest is by
            // reference and outlives the threads, which are joined below.
            threads.emplace_back([&, i] {
                // Seeding with the client's index gives clients different sequences that repeat
                // from run to run.
                std::mt19937 random(i);
                std::uniform_int_distribution<int> score(0, 5000);
                latencies[i].reserve(kPerClient);
                for (int k = 0; k < kPerClient; ++k) {
                    const int s = score(random);
                    const auto t0 = Clock::now();
                    auto res = players[i]->http.Post(kScores, players[i]->headers,
                                                     json{{"score", s}}.dump(), "application/json");
                    // Taken before the status check, so failed attempts count in the percentiles
                    // and the rate too; parsing the reply is left out.
                    latencies[i].push_back(
                        std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
                    if (!res || res->status != 200) {
                        ++failed;
                        continue;
                    }
                    // The score comes from the reply, and the maximum holds whether the server
                    // answers with the new score or the standing best.
                    best[i] = std::max(best[i], json::parse(res->body)["score"].get<double>());
                }
            });
        }
        for (auto& t : threads)
            t.join();
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        std::vector<double> all;
        for (auto& l : latencies)
            all.insert(all.end(), l.begin(), l.end());
        // Every accepted best is on the board, as the player's own entry.
        int lost = 0;
        // Runs after the joins, so `best` is final. Scores are whole numbers that a double holds
        // exactly, so != is a sound comparison; a failed request also counts as lost.
        for (int i = 0; i < clients; ++i) {
            auto res = players[i]->http.Get(std::string(kScores) + "/around-me?rangeLimit=0",
                                            players[i]->headers);
            if (!res || res->status != 200 ||
                json::parse(res->body)["results"][0]["score"].get<double>() != best[i]) {
                ++lost;
            }
        }
        state.counters["submissions_per_s"] = all.size() / seconds;
        state.counters["sign_ins_per_s"] = clients / signInSeconds;
        state.counters["p50_ms"] = Percentile(all, 0.50);
        state.counters["p99_ms"] = Percentile(all, 0.99);
        state.counters["failed"] = failed.load();
        state.counters["lost_bests"] = lost;
    }
}
// The second argument is cast to PgCluster::Durability. One iteration is the full load, 32 x 400 =
// 12,800 submissions for the first row, and the counters are assigned, not summed. The reported
// time also covers the sign-ins and the final check, so read throughput from the counters.
BENCHMARK(BM_ServerSubmissions)
    ->ArgNames({"clients", "durability"})
    ->Args({32, 1})
    ->Args({64, 1})
    ->Args({32, 2})
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

// One board of 10,000,000 entries with the game's kind of scores (whole numbers, most of
// them low, so that most entries tie with many others), seeded in SQL once.
struct BigBoard {
    // Built on the first call and shared by the 10M benchmarks, so a run that filters them all out
    // never pays for the seeding.
    static BigBoard& Get() {
        static BigBoard board;
        return board;
    }
    BigBoard()
        : cluster(PgCluster::Durability::None),
          db(cluster.NewDatabase()),
          server(cluster.ConnInfo(db), {"--threads", "8"}),
          me(server.Url()) {
        // Order matters: scores select from players, and both rank tables are counted from the
        // finished scores. Squaring random() skews scores low within 0 to 299: a draw of 0.5 gives
        // 75, and about 45,000 entries tie at 40. A lower pk gets a higher earliness, and `>> 14`
        // groups 16,384 consecutive values into one block. VACUUM comes last, to see all the rows,
        // and cannot run inside a transaction block.
        for (const char* step : {
                 "INSERT INTO players (id, tag, name) "
                 "SELECT 'seed' || g, lpad((g % 10000)::text, 4, '0'), "
                 "'Seed' || g || '#' || lpad((g % 10000)::text, 4, '0') "
                 "FROM generate_series(1, 10000000) g",
                 "INSERT INTO scores (board, period, player, score, earliness, updated_at) "
                 "SELECT b.id, 0, p.pk, floor(300 * random() ^ 2), 4611686018427387904 - p.pk, "
                 "now() FROM players p, boards b "
                 "WHERE b.name = 'leaderboard_all_time' AND p.id LIKE 'seed%'",
                 "SELECT setval('score_order', 20000000)",
                 "INSERT INTO rank_buckets SELECT board, period, floor(score), count(*) "
                 "FROM scores GROUP BY board, period, floor(score)",
                 "INSERT INTO rank_blocks SELECT board, period, score, earliness >> 14, count(*) "
                 "FROM scores GROUP BY board, period, score, earliness >> 14",
                 "VACUUM ANALYZE",
             }) {
            cluster.Sql(db, step);
        }
        // The benchmark's player sits among many ties, half way down the board.
        me.http.Post(kScores, me.headers, R"({"score": 40})", "application/json");
    }
    // Declaration order is construction order: each member needs those before it. Destruction runs
    // in reverse, so the server goes before its cluster.
    PgCluster cluster;
    std::string db;
    ServerProcess server;
    Player me;
};

void Timed(benchmark::State& state, const std::string& path) {
    if (const std::string why = PgCluster::Missing(); !why.empty()) {
        state.SkipWithError(why.c_str());
        return;
    }
    // Fetched before the loop, so seeding stays out of the timing.
    BigBoard& board = BigBoard::Get();
    for (auto _ : state) {
        auto res = board.me.http.Get(path, board.me.headers);
        if (!res || res->status != 200) {
            state.SkipWithError("request failed");
            return;
        }
        benchmark::DoNotOptimize(res->body.size());
    }
}

void BM_Rank10M(benchmark::State& state) {
    Timed(state, std::string(kScores) + "/around-me?rangeLimit=5");
}
void BM_TopPage10M(benchmark::State& state) {
    Timed(state, std::string(kScores) + "?limit=100");
}
void BM_DeepPage10M(benchmark::State& state) {
    Timed(state, std::string(kScores) + "?limit=100&offset=" + std::to_string(state.range(0)));
}
void BM_Submit10M(benchmark::State& state) {
    if (const std::string why = PgCluster::Missing(); !why.empty()) {
        state.SkipWithError(why.c_str());
        return;
    }
    BigBoard& board = BigBoard::Get();
    double score = 40;
    for (auto _ : state) {
        score += 0.001;  // an improvement every time: counts move and the rank is taken
        auto res = board.me.http.Post(kScores, board.me.headers, json{{"score", score}}.dump(),
                                      "application/json");
        benchmark::DoNotOptimize(res);
    }
}
BENCHMARK(BM_Rank10M)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TopPage10M)->Unit(benchmark::kMillisecond);
// With the benchmark's own player the board has 10,000,001 entries, so the deeper page still comes
// back full.
BENCHMARK(BM_DeepPage10M)->Arg(5000000)->Arg(9999900)->Unit(benchmark::kMillisecond);
// Registered after the reads because it raises the shared player's score; in the default order
// they still find it at 40.
BENCHMARK(BM_Submit10M)->Unit(benchmark::kMillisecond);

}  // namespace

// Defines main() for the benchmarks linked into this program; a second definition would fail to
// link.
BENCHMARK_MAIN();
