#pragma once

#include <functional>
#include <memory>

#include "engine/core/Application.h"
#include "engine/render/Renderer.h"
#include "engine/ui/UiDrawList.h"

union SDL_Event;

namespace engine {

// The renderer of this application and the hooks through which other modules take part in a
// frame: the UI fills the overlay's draw list, and receives the window's input events. Made on
// first use; until a renderer is set it draws with the null renderer.
class RenderSystem : public Module, public FrameSystem {
public:
    using OverlayBuilder = std::function<void(Application&, int width, int height, UiDrawList&)>;
    using EventHandler = std::function<void(const SDL_Event&)>;

    explicit RenderSystem(Application& app);
    ~RenderSystem() override;

    void SetRenderer(std::unique_ptr<Renderer> renderer);
    Renderer& GetRenderer() { return *renderer_; }

    // Called once per drawn frame with the size of the drawing area in pixels.
    void SetOverlayBuilder(OverlayBuilder builder) { overlay_ = std::move(builder); }
    void BuildOverlay(int width, int height, UiDrawList& list);
    // Called by the window loop for every window event except quitting.
    void SetEventHandler(EventHandler handler) { events_ = std::move(handler); }
    void HandleEvent(const SDL_Event& event) {
        if (events_)
            events_(event);
    }

    void Render() override { renderer_->DrawFrame(app_); }

private:
    Application& app_;
    std::unique_ptr<Renderer> renderer_;
    OverlayBuilder overlay_;
    EventHandler events_;
};

}  // namespace engine
