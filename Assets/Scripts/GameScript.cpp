#include "GameScript.h"

#include "engine/core/Log.h"
#include "engine/render/MeshRenderer.h"

engine::ProcessValue<bool> GameScript::menuMode{false};

namespace {
constexpr float kCubeSide = 6.3f;
constexpr float kCubeDepth = 2.5f;
constexpr engine::Vec3 kFrameDrop{0, 15, 0};
constexpr engine::Vec3 kPosterDrop{0, 16.3f, 0};
}  // namespace

void GameScript::ApplyTextureToCube(engine::SceneObject& targetCube,
                                    engine::Handle<engine::Texture>& storedTexture,
                                    engine::Handle<engine::Texture> newTexture, bool setWidth) {
    // The same texture again must not destroy itself.
    if (storedTexture && storedTexture != newTexture)
        storedTexture->Destroy();
    storedTexture = newTexture;
    if (auto* renderer = targetCube.GetComponent<engine::MeshRenderer>()) {
        renderer->material.mainTexture = storedTexture;
    } else {
        engine::Log::Error("ApplyTextureToCube: " + targetCube.Name() + " has no renderer");
    }
    if (!storedTexture || storedTexture->Width() <= 0 || storedTexture->Height() <= 0) {
        engine::Log::Error("ApplyTextureToCube: no picture for " + targetCube.Name() +
                           "; the cube keeps its size and place");
        return;
    }
    const float w = static_cast<float>(storedTexture->Width());
    const float h = static_cast<float>(storedTexture->Height());
    engine::Transform& t = targetCube.GetTransform();
    if (setWidth) {
        t.localScale = {kCubeSide, kCubeSide * h / w, kCubeDepth};
        t.SetWorldPosition(kFrameDrop);
    } else {
        t.localScale = {kCubeSide * w / h, kCubeSide, kCubeDepth};
        t.SetWorldPosition(kPosterDrop);
    }
    t.SetWorldRotation(engine::Quat::Identity());
}
