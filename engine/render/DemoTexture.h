#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/Texture.h"

namespace engine {

// Demo only: paints a checkerboard into a new texture when its object is created and puts it
// on the object's mesh renderer, so a scene shows a textured cube before any picture is loaded.
// The texture goes with the component.
class DemoTexture : public Copyable<DemoTexture> {
public:
    int size = 64;  // pixels on each side
    int cells = 8;  // squares along each side
    Color colorA{0.95f, 0.75f, 0.20f, 1};
    Color colorB{0.15f, 0.15f, 0.20f, 1};

    void OnCreate() override;
    // Swaps the two colours and paints the squares again (a demo button's click).
    void SwapColours();
    void OnDestroy() override;
    Texture* Made() const { return texture_.Get(); }

private:
    void Paint(Texture& texture) const;
    Handle<Texture> texture_;
};

}  // namespace engine
