#pragma once

#include <string>

#include "engine/render/PixelImage.h"

namespace engine {

class Application;

// Draws one frame of the application: the active scene through its first active camera, then
// the 2D overlay of the render system's overlay hook.
class Renderer {
public:
    virtual ~Renderer() = default;
    virtual void DrawFrame(Application& app) = 0;
    // The pixels of the last frame drawn (row 0 at the bottom); empty when there are none.
    virtual PixelImage ReadPixels() = 0;
    virtual const char* Name() const = 0;
    long FramesDrawn() const { return framesDrawn_; }

protected:
    long framesDrawn_ = 0;
};

// For headless runs and tests: counts frames and draws nothing.
class NullRenderer : public Renderer {
public:
    void DrawFrame(Application&) override { ++framesDrawn_; }
    PixelImage ReadPixels() override { return {}; }
    const char* Name() const override { return "null"; }
};

}  // namespace engine
