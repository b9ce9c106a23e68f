/*
 * Builds the cubes that drop and the bordered textures they show. CreateCube and ResetCube both go
 * through ApplyDropSettings, so a reset cube has the same body settings as a new one.
 * CreateTexture decodes the picture before it calls AddBorderToTexture, because the border is
 * measured from the texture's size at that moment. No state is kept between calls.
 */
#include "UtilsCube.h"

#include <algorithm>
#include <memory>
#include <span>

#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Primitives.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/ImageDecoder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/TextureStore.h"

namespace {

// PositionY is the one axis left out of the mask, so a cube can fall and bounce but cannot drift
// sideways or tip over.
constexpr engine::Freeze kVerticalOnly =
    engine::Freeze::PositionX | engine::Freeze::PositionZ | engine::Freeze::Rotation;

void ApplyDropSettings(engine::RigidBody& body) {
    body.SetMass(1);
    body.SetLinearDamping(0);
    body.SetUseGravity(true);
    body.SetConstraints(kVerticalOnly);
}

}  // namespace

engine::SceneObject& UtilsCube::CreateCube(const std::string& name, float bounciness) {
    engine::SceneObject& cube = engine::CreateCubePrimitive(name);
    ApplyDropSettings(cube.AddComponent<engine::RigidBody>());

    auto material = std::make_shared<engine::PhysicsMaterial>();
    material->bounciness = bounciness;
    material->frictionCombine = engine::CombineMode::Minimum;
    material->bounceCombine = engine::CombineMode::Average;
    // The primitive has to come with its box collider, and with the renderer used below, since
    // both pointers are dereferenced directly.
    cube.GetComponent<engine::BoxCollider>()->material = std::move(material);

    cube.GetComponent<engine::MeshRenderer>()->material.shader = engine::FindShader("Simple Lit");
    return cube;
}

void UtilsCube::ResetCube(engine::SceneObject& cube) {
    auto* body = cube.GetComponent<engine::RigidBody>();
    if (!body) {
        engine::Log::Error("ResetCube: " + cube.Name() + " has no rigid body");
        return;
    }
    ApplyDropSettings(*body);
    // The drop settings do not include motion, so without these two calls a reset cube would keep
    // its earlier speed. Gravity stays on, and the fall begins again from rest.
    body->SetLinearVelocity(engine::Vec3::Zero());
    body->SetAngularVelocity(engine::Vec3::Zero());
}

engine::Handle<engine::Texture> UtilsCube::CreateTexture(
    const std::optional<std::vector<std::uint8_t>>& imageBytes, const engine::Color& borderColor) {
    engine::Texture& texture = engine::NewTexture(2, 2);
    // Absent bytes become an empty span, so the decoder receives both cases through one call. The
    // span points into the caller's vector and copies nothing.
    const std::span<const std::uint8_t> bytes =
        imageBytes ? std::span<const std::uint8_t>(*imageBytes) : std::span<const std::uint8_t>{};
    engine::DecodeImage(texture, bytes, "a cube's picture");
    engine::Handle<engine::Texture> handle(texture);
    AddBorderToTexture(handle, borderColor);
    return handle;
}

void UtilsCube::AddBorderToTexture(const engine::Handle<engine::Texture>& texture,
                                   const engine::Color& borderColor) {
    if (!texture) {
        engine::Log::Error("AddBorderToTexture: the texture no longer exists");
        return;
    }
    engine::Texture& tex = *texture;
    const int width = tex.Width();
    const int height = tex.Height();
    const int size = height > width ? height : width;
    // Tested before the first fill, so an unreadable texture is left exactly as it was.
    if (!tex.IsReadable()) {
        engine::Log::Error("Texture is not readable! Enable 'Read/Write' in Import Settings.");
        return;
    }
    // Integer division rounds down: a longer side of 1024 gives 15 pixels, and one below 65 gives
    // 0, which means no border.
    const int thickness = size / 65;
    // A side more than 65 times the other makes the band thicker than the texture: it stops at
    // the far edge, so no write falls outside.
    const int rows = std::min(thickness, height);
    const int columns = std::min(thickness, width);
    const engine::Color32 color = engine::ToColor32(borderColor);
    // Whole rows and runs at a time: top and bottom bands, then the sides between them.
    tex.FillRect(0, 0, width, rows, color);
    tex.FillRect(0, height - rows, width, rows, color);
    // The sides start below the first band and are shorter by both bands, so the corners are not
    // painted twice. At 1300 by 650 the thickness is 20: the bands are 1300 by 20 at y 0 and 630,
    // and the sides are 20 by 610 at x 0 and 1280.
    tex.FillRect(0, rows, columns, height - 2 * rows, color);
    tex.FillRect(width - columns, rows, columns, height - 2 * rows, color);
    // Comes after the four fills so that a single upload carries them all.
    tex.Apply();
}
