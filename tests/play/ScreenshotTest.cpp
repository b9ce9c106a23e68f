// Renders the first scene in a real window through the binary and checks what matters in the
// picture it writes.
#include <gtest/gtest.h>

#include "AppRun.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/PixelImage.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "support/Display.h"
#include "support/TestApp.h"

using namespace engine;

namespace {

constexpr int kW = 270, kH = 480;

// Where the first scene's camera shows a world point, in image pixels (y up).
void ScreenPoint(Vec3 world, int& x, int& y) {
    testing_support::TestApp t;
    ASSERT_TRUE(t.app.Scenes().OpenFirst("FirstScene"));
    const Camera* cam = t.app.Scenes().Find("Main Camera")->GetComponent<Camera>();
    ASSERT_NE(cam, nullptr);
    const Vec3 ndc = (cam->ProjectionMatrix(static_cast<float>(kW) / kH) * cam->ViewMatrix())
                         .TransformPoint(world);
    x = static_cast<int>((ndc.x + 1) / 2 * kW);
    y = static_cast<int>((ndc.y + 1) / 2 * kH);
}

Vec3 ObjectPosition(const char* name) {
    testing_support::TestApp t;
    EXPECT_TRUE(t.app.Scenes().OpenFirst("FirstScene"));
    SceneObject* o = t.app.Scenes().Find(name);
    return o ? o->GetTransform().WorldPosition() : Vec3{};
}

TEST(Screenshot, TheFirstSceneShowsItsTexturedCubeOnTheStandUnderItsUi) {
    REQUIRE_DISPLAY();
    testing_support::TempDir dir;
    const auto png = dir.Path() / "out.png";
    const auto r = play_support::RunCinecube(
        "--screenshot \"" + png.string() + "\" --frames 5 --window " + std::to_string(kW) + "x" +
        std::to_string(kH) + " --data-dir \"" + dir.Path().string() + "\"");
    ASSERT_EQ(r.code, 0) << r.output;
    const PixelImage image = ReadPng(png);
    ASSERT_EQ(image.width, kW);
    ASSERT_EQ(image.height, kH);

    testing_support::TestApp t;
    ASSERT_TRUE(t.app.Scenes().OpenFirst("FirstScene"));
    const Color32 clear =
        ToColor32(t.app.Scenes().Find("Main Camera")->GetComponent<Camera>()->clearColor);
    auto isClear = [&](Color32 c) {
        return std::abs(c.r - clear.r) + std::abs(c.g - clear.g) + std::abs(c.b - clear.b) < 6;
    };

    EXPECT_TRUE(isClear(image.AtTop(2, 2))) << "the top corner shows the camera's clear colour";
    int x = 0, y = 0;
    ScreenPoint(ObjectPosition("DemoCube"), x, y);
    ASSERT_TRUE(x > 0 && x < kW && y > 0 && y < kH);
    EXPECT_FALSE(isClear(image.At(x, y))) << "the cube's centre";
    // The checker: around the centre both of its colours show (it is textured, not flat).
    int bright = 0, dark = 0;
    for (int dx = -20; dx <= 20; dx += 2) {
        const Color32 c = image.At(x + dx, y);
        bright += c.r > 150 && c.g > 100 && c.b < 120;
        dark += c.r < 70 && c.g < 70 && c.b < 80;
    }
    EXPECT_GT(bright, 2);
    EXPECT_GT(dark, 2);
    ScreenPoint(ObjectPosition("Stand") + Vec3{-4, 0, -2}, x,
                y);  // the front of the stand, left of the cube
    EXPECT_FALSE(isClear(image.At(x + 3, y + 2))) << "the stand";
}

}  // namespace
