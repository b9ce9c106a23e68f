/*
 * Checks that a LocalizedLabel writes its translation into the TextLabel on the same object and
 * does so again when the locale changes. The fixture writes small English and Russian tables to a
 * temporary assets folder, and the tests switch between them by index and run frames to let the
 * change arrive.
 */
#include "engine/ui/LocalizedLabel.h"

#include <gtest/gtest.h>

#include <fstream>

#include "engine/core/Scene.h"
#include "engine/text/Localization.h"
#include "engine/ui/TextLabel.h"
#include "support/TestApp.h"

using namespace engine;

namespace {

class LocalizedLabelTest : public ::testing::Test {
protected:
    testing_support::TestApp t;
    testing_support::TempDir assets;
    // Built from t.app, so it has to be declared after t.
    HeadlessRunner run{t.app};

    void SetUp() override {
        std::filesystem::create_directories(assets.Path() / "Localization");
        std::ofstream(assets.Path() / "Localization" / "Menu.en.json") << R"({"play": "Play"})";
        std::ofstream(assets.Path() / "Localization" / "Menu.ru.json") << R"({"play": "Играть"})";
        // Set before a test first asks for a text, so that the lookups find the tables written
        // above.
        t.app.MutableOptions().assetsRoot = assets.Path();
        t.app.Scenes().OpenEmpty("Test");
    }
    LocalizedLabel& Caption(SceneObject& o, const char* key) {
        // Table and key are filled in before Attach, because the caption looks up its text as soon
        // as it is attached.
        auto caption = std::make_unique<LocalizedLabel>();
        caption->table = "Menu";
        caption->key = key;
        return static_cast<LocalizedLabel&>(o.Attach(std::move(caption)));
    }
};

TEST_F(LocalizedLabelTest, TheCaptionFollowsTheSelectedLocale) {
    SceneObject& o = CreateObject("Button");
    auto& label = o.AddComponent<TextLabel>();
    Caption(o, "play");
    EXPECT_EQ(label.text, "Play") << "filled when it is created";
    run.Frames(1);
    t.app.Get<Localization>().SelectLocale(1);
    // Selecting a locale does not rewrite the label at once here: the test runs a frame before it
    // looks.
    run.Frames(1);
    EXPECT_EQ(label.text, "Играть");
    label.text = "changed by code";
    run.Frames(1);
    EXPECT_EQ(label.text, "changed by code") << "looked up again only when the locale changes";
    t.app.Get<Localization>().SelectLocale(0);
    run.Frames(1);
    EXPECT_EQ(label.text, "Play");
}

TEST_F(LocalizedLabelTest, WithoutALabelItSaysSoOnce) {
    SceneObject& o = CreateObject("Bare");
    Caption(o, "play");
    t.app.Get<Localization>().SelectLocale(1);
    // Several frames and a change of locale give it repeated chances to complain, yet a single
    // error is expected.
    run.Frames(3);
    const auto errors = t.app.Log().Texts(LogLevel::Error);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], "LocalizedLabel: Bare has no text label");
}

}  // namespace
