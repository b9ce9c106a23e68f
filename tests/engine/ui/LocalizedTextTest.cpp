/*
 * Checks that LocalizedText keeps the TextLabel beside it in the selected locale. Objects are
 * built on the fixture's canvas, and frames are run after a change before the label is read.
 */
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/text/Localization.h"
#include "engine/ui/LocalizedText.h"

using namespace engine;

namespace {

struct LocalizedTextTest : ui_test::UiFixture {
    TextLabel& Labelled(const char* name, const char* key) {
        SceneObject& o = Box(canvas, name, 0, 0, 400, 100);
        auto& label = o.AddComponent<TextLabel>();
        // The key is set after the component is added, so the text can be filled in only later.
        // That is why the tests run a frame before the first check.
        o.AddComponent<LocalizedText>().key = key;
        return label;
    }
};

TEST_F(LocalizedTextTest, TheLabelFollowsTheSelectedLocale) {
    auto& texts = t.app.Get<Localization>();
    TextLabel& save = Labelled("Save", "save");
    TextLabel& missing = Labelled("Missing", "no.such.key");
    HeadlessRunner run(t.app);
    run.Frames(1);
    EXPECT_EQ(save.text, "Save");
    // An unknown key shows a marker containing text made from the key, instead of leaving the
    // label blank.
    EXPECT_EQ(missing.text, Localization::MissingMarker("no.such.key"));

    texts.SelectLocale(1);
    run.Frames(1);
    EXPECT_EQ(save.text, "Сохранить");
    save.text = "changed by code";
    run.Frames(1);
    EXPECT_EQ(save.text, "changed by code") << "written again only when the locale changes";
    texts.SelectLocale(0);
    run.Frames(1);
    EXPECT_EQ(save.text, "Save");
}

TEST_F(LocalizedTextTest, WithoutALabelItSaysSoOnce) {
    Box(canvas, "Bare", 0, 0, 10, 10).AddComponent<LocalizedText>().key = "save";
    HeadlessRunner(t.app).Frames(3);
    const auto warnings = t.app.Log().Texts(LogLevel::Warning);
    ASSERT_EQ(warnings.size(), 1u);
    // The object is named by its path from the canvas down, and three frames give one warning, not
    // three.
    EXPECT_EQ(warnings[0], "LocalizedText on Canvas/Bare: no text label on its object");
}

}  // namespace
