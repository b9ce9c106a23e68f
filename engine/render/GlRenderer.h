#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/LiveObject.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/ui/UiDrawList.h"

namespace engine {

class GameWindow;

// Draws with OpenGL 3.3 core into an offscreen target of the window's size, then copies it to
// the window, so that reading pixels back never depends on what covers the window.
// "Simple Lit": main texture x colour x (ambient + the sum over the scene's first four active
// directional lights of light colour x intensity x cos angle);
// "Unlit Color": the colour alone. Textures upload once per version and are freed on the
// device when the texture is destroyed.
class GlRenderer : public Renderer {
public:
    // Null, with `error` set, when the window's context cannot run the shaders.
    static std::unique_ptr<GlRenderer> Create(GameWindow& window, std::string& error);
    ~GlRenderer() override;

    void DrawFrame(Application& app) override;
    PixelImage ReadPixels() override;
    const char* Name() const override { return "opengl"; }
    // Waits until the device has drawn everything asked of it (benchmarks).
    void Finish();

    std::size_t CachedTextures() const { return textures_.size(); }
    long Uploads() const { return uploads_; }

    static constexpr float kAmbient = 0.25f;
    static constexpr int kMaxLights = 4;  // directional lights that light a frame

private:
    struct GpuTexture {
        unsigned id = 0;
        std::uint64_t version = 0;
        Handle<Texture> source;
    };
    explicit GlRenderer(GameWindow& window) : window_(window) {}
    bool Init(std::string& error);
    void EnsureTarget(int width, int height);
    unsigned TextureFor(const Texture* texture);
    void DrawScene(Application& app, int width, int height);
    void DrawOverlay(Application& app, int width, int height);
    void ReleaseDestroyedTextures();

    GameWindow& window_;
    unsigned meshProgram_ = 0, overlayProgram_ = 0;
    unsigned cubeVao_ = 0, cubeVbo_ = 0, cubeEbo_ = 0;
    unsigned overlayVao_ = 0, overlayVbo_ = 0;
    unsigned white_ = 0;
    unsigned fbo_ = 0, colorRb_ = 0, depthRb_ = 0;
    int targetW_ = 0, targetH_ = 0;
    std::unordered_map<std::uint64_t, GpuTexture> textures_;
    long uploads_ = 0;
    bool warnedNoCamera_ = false;
    UiDrawList overlay_;
    std::vector<float> overlayVertices_;
};

}  // namespace engine
