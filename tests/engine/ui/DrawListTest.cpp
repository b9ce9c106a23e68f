/*
 * Checks the quads that BuildUiDrawList produces for a 540 x 960 window: their order, rectangles
 * and colours, and the pixels of the label textures. A test sets up a scene through the fixture,
 * calls Build, and reads the shared list, which then describes that build alone. After a change to
 * the scene, Build has to be called again before the list shows it. Image quads here carry no
 * texture and label quads do, which is how the helpers tell them apart.
 */
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/ui/UiDrawList.h"

using namespace engine;

namespace {

// The box around a texture's visible pixels, from the top left.
struct Ink {
    // The edges start inside out, so the first visible pixel sets all four through min and max.
    // Without such a pixel right stays at -1, and Any must be asked before the edges mean
    // anything.
    int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
    bool Any() const { return right >= 0; }
};

Ink InkOf(const Texture& t) {
    Ink ink;
    for (int y = 0; y < t.Height(); ++y) {
        for (int x = 0; x < t.Width(); ++x) {
            // Pixels less than about half opaque are skipped, so faint smoothed edges do not widen
            // the box.
            if (t.GetPixel(x, y).a < 128)
                continue;
            // Texture rows count from the bottom, while the box counts from the top: in a texture
            // 100 high, row 99 becomes 0.
            const int fromTop = t.Height() - 1 - y;
            ink.left = std::min(ink.left, x);
            ink.right = std::max(ink.right, x);
            ink.top = std::min(ink.top, fromTop);
            ink.bottom = std::max(ink.bottom, fromTop);
        }
    }
    return ink;
}

struct DrawListTest : ui_test::UiFixture {
    UiDrawList list;
    void Build() { BuildUiDrawList(t.app, 540, 960, list); }
    // The default box of 400 x 200 units gives a quad of 200 x 100 pixels in this window.
    TextLabel& Label(const std::string& text, float w = 400, float h = 200) {
        auto& l = Box(canvas, "Label", 100, 100, w, h).AddComponent<TextLabel>();
        l.text = text;
        l.fontSize = 40;
        return l;
    }
    // Finds the first quad with a texture, or null if there is none. The pointer leads into
    // list.quads, so it has to be fetched again after each Build.
    const UiQuad* LabelQuad() const {
        for (const auto& q : list.quads) {
            if (q.texture)
                return &q;
        }
        return nullptr;
    }
};

TEST_F(DrawListTest, QuadsComeBackToFrontWithGroupAlpha) {
    SceneObject& panel = Box(canvas, "Panel", 100, 200, 400, 300);
    panel.AddComponent<Image>().color = {1, 0, 0, 1};
    panel.AddComponent<CanvasGroup>().alpha = 0.5f;
    auto& child = Box(panel, "Child", 0, 0, 100, 100).AddComponent<Image>();
    child.color = {0, 0, 1, 0.5f};
    // Made after the panel but with sort order -1, so it has to come first in the list whatever
    // the order of creation.
    Box(MakeCanvas("Behind", -1), "Back", 0, 0, 1080, 1920).AddComponent<Image>();
    SceneObject& hidden = Box(canvas, "Hidden", 0, 0, 10, 10);
    hidden.AddComponent<Image>();
    hidden.SetActive(false);
    Build();
    ASSERT_EQ(list.quads.size(), 3u);
    EXPECT_EQ(list.quads[0].w, 540);  // the canvas with the lower sort order first
    const UiQuad& p = list.quads[1];
    // The panel's (100, 200, 400, 300) units at half scale.
    EXPECT_EQ((UiRect{p.x, p.y, p.w, p.h}), (UiRect{50, 100, 200, 150}));
    EXPECT_EQ(p.color, (Color{1, 0, 0, 0.5f}));
    EXPECT_FALSE(p.texture);
    // The child's own alpha of 0.5 is multiplied by the group's 0.5, giving 0.25. The other
    // channels are untouched.
    EXPECT_EQ(list.quads[2].color, (Color{0, 0, 1, 0.25f}));
    // The group's zero reaches the child as well, so both quads go and the one from the canvas
    // behind remains.
    panel.GetComponent<CanvasGroup>()->alpha = 0;
    Build();
    EXPECT_EQ(list.quads.size(), 1u);  // fully transparent quads are left out
}

TEST_F(DrawListTest, ALabelIsDrawnInItsColourFromOneTexture) {
    TextLabel& l = Label("Hello, Привет");
    l.color = {1, 0, 0, 1};
    Build();
    const UiQuad* q = LabelQuad();
    ASSERT_NE(q, nullptr);
    EXPECT_EQ((UiRect{q->x, q->y, q->w, q->h}), (UiRect{50, 50, 200, 100}));
    const Texture& tex = *q->texture;
    // The texture is as wide as the quad is in pixels, so the text is drawn at window resolution
    // and not stretched.
    EXPECT_EQ(tex.Width(), 200);
    const Ink ink = InkOf(tex);
    ASSERT_TRUE(ink.Any());
    for (int y = 0; y < tex.Height(); ++y) {
        for (int x = 0; x < tex.Width(); ++x) {
            const Color32 c = tex.GetPixel(x, y);
            // The label's colour is in the texture itself, so the solid pixels must be pure red.
            if (c.a > 128) {
                ASSERT_EQ(c.r, 255);
                ASSERT_EQ(c.g, 0);
            }
        }
    }
}

TEST_F(DrawListTest, TheTextureIsMadeAgainOnlyWhenTheTextChanges) {
    TextLabel& l = Label("Score: 1");
    Build();
    // A handle rather than a pointer: it turns empty when its texture is destroyed, which the
    // check further down relies on.
    Handle<Texture> first = LabelQuad()->texture;
    // Group alpha goes into the quad's colour and not into the texture, so fading a label does not
    // cost a new raster.
    canvas.AddComponent<CanvasGroup>().alpha = 0.5f;
    Build();
    EXPECT_EQ(LabelQuad()->texture.Get(), first.Get());
    EXPECT_FLOAT_EQ(LabelQuad()->color.a, 0.5f);
    l.text = "Score: 2";
    Build();
    EXPECT_NE(LabelQuad()->texture.Get(), nullptr);
    EXPECT_FALSE(first);  // the old one is destroyed
    // Empty text gives no quad at all, rather than a quad with a blank texture.
    l.text = "";
    Build();
    EXPECT_EQ(LabelQuad(), nullptr);
}

TEST_F(DrawListTest, AlignmentPlacesTheText) {
    struct Case {
        const char* alignment;
        bool left, right, top, bottom;  // which edges of the box the ink is near
    };
    const Case cases[] = {
        {"top left", true, false, true, false},
        {"middle centre", false, false, false, false},
        {"bottom right", false, true, false, true},
    };
    TextLabel& l = Label("Hi");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.alignment);
        l.alignment = *ParseTextAlignment(c.alignment);
        Build();
        const Texture& tex = *LabelQuad()->texture;
        const Ink ink = InkOf(tex);
        ASSERT_TRUE(ink.Any());
        const int w = tex.Width(), h = tex.Height();
        // Near means within a quarter of the box: in 200 x 100 pixels, left of 50 or right of 150,
        // above 25 or below 75. The short centred text meets none of these.
        EXPECT_EQ(ink.left < w / 4, c.left);
        EXPECT_EQ(ink.right > w * 3 / 4, c.right);
        EXPECT_EQ(ink.top < h / 4, c.top);
        EXPECT_EQ(ink.bottom > h * 3 / 4, c.bottom);
    }
}

