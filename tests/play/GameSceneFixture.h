/*
 * Builds a small film catalogue of generated pictures, opens the game scene on it and gives tests
 * short ways to read what the scene shows. A test first passes the result of Films to
 * WriteCatalogue, then calls Open, and only then uses the readers, which look objects up in the
 * active scene on each call. The catalogue fixture owns the application; the scripted player and
 * `app` refer to that same one, so frames run by the player are what the readers see.
 */
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GameScript.h"
#include "engine/core/Scene.h"
#include "engine/render/ImageDecoder.h"
#include "engine/render/TextureStore.h"
#include "engine/text/Localization.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UiQuery.h"
#include "game/CatalogueFixture.h"
#include "game/GameScriptTestPeer.h"
#include "support/ScriptedPlayer.h"

namespace game_play {

using Peer = GameScriptTestPeer;

// A film of a test catalogue: its folder, English and Russian titles, and its frames' names
// (a "[level_1]" in a name makes the frame popular).
struct TestFilm {
    std::string folder;
    std::string en;
    std::string ru;
    std::vector<std::string> frames;
};

// Films named after the NATO alphabet, none contained in another; `popular` of them have a
// popular first frame.
inline std::vector<TestFilm> Films(int count, int framesEach, int popular) {
    // Both tables hold eight titles and are indexed by `i` unchecked, so `count` must not exceed
    // 8.
    static const char* kEn[] = {"Alpha Road",   "Bravo Night",  "Charlie Sea",  "Delta Hills",
                                "Echo Station", "Foxtrot Moon", "Golf Harbour", "Hotel Winter"};
    static const char* kRu[] = {"Дорога Альфа", "Ночь Браво",    "Море Чарли",   "Холмы Дельта",
                                "Станция Эхо",  "Луна Фокстрот", "Гавань Гольф", "Зима Отель"};
    std::vector<TestFilm> films;
    for (int i = 0; i < count; ++i) {
        TestFilm f{"Film" + std::string(1, static_cast<char>('A' + i)), kEn[i], kRu[i], {}};
        for (int k = 0; k < framesEach; ++k) {
            // Films(1, 2, 1) gives "frame 1 [level_1].jpg" and "frame 2.jpg"; with `popular` at 0
            // the first would be plain "frame 1.jpg".
            f.frames.push_back("frame " + std::to_string(k + 1) +
                               (k == 0 && i < popular ? " [level_1]" : "") + ".jpg");
        }
        films.push_back(f);
    }
    return films;
}

// The game scene, opened from its scene file on a small catalogue of solid-colour pictures:
// frames 320 x 180 (a band of 4 pixels), posters 200 x 300 (a band of 4 pixels).
class GameSceneFixture : public ::testing::Test {
protected:
    catalogue_testing::CatalogueFixture c;
    // Takes `c.t.app` while the fixture is being constructed, so `c` has to stay declared above
    // it. The timing checks in GameTurnTest allow 0.011 s, just over one step of 0.01.
    testing_support::ScriptedPlayer player{c.t.app, 0.01};
    engine::Application& app = c.t.app;

    // A fixed date keeps a run independent of the day it happens on. A derived fixture that
    // overrides SetUp has to call this one itself.
    void SetUp() override { app.Clock().SetDate("2026-12-27"); }

    void WriteCatalogue(const std::vector<TestFilm>& films) {
        std::vector<std::string> lines;
        // Gives each film its own colours: 40 for the first, 65 for the second, up to 215 for the
        // eighth, which still fits a byte.
        std::uint8_t shade = 40;
        for (const auto& f : films) {
            const std::string en = f.folder + "\\en) " + f.en + ".jpg";
            const std::string ru = f.folder + "\\ru) " + f.ru + ".jpg";
            lines.push_back(en);
            lines.push_back(ru);
            c.Write(en, Jpeg(200, 300, {200, shade, 90, 255}));
            c.Write(ru, Jpeg(200, 300, {90, shade, 200, 255}));
            // The text file carries the Russian title and is written beside the pictures, but it
            // is not entered in `lines`.
            c.Write(f.folder + "\\ru) " + f.ru + ".txt", f.ru);
            for (const auto& frame : f.frames) {
                lines.push_back(f.folder + "\\" + frame);
                // `lines.back()` is the path pushed just above, so the listed name and the written
                // file cannot differ.
                c.Write(lines.back(), Jpeg(320, 180, {30, 60, shade, 255}));
            }
            shade = static_cast<std::uint8_t>(shade + 25);
        }
        c.WriteList(lines);
    }

