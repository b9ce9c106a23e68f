// Decoding a film frame, and one drawn frame of the first scene with its UI.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/core/Application.h"
#include "engine/core/Scene.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/ImageDecoder.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/TextureStore.h"
#include "engine/render/Window.h"
#include "engine/ui/UiDrawList.h"

namespace {

engine::AppOptions BenchOptions() {
    engine::AppOptions o;
    o.assetsRoot = CINECUBE_ASSETS_DIR;
    o.dataDir = std::filesystem::temp_directory_path() / "cinecube-bench";
    o.logToConsole = false;
    return o;
}

// A 1280 x 720 JPEG with detail (gradients and a grid), like a film frame.
std::vector<std::uint8_t> FrameJpeg() {
    engine::Texture picture(1280, 720);
    for (int y = 0; y < 720; ++y) {
        for (int x = 0; x < 1280; ++x) {
            const auto grid = static_cast<std::uint8_t>(((x / 16 + y / 16) % 2) ? 40 : 0);
            picture.SetPixel32(x, y,
                               {static_cast<std::uint8_t>(x / 5), static_cast<std::uint8_t>(y / 3),
                                static_cast<std::uint8_t>(128 + grid), 255});
        }
    }
    return engine::EncodeJpeg(picture, 90);
}

void BM_DecodeJpeg1280x720(benchmark::State& state) {
    engine::Application app(BenchOptions());
    const auto jpeg = FrameJpeg();
    engine::Texture& texture = engine::NewTexture(2, 2);
    for (auto _ : state) {
        benchmark::DoNotOptimize(engine::DecodeImage(texture, jpeg, "frame"));
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(jpeg.size()));
}
BENCHMARK(BM_DecodeJpeg1280x720)->Unit(benchmark::kMillisecond);

void BM_DrawFirstSceneFrame(benchmark::State& state) {
    if (!engine::DisplayAvailable()) {
        state.SkipWithError(
            "no X display: set DISPLAY (e.g. run under xvfb-run) to measure the OpenGL frame");
        return;
    }
    engine::Application app(BenchOptions());
    std::string error;
    auto window = engine::GameWindow::Open({}, error);
    std::unique_ptr<engine::GlRenderer> gl =
        window ? engine::GlRenderer::Create(*window, error) : nullptr;
    if (!gl || !app.Scenes().OpenFirst("FirstScene")) {
        state.SkipWithError(("cannot draw: " + error).c_str());
        return;
    }
    engine::GlRenderer* renderer = gl.get();
    app.Get<engine::RenderSystem>().SetRenderer(std::move(gl));
    app.Get<engine::RenderSystem>().SetOverlayBuilder(engine::BuildUiDrawList);
    for (auto _ : state) {
        app.Frame(1.0 / 60.0);
        renderer->Finish();  // the frame counts once the device has drawn it
        window->Swap();
    }
    state.SetLabel(std::to_string(renderer->FramesDrawn()) + " frames of 540 x 960, " +
                   std::to_string(renderer->Uploads()) + " texture uploads");
    app.Get<engine::RenderSystem>().SetRenderer(nullptr);
}
BENCHMARK(BM_DrawFirstSceneFrame)->Unit(benchmark::kMillisecond);

}  // namespace
