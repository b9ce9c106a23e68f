// What the game scene does with a catalogue or a layout that lets it down: every road still
// ends in a menu that leads out.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "GameSceneFixture.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scenefile/SceneFile.h"

using namespace engine;
using namespace game_play;

namespace {

class GameOpenCasesTest : public GameSceneFixture {
protected:
    void RemoveFile(std::string catalogPath) {
        // Catalogue lines separate folders with backslashes, which are ordinary characters in a
        // file name outside Windows. Removing a file that does not exist is no error, so a
        // mistyped path would quietly leave the file in place.
        std::replace(catalogPath.begin(), catalogPath.end(), '\\', '/');
        std::filesystem::remove(c.folder / catalogPath);
    }
    // The game scene's file with `edit` applied, opened as the game scene.
    void OpenEdited(const std::function<void(nlohmann::json&)>& edit) {
        std::ifstream in(app.Options().assetsRoot / "Scenes" / "GameScene.json");
        nlohmann::json doc = nlohmann::json::parse(in);
        edit(doc);
        Scene& scene = app.Scenes().OpenEmpty("GameScene");
        // A failed ASSERT leaves only this helper, so the test that called it goes on after the
        // failure.
        ASSERT_TRUE(BuildSceneFromJson(scene, doc));
        // The create step runs only after the whole scene is built, so objects that come later in
        // the file already exist by then.
        for (SceneObject* root : scene.Roots())
            root->RunCreateRecursive();
    }
    // Removes every object of this name, at any depth.
    static void RemoveObject(nlohmann::json& list, const std::string& name) {
        // erase returns the element after the removed one, so the loop continues without stepping
        // on; another step would pass over a neighbour. A removed object takes its children with
        // it, so only kept objects are searched deeper.
        for (auto it = list.begin(); it != list.end();) {
            if (it->value("name", "") == name) {
                it = list.erase(it);
                continue;
            }
            if (it->contains("children"))
                RemoveObject((*it)["children"], name);
            ++it;
        }
    }
    // Returns a reference into the document, so a field erased from the result is gone from the
    // scene that is built. Throws when no object has the script, so an edit cannot silently miss.
    static nlohmann::json& GameScriptOf(nlohmann::json& doc) {
        for (auto& o : doc["objects"]) {
            for (auto& comp : o["components"]) {
                if (comp["type"] == "GameScript")
                    return comp;
            }
        }
        throw std::runtime_error("no GameScript in the scene file");
    }
    bool LoggedError(const std::string& prefix) {
        // Looks only at lines logged as errors, and only at how they begin, so text that follows
        // the prefix does not matter.
        for (const auto& line : app.Log().Texts(LogLevel::Error)) {
            if (line.rfind(prefix, 0) == 0)
                return true;
        }
        return false;
    }
};

TEST_F(GameOpenCasesTest, WithoutFramesTheGameEndsAtOnceAndSaysWhy) {
    struct Case {
        const char* what;
        std::vector<std::string> lines;
    };
    // The order matters: the first case needs a folder without a list, and the second writes one
    // that stays.
    const Case cases[] = {{"no list file", {}},
                          {"posters only", {"A\\en) Alpha.jpg", "A\\ru) Альфа.jpg"}}};
    for (const auto& c0 : cases) {
        SCOPED_TRACE(c0.what);
        if (!c0.lines.empty())
            c.WriteList(c0.lines);
        Open();
        player.Frames(2);
        EXPECT_TRUE(player.InEndMenu());
        EXPECT_EQ(player.Label("TextTitle"), Text("no.films"));
        EXPECT_EQ(player.Label("TextInfo"), Text("you.guessed.none"));
        EXPECT_TRUE(LoggedError("NextFilm: no frame left to show"));
        EXPECT_EQ(Peer::ScreenTexture(Game()), nullptr) << "no frame at all";
        EXPECT_TRUE(player.Active("ButtonMainMenu"));
        EXPECT_TRUE(player.Active("ButtonRestart"));
    }
}

TEST_F(GameOpenCasesTest, AFrameThatCannotBeReadIsSkippedForAnother) {
    const auto films = Films(5, 1, 5);
    WriteCatalogue(films);
    // Leaves only the fifth film with a readable frame, so whatever the game picks first, it must
    // end at that one.
    for (int i = 0; i < 4; ++i)
        RemoveFile(films[i].folder + "\\" + films[i].frames[0]);
    const std::string readable = films[4].folder + "\\" + films[4].frames[0];
    Open();
    ASSERT_TRUE(player.WaitForLanding());
    EXPECT_TRUE(app.Log().Contains("!!!!!!!!!! NextFilm: screenUrl > " + readable));
    // The skipped frames leave no line of this kind: only the one that could be shown is logged.
    EXPECT_EQ(LogCount("!!!!!!!!!! NextFilm: screenUrl > "), 1);
    // This is an integer division, so the expected border is 4 (320 / 65 = 4.9, cut down). The
    // posters below get 900 / 65 = 13 in the same way.
    ExpectBorder(Peer::ScreenTexture(Game()), GameScript::kYellow, 320 / 65);
    // Once the readable frame is answered nothing is left: the game is complete.
    EXPECT_EQ(player.PlayRightTurn(), "end");
    EXPECT_EQ(player.Label("TextTitle"), Text("game.complete"));
}

TEST_F(GameOpenCasesTest, APosterThatCannotBeReadFallsAsABlankCardAndTakesTheVerdict) {
    const auto films = Films(5, 1, 5);
    WriteCatalogue(films);
    // Every film loses its English poster, so the test does not depend on which film is drawn.
    for (const auto& f : films)
        RemoveFile(f.folder + "\\en) " + f.en + ".jpg");
    Open();
    ASSERT_TRUE(player.Answer(false));
    const Texture* poster = Peer::PosterTexture(Game());
    ASSERT_NE(poster, nullptr);
    EXPECT_EQ(poster->Width(), 600);
    EXPECT_EQ(poster->Height(), 900);
    EXPECT_NEAR(Peer::PosterCube(Game())->GetTransform().localScale.x, 4.2f, 1e-4);
    // The border shows the verdict, so it is checked only once the answer is judged. The texture
    // is then asked for again, in case the verdict has replaced the one read above.
    ASSERT_TRUE(player.WaitFor([&] { return Peer::AnswerJudged(Game()); }, 3));
    ExpectBorder(Peer::PosterTexture(Game()), GameScript::kRed, 900 / 65);
    // The right poster of a wrong answer is a blank card as well, with its green border.
    ASSERT_TRUE(player.WaitForObject("CubePoster2", 4));
    const auto* second =
        app.Scenes().Find("CubePoster2")->GetComponent<MeshRenderer>()->material.mainTexture.Get();
    ExpectBorder(second, GameScript::kGreen, 900 / 65);
    EXPECT_TRUE(player.WaitFor([&] { return player.InEndMenu(); }, 5));
}

TEST_F(GameOpenCasesTest, MissingMenuLabelsAreLoggedAndTheMenusStillWork) {
    WriteCatalogue(Films(8, 1, 8));
    // Makes Continue available at once at the break, so the test does not have to sit through the
    // ten-second countdown.
    app.Get<PreferenceStore>().SetString("RemoveWaitingDay", "2026-12-27");
    OpenEdited([](nlohmann::json& doc) {
        for (const char* name : {"TextTitle", "TextInfo", "TextBreakInfo"})
            RemoveObject(doc["objects"], name);
    });
    // The fifth right answer reaches the break score. With the label missing, the expected outcome
    // is an empty string and not "break", so the menu is recognised by its Continue button below.
    for (int i = 0; i < 5; ++i)
        ASSERT_EQ(player.PlayRightTurn(), i < 4 ? "turn" : "") << i;
    ASSERT_TRUE(player.Active("ButtonContinue")) << "the break menu opened all the same";
    EXPECT_TRUE(LoggedError("GameScript: no active object \"TextBreakInfo\""));
    ASSERT_TRUE(player.Click("ButtonContinue"));
    ASSERT_TRUE(player.WaitForLanding());
    ASSERT_TRUE(player.Click("ButtonBack"));
    EXPECT_TRUE(player.Active("ButtonRestart"));
    EXPECT_TRUE(LoggedError("GameScript: no active object \"TextTitle\""));
    EXPECT_TRUE(LoggedError("GameScript: no active object \"TextInfo\""));
}

TEST_F(GameOpenCasesTest, EmptyLayoutFieldsAreReportedAndNoRoadStandsStill) {
    WriteCatalogue(Films(8, 1, 8));
    // Without the break menu the game plays on past a break score.
    OpenEdited([](nlohmann::json& doc) {
        // The script's field and the canvas both go, so the menu can be reached neither through
        // the field nor by its name.
        GameScriptOf(doc).erase("breakMenuCanvas");
        RemoveObject(doc["objects"], "BreakMenuCanvas");
    });
    player.Frames(1);
    EXPECT_TRUE(LoggedError("GameScript: the field breakMenuCanvas is not set"));
    // The fifth turn would be a "break" with the menu in place; here it must be an ordinary
    // "turn".
    for (int i = 0; i < 5; ++i)
        ASSERT_EQ(player.PlayRightTurn(), "turn") << i;
    EXPECT_TRUE(LoggedError("OpenBreakMenu: the break menu or its Continue button is not set"));

    // Without the end menu the game leaves for the main menu.
    OpenEdited([](nlohmann::json& doc) {
        GameScriptOf(doc).erase("menuCanvas");
        RemoveObject(doc["objects"], "MenuCanvas");
    });
    ASSERT_TRUE(player.WaitForLanding());
    ASSERT_TRUE(player.Click("ButtonBack"));
    EXPECT_TRUE(LoggedError("OpenGameMenu: the end menu is not set; loading MainScene"));
    // A scene is loaded at the frame's end, so right after the click the load may still be
    // pending; either state shows that the game is leaving.
    EXPECT_TRUE(app.Scenes().LoadPending() || app.Scenes().ActiveName() == "MainScene");
}

}  // namespace
