#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/render/TextureStore.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/UiDrawList.h"
#include "engine/ui/VerticalLayout.h"

using namespace engine;

namespace {

// A viewport of 1000 x 400 canvas units at (40, 200), holding a content object that stacks
// rows of 100 units with 10 between them and grows to fit them.
struct ScrollListTest : ui_test::UiFixture {
    SceneObject& viewport = MakeViewport();
    SceneObject& content = MakeContent();
    std::vector<int> clicks = std::vector<int>(10, 0);

    SceneObject& MakeViewport() {
        SceneObject& v = Box(canvas, "Viewport", 40, 200, 1000, 400);
        v.AddComponent<ScrollView>();
        return v;
    }
    SceneObject& MakeContent() {
        SceneObject& c = Box(viewport, "Content", 0, 0, 0, 0);
        auto* rt = c.GetComponent<RectTransform>();
        rt->anchorMin = {0, 0};
        rt->anchorMax = {1, 0};
        auto& layout = c.AddComponent<VerticalLayout>();
        layout.spacing = 10;
        layout.fitContent = true;
        return c;
    }
    void AddRows(int n) {
        for (int i = 0; i < n; ++i) {
            MakeButton(content, "Row" + std::to_string(i), 0, 0,
                       clicks[static_cast<std::size_t>(i)]);
        }
    }
    UiRect Rect(const char* name) { return *ScreenRect(*FindObject(name), 540, 960); }
};

TEST_F(ScrollListTest, RowsStackFromTheTopAndTheContentFitsThem) {
    AddRows(3);
    FindObject("Row1")->SetActive(false);                 // a hidden row takes no room
    EXPECT_EQ(Rect("Row0"), (UiRect{20, 100, 500, 50}));  // stretched to the content's width
    EXPECT_EQ(Rect("Row2"), (UiRect{20, 155, 500, 50}));
    EXPECT_EQ(Rect("Content"), (UiRect{20, 100, 500, 105}));
}

TEST_F(ScrollListTest, RowsOutsideTheViewportAreClippedAndTakeNoClicks) {
    AddRows(6);  // 650 units of rows in a viewport 400 high
    UiDrawList list;
    BuildUiDrawList(t.app, 540, 960, list);
    // Row3 starts at 330 units in the content: 70 of its 100 units are visible.
    const UiRect row3 = Rect("Row3");
    const UiQuad* clipped = nullptr;
    for (const auto& q : list.quads) {
        if (!q.texture && q.y == row3.y)
            clipped = &q;
    }
    ASSERT_NE(clipped, nullptr);
    EXPECT_FLOAT_EQ(clipped->h, 35);        // 70 units at half scale
    EXPECT_FALSE(ui::ClickObject("Row4"));  // entirely below the viewport
    EXPECT_TRUE(ui::ClickObject("Row3"));   // its centre is still inside
    EXPECT_TRUE(ui::ClickObject("Row0"));
    auto& input = t.app.Get<ui::UiInput>();
    input.PointerDown(row3.x + 10, row3.y + row3.h - 5);  // its hidden part
    EXPECT_FALSE(input.PointerUp(row3.x + 10, row3.y + row3.h - 5));
    // Labels are cut with their texture coordinates.
    for (const auto& q : list.quads) {
        if (q.texture && q.y == row3.y) {
            EXPECT_FLOAT_EQ(q.v1, 1);
            EXPECT_NEAR(q.v0, 0.3f, 1e-5);
        }
    }
}

TEST_F(ScrollListTest, TheWheelScrollsWithinTheContent) {
    AddRows(6);
    auto* view = viewport.GetComponent<ScrollView>();
    auto& input = t.app.Get<ui::UiInput>();
    EXPECT_TRUE(input.Wheel(200, 200, -3));  // three notches down: 240 units
    EXPECT_FLOAT_EQ(view->scrollPosition, 240);
    EXPECT_TRUE(ui::ClickObject("Row4"));
    EXPECT_EQ(clicks[4], 1);
    input.Wheel(200, 200, -10);
    EXPECT_FLOAT_EQ(view->scrollPosition, 250);  // 650 of rows less 400 of viewport
    input.Wheel(200, 200, 10);
    EXPECT_FLOAT_EQ(view->scrollPosition, 0);
    EXPECT_FALSE(input.Wheel(200, 900, -1));  // outside the viewport
}

TEST_F(ScrollListTest, ADragScrollsAndIsNoClick) {
    AddRows(6);
    auto& input = t.app.Get<ui::UiInput>();
    const UiRect row0 = Rect("Row0");
    input.PointerDown(row0.x + 10, row0.y + 10);
    input.PointerMove(row0.x + 10, row0.y + 5);  // a small wobble is still a click
    input.PointerMove(row0.x + 10, row0.y + 10);
    EXPECT_TRUE(input.PointerUp(row0.x + 10, row0.y + 10));
    input.PointerDown(row0.x + 10, row0.y + 40);
    input.PointerMove(row0.x + 10, row0.y + 20);
    input.PointerMove(row0.x + 10, row0.y - 10);  // 50 pixels up: 100 units
    EXPECT_FALSE(input.PointerUp(row0.x + 10, row0.y + 10));
    EXPECT_EQ(clicks[0], 1);
    EXPECT_FLOAT_EQ(viewport.GetComponent<ScrollView>()->scrollPosition, 100);
}

TEST_F(ScrollListTest, OnlyLabelsInViewAreDrawnIntoTextures) {
    AddRows(6);  // rows 0 to 3 show, 4 and 5 lie below the viewport
    auto& textures = t.app.Get<TextureStore>();
    const std::size_t before = textures.Count();
    UiDrawList list;
    BuildUiDrawList(t.app, 540, 960, list);
    EXPECT_EQ(textures.Count(), before + 4);
    t.app.Get<ui::UiInput>().Wheel(200, 200, -4);  // to the end: rows 2 to 5
    BuildUiDrawList(t.app, 540, 960, list);
    EXPECT_EQ(textures.Count(), before + 6) << "rows 4 and 5 come into view; 0 and 1 keep theirs";
    int drawnLabels = 0;
    for (const auto& q : list.quads)
        drawnLabels += q.texture ? 1 : 0;
    EXPECT_EQ(drawnLabels, 4);
}

TEST_F(ScrollListTest, AnEmptiedListScrollsBackToTheTop) {
    AddRows(6);
    auto* view = viewport.GetComponent<ScrollView>();
    view->scrollPosition = 250;
    for (SceneObject* row : content.Children())
        row->Destroy();
    t.app.Scenes().CollectDestroyed();
    AddRows(1);
    EXPECT_EQ(Rect("Row0").y, 100);
}

}  // namespace
