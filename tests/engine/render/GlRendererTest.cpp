// Draws real frames with OpenGL in a small window (under the virtual display in CI) and reads
// the pixels back.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/DirectionalLight.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/ImageDecoder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/TextureStore.h"
#include "engine/render/Window.h"
#include "support/Display.h"
#include "support/OnScreen.h"
#include "support/TestApp.h"

using namespace engine;

namespace {

// Width and height differ, so swapping them anywhere shows up in the size checks.
constexpr int kW = 64, kH = 96;
const Color kClear{0, 0, 0.5f, 1};

// Each test gets its own app, window and scene with a camera and one cube; it changes these and
// looks at the result through Frame.
class GlRendererTest : public ::testing::Test {
protected:
    void SetUp() override {
        REQUIRE_DISPLAY();
        WindowSettings settings;
        settings.width = kW;
        settings.height = kH;
        settings.title = "CineCube test";
        testing_support::OnScreen screen;
        ASSERT_TRUE(screen.Open(t.app, settings)) << screen.error;
        window = std::move(screen.window);
        renderer = screen.renderer;
        Scene& scene = t.app.Scenes().OpenEmpty("Test");
        SceneObject& cam = scene.CreateObject("Cam");
        // The camera sits at z = -5 and the cube at the origin, so the centre pixel falls on the
        // cube's front face. Most tests sample that pixel.
        cam.GetTransform().localPosition = {0, 0, -5};
        cam.AddComponent<Camera>().clearColor = kClear;
        cube = &scene.CreateObject("Cube");
        cube->GetTransform().localScale = {2, 2, 2};  // fills the middle of the view
        mesh = &cube->AddComponent<MeshRenderer>();
    }
    void TearDown() override {
        // SetUp can stop before there is a window, and TearDown runs even then, hence the test.
        // The renderer is detached here because window, declared after t, is destroyed before the
        // app.
        if (window)
            t.app.Get<RenderSystem>().SetRenderer(nullptr);
    }
    // Runs one app frame and then reads it back, so a change to the scene shows from the next call
    // on. Each call counts as a frame in the tests that count uploads, warnings or overlay builds.
    PixelImage Frame() {
        HeadlessRunner(t.app).Frames(1);
        return renderer->ReadPixels();
    }

    testing_support::TestApp t;
    std::unique_ptr<GameWindow> window;
    GlRenderer* renderer = nullptr;
    SceneObject* cube = nullptr;
    MeshRenderer* mesh = nullptr;
};

// Compares red, green and blue only; alpha is ignored. The tolerance covers rounding, and at
// larger values JPEG loss.
void ExpectNear(Color32 got, Color32 want, int tolerance, const std::string& what) {
    EXPECT_NEAR(got.r, want.r, tolerance) << what;
    EXPECT_NEAR(got.g, want.g, tolerance) << what;
    EXPECT_NEAR(got.b, want.b, tolerance) << what;
}

TEST_F(GlRendererTest, DrawsTheCubeThroughTheCameraOverTheClearColour) {
    mesh->material.color = Color::Red();
    const PixelImage image = Frame();
    ASSERT_EQ(image.width, kW);
    ASSERT_EQ(image.height, kH);
    ExpectNear(image.At(kW / 2, kH / 2), {255, 0, 0, 255}, 1, "the cube's centre");
    ExpectNear(image.At(1, 1), ToColor32(kClear), 1, "a corner");
    cube->SetActive(false);
    ExpectNear(Frame().At(kW / 2, kH / 2), ToColor32(kClear), 1, "an inactive cube is not drawn");
}

TEST_F(GlRendererTest, SimpleLitAddsLightColourTimesIntensityToTheAmbient) {
    mesh->material.shader = FindShader("Simple Lit");
    // White leaves the light unchanged, so the pixel read is the light itself: ambient 0.25 gives
    // 0.25 * 255 = 64, and 0.25 + 0.5 gives 191.
    Texture& texture = NewTexture(2, 2, {255, 255, 255, 255});
    mesh->material.mainTexture = texture;
    SceneObject& sun = ActiveScene().CreateObject("Sun");  // shines along +z, onto the front face
    DirectionalLight& light = sun.AddComponent<DirectionalLight>();
    const struct {
        float intensity;
        Color color;
        Color32 expected;
    } cases[] = {
        {0, Color::White(), {64, 64, 64, 255}},         // ambient alone
        {0.5f, Color::White(), {191, 191, 191, 255}},   // 0.25 + 0.5
        {0.5f, Color{1, 0, 0, 1}, {191, 64, 64, 255}},  // the light's colour
        {3.7f, Color::White(), {255, 255, 255, 255}},   // saturates
    };
    for (const auto& c : cases) {
        light.intensity = c.intensity;
        light.color = c.color;
        ExpectNear(Frame().At(kW / 2, kH / 2), c.expected, 2,
                   "intensity " + std::to_string(c.intensity));
    }
    light.intensity = 0.25f;
    light.color = Color::White();
    // 0.25 ambient and two lights of 0.25 make 0.75, or 191. If only one light were counted, the
    // pixel would be about 128.
    ActiveScene().CreateObject("Fill").AddComponent<DirectionalLight>().intensity = 0.25f;
    ExpectNear(Frame().At(kW / 2, kH / 2), {191, 191, 191, 255}, 2, "two lights add up");
    // Removed first, as its 0.25 would otherwise still light the front face in the check below.
    ActiveScene().Find("Fill")->Destroy();
    // Half a turn about y makes the light shine along -z, away from the face. Its share must stop
    // at zero: a negative one would pull the pixel below the ambient 64.
    sun.GetTransform().localRotation = Quat::FromEulerDegrees({0, 180, 0});  // from behind
    light.intensity = 1;
    ExpectNear(Frame().At(kW / 2, kH / 2), {64, 64, 64, 255}, 2,
               "a face turned away gets the ambient alone");
}

TEST_F(GlRendererTest, TexturesUploadOncePerVersionAndGoWhenDestroyed) {
    mesh->material.shader = FindShader("Simple Lit");
    ActiveScene().CreateObject("Sun").AddComponent<DirectionalLight>().intensity =
        0.75f;  // 0.25 + 0.75 = 1
    Texture& texture = NewTexture(2, 2, {0, 255, 0, 255});
    mesh->material.mainTexture = texture;
    ExpectNear(Frame().At(kW / 2, kH / 2), {0, 255, 0, 255}, 2, "first upload");
    // Two more frames with an unchanged texture must not add to the upload count.
    Frame();
    Frame();
    EXPECT_EQ(renderer->Uploads(), 1);
    EXPECT_EQ(renderer->CachedTextures(), 1u);

    // Writes every texel, so that after Apply no old green can blend into the sampled pixel.
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 2; ++x)
            texture.SetPixel(x, y, Color{1, 1, 0, 1});
    }
    ExpectNear(Frame().At(kW / 2, kH / 2), {0, 255, 0, 255}, 2, "pixel writes wait for Apply");
    texture.Apply();
    ExpectNear(Frame().At(kW / 2, kH / 2), {255, 255, 0, 255}, 2, "after Apply");
    EXPECT_EQ(renderer->Uploads(), 2);

    // The material's mainTexture is not reset, so the next frames also draw a cube whose texture
    // has been destroyed.
    texture.Destroy();
    Frame();
    Frame();
    EXPECT_EQ(renderer->CachedTextures(), 0u);
}

