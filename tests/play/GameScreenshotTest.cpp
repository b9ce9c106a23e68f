// The game scene drawn with OpenGL under the virtual display: the answering state, the verdict
// and the end menu, checked at the pixels that matter.
#include <gtest/gtest.h>

#include <cstdlib>

#include "GameSceneFixture.h"
#include "engine/physics/RigidBody.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/render/Camera.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/PixelImage.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiInput.h"
#include "support/Display.h"
#include "support/OnScreen.h"
#include "support/TestApp.h"

using namespace engine;

namespace {

// The window, the UI input, the rect lookups and the projection all use this one size; a pixel
// computed with another would miss its object.
constexpr int kW = 540, kH = 960;

// Sum of the channel differences, from 0 to 765; alpha is ignored. {217, 41, 31} against {210, 45,
// 31} gives 7 + 4 + 0 = 11.
int Distance(Color32 a, Color32 b) {
    return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
}

// Opens a real window on the sample catalogue and samples what was drawn. Tests bring the game to
// a state through `player`, take one picture with Shot, and pass it to the helpers, which find an
// object's place in the live scene and read the picture there. Scene and picture must therefore
// belong to the same frame: running more frames in between may move the object away from where it
// was drawn.
class GameScreenshotTest : public ::testing::Test {
protected:
    testing_support::TestApp t;  // the sample catalogue
    testing_support::OnScreen screen;
    testing_support::ScriptedPlayer player{t.app, 1.0 / 60};

    // Russian, as the settings screen would leave it: the interface and the film titles.
    bool russian = false;

