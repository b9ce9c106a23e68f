// A quiz turn's picture work on a real catalogue frame (1280 x 720, from the build's sample
// catalogue), each beside a bare anchor on the same bytes in the same run: decoding it, the
// turn's reading, decoding and bordering, its upload, and the whole turn. Then the CPU time of
// one drawn frame of the first scene in a window beside a bare clear and swap.
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>
#include <turbojpeg.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "BenchApp.h"
#include "Paired.h"
#include "UtilsCube.h"
#include "UtilsFile.h"
#include "engine/core/Scene.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/ImageDecoder.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/TextureStore.h"
#include "engine/render/Window.h"
#include "engine/ui/UiDrawList.h"

namespace {

using bench_support::BenchApp;
using bench_support::Clock;
using bench_support::Paired;

const engine::Color kBorder{1, 0.92f, 0.016f, 1};  // the quiz's yellow

// The first frame of the sample catalogue (not a poster): its catalogue path and bytes.
struct CatalogueFrame {
    std::string path;
    std::vector<std::uint8_t> bytes;
    int width = 0, height = 0;
};

CatalogueFrame FirstFrame(benchmark::State& state) {
    CatalogueFrame frame;
    for (const std::string& line : UtilsFile::ReadAllFiles()) {
        if (line.find("en)") != std::string::npos || line.find("ru)") != std::string::npos)
            continue;
        auto bytes = UtilsFile::ReadImageFile(line);
        if (!bytes)
            break;
        tjhandle tj = tjInitDecompress();
        int subsamp = 0, colorspace = 0;
        tjDecompressHeader3(tj, bytes->data(), static_cast<unsigned long>(bytes->size()),
                            &frame.width, &frame.height, &subsamp, &colorspace);
        tjDestroy(tj);
        frame.path = line;
        frame.bytes = std::move(*bytes);
        state.SetLabel(line + " (" + std::to_string(frame.width) + " x " +
                       std::to_string(frame.height) + ", " +
                       std::to_string(frame.bytes.size() / 1024) + " KiB)");
        return frame;
    }
    state.SkipWithError("the sample catalogue has no readable frame; build cinecube_assets");
    return frame;
}

// The anchor: TurboJPEG straight into an RGBA buffer, with the flags the game decodes with.
class BareDecoder {
public:
    BareDecoder() : tj_(tjInitDecompress()) {}
    ~BareDecoder() { tjDestroy(tj_); }
    const std::vector<unsigned char>& Decode(const std::vector<std::uint8_t>& jpeg) {
        int w = 0, h = 0, subsamp = 0, colorspace = 0;
        const auto size = static_cast<unsigned long>(jpeg.size());
        tjDecompressHeader3(tj_, jpeg.data(), size, &w, &h, &subsamp, &colorspace);
        rgba_.resize(static_cast<std::size_t>(w) * h * 4);
        tjDecompress2(tj_, jpeg.data(), size, rgba_.data(), w, 0, h, TJPF_RGBA, TJFLAG_ACCURATEDCT);
        width_ = w;
        height_ = h;
        return rgba_;
    }
    int Width() const { return width_; }
    int Height() const { return height_; }

private:
    tjhandle tj_;
    std::vector<unsigned char> rgba_;
    int width_ = 0, height_ = 0;
};

// The anchor of an upload: one glTexImage2D of the pixels, into a texture of the anchor's own
// that keeps its size from call to call.
class BareUpload {
public:
    BareUpload() { glGenTextures(1, &id_); }
    ~BareUpload() { glDeleteTextures(1, &id_); }
    void operator()(const void* rgba, int width, int height) {
        glBindTexture(GL_TEXTURE_2D, id_);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
        glFlush();
    }

private:
    GLuint id_ = 0;
};

// A hidden window with the game's renderer, for the uploads.
struct GlContext {
    std::unique_ptr<engine::GameWindow> window;
    std::unique_ptr<engine::GlRenderer> renderer;
    bool Open(benchmark::State& state, bool hidden) {
        if (!engine::DisplayAvailable()) {
            state.SkipWithError("no X display: run under xvfb-run to measure OpenGL");
            return false;
        }
        std::string error;
        engine::WindowSettings settings;
        settings.hidden = hidden;
        window = engine::GameWindow::Open(settings, error);
        if (window)
            renderer = engine::GlRenderer::Create(*window, error);
        if (!renderer) {
            state.SkipWithError(("no OpenGL renderer: " + error).c_str());
            return false;
        }
        return true;
    }
};

// A texture of the turn destroyed again, outside the timing, as the next turn's would be.
void Discard(BenchApp& bench, const engine::Handle<engine::Texture>& texture) {
    if (texture)
        texture->Destroy();
    bench.app.Get<engine::TextureStore>().AfterUpdate();
    bench.app.Log().ClearCapture();
}

void BM_DecodeCatalogueFrame(benchmark::State& state) {
    BenchApp bench;
    const CatalogueFrame frame = FirstFrame(state);
    BareDecoder bare;
    engine::Texture& texture = engine::NewTexture(2, 2);
    Paired paired(state);
    for (auto _ : state) {
        paired.Iteration(
            [&] { benchmark::DoNotOptimize(engine::DecodeImage(texture, frame.bytes, "frame")); },
            [&] { benchmark::DoNotOptimize(bare.Decode(frame.bytes).data()); });
    }
}
BENCHMARK(BM_DecodeCatalogueFrame)->UseManualTime()->Unit(benchmark::kMillisecond);

// The turn's order: read the file, decode it into a new texture, paint its border.
void BM_TurnReadDecodeBorder(benchmark::State& state) {
    BenchApp bench;
    const CatalogueFrame frame = FirstFrame(state);
    BareDecoder bare;
    Paired paired(state);
    for (auto _ : state) {
        engine::Handle<engine::Texture> texture;
        paired.Iteration(
            [&] {
                texture = UtilsCube::CreateTexture(UtilsFile::ReadImageFile(frame.path), kBorder);
            },
            [&] { benchmark::DoNotOptimize(bare.Decode(frame.bytes).data()); });
        Discard(bench, texture);
    }
}
BENCHMARK(BM_TurnReadDecodeBorder)->UseManualTime()->Unit(benchmark::kMillisecond);

// The turn's texture reaching the device: the renderer's upload of a new texture.
void BM_TurnUpload(benchmark::State& state) {
    BenchApp bench;
    GlContext gl;
    if (!gl.Open(state, true))
        return;
    const CatalogueFrame frame = FirstFrame(state);
    BareDecoder bare;
    const auto& rgba = bare.Decode(frame.bytes);
    BareUpload bareUpload;
    Paired paired(state);
    for (auto _ : state) {
        auto texture = UtilsCube::CreateTexture(frame.bytes, kBorder);
        paired.Iteration(
            [&] {
                gl.renderer->UploadTexture(*texture);
                glFlush();
            },
            [&] { bareUpload(rgba.data(), bare.Width(), bare.Height()); });
        Discard(bench, texture);
        gl.renderer->ReleaseDestroyedTextures();
    }
    gl.renderer->Finish();
}
BENCHMARK(BM_TurnUpload)->UseManualTime()->Unit(benchmark::kMillisecond);

// The whole turn (read, decode, border, upload) beside a bare decode and upload.
void BM_TurnWhole(benchmark::State& state) {
    BenchApp bench;
    GlContext gl;
    if (!gl.Open(state, true))
        return;
    const CatalogueFrame frame = FirstFrame(state);
    BareDecoder bare;
    BareUpload bareUpload;
    Paired paired(state);
    for (auto _ : state) {
        engine::Handle<engine::Texture> texture;
        paired.Iteration(
            [&] {
                texture = UtilsCube::CreateTexture(UtilsFile::ReadImageFile(frame.path), kBorder);
                gl.renderer->UploadTexture(*texture);
                glFlush();
            },
            [&] {
                const auto& rgba = bare.Decode(frame.bytes);
                bareUpload(rgba.data(), bare.Width(), bare.Height());
            });
        Discard(bench, texture);
        gl.renderer->ReleaseDestroyedTextures();
    }
    gl.renderer->Finish();
}
BENCHMARK(BM_TurnWhole)->UseManualTime()->Unit(benchmark::kMillisecond);

// CPU time of every thread for one frame of the first scene with its UI in a 540 x 960 window,
// drawn and swapped as the window loop does, beside a bare clear and swap of the same window.
void BM_DrawnFrameCpu(benchmark::State& state) {
    BenchApp bench;
    GlContext gl;
    if (!gl.Open(state, false) || !bench.app.Scenes().OpenFirst("FirstScene")) {
        state.SkipWithError("cannot draw the first scene");
        return;
    }
    engine::GameWindow& window = *gl.window;
    engine::GlRenderer* renderer = gl.renderer.get();
    renderer->SetReadback(false);  // as the window loop draws every frame but a screenshot's
    auto& render = bench.app.Get<engine::RenderSystem>();
    render.SetRenderer(std::move(gl.renderer));
    render.SetOverlayBuilder(engine::BuildUiDrawList);
    int w = 0, h = 0;
    window.DrawableSize(w, h);
    // The first frames upload the scene's textures once.
    for (int i = 0; i < 3; ++i) {
        bench.app.Frame(1.0 / 60.0);
        window.Swap();
    }
    {
        Paired paired(state, Clock::ProcessCpu);
        for (auto _ : state) {
            paired.Iteration(
                [&] {
                    bench.app.Frame(1.0 / 60.0);
                    window.Swap();
                },
                [&] {
                    glBindFramebuffer(GL_FRAMEBUFFER, 0);
                    glViewport(0, 0, w, h);
                    glClearColor(0.1f, 0.1f, 0.1f, 1);
                    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
                    window.Swap();
                });
            bench.app.Log().ClearCapture();
        }
    }
    state.counters["uploads"] = static_cast<double>(renderer->Uploads());
    render.SetRenderer(nullptr);
}
BENCHMARK(BM_DrawnFrameCpu)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