// The device's copy of a destroyed texture is kept for the next texture of its size: that one
// shows its own picture, at every mipmap level.
TEST_F(GlRendererTest, ANewTextureInADestroyedOnesPlaceShowsItsOwnPicture) {
    mesh->material.shader = FindShader("Simple Lit");
    ActiveScene().CreateObject("Sun").AddComponent<DirectionalLight>().intensity = 0.75f;
    // Both textures are 64 x 32, because only an equal size lets the second take over the first
    // one's place. Green and magenta share no channel, so any leftover shows.
    Texture& first = NewTexture(64, 32, {0, 255, 0, 255});
    mesh->material.mainTexture = first;
    ExpectNear(Frame().At(kW / 2, kH / 2), {0, 255, 0, 255}, 2, "the first texture");
    first.Destroy();
    Texture& second = NewTexture(64, 32, {255, 0, 255, 255});
    mesh->material.mainTexture = second;
    ExpectNear(Frame().At(kW / 2, kH / 2), {255, 0, 255, 255}, 2, "the second, up close");
    // Shrinking the cube makes the sampler use smaller mipmap levels. If only the full-size level
    // had been replaced, the old green would appear here.
    cube->GetTransform().localScale = {0.4f, 0.4f, 0.4f};  // far smaller than its texture
    ExpectNear(Frame().At(kW / 2, kH / 2), {255, 0, 255, 255}, 2, "its small mipmaps");
    EXPECT_EQ(renderer->Uploads(), 2);
}

TEST_F(GlRendererTest, WithoutReadbackFramesGoStraightToTheWindowAndReadNothing) {
    mesh->material.color = Color::Red();
    renderer->SetReadback(false);
    // An empty image is the sign that nothing was read. Readback then has to be switched on before
    // the frame that is to be inspected.
    EXPECT_TRUE(Frame().Empty());
    renderer->SetReadback(true);
    const PixelImage image = Frame();
    ASSERT_FALSE(image.Empty());
    ExpectNear(image.At(kW / 2, kH / 2), {255, 0, 0, 255}, 1, "the frame read back");
}

