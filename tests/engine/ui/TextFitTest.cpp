// Labels that shrink their text until it fits their rect.
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/ui/TextRaster.h"

using namespace engine;

namespace {

// Whether any pixel of column x (or row y) of the label's texture has ink.
bool ColumnHasInk(const Texture& t, int x) {
    for (int y = 0; y < t.Height(); ++y) {
        if (t.GetPixel(x, y).a > 40)
            return true;
    }
    return false;
}
bool RowHasInk(const Texture& t, int y) {
    for (int x = 0; x < t.Width(); ++x) {
        if (t.GetPixel(x, y).a > 40)
            return true;
    }
    return false;
}

struct TextFitTest : ::testing::Test {
    testing_support::TestApp t;
    TextLabel label;
    // A button's title rect at half the reference size: 960 x 130 units less its margins.
    static constexpr int kW = 456, kH = 53;
    static constexpr float kScale = 0.5f;

    TextFitTest() {
        label.fontSize = 54;
        label.bold = true;
    }
    // Does the drawn text stay clear of the rect's edges?
    bool InsideTheRect(const std::string& text, bool shrink) {
        label.text = text;
        label.shrinkToFit = shrink;
        const Texture* tex = label.Raster(kW, kH, kScale);
        EXPECT_NE(tex, nullptr);
        if (!tex)
            return false;
        return !ColumnHasInk(*tex, 0) && !ColumnHasInk(*tex, kW - 1) && !RowHasInk(*tex, 0) &&
               !RowHasInk(*tex, kH - 1);
    }
};

TEST_F(TextFitTest, LongTitlesShrinkToStayOnTheButtonAndShortOnesKeepTheirSize) {
    for (const char* title : {"The Extraordinary Midnight Adventures of the Clockmaker's Orchard",
                              "Необыкновенные полуночные приключения в саду часовщика и его семьи",
                              "Достопримечательностьнеизвестнаяникому"}) {
        SCOPED_TRACE(title);
        EXPECT_FALSE(InsideTheRect(title, false)) << "runs off the rect without shrinking";
        EXPECT_TRUE(InsideTheRect(title, true));
    }
    EXPECT_TRUE(InsideTheRect("Salt and Thunder", true));
    TextAlignment middle;
    const TextLayoutBox box{kW, kH, kScale, middle, true, true};
    EXPECT_FLOAT_EQ(FittedScale(label.Runs(), box), kScale) << "a title that fits is not shrunk";
    label.text = "Необыкновенные полуночные приключения в саду часовщика и его семьи";
    const float fitted = FittedScale(label.Runs(), box);
    EXPECT_LT(fitted, kScale);
    EXPECT_GE(fitted, kScale * kMinShrink);
}

}  // namespace
