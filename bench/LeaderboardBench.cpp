// The leaderboard screen on a board of 1,000,000 entries with the services' latency at 0: a
// whole view (submission, count, the top 100 read, 100 rows cloned and laid out), each service
// call it makes, the first overlay drawn after it, and a frame of scrolling. The rank index is
// warm: it is loaded once, before anything is timed.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <random>
#include <string>

#include "LeaderboardUIScript.h"
#include "engine/core/Application.h"
#include "engine/core/Scene.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/services/Services.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiDrawList.h"
#include "engine/ui/UiInput.h"

namespace {

constexpr int kBoardSize = 1000000;
constexpr int kTodaySize = 1000;
constexpr int kW = 540, kH = 960;
constexpr const char* kAllTime = LeaderboardUIScript::TopLeaderboardId;
constexpr const char* kDay = LeaderboardUIScript::TodayTopLeaderboardId;

// One application with the leaderboard scene open on a filled all-time board, the player
// signed in halfway down it.
class BoardScreen {
public:
    static BoardScreen& Get() {
        static BoardScreen screen;
        return screen;
    }
    engine::Application& App() { return *app_; }

    // Steps frames until `done` holds.
    template <class Pred>
    void Until(Pred done) {
        engine::HeadlessRunner run(*app_, 0.001);
        if (!run.Until(done, 100000))
            std::fprintf(stderr, "LeaderboardBench: a view never finished\n");
    }
    bool Interactable(const char* button) {
        return engine::ActiveScene()
            .FindPath(std::string("Canvas/") + button)
            ->GetComponent<engine::Button>()
            ->interactable;
    }
    // Clicks a board button and waits until its view has loaded.
    void ShowBoard(const char* button, const char* otherButton) {
        engine::ui::ClickObject(button);
        Until([&] { return Interactable("ButtonExit") && Interactable(otherButton); });
    }
    std::size_t Rows() {
        return engine::ActiveScene().FindPath("Canvas/Scores/Content")->ChildCount() - 1;
    }
    engine::SceneObject& LastRow() {
        return *engine::ActiveScene().FindPath("Canvas/Scores/Content")->Children().back();
    }

    ~BoardScreen() {
        app_.reset();
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }

private:
    BoardScreen()
        : dir_(std::filesystem::temp_directory_path() /
               ("cinecube-bench-leaderboard-" + std::to_string(::getpid()))) {
        std::filesystem::remove_all(dir_);
        engine::AppOptions options;
        options.dataDir = dir_;
        options.assetsRoot = CINECUBE_ASSETS_DIR;
        options.logToConsole = false;
        options.settings["services-latency-ms"] = "0";
        app_ = std::make_unique<engine::Application>(options);
        app_->Clock().SetDate("2026-12-27");

        auto& services = app_->Get<engine::Services>();
        Wait(services.Initialize({"production"}));
        Wait(services.Authentication().SignInAnonymously());
        Wait(services.Authentication().UpdatePlayerName("Bench(1)"));
        auto& prefs = app_->Get<engine::PreferenceStore>();
        prefs.SetString("username", "Bench");
        prefs.SetString("usernumber", "1");
        prefs.SetInt("HighScore", kBoardSize / 2);
        prefs.SetInt("HighScoreDay", kTodaySize / 2);
        prefs.SetString("HighScoreDayDate", "2026-12-27");
        prefs.Save();
        const auto start = std::chrono::steady_clock::now();
        Fill(kAllTime, kBoardSize);
        Fill(kDay, kTodaySize);
        // Loads the rank index, once per run of the application, before anything is timed.
        services.Backend().AddPlayerScore(kAllTime, services.Authentication().PlayerId(),
                                          kBoardSize / 2);
        const std::chrono::duration<double> filled = std::chrono::steady_clock::now() - start;
        std::fprintf(stderr, "LeaderboardBench: %d entries filled and indexed in %.1f s\n",
                     kBoardSize, filled.count());

        app_->Get<engine::ui::UiInput>().SetWindowSize(kW, kH);
        app_->Scenes().OpenFirst("LeaderboardScene");
        Until([&] { return Interactable("ButtonExit") && Interactable("ButtonTodayTop"); });
    }

