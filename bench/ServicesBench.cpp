// Leaderboard speed on boards of 10,000 and 1,000,000 entries: adding a score, the top-100
// page, a player's rank and the entries around a player. The back end is called directly:
// the latency and the frame loop around it are the same for every board size.
#include <benchmark/benchmark.h>

#include <unistd.h>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <random>
#include <set>
#include <string>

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

}  // namespace

BENCHMARK(BM_Top100Page)->Arg(10000)->Arg(1000000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RankLookup)->Arg(10000)->Arg(1000000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EntriesAroundPlayer)->Arg(10000)->Arg(1000000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AddPlayerScore)->Arg(10000)->Arg(1000000)->Unit(benchmark::kMicrosecond);
