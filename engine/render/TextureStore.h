#pragma once

#include <memory>
#include <vector>

#include "engine/core/Application.h"
#include "engine/render/Texture.h"

namespace engine {

// Owns every texture made at run time. A destroyed texture tests empty at once through its
// handles; its memory is freed at the end of the frame.
class TextureStore : public Module, public FrameSystem {
public:
    explicit TextureStore(Application& app);
    ~TextureStore() override;

    Texture& Create(int width, int height, Color32 fill = {255, 255, 255, 255});
    std::size_t Count() const { return textures_.size(); }
    void AfterUpdate() override;  // frees destroyed textures

private:
    Application& app_;
    std::vector<std::unique_ptr<Texture>> textures_;
};

// A new texture owned by the current application's store.
Texture& NewTexture(int width, int height, Color32 fill = {255, 255, 255, 255});

}  // namespace engine
