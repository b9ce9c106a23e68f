/*
 * Stays registered with the application for its own lifetime; a null renderer stands in for a
 * missing one, so drawing needs no check.
 */
#include "engine/render/RenderSystem.h"

namespace engine {

RenderSystem::RenderSystem(Application& app)
    : app_(app), renderer_(std::make_unique<NullRenderer>()) {
    app_.AddSystem(this);
}

RenderSystem::~RenderSystem() {
    app_.RemoveSystem(this);
}

void RenderSystem::SetRenderer(std::unique_ptr<Renderer> renderer) {
    renderer_ = renderer ? std::move(renderer) : std::make_unique<NullRenderer>();
}

void RenderSystem::BuildOverlay(int width, int height, UiDrawList& list) {
    // Clearing first leaves the list empty when there is no builder.
    list.Clear();
    if (overlay_)
        overlay_(app_, width, height, list);
}

}  // namespace engine