// A texture that has been drawn and is then decoded into shows the decoded picture, also
// when the bytes are bad and the placeholder takes the texture's place.
TEST_F(GlRendererTest, DecodingIntoADrawnTextureUploadsTheNewPicture) {
    mesh->material.shader = FindShader("Simple Lit");
    ActiveScene().CreateObject("Sun").AddComponent<DirectionalLight>().intensity = 0.75f;
    Texture& texture = NewTexture(2, 2, {0, 255, 0, 255});
    mesh->material.mainTexture = texture;
    ExpectNear(Frame().At(kW / 2, kH / 2), {0, 255, 0, 255}, 2, "before the decode");

    // The decoded picture is 16 x 16 where the drawn one was 2 x 2, so the device copy has to
    // change size as well as content. JPEG is lossy, hence the tolerance of 12 below.
    ASSERT_TRUE(DecodeImage(texture, EncodeJpeg(Texture(16, 16, {255, 0, 0, 255}), 95), "red"));
    ExpectNear(Frame().At(kW / 2, kH / 2), {255, 0, 0, 255}, 12, "the decoded picture");

    // A failed decode returns false but still changes the texture, and that change has to be
    // uploaded too.
    EXPECT_FALSE(DecodeImage(texture, std::vector<std::uint8_t>{1, 2, 3}, "bad bytes"));
    const Color32 shown = Frame().At(kW / 2, kH / 2);
    // Magenta, black or a blend of the two: no green, as much red as blue.
    EXPECT_LT(shown.g, 40) << "the placeholder is not shown";
    EXPECT_NEAR(shown.r, shown.b, 12) << "the placeholder is not shown";
}

TEST_F(GlRendererTest, OverlayQuadsComeFromTheHookInWindowPixelsWithTexturesVUp) {
    Texture& texture = NewTexture(1, 2);
    texture.SetPixel32(0, 0, {255, 0, 0, 255});  // bottom row
    texture.SetPixel32(0, 1, {0, 0, 255, 255});  // top row
    texture.Apply();
    int calls = 0;
    // The builder captures calls and texture by reference, so frames may run only while this test
    // body is active.
    t.app.Get<RenderSystem>().SetOverlayBuilder([&](Application&, int w, int h, UiDrawList& list) {
        ++calls;
        EXPECT_EQ(w, kW);
        EXPECT_EQ(h, kH);
        UiQuad solid;
        solid.x = 0;
        solid.y = 0;
        solid.w = 10;
        solid.h = 10;
        solid.color = Color::Green();
        list.quads.push_back(solid);
        UiQuad pictured;
        // Covers x 20 to 40 and y 0 to 40, so the blue row fills y 0 to 20 and the red one 20 to
        // 40. The samples at y 5 and 35 keep away from the middle, where filtering could mix them.
        pictured.x = 20;
        pictured.y = 0;
        pictured.w = 20;
        pictured.h = 40;
        pictured.texture = texture;
        list.quads.push_back(pictured);
        UiQuad halfSeen = solid;  // blends over the cube
        // An 8 x 8 square around the centre, x 28 to 36 and y 44 to 52, clear of the other two
        // quads. Over the black cube, half of white gives 128.
        halfSeen.x = kW / 2.0f - 4;
        halfSeen.y = kH / 2.0f - 4;
        halfSeen.w = halfSeen.h = 8;
        halfSeen.color = Color{1, 1, 1, 0.5f};
        list.quads.push_back(halfSeen);
    });
    mesh->material.color = Color::Black();
    const PixelImage image = Frame();
    EXPECT_EQ(calls, 1);
    ExpectNear(image.AtTop(2, 2), {0, 255, 0, 255}, 1, "solid quad at the top left");
    ExpectNear(image.AtTop(12, 2), ToColor32(kClear), 1, "beside it");
    ExpectNear(image.AtTop(30, 5), {0, 0, 255, 255}, 1, "the texture's top row at the quad's top");
    ExpectNear(image.AtTop(30, 35), {255, 0, 0, 255}, 1, "its bottom row at the bottom");
    ExpectNear(image.At(kW / 2, kH / 2), {128, 128, 128, 255}, 2,
               "half-transparent white over black");
}

TEST_F(GlRendererTest, NoCameraClearsToBlackWithOneWarning) {
    ActiveScene().Find("Cam")->Destroy();
    // The tolerance is 0 and the camera's clear colour was blue, so a frame left over from that
    // camera's settings would not pass.
    ExpectNear(Frame().At(kW / 2, kH / 2), {0, 0, 0, 255}, 0, "no camera");
    // A second frame without a camera: a warning given on every frame would make the count 2.
    Frame();
    int warnings = 0;
    for (const auto& line : t.app.Log().Texts(LogLevel::Warning))
        warnings += line.find("no active Camera") != std::string::npos;
    EXPECT_EQ(warnings, 1);
}

TEST_F(GlRendererTest, ScreenshotsRoundTripThroughPng) {
    // Three different channel values, so a mix-up of channels in only the writing or only the
    // reading would show.
    mesh->material.color = Color{0.2f, 0.8f, 0.4f, 1};
    const PixelImage image = Frame();
    const auto path = t.dir.Path() / "shot.png";
    ASSERT_TRUE(WritePng(path, image));
    const PixelImage back = ReadPng(path);
    ASSERT_EQ(back.width, image.width);
    ASSERT_EQ(back.height, image.height);
    // PNG is lossless, so the pixels are compared exactly, without a tolerance.
    EXPECT_EQ(back.At(kW / 2, kH / 2), image.At(kW / 2, kH / 2));
    EXPECT_EQ(back.At(0, 0), image.At(0, 0));
    EXPECT_TRUE(ReadPng(t.dir.Path() / "missing.png").Empty());
    EXPECT_TRUE(t.app.Log().ContainsPrefix("ReadPng: cannot read"));
}

}  // namespace
