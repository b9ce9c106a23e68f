/*
 * Holds each texture through its own pointer, so a reference from Create survives changes to the
 * vector, until AfterUpdate frees that texture after its destruction or the store itself goes.
 */
#include "engine/render/TextureStore.h"

namespace engine {

TextureStore::TextureStore(Application& app) : app_(app) {
    app_.AddSystem(this);
}

TextureStore::~TextureStore() {
    app_.RemoveSystem(this);
}

Texture& TextureStore::Create(int width, int height, Color32 fill) {
    textures_.push_back(std::make_unique<Texture>(width, height, fill));
    return *textures_.back();
}

void TextureStore::AfterUpdate() {
    std::erase_if(textures_, [](const auto& t) { return !t->IsAlive(); });
}

Texture& NewTexture(int width, int height, Color32 fill) {
    return Application::Current().Get<TextureStore>().Create(width, height, fill);
}

}  // namespace engine
