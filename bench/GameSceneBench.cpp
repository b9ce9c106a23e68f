// The game scene: opening it, one headless frame in the middle of a turn, and one drawn frame.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "BenchApp.h"
#include "GameScript.h"
#include "engine/core/Scene.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Window.h"
#include "engine/ui/UiDrawList.h"

namespace {

constexpr double kFrame = 1.0 / 120;  // the scene's target frame rate
constexpr int kTurnFrames = 1200;     // 10 s of a turn before the scene is opened again

// Opens the game scene and runs it until the first frame has landed and its countdown runs.
bool OpenToLanding(engine::Application& app) {
    if (!app.Scenes().OpenFirst("GameScene"))
        return false;
    engine::HeadlessRunner run(app, kFrame);
    return run.Until([&] { return engine::FindObject("TextTimer") != nullptr; }, 1200);
}

// The scene file, the catalogue's lists, the frame cube and the first frame decoded and
// bordered (all of it runs in the first frame's start).
void BM_OpenGameScene(benchmark::State& state) {
    bench_support::BenchApp b;
    for (auto _ : state) {
        if (!b.app.Scenes().OpenFirst("GameScene")) {
            state.SkipWithError("GameScene cannot be opened");
            return;
        }
        b.app.Frame(kFrame);
    }
}
BENCHMARK(BM_OpenGameScene)->Unit(benchmark::kMillisecond);

// Keeps the scene mid-turn: every kTurnFrames frames it opens anew and waits for the landing,
// outside the timing. False, with the error given to the benchmark, when the frame never lands.
bool StayMidTurn(benchmark::State& state, engine::Application& app, int& frames) {
    if (frames++ % kTurnFrames != 0)
        return true;
    state.PauseTiming();
    const bool ok = OpenToLanding(app);
    state.ResumeTiming();
    if (!ok)
        state.SkipWithError("the frame never landed");
    return ok;
}

// Physics, scripts, timed sequences and the UI's layout while a frame waits for an answer.
void BM_GameSceneFrameMidTurn(benchmark::State& state) {
    bench_support::BenchApp b;
    engine::UiDrawList list;
    int frames = 0;
    for (auto _ : state) {
        if (!StayMidTurn(state, b.app, frames))
            return;
        b.app.Frame(kFrame);
        list = {};
        engine::BuildUiDrawList(b.app, 540, 960, list);
        benchmark::DoNotOptimize(list);
    }
}
BENCHMARK(BM_GameSceneFrameMidTurn)->Unit(benchmark::kMicrosecond);

// One frame drawn at 540 x 960, until the device is done, against the scene's 120 fps target.
void BM_DrawGameSceneFrame(benchmark::State& state) {
    if (!engine::DisplayAvailable()) {
        state.SkipWithError(
            "no X display: set DISPLAY (e.g. run under xvfb-run) to measure the OpenGL frame");
        return;
    }
    bench_support::BenchApp b;
    std::string error;
    auto window = engine::GameWindow::Open({}, error);
    std::unique_ptr<engine::GlRenderer> gl =
        window ? engine::GlRenderer::Create(*window, error) : nullptr;
    if (!gl) {
        state.SkipWithError(("cannot draw: " + error).c_str());
        return;
    }
    engine::GlRenderer* renderer = gl.get();
    b.app.Get<engine::RenderSystem>().SetRenderer(std::move(gl));
    b.app.Get<engine::RenderSystem>().SetOverlayBuilder(engine::BuildUiDrawList);
    int frames = 0;
    for (auto _ : state) {
        if (!StayMidTurn(state, b.app, frames))
            return;
        b.app.Frame(kFrame);
        renderer->Finish();
        window->Swap();
    }
    state.SetLabel(std::to_string(renderer->FramesDrawn()) + " frames of 540 x 960 (target " +
                   std::to_string(engine::Application::Current().GetTime().TargetFrameRate()) +
                   " fps: 8.3 ms)");
    b.app.Get<engine::RenderSystem>().SetRenderer(nullptr);
}
BENCHMARK(BM_DrawGameSceneFrame)->Unit(benchmark::kMillisecond);

}  // namespace
