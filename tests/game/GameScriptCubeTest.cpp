/*
 * Checks what happens when a picture is put on a cube: the material takes the texture, the cube is
 * scaled to the picture's shape and moved above the stand, and the texture it replaces is
 * destroyed. Calls go through Apply with a holder handle, which names the texture to replace and
 * receives the new one. A test therefore has to pass the same holder again to see a replacement.
 */
#include <gtest/gtest.h>

#include "GameScript.h"
#include "UtilsCube.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/TextureStore.h"
#include "game/GameScriptTestPeer.h"
#include "support/TestApp.h"

using namespace engine;

namespace {

struct GameScriptCubeTest : ::testing::Test {
    testing_support::TestApp t;
    GameScript script;  // ApplyTextureToCube uses nothing of the scene script but its arguments
    // Creating the cube needs a running application, so t is declared before it.
    SceneObject& cube = UtilsCube::CreateCube("CubeScreen", 0.7f);

    void Apply(Handle<Texture>& stored, Handle<Texture> texture, bool setWidth) {
        GameScriptTestPeer::ApplyTextureToCube(script, cube, stored, std::move(texture), setWidth);
    }
};

void ExpectVec(Vec3 actual, Vec3 expected) {
    EXPECT_FLOAT_EQ(actual.x, expected.x);
    EXPECT_FLOAT_EQ(actual.y, expected.y);
    EXPECT_FLOAT_EQ(actual.z, expected.z);
}

TEST_F(GameScriptCubeTest, FramesAndPostersAreSizedToThePictureAndPlacedAboveTheStand) {
    struct Case {
        int w, h;
        bool setWidth;
        Vec3 scale, position;
    };
    // The longer side becomes 6.3 and the other follows the picture: 6.3 * 720 / 1280 = 3.54375
    // high for the frame, and 6.3 * 600 / 900 = 4.2 wide for the poster. The depth stays 2.5.
    const Case cases[] = {{1280, 720, true, {6.3f, 3.54375f, 2.5f}, {0, 15, 0}},
                          {600, 900, false, {4.2f, 6.3f, 2.5f}, {0, 16.3f, 0}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.setWidth ? "frame" : "poster");
        // An odd position and rotation to start from prove that both are reset, not merely left at
        // their defaults.
        cube.GetTransform().localPosition = {3, -12, 4};
        cube.GetTransform().localRotation = Quat::FromEulerDegrees({30, 40, 50});
        Handle<Texture> stored;
        Handle<Texture> texture(NewTexture(c.w, c.h));
        Apply(stored, texture, c.setWidth);
        EXPECT_EQ(stored, texture);
        EXPECT_EQ(cube.GetComponent<MeshRenderer>()->material.mainTexture, texture);
        ExpectVec(cube.GetTransform().localScale, c.scale);
        ExpectVec(cube.GetTransform().localPosition, c.position);
        EXPECT_EQ(cube.GetTransform().localRotation, Quat::Identity());
    }
}

TEST_F(GameScriptCubeTest, ReplacedTextureIsDestroyedAndNothingElse) {
    Handle<Texture> stored;
    Handle<Texture> first(NewTexture(64, 64));
    Handle<Texture> bystander(NewTexture(64, 64));
    Apply(stored, first, true);  // an empty holder: nothing to destroy
    EXPECT_TRUE(first);

    Handle<Texture> second(NewTexture(64, 64));
    Apply(stored, second, true);
    // The old texture is gone as soon as the call returns, with no frame stepped in between.
    EXPECT_FALSE(first);
    EXPECT_TRUE(second);
    EXPECT_EQ(stored, second);

    // The holder's texture destroyed already (the end of a frame frees it): nothing is destroyed.
    second->Destroy();
    HeadlessRunner(t.app).Frames(1);
    Handle<Texture> third(NewTexture(64, 64));
    // The holder still refers to the destroyed texture here, so the call has to notice that before
    // it tries to destroy anything.
    Apply(stored, third, false);
    EXPECT_TRUE(third);
    EXPECT_TRUE(bystander);

    // The same texture again stays.
    Apply(stored, third, false);
    // Replacing a texture with itself must not destroy it, or the cube would be left with a dead
    // texture.
    EXPECT_TRUE(third);
    EXPECT_EQ(t.app.Get<TextureStore>().Count(), 2u);  // bystander and third
}

}  // namespace
