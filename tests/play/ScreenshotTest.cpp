// Real frames in a window: the first-run screen through the binary, and the engine's demo
// scene drawn in the process; each checks the pixels that matter in the picture written.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "AppRun.h"
#include "FirstSceneScript.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/PixelImage.h"
#include "engine/render/WindowLoop.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "support/Display.h"
#include "support/TestApp.h"
#include "support/TestScenes.h"

using namespace engine;

namespace {

constexpr int kW = 270, kH = 480;

int Distance(Color32 a, Color32 b) {
    return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
}

// An object's rect in the window, laid out from the scene file alone.
UiRect RectOf(const char* scene, const char* path) {
    testing_support::TestApp t;
    EXPECT_TRUE(t.app.Scenes().OpenFirst(scene));
    const SceneObject* o = t.app.Scenes().Active().FindPath(path);
    EXPECT_NE(o, nullptr) << path;
    const std::optional<UiRect> r = o ? ScreenRect(*o, kW, kH) : std::nullopt;
    return r.value_or(UiRect{});
}

Color32 ImageColour(const char* scene, const char* path) {
    testing_support::TestApp t;
    EXPECT_TRUE(t.app.Scenes().OpenFirst(scene));
    const SceneObject* o = t.app.Scenes().Active().FindPath(path);
    const Image* image = o ? o->GetComponent<Image>() : nullptr;
    EXPECT_NE(image, nullptr) << path;
    return image ? ToColor32(image->color) : Color32{};
}

TEST(Screenshot, TheFirstStartShowsTheArmedNameScreen) {
    REQUIRE_DISPLAY();
    testing_support::TempDir dir;
    const auto png = dir.Path() / "out.png";
    // 60 frames a second: the services' three answers (40 ms each) are in well before 40 frames.
    const auto r = play_support::RunCinecube(
        "--screenshot \"" + png.string() + "\" --frames 40 --window " + std::to_string(kW) + "x" +
        std::to_string(kH) + " --data-dir \"" + dir.Path().string() + "\"");
    ASSERT_EQ(r.code, 0) << r.output;
    const PixelImage image = ReadPng(png);
    ASSERT_EQ(image.width, kW);
    ASSERT_EQ(image.height, kH);

    // The field is white (a valid generated name) and shows dark text across its middle.
    const UiRect field = RectOf("FirstScene", "Canvas/NameField");
    const int fieldY = static_cast<int>(field.y + field.h / 2);
    EXPECT_LT(Distance(image.AtTop(static_cast<int>(field.x) + 3, fieldY), {255, 255, 255, 255}), 6)
        << "the name field's colour";
    int dark = 0;
    for (int x = static_cast<int>(field.x + field.w * 0.3f); x < field.x + field.w * 0.7f; ++x)
        dark += image.AtTop(x, fieldY).r < 120;
    EXPECT_GT(dark, 3) << "the generated name in the field";

    // Save and New name are on: drawn in their own colours, not dimmed.
    for (const char* button : {"Canvas/SaveButton", "Canvas/NewNameButton"}) {
        const UiRect b = RectOf("FirstScene", button);
        const Color32 shown = image.AtTop(static_cast<int>(b.x) + 3, static_cast<int>(b.y) + 3);
        EXPECT_LT(Distance(shown, ImageColour("FirstScene", button)), 8) << button;
    }
    // English is the language on a first start: its button is off and drawn dimmer.
    const UiRect en = RectOf("FirstScene", "Canvas/EnglishButton");
    const UiRect ru = RectOf("FirstScene", "Canvas/RussianButton");
    const Color32 enShown = image.AtTop(static_cast<int>(en.x) + 3, static_cast<int>(en.y) + 3);
    const Color32 ruShown = image.AtTop(static_cast<int>(ru.x) + 3, static_cast<int>(ru.y) + 3);
    EXPECT_LT(enShown.r + enShown.g + enShown.b + 30, ruShown.r + ruShown.g + ruShown.b);
}

// Where the demo scene's camera shows a world point, in image pixels (y up).
void ScreenPoint(Application& app, Vec3 world, int& x, int& y) {
    const Camera* cam = app.Scenes().Find("Main Camera")->GetComponent<Camera>();
    ASSERT_NE(cam, nullptr);
    const Vec3 ndc = (cam->ProjectionMatrix(static_cast<float>(kW) / kH) * cam->ViewMatrix())
                         .TransformPoint(world);
    x = static_cast<int>((ndc.x + 1) / 2 * kW);
    y = static_cast<int>((ndc.y + 1) / 2 * kH);
}

TEST(Screenshot, TheDemoSceneShowsItsTexturedCubeOnTheStandUnderItsUi) {
    REQUIRE_DISPLAY();
    testing_support::TestApp t;
    testing_support::UseTestScenes(t.app);
    ASSERT_TRUE(t.app.Scenes().OpenFirst("EngineDemo"));
    const auto png = t.dir.Path() / "out.png";
    WindowLoopOptions loop;
    loop.window.width = kW;
    loop.window.height = kH;
    loop.frames = 5;
    loop.screenshot = png;
    std::string error;
    ASSERT_EQ(RunWindowLoop(t.app, loop, error), 0) << error;
    const PixelImage image = ReadPng(png);
    ASSERT_EQ(image.width, kW);
    ASSERT_EQ(image.height, kH);

    const Color32 clear =
        ToColor32(t.app.Scenes().Find("Main Camera")->GetComponent<Camera>()->clearColor);
    auto isClear = [&](Color32 c) { return Distance(c, clear) < 6; };
    EXPECT_TRUE(isClear(image.AtTop(2, 2))) << "the top corner shows the camera's clear colour";
    int x = 0, y = 0;
    ScreenPoint(t.app, t.app.Scenes().Find("DemoCube")->GetTransform().WorldPosition(), x, y);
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
    // The front of the stand, left of the cube.
    ScreenPoint(t.app,
                t.app.Scenes().Find("Stand")->GetTransform().WorldPosition() + Vec3{-4, 0, -2}, x,
                y);
    EXPECT_FALSE(isClear(image.At(x + 3, y + 2))) << "the stand";
}

}  // namespace