TEST_F(DrawListTest, LongTextWrapsAtTheRectsWidth) {
    // 300 units make a box 150 pixels wide, too narrow for this sentence, and 600 units leave
    // height for the wrapped lines.
    TextLabel& l = Label("one two three four five six seven", 300, 600);
    l.alignment = *ParseTextAlignment("top left");
    l.wrap = false;
    Build();
    // The lowest ink of a single line is what the wrapped and broken texts are measured against.
    const int oneLine = InkOf(*LabelQuad()->texture).bottom;
    l.wrap = true;
    Build();
    const Ink wrapped = InkOf(*LabelQuad()->texture);
    EXPECT_GT(wrapped.bottom, oneLine + 40);  // several lines, each about 23 pixels high
    EXPECT_LE(wrapped.right, 150);
    // A break tag starts a new line even with wrapping off.
    l.text = "one<br>two";
    l.wrap = false;
    Build();
    EXPECT_GT(InkOf(*LabelQuad()->texture).bottom, oneLine + 10);
}

TEST_F(DrawListTest, RichTextColoursTheirOwnRunsOnly) {
    TextLabel& l = Label("<color=#00FF00>GG</color> kk");
    l.color = Color::Black();
    Build();
    const Texture& tex = *LabelQuad()->texture;
    int green = 0, black = 0;
    for (const Color32& c : tex.Pixels()) {
        // Nearly solid pixels alone are counted, so that smoothed edges do not blur the colour
        // counts.
        if (c.a < 200)
            continue;
        if (c.g > 200 && c.r < 50)
            ++green;
        // The untagged run keeps the label's own black, which shows that the closing tag ends the
        // green.
        if (c.g < 50 && c.r < 50 && c.b < 50)
            ++black;
    }
    EXPECT_GT(green, 20);
    EXPECT_GT(black, 20);
    l.richText = false;  // the tags are letters now: more ink, no green
    Build();
    green = 0;
    for (const Color32& c : LabelQuad()->texture->Pixels())
        green += (c.a > 200 && c.g > 200) ? 1 : 0;
    EXPECT_EQ(green, 0);
}

