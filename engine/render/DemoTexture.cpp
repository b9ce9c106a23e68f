/*
 * Paints a two-colour checkerboard into a texture created with the component and hung on the
 * object's MeshRenderer, which must already be there. The texture is kept in texture_, so swapping
 * colours repaints it in place and the material needs no change; OnDestroy destroys it.
 */
#include "engine/render/DemoTexture.h"

#include <algorithm>
#include <utility>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/TextureStore.h"
#include "engine/scenefile/ComponentRegistry.h"

namespace engine {

namespace {
const Registrar<DemoTexture> kDemoTexture("DemoTexture", [](auto& t) {
    t.Field("size", &DemoTexture::size)
        .Field("cells", &DemoTexture::cells)
        .Field("colorA", &DemoTexture::colorA)
        .Field("colorB", &DemoTexture::colorB)
        .Method("SwapColours", &DemoTexture::SwapColours);
});
}  // namespace

void DemoTexture::OnCreate() {
    auto* renderer = Object().GetComponent<MeshRenderer>();
    if (!renderer) {
        Log::Warning("DemoTexture on " + Object().Path() + ": the object has no MeshRenderer");
        return;
    }
    Texture& texture = NewTexture(std::clamp(size, 1, 4096), std::clamp(size, 1, 4096));
    Paint(texture);
    renderer->material.mainTexture = texture;
    texture_ = texture;
}

void DemoTexture::Paint(Texture& texture) const {
    const int side = texture.Width();
    // Whole-number division can leave a narrower last cell: side 100 with 8 cells gives 12 texels
    // each and a ninth column of 4.
    const int cell = std::max(1, side / std::clamp(cells, 1, side));
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x)
            texture.SetPixel(x, y, ((x / cell + y / cell) % 2) ? colorB : colorA);
    }
    texture.Apply();
}

// Before the texture exists only the fields change, and OnCreate paints with them.
void DemoTexture::SwapColours() {
    std::swap(colorA, colorB);
    if (texture_)
        Paint(*texture_);
}

void DemoTexture::OnDestroy() {
    if (texture_)
        texture_->Destroy();
}

}  // namespace engine
