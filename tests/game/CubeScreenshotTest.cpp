// Drops a framed cube onto the stand, lets it come to rest, draws it with OpenGL (under the
// virtual display in CI) and checks its yellow border and its picture in the frame read back.
#include <gtest/gtest.h>

#include <cstdlib>

#include "GameScript.h"
#include "UtilsCube.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/ImageDecoder.h"
#include "engine/render/PixelImage.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/TextureStore.h"
#include "engine/render/Window.h"
#include "engine/scenefile/SceneFile.h"
#include "game/GameScriptTestPeer.h"
#include "support/Display.h"
#include "support/OnScreen.h"
#include "support/TestApp.h"

using namespace engine;

namespace {

constexpr int kW = 360, kH = 640;
constexpr Color32 kPicture{30, 60, 220, 255};
constexpr Color kYellow{1, 0.92156863f, 0.015686275f, 1};

// The stand as the game scene has it, seen from the front through a narrow lens so that the
// border band of 1/65 of the frame's width is several pixels wide.
const char* kScene = R"({"objects": [
  {"name": "Main Camera", "position": [0, 2.3, -26], "components": [{"type": "Camera",
    "fieldOfView": 30, "clearColor": [0.19, 0.30, 0.47, 1]}]},
  {"name": "Directional Light", "rotation": [30, 15, 0],
   "components": [{"type": "DirectionalLight", "intensity": 1}]},
  {"name": "Stand", "scale": [9, 1, 4], "components": [{"type": "BoxCollider"},
    {"type": "MeshRenderer", "shader": "Simple Lit", "color": [0.55, 0.55, 0.6, 1]}]}]})";

TEST(CubeScreenshot, FramedCubeRestsOnTheStandWithItsYellowBorder) {
    REQUIRE_DISPLAY();
    testing_support::TestApp t;
    WindowSettings settings;
    settings.width = kW;
    settings.height = kH;
    settings.title = "CineCube cube test";
    testing_support::OnScreen screen;
    ASSERT_TRUE(screen.Open(t.app, settings)) << screen.error;
    GlRenderer* renderer = screen.renderer;

    Scene& scene = t.app.Scenes().OpenEmpty("CubeDemo");
    ASSERT_TRUE(BuildSceneFromJson(scene, nlohmann::json::parse(kScene)));
    for (SceneObject* root : scene.Roots())
        root->RunCreateRecursive();

    // The frame cube of a turn: a 1280 x 720 frame with a yellow border, dropped from above.
    SceneObject& cube = UtilsCube::CreateCube("CubeScreen", 0.7f);
    Handle<Texture> stored;
    GameScript script;
    GameScriptTestPeer::ApplyTextureToCube(
        script, cube, stored,
        UtilsCube::CreateTexture(EncodeJpeg(NewTexture(1280, 720, kPicture)), kYellow), true);
    HeadlessRunner(t.app, 0.02).Seconds(7);
    const Vec3 rest = cube.GetTransform().localPosition;
    ASSERT_NEAR(rest.y, 0.5f + 3.54375f / 2, 0.03f);

    const PixelImage image = renderer->ReadPixels();
    ASSERT_EQ(image.width, kW);
    ASSERT_EQ(image.height, kH);
    const Camera& cam = *scene.Find("Main Camera")->GetComponent<Camera>();
    const Mat4 toScreen = cam.ProjectionMatrix(static_cast<float>(kW) / kH) * cam.ViewMatrix();
    auto at = [&](Vec3 world) {
        const Vec3 ndc = toScreen.TransformPoint(world);
        return image.At(static_cast<int>((ndc.x + 1) / 2 * kW),
                        static_cast<int>((ndc.y + 1) / 2 * kH));
    };
    const float front = rest.z - 2.5f / 2;
    const float band = 6.3f / 65;  // 19 of 1280 pixels
    auto isYellow = [](Color32 c) { return c.r > 120 && c.g > 100 && c.b < 60 && c.r >= c.b * 3; };
    auto isPicture = [](Color32 c) { return c.b > 120 && c.b > c.r * 2 && c.b > c.g * 2; };

    // The middle of each of the four bands of the face towards the camera.
    const float halfW = 6.3f / 2, halfH = 3.54375f / 2;
    EXPECT_TRUE(isYellow(at({-halfW + band / 2, rest.y, front}))) << "left band";
    EXPECT_TRUE(isYellow(at({halfW - band / 2, rest.y, front}))) << "right band";
    EXPECT_TRUE(isYellow(at({0, rest.y + halfH - band / 2, front}))) << "top band";
    EXPECT_TRUE(isYellow(at({0, rest.y - halfH + band / 2, front}))) << "bottom band";
    EXPECT_TRUE(isPicture(at({0, rest.y, front}))) << "the picture inside the border";
    EXPECT_TRUE(isPicture(at({-halfW + 3 * band, rest.y, front}))) << "just inside the band";
    // Under the cube, the stand's front.
    const Color32 stand = at({0, 0, -2});
    EXPECT_FALSE(isYellow(stand) || isPicture(stand));
    EXPECT_GT(stand.r, 60);

    t.app.Get<RenderSystem>().SetRenderer(nullptr);
}

}  // namespace