    static std::vector<std::uint8_t> JpegBytes(int w, int h, engine::Color32 colour) {
        return engine::EncodeJpeg(engine::Texture(w, h, colour));
    }
    // Built from the iterator range, so zero bytes inside the JPEG data do not cut the string
    // short.
    static std::string Jpeg(int w, int h, engine::Color32 colour) {
        const auto bytes = JpegBytes(w, h, colour);
        return std::string(bytes.begin(), bytes.end());
    }

    // A failed assertion here returns from Open only; the calling test runs on unless it checks
    // for the failure.
    void Open() { ASSERT_TRUE(app.Scenes().OpenFirst("GameScene")); }
    GameScript& Game() {
        GameScript* g = player.Game();
        EXPECT_NE(g, nullptr);
        return *g;
    }
    std::string Text(const std::string& key) {
        return app.Get<engine::Localization>().Get("UI_Text", key);
    }
    // Searches from the start again after each replacement, so `number` must not itself contain
    // "<score>" or the loop would never end. "<score>/<score>" with "3" becomes "3/3".
    std::string Replace(std::string text, const std::string& number) {
        const std::string tag = "<score>";
        for (auto at = text.find(tag); at != std::string::npos; at = text.find(tag))
            text.replace(at, tag.size(), number);
        return text;
    }
    // Answer button `index`, shown or not.
    engine::SceneObject* AnswerButton(int index) {
        return app.Scenes().Active().FindPath(
            "MainCanvas/Answers/" + testing_support::ScriptedPlayer::AnswerButtonName(index));
    }
    engine::Color ButtonColour(int index) {
        auto* o = AnswerButton(index);
        return o ? o->GetComponent<engine::Image>()->color : engine::Color{};
    }
    engine::Color TitleColour(int index) {
        auto* o = AnswerButton(index);
        const auto* label = o ? o->GetComponentInChildren<engine::TextLabel>(true) : nullptr;
        return label ? label->color : engine::Color{};
    }
    // Gives -1 when the group's object is not found, which no real alpha equals.
    float AnswersAlpha() {
        auto* o = app.Scenes().Active().FindPath("MainCanvas/Answers");
        return o ? o->GetComponent<engine::CanvasGroup>()->alpha : -1;
    }
    int LogCount(const std::string& prefix) {
        int n = 0;
        // `rfind` with position 0 matches only at the start of a line. The count covers the whole
        // log, so a second film shows as 2, not as 1 more.
        for (const auto& line : app.Log().Texts())
            n += line.rfind(prefix, 0) == 0;
        return n;
    }
    // Every pixel of the texture's outer band of `band` pixels has `colour`, and the pixel
    // just inside it does not.
    static void ExpectBorder(const engine::Texture* t, engine::Color colour, int band) {
        ASSERT_NE(t, nullptr);
        const engine::Color32 c = engine::ToColor32(colour);
        const int w = t->Width(), h = t->Height();
        // Samples the middle of each side rather than the whole band. For a width of 320 and a
        // band of 4 these are columns 0 to 3 and 316 to 319; column 4 must then differ, which
        // catches a band that is too wide.
        for (int j = 0; j < band; ++j) {
            EXPECT_EQ(t->GetPixel(w / 2, j), c);
            EXPECT_EQ(t->GetPixel(w / 2, h - 1 - j), c);
            EXPECT_EQ(t->GetPixel(j, h / 2), c);
            EXPECT_EQ(t->GetPixel(w - 1 - j, h / 2), c);
        }
        EXPECT_NE(t->GetPixel(band, h / 2), c);
    }
};

// Compares after conversion to bytes, so float differences too small to change a channel do not
// count.
inline bool Same(engine::Color a, engine::Color b) {
    return engine::ToColor32(a) == engine::ToColor32(b);
}

}  // namespace game_play