    void SetUp() override {
        REQUIRE_DISPLAY();
        // Both the stored preference and the running localization are switched, and before the
        // scene opens, so that its labels are filled in Russian from the start.
        if (russian) {
            t.app.Get<PreferenceStore>().SetInt("Localization", 1);
            t.app.Get<Localization>().SelectLocale(1);
        }
        WindowSettings settings;
        settings.width = kW;
        settings.height = kH;
        settings.resizable = false;
        ASSERT_TRUE(screen.Open(t.app, settings)) << screen.error;
        t.app.Get<ui::UiInput>().SetWindowSize(kW, kH);
        ASSERT_TRUE(t.app.Scenes().OpenFirst("GameScene"));
    }
    // GoogleTest runs TearDown even after SetUp has failed, hence the check. `screen` is destroyed
    // before `t`, so the render system must let go of the renderer while both still exist.
    void TearDown() override {
        if (screen.renderer)
            t.app.Get<RenderSystem>().SetRenderer(nullptr);
    }
    PixelImage Shot() {
        // Draws a fresh frame, which also moves the game on by 1/60 s. Anything compared with the
        // picture should be read after this call.
        player.Frames(1);
        if (const char* dir = std::getenv("CINECUBE_SHOTS")) {
            // Static, so the numbering runs on through the tests of one process and a later test
            // does not overwrite the pictures of an earlier one.
            static int n = 0;
            WritePng(std::filesystem::path(dir) / ("game-" + std::to_string(n++) + ".png"),
                     screen.renderer->ReadPixels());
        }
        return screen.renderer->ReadPixels();
    }
    // The pixel a little inside the left edge of the object's rect, halfway down.
    static Color32 InsideLeftEdge(const PixelImage& image, const char* name) {
        const SceneObject* o = FindObject(name);
        const auto rect = o ? ScreenRect(*o, kW, kH) : std::nullopt;
        EXPECT_TRUE(rect) << name << " is not shown";
        if (!rect)
            return {};
        // Five pixels in from the left is meant to hit the button's own colour, clear of its
        // title. An object without a rect has already failed the test above and yields a default
        // colour.
        return image.AtTop(static_cast<int>(rect->x + 5), static_cast<int>(rect->y + rect->h / 2));
    }
    // How many pixels of the object's rect (every other row) are near `colour`.
    static int PixelsNear(const PixelImage& image, const char* name, Color32 colour) {
        const SceneObject* o = FindObject(name);
        const auto rect = o ? ScreenRect(*o, kW, kH) : std::nullopt;
        EXPECT_TRUE(rect) << name << " is not shown";
        int n = 0;
        if (!rect)
            return n;
        // Stepping two rows at a time counts roughly half of the matching pixels, so the minimum
        // counts in the tests are set against that, not against the full area.
        for (int y = static_cast<int>(rect->y); y < rect->y + rect->h; y += 2) {
            for (int x = static_cast<int>(rect->x); x < rect->x + rect->w; ++x)
                n += Distance(image.AtTop(x, y), colour) < 60;
        }
        return n;
    }
    Color32 AtWorld(const PixelImage& image, Vec3 world) {
        // Projects the point as the camera does, giving coordinates from -1 to 1 on both axes. The
        // centre, 0 and 0, becomes pixel 270, 480. Here y grows upwards, so the pixel is read with
        // At, not with AtTop as the UI rects are.
        const Camera& cam = *FindObject("Main Camera")->GetComponent<Camera>();
        const Vec3 ndc = (cam.ProjectionMatrix(static_cast<float>(kW) / kH) * cam.ViewMatrix())
                             .TransformPoint(world);
        return image.At(static_cast<int>((ndc.x + 1) / 2 * kW),
                        static_cast<int>((ndc.y + 1) / 2 * kH));
    }
};

const Color32 kYellow = ToColor32(GameScript::kYellow);

class GameScreenshotRussianTest : public GameScreenshotTest {
protected:
    void SetUp() override {
        // Has to be set before the base SetUp, which reads it when choosing the language.
        russian = true;
        GameScreenshotTest::SetUp();
    }
};

// Walks through three states in one game, as each is reached from the one before: the open
// question, the judged right answer, and the end menu after Back.
TEST_F(GameScreenshotTest, AnsweringVerdictAndEndMenu) {
    ASSERT_TRUE(player.WaitForAnswerButtons());
    const PixelImage answering = Shot();
    for (int i = 0; i < 4; ++i) {
        const std::string name = player.AnswerButtonName(i);
        SCOPED_TRACE(name);
        EXPECT_LT(Distance(InsideLeftEdge(answering, name.c_str()), kYellow), 20);
        EXPECT_GT(PixelsNear(answering, name.c_str(), {0, 0, 0, 255}), 10) << "a black title";
    }
    EXPECT_LT(Distance(InsideLeftEdge(answering, "TextTimer"), {217, 41, 31, 255}), 20);
    EXPECT_GT(PixelsNear(answering, "TextTimer", {255, 255, 255, 255}), 5) << "the count";
    // The frame reads true: across its face the screen shows the picture at nearly its own
    // brightness, neither darkened nor blown out. Compared as sums over a row of samples.
    const SceneObject* cube = GameScriptTestPeer::ScreenCube(*player.Game());
    const Texture* picture = GameScriptTestPeer::ScreenTexture(*player.Game());
    const Vec3 centre = cube->GetTransform().WorldPosition();
    // The local scale stands in for the world size, which holds only while no parent scales the
    // cube.
    const Vec3 size = cube->GetTransform().localScale;
    double shown = 0, own = 0;
    // Takes 19 columns by 3 rows, 57 points, with u from 0.05 to 0.95 and v from 0.25 to 0.75, so
    // the outer rim of the face is left out.
    for (int i = 1; i < 20; ++i) {
        for (int j = 1; j < 4; ++j) {
            const float u = i / 20.0f, v = j / 4.0f;
            const Color32 c = AtWorld(
                answering, {centre.x + (u - 0.5f) * size.x, centre.y + (v - 0.5f) * size.y, 1.25f});
            // Screen x grows to the left of the face's own x here: the camera looks along -z.
            const Color32 t = picture->GetPixel(static_cast<int>((1 - u) * picture->Width()),
                                                static_cast<int>(v * picture->Height()));
            // Summing first lets small shifts between a screen pixel and its texel even out; a
            // comparison point by point would fail at sharp edges in the picture.
            shown += c.r + c.g + c.b;
            own += t.r + t.g + t.b;
        }
    }
    // Accepts a ratio from 0.86 to 1.10.
    EXPECT_NEAR(shown / own, 0.98, 0.12) << "the light on the frame's face";

    const int right = GameScriptTestPeer::RightIndex(*player.Game());
    const std::string rightName = player.AnswerButtonName(right);
    ASSERT_TRUE(player.Click(rightName));
    ASSERT_TRUE(
        player.WaitFor([&] { return GameScriptTestPeer::AnswerJudged(*player.Game()); }, 3));
    const SceneObject* poster = GameScriptTestPeer::PosterCube(*player.Game());
    const auto* body = poster->GetComponent<RigidBody>();
    const SceneObject* frameCube = GameScriptTestPeer::ScreenCube(*player.Game());
    // The height of the poster's centre when it stands on the frame: the frame's centre plus half
    // of each height. A frame 4 high centred at 2 with a poster 6 high would give 2 + 2 + 3 = 7.
    const float restY = frameCube->GetTransform().WorldPosition().y +
                        frameCube->GetTransform().localScale.y / 2 +
                        poster->GetTransform().localScale.y / 2;
    // The poster bounces on the frame until the push: catch it low, falling.
    ASSERT_TRUE(player.WaitFor(
        [&] {
            // Both parts are needed: the height alone would also accept a poster on its way up,
            // the speed alone one still high above the frame.
            return body->LinearVelocity().y < 0 &&
                   poster->GetTransform().WorldPosition().y < restY + 0.25f;
        },
        2));
    const PixelImage verdict = Shot();
    EXPECT_LT(Distance(InsideLeftEdge(verdict, rightName.c_str()), {0, 100, 0, 255}), 20)
        << "dark green";
    // Read after the shot, so the position is the one the picture was drawn with, although the
    // poster is moving.
    const Vec3 p = poster->GetTransform().WorldPosition();
    const Vec3 s = poster->GetTransform().localScale;
    // The border is 1/65 of the poster's height, and each sample lies half a band in from the
    // edge. The x values take the poster to be centred on x = 0.
    const float band = s.y / 65;
    for (const Vec3 at :
         {Vec3{-s.x / 2 + band / 2, p.y, 1.25f}, Vec3{s.x / 2 - band / 2, p.y, 1.25f},
          Vec3{0, p.y + s.y / 2 - band / 2, 1.25f}}) {
        const Color32 c = AtWorld(verdict, at);
        // Asks for a clearly green pixel instead of an exact shade, since this is a lit face in
        // the scene and not a flat UI colour.
        EXPECT_TRUE(c.g > 150 && c.r < 90 && c.b < 90)
            << "green border: " << int(c.r) << " " << int(c.g) << " " << int(c.b);
    }

    ASSERT_TRUE(player.Click("ButtonBack"));
    const PixelImage menu = Shot();
    for (const char* button : {"ButtonRestart", "ButtonMainMenu", "ButtonLeaderboard"}) {
        SCOPED_TRACE(button);
        EXPECT_LT(Distance(InsideLeftEdge(menu, button), kYellow), 20);
        EXPECT_GT(PixelsNear(menu, button, {0, 0, 0, 255}), 10);
    }
    EXPECT_GT(PixelsNear(menu, "TextTitle", kYellow), 10) << "the title";
    EXPECT_GT(PixelsNear(menu, "TextInfo", {255, 255, 255, 255}), 10) << "the info";
    // Ten pixels from the window's left edge, halfway down, where the panel itself should show.
    EXPECT_LT(Distance(menu.AtTop(10, kH / 2), {18, 20, 33, 255}), 12) << "the menu's own panel";
}

// Russian titles are long: on every button they stay clear of the button's edges, and the
// menus read in Russian.
TEST_F(GameScreenshotRussianTest, TitlesStayOnTheirButtonsAndTheBreakAndEndMenusReadInRussian) {
    for (int turn = 0; turn < 3; ++turn) {
        ASSERT_TRUE(player.WaitForAnswerButtons());
        const PixelImage answering = Shot();
        for (int i = 0; i < 4; ++i) {
            const std::string name = player.AnswerButtonName(i);
            SCOPED_TRACE(player.Label(name));
            const auto rect = ScreenRect(*FindObject(name), kW, kH);
            ASSERT_TRUE(rect);
            int ink = 0, inkAtEdges = 0;
            for (int y = static_cast<int>(rect->y) + 1; y < rect->y + rect->h - 1; ++y) {
                for (int x = static_cast<int>(rect->x) + 1; x < rect->x + rect->w - 1; ++x) {
                    // Looser than the 60 used in PixelsNear, so that the soft rims of letters
                    // count as ink too: a grey of {49, 49, 49} is 147 away from black and still
                    // counts.
                    const bool dark = Distance(answering.AtTop(x, y), {0, 0, 0, 255}) < 150;
                    ink += dark;
                    // The margin is about 8 pixels at the sides and 3 at the top and bottom.
                    const bool edge = x < rect->x + 8 || x > rect->x + rect->w - 9 ||
                                      y < rect->y + 3 || y > rect->y + rect->h - 4;
                    inkAtEdges += dark && edge;
                }
            }
            // Without this an empty button would pass the edge check below.
            EXPECT_GT(ink, 30) << "a title";
            EXPECT_EQ(inkAtEdges, 0) << "the title runs to the button's edge";
        }
        // The third question is checked but left open, so two answers have been given when the
        // loop ends. The three turns played after it make five, which brings the break.
        if (turn < 2) {
            ASSERT_EQ(player.PlayRightTurn(), "turn");
        }
    }
    // On to the break at 5: a screen of its own, the countdown and the advert button once an
    // advert has loaded.
    ASSERT_EQ(player.PlayRightTurn(), "turn");
    ASSERT_EQ(player.PlayRightTurn(), "turn");
    ASSERT_EQ(player.PlayRightTurn(), "break");
    ASSERT_TRUE(player.WaitForObject("AdButton", 3));
    const PixelImage pause = Shot();
    EXPECT_EQ(player.Label("TextBreakInfo"), "Отлично! Уже угадано: 5. Так держать!");
    EXPECT_GT(PixelsNear(pause, "TextBreakInfo", {255, 255, 255, 255}), 10);
    EXPECT_GT(PixelsNear(pause, "TextBreakSeconds", {217, 222, 242, 255}), 10) << "the count";
    EXPECT_LT(Distance(InsideLeftEdge(pause, "AdButton"), {242, 181, 51, 255}), 20);
    EXPECT_LT(Distance(pause.AtTop(10, kH / 2), {18, 20, 33, 255}), 12) << "its own panel";
    ASSERT_TRUE(player.ContinueAfterBreak());
    ASSERT_TRUE(player.WaitForLanding());
    ASSERT_TRUE(player.Click("ButtonBack"));
    // The picture is not used here; the call runs one frame of the menu before its labels are
    // read, and saves it when a folder is set.
    Shot();
    EXPECT_EQ(player.Label("TextTitle"), "Вы вышли из игры.");
    EXPECT_EQ(player.Label("ButtonRestart"), "Ещё раз");
}

}  // namespace
