/*
 * Checks UI layout at three levels: one rect placed inside a given parent, the scale a canvas
 * takes from the window, and object trees turned into window pixels. The first two call
 * RectTransform and Canvas directly without a scene; the rest build objects in the fixture's scene
 * and query them. Y grows downwards, so an anchor of 0 is the top and 1 the bottom.
 */
#include <gtest/gtest.h>

#include "UiFixture.h"

using namespace engine;

namespace {

struct LayoutCase {
    const char* name;
    Vec2 anchorMin, anchorMax, pivot, sizeDelta, anchoredPosition;
    UiRect expected;  // inside a parent at (100, 200) of 400 x 300
};

// Each size is the anchor span times the parent's size, plus sizeDelta; the pivot is the point of
// the box that lands on the anchor point. With margins, the width is 400 - 20 = 380 and x is 100 +
// 200 - 190 = 110. With the pivot off centre, the anchor point is (300, 350) and pivot (0, 1) puts
// the bottom-left corner there, so y is 350 - 50 = 300.
const LayoutCase kCases[] = {
    {"fixed size, centred",
     {0.5f, 0.5f},
     {0.5f, 0.5f},
     {0.5f, 0.5f},
     {100, 50},
     {0, 0},
     {250, 325, 100, 50}},
    {"top-left corner", {0, 0}, {0, 0}, {0, 0}, {100, 50}, {10, 20}, {110, 220, 100, 50}},
    {"bottom-right corner, pivot there",
     {1, 1},
     {1, 1},
     {1, 1},
     {100, 50},
     {-10, -20},
     {390, 430, 100, 50}},
    {"stretched", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {100, 200, 400, 300}},
    {"stretched with margins",
     {0, 0},
     {1, 1},
     {0.5f, 0.5f},
     {-20, -40},
     {0, 0},
     {110, 220, 380, 260}},
    {"stretched across, fixed height at the top",
     {0, 0},
     {1, 0},
     {0.5f, 0},
     {0, 60},
     {0, 5},
     {100, 205, 400, 60}},
    {"pivot off centre moves the box",
     {0.5f, 0.5f},
     {0.5f, 0.5f},
     {0, 1},
     {100, 50},
     {0, 0},
     {300, 300, 100, 50}},
};

TEST(RectLayoutTest, AnchorsPivotSizeAndPosition) {
    const UiRect parent{100, 200, 400, 300};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        RectTransform rt;
        rt.anchorMin = c.anchorMin;
        rt.anchorMax = c.anchorMax;
        rt.pivot = c.pivot;
        rt.sizeDelta = c.sizeDelta;
        rt.anchoredPosition = c.anchoredPosition;
        const UiRect r = rt.Place(parent);
        EXPECT_FLOAT_EQ(r.x, c.expected.x);
        EXPECT_FLOAT_EQ(r.y, c.expected.y);
        EXPECT_FLOAT_EQ(r.w, c.expected.w);
        EXPECT_FLOAT_EQ(r.h, c.expected.h);
    }
}

// The smaller of width / 1080 and height / 1920 wins, so the whole reference area stays inside the
// window.
TEST(RectLayoutTest, CanvasScaleFitsTheReferenceScreen) {
    Canvas c;
    EXPECT_FLOAT_EQ(c.ScaleFactor(1080, 1920), 1.0f);
    EXPECT_FLOAT_EQ(c.ScaleFactor(540, 960), 0.5f);
    EXPECT_FLOAT_EQ(c.ScaleFactor(1080, 960), 0.5f);  // wide window: height decides
    EXPECT_FLOAT_EQ(c.ScaleFactor(540, 1920), 0.5f);  // tall window: width decides
}

using ScreenRectTest = ui_test::UiFixture;

TEST_F(ScreenRectTest, ChildRectsAreRelativeToTheParentAndScaledToTheWindow) {
    SceneObject& panel = Box(canvas, "Panel", 100, 200, 600, 400);
    SceneObject& inner = Box(panel, "Inner", 50, 60, 100, 80);
    SceneObject& plain = inner.CreateChild("NoRect");  // fills its parent
    EXPECT_EQ(ScreenRect(canvas, 540, 960), (UiRect{0, 0, 540, 960}));
    EXPECT_EQ(ScreenRect(panel, 540, 960), (UiRect{50, 100, 300, 200}));
    // Offsets add up in canvas units before scaling: (100 + 50, 200 + 60) is (150, 260), halved to
    // (75, 130).
    EXPECT_EQ(ScreenRect(inner, 540, 960), (UiRect{75, 130, 50, 40}));
    EXPECT_EQ(ScreenRect(plain, 540, 960), ScreenRect(inner, 540, 960));
    // An object with no canvas above it has no screen rect at all, rather than an empty one.
    EXPECT_FALSE(ScreenRect(scene.CreateObject("Loose"), 540, 960).has_value());
}

TEST_F(ScreenRectTest, AnchoringToTheBottomFollowsATallerWindow) {
    // The width of 0 becomes the full canvas width once the anchors below span it.
    SceneObject& bar = Box(canvas, "Bar", 0, 0, 0, 100);
    auto* rt = bar.GetComponent<RectTransform>();
    rt->anchorMin = {0, 1};
    rt->anchorMax = {1, 1};
    rt->pivot = {0.5f, 1};
    // 1080 x 2400: scale 1, the canvas is 2400 units tall and the bar sits at its bottom.
    EXPECT_EQ(ScreenRect(bar, 1080, 2400), (UiRect{0, 2300, 1080, 100}));
}

TEST_F(ScreenRectTest, CanvasesDrawBySortOrderThenHierarchy) {
    SceneObject& top = MakeCanvas("Top", 10);
    // Ties with the fixture's canvas at order 0, so creation order has to decide between them.
    SceneObject& second = MakeCanvas("Second", 0);
    SceneObject& nested = Box(canvas, "Nested", 0, 0, 10, 10);
    nested.AddComponent<Canvas>().sortOrder = 99;  // a container of its parent canvas
    const auto order = CanvasesInDrawOrder(t.app);
    ASSERT_EQ(order.size(), 3u);
    EXPECT_EQ(&order[0]->Object(), &canvas);
    EXPECT_EQ(&order[1]->Object(), &second);
    EXPECT_EQ(&order[2]->Object(), &top);
}

}  // namespace
