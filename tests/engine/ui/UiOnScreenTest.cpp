// The UI drawn in a real window (under the virtual display in CI) and clicked through the
// window's events.
#include <gtest/gtest.h>

#include <SDL.h>

#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Window.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLabel.h"
#include "support/Display.h"
#include "support/OnScreen.h"
#include "support/TestApp.h"

using namespace engine;

namespace {

// At this size the canvas scale is 0.1, so canvas units divide by ten to give pixels: the button
// at (100, 100) of 600 x 400 covers (10, 10) to (70, 50).
constexpr int kW = 108, kH = 192;  // a tenth of the reference screen

class UiOnScreenTest : public ::testing::Test {
protected:
    // Opens the window before building the scene, and stops at the ASSERT if that fails, which
    // leaves window null for TearDown to see.
    void SetUp() override {
        REQUIRE_DISPLAY();
        WindowSettings settings;
        settings.width = kW;
        settings.height = kH;
        settings.resizable = false;
        testing_support::OnScreen screen;
        ASSERT_TRUE(screen.Open(t.app, settings)) << screen.error;
        // Takes the window out of the local helper, which would otherwise destroy it when SetUp
        // returns.
        window = std::move(screen.window);
        renderer = screen.renderer;
        Scene& scene = t.app.Scenes().OpenEmpty("Ui");
        scene.CreateObject("Cam").AddComponent<Camera>().clearColor = Color::Black();
        SceneObject& canvas = scene.CreateObject("Canvas");
        canvas.AddComponent<Canvas>();
        // A yellow button in the top half, a white label on the bottom half.
        SceneObject& button = Place(canvas, "Button", 100, 100, 600, 400);
        // These fractions are the bytes 235 and 4 over 255, the values the pixel test looks for.
        button.AddComponent<Image>().color = {1, 0.92156863f, 0.015686275f, 1};
        button.AddComponent<Button>().onClick.AddListener([this] { ++clicks; });
        auto& label = Place(canvas, "Label", 0, 1000, 1080, 900).AddComponent<TextLabel>();
        label.text = "<b>ШШШ</b>";
        label.fontSize = 600;
        label.color = Color::White();
    }
    // Runs before the members are destroyed. The window goes before the application, as it is
    // declared after it, so the render system must let go of the renderer first.
    void TearDown() override {
        if (window)
            t.app.Get<RenderSystem>().SetRenderer(nullptr);
    }
    static SceneObject& Place(SceneObject& parent, const char* name, float x, float y, float w,
                              float h) {
        SceneObject& o = parent.CreateChild(name);
        auto& rt = o.AddComponent<RectTransform>();
        // With anchors and pivot all at the top-left, x and y are plain offsets from the parent's
        // corner and w and h are the real size.
        rt.anchorMin = rt.anchorMax = rt.pivot = {0, 0};
        rt.anchoredPosition = {x, y};
        rt.sizeDelta = {w, h};
        return o;
    }
    // Runs one frame and then reads the pixels back, so the image shows the scene as it is at the
    // call.
    PixelImage Frame() {
        HeadlessRunner(t.app).Frames(1);
        return renderer->ReadPixels();
    }
    // Hands the event straight to the render system instead of queueing it with SDL, so its effect
    // can be checked as soon as this returns. Coordinates are window pixels, and the window id
    // must match the open window.
    void Mouse(Uint32 type, int x, int y) {
        SDL_Event e{};
        e.type = type;
        e.button.windowID = SDL_GetWindowID(window->Handle());
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = x;
        e.button.y = y;
        t.app.Get<RenderSystem>().HandleEvent(e);
    }

    // Declared first so that it is destroyed last, after the window.
    testing_support::TestApp t;
    std::unique_ptr<GameWindow> window;
    GlRenderer* renderer = nullptr;
    int clicks = 0;
};

TEST_F(UiOnScreenTest, ImagesAndLabelsAppearWhereTheirRectsAre) {
    const PixelImage image = Frame();
    ASSERT_FALSE(image.Empty());
    const Color32 button = image.AtTop(40, 30);  // inside (10, 10)-(70, 50)
    EXPECT_NEAR(button.r, 255, 3);
    EXPECT_NEAR(button.g, 235, 3);
    EXPECT_NEAR(button.b, 4, 3);
    EXPECT_EQ(image.AtTop(90, 30).r, 0);  // beside it: the clear colour
    // The label begins at 1000 units, which is row 100, well below the button's last row.
    // Requiring all three channels above 200 leaves out the yellow button's colour and dim letter
    // edges.
    int white = 0;
    for (int y = 100; y < kH; ++y) {
        for (int x = 0; x < kW; ++x) {
            const Color32 c = image.AtTop(x, y);
            white += (c.r > 200 && c.g > 200 && c.b > 200) ? 1 : 0;
        }
    }
    EXPECT_GT(white, 200);  // the label's heavy letters
}

TEST_F(UiOnScreenTest, WindowClicksReachTheButton) {
    Frame();  // the first frame tells the UI the window's size
    Mouse(SDL_MOUSEBUTTONDOWN, 40, 30);
    Mouse(SDL_MOUSEBUTTONUP, 40, 30);
    // The button ends at x = 70, so this second press and release must not add to the count.
    Mouse(SDL_MOUSEBUTTONDOWN, 90, 30);
    Mouse(SDL_MOUSEBUTTONUP, 90, 30);
    EXPECT_EQ(clicks, 1);
}

}  // namespace
