/*
 * Checks which button, if any, a click reaches, and how canvas groups combine. The tests build
 * buttons and covers through the fixture, then click either by object name with ui::ClickObject or
 * by window position with a PointerDown and PointerUp pair on UiInput, and compare the counters
 * that the buttons' listeners raise. Boxes are placed in canvas units and pointer positions are in
 * window pixels at half that scale, so a button at (100, 100) units starts at pixel (50, 50).
 */
#include <gtest/gtest.h>

#include "UiFixture.h"

using namespace engine;
using ui_test::UiFixture;
using ui_test::UiWorld;

namespace {

using ClickRoutingTest = UiFixture;

TEST_F(ClickRoutingTest, AClickByNameRunsTheButton) {
    int clicks = 0;
    MakeButton(canvas, "Play", 100, 100, clicks);
    EXPECT_TRUE(ui::ClickObject("Play"));
    EXPECT_TRUE(ui::ClickObject("PlayLabel"));  // the label lies on the button: it bubbles up
    EXPECT_EQ(clicks, 2);
    EXPECT_FALSE(ui::ClickObject("NoSuchButton"));
    EXPECT_TRUE(t.app.Log().Contains("UiInput: no active object named \"NoSuchButton\""));
}

// Everything that should stop a click, each in a fresh world with one button.
TEST(ClickRoutingCases, ButtonsThatMayNotBeClickedIgnoreClicks) {
    struct Case {
        const char* name;
        // A plain function pointer, so the lambdas below can capture nothing and must reach the
        // world and the button through their parameters.
        void (*setUp)(UiWorld&, Button&);
    };
    const Case cases[] = {
        {"not interactable", [](UiWorld&, Button& b) { b.interactable = false; }},
        {"group on the button not interactable",
         [](UiWorld&, Button& b) { b.Object().AddComponent<CanvasGroup>().interactable = false; }},
        {"group on the canvas not interactable",
         [](UiWorld& w, Button&) { w.canvas.AddComponent<CanvasGroup>().interactable = false; }},
        {"covered by a later image",
         [](UiWorld& w, Button&) {
             // Added to the canvas after the button and as large as the canvas, so it is drawn
             // over the button and is hit first.
             UiWorld::Box(w.canvas, "Cover", 0, 0, 1080, 1920).AddComponent<Image>();
         }},
        {"covered by a canvas drawn above",
         [](UiWorld& w, Button&) {
             // Sort order 5 puts this canvas above the button's own, so its image takes the press
             // although it is in another hierarchy.
             UiWorld::Box(w.MakeCanvas("Above", 5), "Cover", 0, 0, 1080, 1920)
                 .AddComponent<Image>();
         }},
        {"under an empty capturing canvas",
         [](UiWorld& w, Button&) {
             // There is no image on this canvas: capturesInput alone has to stop the click.
             w.MakeCanvas("Advert", 100).GetComponent<Canvas>()->capturesInput = true;
         }},
        {"object inactive", [](UiWorld&, Button& b) { b.Object().SetActive(false); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        UiWorld w;
        int clicks = 0;
        Button& b = UiWorld::MakeButton(w.canvas, "Play", 100, 100, clicks);
        c.setUp(w, b);
        auto& input = w.t.app.Get<ui::UiInput>();
        input.PointerDown(100, 100);  // (200, 200) in canvas units: inside the button
        // Both routes have to agree: the pointer pair at a window position, and the lookup by
        // name, which would otherwise bubble from the label to the button.
        EXPECT_FALSE(input.PointerUp(100, 100));
        EXPECT_FALSE(ui::ClickObject("PlayLabel"));
        EXPECT_EQ(clicks, 0);
    }
}

TEST_F(ClickRoutingTest, WhatLetsClicksThrough) {
    int clicks = 0;
    MakeButton(canvas, "Play", 100, 100, clicks);
    // A cover in a group that does not block input, and a cover that is no hit target.
    SceneObject& glass = Box(canvas, "Glass", 0, 0, 1080, 1920);
    glass.AddComponent<Image>();
    glass.AddComponent<CanvasGroup>().blocksInput = false;
    Box(canvas, "Decal", 0, 0, 1080, 1920).AddComponent<Image>().hitTarget = false;
    // Nothing is switched off here: a text label lets clicks through by default, unlike an image.
    Box(canvas, "Caption", 0, 0, 1080, 1920).AddComponent<TextLabel>().text = "not a hit target";
    // A capturing canvas drawn below the button's canvas takes nothing from it.
    MakeCanvas("Below", -1).GetComponent<Canvas>()->capturesInput = true;
    EXPECT_TRUE(ui::ClickObject("Play"));
    EXPECT_EQ(clicks, 1);
}

TEST_F(ClickRoutingTest, ButtonsOnACapturingCanvasStillWork) {
    int below = 0, close = 0;
    MakeButton(canvas, "Play", 100, 100, below);
    SceneObject& advert = MakeCanvas("Advert", 1000);
    advert.GetComponent<Canvas>()->capturesInput = true;
    // Close spans 800 to 1000 units across and Play 100 to 300. They do not overlap, so it is the
    // capturing canvas that stops Play, not the other button.
    MakeButton(advert, "Close", 800, 100, close);
    EXPECT_FALSE(ui::ClickObject("Play"));
    EXPECT_TRUE(ui::ClickObject("Close"));
    // An inactive canvas stops capturing, so the same click on Play now succeeds.
    advert.SetActive(false);
    EXPECT_TRUE(ui::ClickObject("Play"));
    EXPECT_EQ(below, 1);
    EXPECT_EQ(close, 1);
}

TEST_F(ClickRoutingTest, AClickNeedsPressAndReleaseOnTheSameButton) {
    int a = 0, b = 0;
    MakeButton(canvas, "A", 0, 0, a);    // window (0, 0)-(100, 50)
    MakeButton(canvas, "B", 0, 400, b);  // window (0, 200)-(100, 250)
    auto& input = t.app.Get<ui::UiInput>();
    input.PointerDown(50, 25);
    EXPECT_FALSE(input.PointerUp(50, 225));  // released on B
    // The failed release has ended the first press, so each attempt starts with a press of its
    // own.
    input.PointerDown(50, 25);
    EXPECT_FALSE(input.PointerUp(300, 500));  // released on nothing
    EXPECT_FALSE(input.PointerUp(50, 25));    // a release without a press
    EXPECT_EQ(a + b, 0);
    // Made non-interactable between press and release: no click.
    input.PointerDown(50, 225);
    // B was made second, so it is child 1 of the canvas. The press on it was valid, which shows
    // that the button is checked again at the release.
    canvas.Children()[1]->GetComponent<Button>()->interactable = false;
    EXPECT_FALSE(input.PointerUp(50, 225));
    EXPECT_EQ(b, 0);
}

TEST_F(ClickRoutingTest, AHandlerMayDestroyItsButton) {
    int clicks = 0;
    Button& b = MakeButton(canvas, "Once", 0, 0, clicks);
    // This runs within the click, beside the listener that counts, so the button goes away while
    // its own event is being handled. The click must still report success, and the next lookup by
    // name must already fail.
    b.onClick.AddListener([&b] { b.Object().Destroy(); });
    EXPECT_TRUE(ui::ClickObject("Once"));
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(ui::ClickObject("Once"));
}

TEST_F(ClickRoutingTest, GroupsCombineDownTheHierarchy) {
    SceneObject& panel = Box(canvas, "Panel", 0, 0, 500, 500);
    auto& outer = panel.AddComponent<CanvasGroup>();
    outer.alpha = 0.5f;
    SceneObject& inner = Box(panel, "Inner", 0, 0, 100, 100);
    auto& group = inner.AddComponent<CanvasGroup>();
    group.alpha = 0.5f;
    SceneObject& leaf = Box(inner, "Leaf", 0, 0, 10, 10);
    // The leaf has no group of its own: it gets the product of those above it, 0.5 * 0.5 = 0.25.
    EXPECT_FLOAT_EQ(EffectiveGroup(leaf).alpha, 0.25f);
    EXPECT_TRUE(EffectiveGroup(leaf).interactable);
    outer.interactable = false;
    group.blocksInput = false;
    // Flags combine so that one false on the way up is enough: interactable is off on the outer
    // group, blocksInput on the inner one, and the leaf gets both.
    EXPECT_FALSE(EffectiveGroup(leaf).interactable);
    EXPECT_FALSE(EffectiveGroup(leaf).blocksInput);
    // Groups act downwards only, so the inner group's blocksInput leaves the panel above it
    // unchanged.
    EXPECT_TRUE(EffectiveGroup(panel).blocksInput);
}

}  // namespace