TEST_F(DrawListTest, ButtonTintsMultiplyTheirImage) {
    int clicks = 0;
    Button& b = MakeButton(canvas, "Play", 0, 0, clicks);
    b.TargetImage()->color = {1, 0.5f, 1, 1};
    b.disabledTint = {0.5f, 0.5f, 0.5f, 1};
    b.interactable = false;
    Build();
    // Channel by channel: 1 * 0.5 = 0.5, 0.5 * 0.5 = 0.25, 1 * 0.5 = 0.5. The tint is applied to
    // the quad alone.
    EXPECT_EQ(list.quads[0].color, (Color{0.5f, 0.25f, 0.5f, 1}));
    EXPECT_EQ(b.TargetImage()->color, (Color{1, 0.5f, 1, 1}));  // the image's own colour stays
    b.interactable = true;
    Build();
    EXPECT_EQ(list.quads[0].color, (Color{1, 0.5f, 1, 1}));  // at rest: as it is
    auto& input = t.app.Get<ui::UiInput>();
    // (50, 25) is the middle of the button, which covers (0, 0)-(100, 50) in the window. The press
    // is held over the next Build.
    input.PointerDown(50, 25);
    Build();
    // The default tint for a held button scales the colour by 0.8, so green goes from 0.5 to 0.4.
    EXPECT_EQ(list.quads[0].color, (Color{0.8f, 0.4f, 0.8f, 1}));  // held down
    input.PointerUp(50, 25);
    Build();
    EXPECT_EQ(list.quads[0].color, (Color{1, 0.5f, 1, 1}));
}

TEST_F(DrawListTest, AButtonThatTakesNoClicksLooksDisabledByDefault) {
    int clicks = 0;
    Button& b = MakeButton(canvas, "Play", 0, 0, clicks);
    b.TargetImage()->color = {0.2f, 0.4f, 1, 1};
    Build();
    ASSERT_EQ(list.quads.size(), 2u);  // the image, then its caption
    // Copies, not references, because the later builds refill the list.
    const UiQuad image = list.quads[0], caption = list.quads[1];
    EXPECT_EQ(caption.color, Color::White());

    auto& group = b.Object().AddComponent<CanvasGroup>();
    // One cause at a time: first the button's own flag is off and the group's on, then the other
    // way round. Both must look the same.
    for (bool viaGroup : {false, true}) {
        b.interactable = viaGroup;
        group.interactable = !viaGroup;
        Build();
        ASSERT_EQ(list.quads.size(), 2u);
        EXPECT_EQ(list.quads[0].color, image.color * b.disabledTint);
        EXPECT_LT(list.quads[0].color.a, 1) << "dimmed, not just a shade darker";
        // The caption was white, so multiplied by the tint it equals the tint itself.
        EXPECT_EQ(list.quads[1].color, b.disabledTint) << "the caption fades with it";
    }
    b.disabledTint = Color::White();  // a scene may switch the look off
    Build();
    EXPECT_EQ(list.quads[0].color, image.color);
    EXPECT_EQ(list.quads[1].color, Color::White());
}

TEST_F(DrawListTest, AFocusedFieldShowsACaret) {
    SceneObject& o = Box(canvas, "Field", 0, 0, 600, 100);
    auto& field = o.AddComponent<InputField>();
    auto& text = Box(o, "Text", 0, 0, 600, 100).AddComponent<TextLabel>();
    field.SetTextComponent(&text);
    field.SetText("abc");
    Build();
    // Counted while the field has no focus, so that the one extra quad below can only be the
    // caret.
    const auto before = list.quads.size();
    // Typing by name also gives the field the focus, which is what brings the caret up.
    ASSERT_TRUE(ui::TypeText("Field", "d"));
    Build();
    ASSERT_EQ(list.quads.size(), before + 1);
    // The caret comes last in the list, so it is drawn over the text.
    const UiQuad& caret = list.quads.back();
    EXPECT_FALSE(caret.texture);
    EXPECT_LT(caret.w, 5);
    // The field is 300 pixels wide, so its middle is at 150. With the caret at the end of centred
    // text it has to lie to the right of that.
    EXPECT_GT(caret.x, 150);  // after the centred text's middle
}

TEST(DrawListFonts, AMissingFontIsLoggedAndDrawsNothing) {
    testing_support::TestApp t([](AppOptions o) {
        // The options are changed before the app is built from them. The assets root names a
        // folder in the test's own data directory, so no font can be found there.
        o.assetsRoot = o.dataDir / "NoAssets";
        return o;
    });
    Scene& scene = t.app.Scenes().OpenEmpty("Ui");
    SceneObject& canvas = scene.CreateObject("Canvas");
    canvas.AddComponent<Canvas>();
    canvas.AddComponent<TextLabel>().text = "Hello";
    UiDrawList list;
    BuildUiDrawList(t.app, 540, 960, list);
    // Built a second time on purpose: the failure has to be remembered, or the error count below
    // would be 2.
    BuildUiDrawList(t.app, 540, 960, list);
    EXPECT_TRUE(list.quads.empty());
    EXPECT_TRUE(t.app.Log().ContainsPrefix("FontLibrary: cannot open the font "));
    EXPECT_EQ(t.app.Log().Texts(LogLevel::Error).size(), 1u);  // once, not every frame
}

}  // namespace
