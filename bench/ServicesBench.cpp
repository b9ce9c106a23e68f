// Leaderboard speed on boards of 10,000 and 1,000,000 entries: adding a score, the top-100
// page, a player's rank and the entries around a player. The back end is called directly:
// the latency and the frame loop around it are the same for every board size. Then the cold
// start of the large board as the game meets it: the first submission of a run, through the
// services and the frame loop, beside a bare SQLite open and indexed rank query.
#include <benchmark/benchmark.h>

#include <unistd.h>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <random>
#include <set>
#include <string>

#include <sqlite3.h>

#include <algorithm>
#include <thread>

#include "Paired.h"
#include "engine/core/Application.h"
#include "engine/services/Services.h"

namespace {

constexpr const char* kBoards =
    R"([{"id": "board_10000", "resetDaily": false}, {"id": "board_1000000", "resetDaily": false}])";

// One application whose back end holds both boards, filled on first use, each in one
// transaction straight through the store.
class BenchData {
public:
    static BenchData& Get() {
        static BenchData data;
        return data;
    }
    engine::LocalBackend& Backend() { return app_->Get<engine::Services>().Backend(); }
    const std::filesystem::path& Dir() const { return dir_; }

    std::string Board(int size) {
        const std::string board = "board_" + std::to_string(size);
        if (filled_.insert(size).second)
            Fill(board, size);
        return board;
    }
    static std::string PlayerId(int size, int i) {
        return "p" + std::to_string(size) + "_" + std::to_string(i);
    }

    ~BenchData() {
        app_.reset();
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }

private:
    BenchData()
        : dir_(std::filesystem::temp_directory_path() /
               ("cinecube-bench-services-" + std::to_string(::getpid()))) {
        std::filesystem::remove_all(dir_);
        engine::AppOptions options;
        options.dataDir = dir_;
        options.assetsRoot = CINECUBE_ASSETS_DIR;
        options.logToConsole = false;
        options.settings["services-leaderboards"] = kBoards;
        app_ = std::make_unique<engine::Application>(options);
    }

    void Fill(const std::string& board, int size) {
        auto& store = Backend().Store();
        std::mt19937 random(size);
        std::uniform_int_distribution<int> score(0, size);  // many ties, as in the game
        store.InTransaction([&] {
            for (int i = 0; i < size; ++i) {
                const std::string id = PlayerId(size, i);
                store.CreatePlayer({id, "Player(" + std::to_string(i) + ")#0000", "0000"});
                store.PutScore(board, "", id, score(random), "2026-12-27T12:00:00.000Z");
            }
        });
        // The first rank asked loads the board's rank index; that happens once per run of
        // the application and is timed here, apart from the lookups.
        const auto start = std::chrono::steady_clock::now();
        store.PlayerEntry(board, "", PlayerId(size, 0));
        const std::chrono::duration<double, std::milli> load =
            std::chrono::steady_clock::now() - start;
        std::fprintf(stderr, "rank index of %d entries loaded in %.1f ms\n", size, load.count());
    }

