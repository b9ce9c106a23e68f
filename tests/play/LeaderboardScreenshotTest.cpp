// The leaderboard screen drawn in a real window (under the virtual display in CI), in both
// languages: the player's row is green with black text, the heading shows its coloured numbers,
// and every text fits its place.
#include <gtest/gtest.h>

#include <cmath>

#include "LeaderboardBoard.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/PixelImage.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextRaster.h"
#include "support/Display.h"
#include "support/OnScreen.h"

using namespace leaderboard_play;

namespace {

constexpr int kW = 540, kH = 960;  // half the reference screen

bool Near(engine::Color32 c, int r, int g, int b, int tolerance = 12) {
    return std::abs(c.r - r) <= tolerance && std::abs(c.g - g) <= tolerance &&
           std::abs(c.b - b) <= tolerance;
}

// How many pixels of `rect` (window pixels, from the top) pass `test`.
template <class Test>
int Count(const engine::PixelImage& image, const engine::UiRect& rect, Test test) {
    int n = 0;
    for (int y = static_cast<int>(rect.y); y < static_cast<int>(rect.y + rect.h); ++y) {
        for (int x = static_cast<int>(rect.x); x < static_cast<int>(rect.x + rect.w); ++x)
            n += test(image.AtTop(x, y)) ? 1 : 0;
    }
    return n;
}

class LeaderboardScreenshotTest : public ::testing::TestWithParam<int>, public LeaderboardBoard {
protected:
    void SetUp() override {
        REQUIRE_DISPLAY();
        engine::WindowSettings settings;
        settings.width = kW;
        settings.height = kH;
        settings.resizable = false;
        testing_support::OnScreen screen;
        ASSERT_TRUE(screen.Open(App(), settings)) << screen.error;
        window = std::move(screen.window);
        renderer = screen.renderer;
        App().Get<engine::Localization>().SelectLocale(GetParam());
    }
    void TearDown() override {
        if (window)
            App().Get<engine::RenderSystem>().SetRenderer(nullptr);
    }
    engine::PixelImage Frame() {
        Runner().Frames(1);
        return renderer->ReadPixels();
    }
    engine::UiRect Rect(const engine::SceneObject& o) { return *engine::ScreenRect(o, kW, kH); }

    std::unique_ptr<engine::GameWindow> window;
    engine::GlRenderer* renderer = nullptr;
};

TEST_P(LeaderboardScreenshotTest, ALoadedBoardShowsThePlayersRowInGreen) {
    SignIn();
    SeedOthers(kAllTime, 150);
    StoreBests(145, 0);  // ties with Player145, who sent first: 7th of 151
    OpenLoaded();
    const engine::PixelImage image = Frame();
    ASSERT_EQ(image.width, kW);

    const auto rows = RowObjects();
    ASSERT_EQ(rows.size(), 100u);
    const engine::UiRect own = Rect(*rows[6]);
    const engine::UiRect other = Rect(*rows[5]);
    const engine::Color32 model = engine::ToColor32(TemplateRow().image);
    // The rows' left edges, beside their rank labels.
    EXPECT_TRUE(Near(image.AtTop(static_cast<int>(own.x) + 3, static_cast<int>(own.y + own.h / 2)),
                     0, 255, 0, 3))
        << "the player's row is pure green";
    EXPECT_TRUE(
        Near(image.AtTop(static_cast<int>(other.x) + 3, static_cast<int>(other.y + other.h / 2)),
             model.r, model.g, model.b, 3))
        << "the row above keeps the template's colour";
    const auto dark = [](engine::Color32 c) { return c.r < 60 && c.g < 60 && c.b < 60; };
    const auto light = [](engine::Color32 c) { return c.r > 200 && c.g > 200 && c.b > 200; };
    EXPECT_GT(Count(image, own, dark), 100) << "black labels on the green row";
    EXPECT_EQ(Count(image, own, light), 0);
    EXPECT_GT(Count(image, other, light), 100) << "white labels elsewhere";

    // The heading's numbers in their colours: the rank green, the score red.
    const engine::UiRect heading = Rect(Object("Canvas/BoardTopTextPanel"));
    EXPECT_GT(Count(image, heading, [](engine::Color32 c) { return Near(c, 0, 176, 0, 30); }), 20);
    EXPECT_GT(Count(image, heading, [](engine::Color32 c) { return Near(c, 255, 0, 0, 30); }), 20);

    // The banner's strip at the bottom stays free of the screen's controls.
    const float bannerTop = kH - 160.0f * kH / 1920;
    for (const char* button : {"ButtonTop", "ButtonTodayTop", "ButtonShowMe", "ButtonExit"}) {
        const engine::UiRect r = Rect(Object((std::string("Canvas/") + button).c_str()));
        EXPECT_LE(r.y + r.h, bannerTop) << button;
    }
}

// Every caption of the screen fits its rect on one line: the title, the buttons and the column
// titles (the heading wraps inside its panel).
TEST_P(LeaderboardScreenshotTest, EveryTextFitsItsPlace) {
    SignIn();
    SeedOthers(kAllTime, 150);
    SeedOthers(kDay, 150, "d");
    StoreBests(1, 1);  // show-me is offered on both boards
    OpenLoaded();
    auto checkAll = [&] {
        const float scale = static_cast<float>(kW) / 1080;
        for (const char* path :
             {"Canvas/Title", "Canvas/ButtonTop", "Canvas/ButtonTodayTop", "Canvas/ButtonShowMe",
              "Canvas/ButtonExit", "Canvas/BoardTableTitlePanel"}) {
            for (engine::TextLabel* label : engine::TextLabels(Object(path))) {
                SCOPED_TRACE(label->text);
                const engine::UiRect r = Rect(label->Object());
                engine::TextStyle style;
                style.bold = label->bold;
                style.size = label->fontSize;
                EXPECT_LE(engine::MeasureTextWidth(label->text, style, scale), r.w);
            }
        }
    };
    checkAll();
    ASSERT_TRUE(Press("ButtonShowMe"));
    checkAll();
    ASSERT_TRUE(Press("ButtonTodayTop"));
    checkAll();
}

INSTANTIATE_TEST_SUITE_P(Languages, LeaderboardScreenshotTest, ::testing::Values(0, 1),
                         [](const auto& info) { return info.param == 0 ? "English" : "Russian"; });

}  // namespace
