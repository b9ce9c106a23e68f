#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/LiveObject.h"
#include "engine/render/AlphaBounds.h"
#include "engine/render/MipChain.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/ui/UiDrawList.h"

namespace engine {

class GameWindow;

// Draws with OpenGL 3.3 core. While pixels are to be read back, frames are drawn into an
// offscreen target of the window's size and copied to the window, so that reading them never
// depends on what covers the window; otherwise straight into the window.
// "Simple Lit": main texture x colour x (ambient + the sum over the scene's first four active
// directional lights of light colour x intensity x cos angle);
// "Unlit Color": the colour alone. Textures upload once per version, with their mipmaps made
// here (see BuildMipChain); the device's copy of a destroyed texture is kept for the next
// texture of its size, a few at most.
class GlRenderer : public Renderer {
public:
    // Null, with `error` set, when the window's context cannot run the shaders.
    static std::unique_ptr<GlRenderer> Create(GameWindow& window, std::string& error);
    ~GlRenderer() override;

    void DrawFrame(Application& app) override;
    // The pixels of the last frame, when it was drawn with read-back on; empty otherwise.
    PixelImage ReadPixels() override;
    // Whether the frames from now on are drawn so that ReadPixels can read them (on at first).
    // The window loop turns it on only for the frame of a screenshot: the detour costs a copy
    // of every frame.
    void SetReadback(bool readback) { readback_ = readback; }
    const char* Name() const override { return "opengl"; }
    // Waits until the device has drawn everything asked of it (benchmarks).
    void Finish();
    // Uploads the texture's current version unless the device has it already, and answers the
    // device's name for it. Drawing does this for every texture it meets; calling it earlier
    // takes the upload out of the first frame that shows the texture.
    unsigned UploadTexture(const Texture& texture) { return TextureFor(&texture); }
    // Frees the device's copies of destroyed textures; every drawn frame does this first.
    void ReleaseDestroyedTextures();

    std::size_t CachedTextures() const { return textures_.size(); }
    long Uploads() const { return uploads_; }

    static constexpr float kAmbient = 0.25f;
    static constexpr int kMaxLights = 4;  // directional lights that light a frame

private:
    struct GpuTexture {
        unsigned id = 0;
        int width = 0, height = 0;  // of its storage, every mipmap level allocated
        std::uint64_t version = 0;
        Handle<Texture> source;
        // Where its alpha is not zero, for the texture's version `boundsVersion`.
        bool boundsKnown = false;
        std::uint64_t boundsVersion = 0;
        TexelRect bounds;
    };
    static constexpr std::size_t kSpareTextures = 4;
    explicit GlRenderer(GameWindow& window) : window_(window) {}
    bool Init(std::string& error);
    void EnsureTarget(int width, int height);
    unsigned TextureFor(const Texture* texture);
    void Upload(GpuTexture& gpu, const Texture& texture);
    // A device texture with storage for `width` x `height` and its mipmaps: a spare one of
    // that size, or a new one.
    GpuTexture TakeStorage(int width, int height);
    void DrawScene(Application& app, int width, int height);
    void DrawOverlay(Application& app, int width, int height);
    // The window rectangle (GL's, from the bottom) outside which a quad drawn texel for pixel
    // leaves every pixel as it was; false when it is not drawn texel for pixel.
    bool VisibleArea(const UiQuad& q, int width, int height, int (&box)[4]);

    GameWindow& window_;
    unsigned meshProgram_ = 0, overlayProgram_ = 0;
    unsigned cubeVao_ = 0, cubeVbo_ = 0, cubeEbo_ = 0;
    unsigned overlayVao_ = 0, overlayVbo_ = 0;
    unsigned white_ = 0;
    unsigned fbo_ = 0, colorRb_ = 0, depthRb_ = 0;
    int targetW_ = 0, targetH_ = 0;
    std::unordered_map<std::uint64_t, GpuTexture> textures_;
    std::vector<GpuTexture> spare_;
    std::vector<Color32> mipPixels_;
    std::vector<MipLevel> mipLevels_;
    bool immutableStorage_ = false;
    bool readback_ = true;
    bool lastFrameReadable_ = false;
    long uploads_ = 0;
    bool warnedNoCamera_ = false;
    UiDrawList overlay_;
    std::vector<float> overlayVertices_;
};

}  // namespace engine