    template <class T>
    void Wait(engine::Task<T>&& task) {
        Until([&] { return task.IsReady(); });
    }

    void Fill(const char* board, int size) {
        auto& store = app_->Get<engine::Services>().Backend().Store();
        std::mt19937 random(size);
        std::uniform_int_distribution<int> score(0, size);  // many ties, as in the game
        store.InTransaction([&] {
            for (int i = 0; i < size; ++i) {
                const std::string id = std::string(board) + "_" + std::to_string(i);
                store.CreatePlayer(
                    {id, "Player" + std::to_string(i) + "(" + std::to_string(i) + ")#0000",
                     "0000"});
                store.PutScore(board, "", id, score(random), "2026-12-27T12:00:00.000Z");
            }
        });
    }

    std::filesystem::path dir_;
    std::unique_ptr<engine::Application> app_;
};

// The all-time view from the click to its last row laid out. Today's small board is shown
// between two views, untimed, so that the all-time button can be clicked again.
void BM_LeaderboardView(benchmark::State& state) {
    auto& screen = BoardScreen::Get();
    if (screen.Rows() != 100) {
        state.SkipWithError("the all-time view does not show 100 rows");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        screen.ShowBoard("ButtonTodayTop", "ButtonTop");
        state.ResumeTiming();
        screen.ShowBoard("ButtonTop", "ButtonTodayTop");
        benchmark::DoNotOptimize(engine::ScreenRect(screen.LastRow(), kW, kH));
    }
}
BENCHMARK(BM_LeaderboardView)->Unit(benchmark::kMillisecond);

// Each service call of a view as the screen makes it, answered through the frame loop.
template <class Call>
void TimeCall(benchmark::State& state, Call call) {
    auto& screen = BoardScreen::Get();
    for (auto _ : state) {
        auto task = call();
        screen.Until([&] { return task.IsReady(); });
        benchmark::DoNotOptimize(task.Result());
    }
}
void BM_LeaderboardSubmission(benchmark::State& state) {
    TimeCall(state, [] { return LeaderboardUIScript::AddPlayerScore(kAllTime); });
}
void BM_LeaderboardCount(benchmark::State& state) {
    TimeCall(state, [] { return LeaderboardUIScript::GetTotalPlayers(kAllTime); });
}
void BM_LeaderboardTop100(benchmark::State& state) {
    TimeCall(state, [] { return LeaderboardUIScript::GetScores(kAllTime, 100); });
}
BENCHMARK(BM_LeaderboardSubmission)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LeaderboardCount)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LeaderboardTop100)->Unit(benchmark::kMillisecond);

// The first overlay after a view: the new rows' labels are drawn into their textures.
void BM_LeaderboardFirstDrawAfterView(benchmark::State& state) {
    auto& screen = BoardScreen::Get();
    engine::UiDrawList list;
    for (auto _ : state) {
        state.PauseTiming();
        screen.ShowBoard("ButtonTodayTop", "ButtonTop");
        screen.ShowBoard("ButtonTop", "ButtonTodayTop");
        state.ResumeTiming();
        engine::BuildUiDrawList(screen.App(), kW, kH, list);
        benchmark::DoNotOptimize(list.quads.data());
    }
}
BENCHMARK(BM_LeaderboardFirstDrawAfterView)->Unit(benchmark::kMillisecond);

// One frame of scrolling through the 100 rows: a wheel notch, then the overlay.
void BM_LeaderboardScrollFrame(benchmark::State& state) {
    auto& screen = BoardScreen::Get();
    auto& input = screen.App().Get<engine::ui::UiInput>();
    engine::UiDrawList list;
    engine::BuildUiDrawList(screen.App(), kW, kH, list);
    float notches = -1;
    int steps = 0;
    for (auto _ : state) {
        if (++steps % 100 == 0)
            notches = -notches;  // down through the list and back up
        input.Wheel(kW / 2.0f, kH / 2.0f, notches);
        engine::BuildUiDrawList(screen.App(), kW, kH, list);
        benchmark::DoNotOptimize(list.quads.data());
    }
}
BENCHMARK(BM_LeaderboardScrollFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
