/*
 * Checks that cloning a row gives a copy that can be changed on its own, and that label searches
 * pass over inactive objects. The row tests copy an inactive template into a content box, activate
 * the copy, then compare its placement, labels and button with the template's. The last test
 * builds a small hierarchy by hand and follows which label is found first as objects are added and
 * switched off.
 */
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/ui/UiQuery.h"

using namespace engine;

namespace {

// Members are initialised in the order they are declared: MakeRow runs before codeClicks gets its
// 0. The listener it installs therefore may only store this, and must not run until the fixture is
// complete.
struct RowTest : ui_test::UiFixture {
    SceneObject& content = Box(canvas, "Content", 40, 300, 1000, 1200);
    SceneObject& row = MakeRow();
    int codeClicks = 0;

    // A leaderboard-like row: an image on its root, a button whose image is a child, three
    // labels (one inside an inactive object) below it.
    SceneObject& MakeRow() {
        // The template sits on the canvas, not in content, so that a clone really does change its
        // parent.
        SceneObject& r = Box(canvas, "EntryTemplate", 0, 0, 1000, 100);
        r.AddComponent<Image>().color = {0.2f, 0.2f, 0.2f, 1};
        SceneObject& background = Box(r, "Background", 0, 0, 1000, 100);
        background.AddComponent<Image>();
        auto& button = r.AddComponent<Button>();
        button.SetTargetImage(background.GetComponent<Image>());
        button.onClick.AddListener([this] { ++codeClicks; });
        const char* names[] = {"Rank", "Hidden", "Name", "Score"};
        for (int i = 0; i < 4; ++i) {
            // The labels stand side by side at x = 0, 100, 200 and 300, so Score is at 300 in the
            // row.
            auto& label = Box(r, names[i], 100.0f * i, 0, 100, 100).AddComponent<TextLabel>();
            label.text = names[i];
            label.fontSize = 30;
            label.color = Color::White();
        }
        r.FindChild("Hidden")->SetActive(false);
        // The whole template is switched off, which is why the tests activate a copy before they
        // look at it.
        r.SetActive(false);
        return r;
    }
};

TEST_F(RowTest, ACloneKeepsItsPlacementRelativeToItsNewParent) {
    SceneObject& a = Clone(row, &content);
    SceneObject& b = Clone(row, &content);
    a.SetActive(true);
    b.SetActive(true);
    b.GetComponent<RectTransform>()->anchoredPosition.y = 100;  // the second row, lower down
    ASSERT_EQ(content.ChildCount(), 2u);
    EXPECT_EQ(content.Children()[1], &b);
    // Content at (40, 300) canvas units; the window is at half scale.
    EXPECT_EQ(ScreenRect(a, 540, 960), (UiRect{20, 150, 500, 50}));
    // The offset counts from the new parent: x is (40 + 0) / 2 = 20 and y is (300 + 100) / 2 =
    // 200, as y grows downwards.
    EXPECT_EQ(ScreenRect(b, 540, 960), (UiRect{20, 200, 500, 50}));
    // One level deeper, Score adds its own 300 units: (40 + 300) / 2 = 170.
    EXPECT_EQ(ScreenRect(*b.FindChild("Score"), 540, 960), (UiRect{170, 200, 50, 50}));
    EXPECT_EQ(a.GetComponent<Image>()->color, (Color{0.2f, 0.2f, 0.2f, 1}));
    // The template stays as it was.
    EXPECT_FALSE(row.ActiveSelf());
    EXPECT_EQ(row.GetComponent<RectTransform>()->anchoredPosition.y, 0);
}

TEST_F(RowTest, ACloneHasLabelsOfItsOwnInHierarchyOrder) {
    SceneObject& copy = Clone(row, &content);
    copy.SetActive(true);
    const auto labels = TextLabels(copy);
    ASSERT_EQ(labels.size(), 3u);  // "Hidden" is inactive
    EXPECT_EQ(labels[0]->text, "Rank");
    EXPECT_EQ(labels[1]->text, "Name");
    EXPECT_EQ(labels[2]->text, "Score");
    // Text and colour are changed on the copy so that the checks on the template below would
    // notice a shared label.
    labels[0]->text = "#1";
    labels[0]->color = Color::Black();
    EXPECT_EQ(TextLabels(row).size(), 0u);  // the template itself is inactive
    EXPECT_EQ(row.FindChild("Rank")->GetComponent<TextLabel>()->text, "Rank");
    EXPECT_EQ(row.FindChild("Rank")->GetComponent<TextLabel>()->color, Color::White());
    EXPECT_FLOAT_EQ(labels[2]->fontSize, 30);
}

TEST_F(RowTest, AClonedButtonUsesItsOwnImageAndNotTheOriginalsListeners) {
    SceneObject& copy = Clone(row, &content);
    copy.SetActive(true);
    Button* button = copy.GetComponent<Button>();
    ASSERT_NE(button, nullptr);
    // The reference to the image has to be moved to the copy's own Background. If it still pointed
    // into the template, tints would go to the wrong image.
    EXPECT_EQ(button->TargetImage(), copy.FindChild("Background")->GetComponent<Image>());
    int copyClicks = 0;
    button->onClick.AddListener([&] { ++copyClicks; });
    EXPECT_TRUE(ui::ClickObject("EntryTemplate"));  // the first active one: the copy
    EXPECT_EQ(copyClicks, 1);
    // The listener added in code on the template is not carried over, so a cloned row needs its
    // own, as added above.
    EXPECT_EQ(codeClicks, 0);
}

using FirstTextLabelTest = ui_test::UiFixture;

TEST_F(FirstTextLabelTest, SkipsInactiveObjectsInHierarchyOrder) {
    SceneObject& panel = Box(canvas, "Panel", 0, 0, 100, 100);
    // A hierarchy without labels and a null object both give null, so a caller has to test the
    // result before using it.
    EXPECT_EQ(FirstTextLabel(panel), nullptr);
    EXPECT_EQ(FirstTextLabel(nullptr), nullptr);
    SceneObject& off = Box(panel, "Off", 0, 0, 10, 10);
    off.AddComponent<TextLabel>().text = "off";
    off.SetActive(false);
    SceneObject& holder = Box(panel, "Holder", 0, 0, 10, 10);
    SceneObject& deep = Box(holder, "Deep", 0, 0, 10, 10);
    deep.AddComponent<TextLabel>().text = "deep";
    Box(panel, "Later", 0, 0, 10, 10).AddComponent<TextLabel>().text = "later";
    ASSERT_NE(FirstTextLabel(panel), nullptr);
    EXPECT_EQ(FirstTextLabel(panel)->text, "deep");  // depth first: before a later sibling
    panel.AddComponent<TextLabel>().text = "own";
    EXPECT_EQ(FirstTextLabel(panel)->text, "own");  // the object itself comes first
    panel.SetActive(false);
    // The starting object is checked too: once it is inactive, its own label no longer counts.
    EXPECT_EQ(FirstTextLabel(panel), nullptr);
}

}  // namespace