    std::filesystem::path dir_;
    std::unique_ptr<engine::Application> app_;
    std::set<int> filled_;
};

void BM_AddPlayerScore(benchmark::State& state) {
    const int size = static_cast<int>(state.range(0));
    auto& data = BenchData::Get();
    const std::string board = data.Board(size);
    const std::string player = BenchData::PlayerId(size, size / 2);
    double score = size;  // every submission is a new best, so each one writes
    for (auto _ : state) {
        benchmark::DoNotOptimize(data.Backend().AddPlayerScore(board, player, ++score));
    }
}

void BM_Top100Page(benchmark::State& state) {
    const int size = static_cast<int>(state.range(0));
    auto& data = BenchData::Get();
    const std::string board = data.Board(size);
    engine::GetScoresOptions options;
    options.limit = 100;
    for (auto _ : state)
        benchmark::DoNotOptimize(data.Backend().GetScores(board, options));
}

// The rank of a player in the middle of the board: the worst case of counting those above.
void BM_RankLookup(benchmark::State& state) {
    const int size = static_cast<int>(state.range(0));
    auto& data = BenchData::Get();
    const std::string board = data.Board(size);
    const std::string player = BenchData::PlayerId(size, size / 3);
    for (auto _ : state) {
        benchmark::DoNotOptimize(data.Backend().Store().PlayerEntry(board, "", player));
    }
}

void BM_EntriesAroundPlayer(benchmark::State& state) {
    const int size = static_cast<int>(state.range(0));
    auto& data = BenchData::Get();
    const std::string board = data.Board(size);
    const std::string player = BenchData::PlayerId(size, size / 3);
    engine::GetPlayerRangeOptions options;
    options.rangeLimit = 5;
    for (auto _ : state) {
        benchmark::DoNotOptimize(data.Backend().GetPlayerRange(board, player, options));
    }
}

// The anchor of a cold rank: open the file, count the entries above a score through the
// rank-ordered index, close.
long long BareIndexedRank(const std::filesystem::path& file, const std::string& board,
                          double score) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* q = nullptr;
    sqlite3_prepare_v2(db,
                       "SELECT count(*) FROM scores WHERE board = ?1 AND period = '' AND "
                       "score > ?2",
                       -1, &q, nullptr);
    sqlite3_bind_text(q, 1, board.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_double(q, 2, score);
    const long long above = sqlite3_step(q) == SQLITE_ROW ? sqlite3_column_int64(q, 0) : -1;
    sqlite3_finalize(q);
    sqlite3_close(db);
    return above;
}

// The first submission of a run on the 1,000,000-entry board: a new application on the
// board's data folder (no latency), signed in, submits a new best and steps frames a
// millisecond apart until the answer is in. The time is what the main thread spent in those
// frames; "longest_frame_ms" is the longest of them, "answer_ms" the wall time to the answer.
void BM_LeaderboardColdStart(benchmark::State& state) {
    constexpr int kSize = 1000000;
    auto& data = BenchData::Get();
    const std::string board = data.Board(kSize);
    const std::filesystem::path file = data.Dir() / "services.sqlite";
    bench_support::Paired paired(state);
    double longest = 0, answer = 0;
    double score = 2.0 * kSize;
    for (auto _ : state) {
        engine::AppOptions options;
        options.dataDir = data.Dir();
        options.assetsRoot = CINECUBE_ASSETS_DIR;
        options.logToConsole = false;
        options.settings["services-leaderboards"] = kBoards;
        options.settings["services-latency-ms"] = "0";
        engine::Application app(options);
        auto& services = app.Get<engine::Services>();
        auto ready = services.Initialize({"production"});
        engine::HeadlessRunner(app, 0.001).Until([&] { return ready.IsReady(); }, 1000);
        auto signIn = services.Authentication().SignInAnonymously();
        engine::HeadlessRunner(app, 0.001).Until([&] { return signIn.IsReady(); }, 1000);

        const auto start = std::chrono::steady_clock::now();
        double inFrames = 0, worst = 0;
        auto task = services.Leaderboards().AddPlayerScore(board, ++score);
        while (!task.IsReady()) {
            const auto frameStart = std::chrono::steady_clock::now();
            app.Frame(0.001);
            const std::chrono::duration<double> frame =
                std::chrono::steady_clock::now() - frameStart;
            inFrames += frame.count();
            worst = std::max(worst, frame.count());
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        const std::chrono::duration<double> toAnswer = std::chrono::steady_clock::now() - start;
        benchmark::DoNotOptimize(task.Result());
        const double anchor = bench_support::Now(bench_support::Clock::Wall);
        benchmark::DoNotOptimize(BareIndexedRank(file, board, kSize / 2.0));
        paired.Record(inFrames, bench_support::Now(bench_support::Clock::Wall) - anchor);
        longest = std::max(longest, worst);
        answer = std::max(answer, toAnswer.count());
    }
    state.counters["longest_frame_ms"] = longest * 1e3;
    state.counters["answer_ms"] = answer * 1e3;
}

}  // namespace

BENCHMARK(BM_LeaderboardColdStart)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Top100Page)->Arg(10000)->Arg(1000000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RankLookup)->Arg(10000)->Arg(1000000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EntriesAroundPlayer)->Arg(10000)->Arg(1000000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AddPlayerScore)->Arg(10000)->Arg(1000000)->Unit(benchmark::kMicrosecond);
