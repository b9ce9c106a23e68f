// The game scene's break and end menus, victory and the saving of the score, played headless
// from its scene file.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "GameSceneFixture.h"
#include "engine/ads/AdsSdk.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/render/MeshRenderer.h"
#include "engine/services/Services.h"

using namespace engine;
using namespace game_play;

namespace {

class GameMenusTest : public GameSceneFixture {
protected:
    // Plays right answers until the score is `score`; answers what followed the last one.
    std::string PlayRightTo(int score) {
        std::string outcome;
        // Stops at the first outcome other than "turn", since a menu has then taken over. For a
        // score of 0 no turn is played and the outcome stays empty.
        for (int i = 0; i < score; ++i) {
            outcome = player.PlayRightTurn();
            if (outcome != "turn")
                break;
        }
        // Catches a menu that opened too early: a break at 3 when 5 was asked for fails here. It
        // is an EXPECT because a fatal assertion cannot be used in a function that returns a
        // value.
        EXPECT_EQ(Peer::Score(Game()), score);
        return outcome;
    }
    std::size_t VisibleBanners() { return app.Get<ads::AdsSdk>().VisibleBanners().size(); }
};

TEST_F(GameMenusTest, TheBreakAtFiveCountsTenSecondsThenContinuePlaysOn) {
    WriteCatalogue(Films(8, 2, 8));
    Open();
    ASSERT_EQ(PlayRightTo(5), "break");
    const double opened = player.Now();
    EXPECT_EQ(player.Label("TextBreakInfo"), Replace(Text("keep.it.up"), "5"));
    EXPECT_EQ(player.Label("TextBreakSeconds"),
              Text("you.can.continue.in") + "<br><size=150>10</size>");
    EXPECT_FALSE(player.Active("ButtonContinue"));
    EXPECT_FALSE(player.Active("ButtonBack"));
    EXPECT_FALSE(player.Active("ImageScore"));
    EXPECT_TRUE(player.Active("MainCanvas")) << "the playing screen stays under the menu";
    EXPECT_TRUE(GameScript::menuMode);
    // Time keeps running under the break menu, unlike the end menu, where the scale is 0.
    EXPECT_EQ(app.GetTime().TimeScale(), 1);
    EXPECT_EQ(app.Get<PreferenceStore>().GetInt("HighScore"), 5) << "saved at the break";

    // Read before the countdown, to be compared with the height after it.
    const float frameY = Peer::ScreenCube(Game())->GetTransform().WorldPosition().y;
    // Starts with the "10" label already on screen. The wait then adds a text only when it is not
    // empty and differs from the last one, so 10 down to 1 gives exactly ten entries, and a label
    // of 0 would make an eleventh.
    std::vector<std::string> shown{player.Label("TextBreakSeconds")};
    ASSERT_TRUE(player.WaitFor(
        [&] {
            const std::string now = player.Label("TextBreakSeconds");
            if (!now.empty() && now != shown.back())
                shown.push_back(now);
            return player.Active("ButtonContinue");
        },
        11));
    // The wait allows 11 seconds, so this check, and not the timeout, is what holds the countdown
    // to ten seconds.
    EXPECT_NEAR(player.Now() - opened, 10, 0.011);
    ASSERT_EQ(shown.size(), 10u);
    EXPECT_EQ(shown.back(), Text("you.can.continue.in") + "<br><size=150>1</size>");
    EXPECT_FALSE(player.Active("TextBreakSeconds"));
    EXPECT_EQ(Peer::TimerBreak(Game()), -1);
    EXPECT_LT(Peer::ScreenCube(Game())->GetTransform().WorldPosition().y, frameY - 10)
        << "the frame cube goes on falling";
    EXPECT_EQ(VisibleBanners(), 1u) << "the banner shows on the break menu";

    // Counted before the click because the log still holds the lines of the first five turns; only
    // the difference of one shows that Continue brought a new frame.
    const int films = LogCount("!!!!!!!!!! NextFilm");
    ASSERT_TRUE(player.Click("ButtonContinue"));
    EXPECT_FALSE(player.Active("BreakMenuCanvas"));
    EXPECT_TRUE(player.Active("ButtonBack"));
    EXPECT_TRUE(player.Active("ImageScore"));
    EXPECT_FALSE(GameScript::menuMode);
    EXPECT_EQ(LogCount("!!!!!!!!!! NextFilm"), films + 1);
    player.Frames(2);
    EXPECT_EQ(VisibleBanners(), 0u);
    EXPECT_TRUE(player.WaitForLanding());
}

TEST_F(GameMenusTest, OnANoWaitDayTheBreakOffersContinueAtOnce) {
    WriteCatalogue(Films(8, 2, 8));
    // Stored before Open, so the scene already finds the date when it starts.
    app.Get<PreferenceStore>().SetString("RemoveWaitingDay", "2026-12-27");
    Open();
    ASSERT_EQ(PlayRightTo(5), "break");
    EXPECT_TRUE(player.Active("ButtonContinue"));
    EXPECT_FALSE(player.Active("TextBreakSeconds"));
    // A countdown that has run out leaves -1 here, as the test above shows, so 0 tells the two
    // ways to the Continue button apart.
    EXPECT_EQ(Peer::TimerBreak(Game()), 0) << "no countdown ran";
    ASSERT_TRUE(player.Click("ButtonContinue"));
    EXPECT_TRUE(player.WaitForLanding());
}

TEST_F(GameMenusTest, TheLastFrameWinsTheGameEvenAtABreakScore) {
    // Five frames, two of them popular: the popular list runs out at a score of 2 and the
    // frames not yet shown serve from then on.
    WriteCatalogue(Films(5, 1, 2));
    Open();
    // A score of 5 opens the break menu when frames remain. Here the fifth right answer also uses
    // up the last of the five frames, and the outcome must be "end".
    EXPECT_EQ(PlayRightTo(5), "end");
    EXPECT_TRUE(
        app.Log().Contains("!!!!!!!!!!!!!!!!!!!!!! YOU WIN FULL GAME !!!!!!!!!!!!!!!!!!!!!!"));
    EXPECT_TRUE(app.Log().ContainsPrefix("NextFilm: the popular frames are used up"));
    EXPECT_EQ(player.Label("TextTitle"), Text("game.complete"));
    EXPECT_EQ(player.Label("TextInfo"), Replace(Text("you.guessed"), "5"));
    EXPECT_FALSE(player.InBreakMenu());
    EXPECT_TRUE(Peer::FramesNotShown(Game()).empty());
    EXPECT_EQ(app.GetTime().TimeScale(), 0);
    // The prefix includes "screenUrl > ", so only lines that name a shown frame are counted. Five
    // lines for five frames, with none left over, mean that no frame came twice.
    EXPECT_EQ(LogCount("!!!!!!!!!! NextFilm: screenUrl > "), 5) << "every frame once";
}

TEST_F(GameMenusTest, TheDayBoardIsSubmittedBeforeTheAllTimeBoardEvenWhenItFails) {
    WriteCatalogue(Films(6, 1, 6));
    Open();
    ASSERT_EQ(PlayRightTo(1), "turn");
    auto& services = app.Get<Services>();
    ASSERT_TRUE(services.Authentication().IsSignedIn());
    // Only the next AddPlayerScore call fails. The day board is submitted first, so it takes the
    // failure and the all-time board still gets its score; in the opposite order the totals below
    // would be swapped.
    services.Faults().FailNext("AddPlayerScore", "the network is down");
    // Clears what the opening and the turn logged, so the searches below see only what the click
    // causes.
    app.Log().ClearCapture();
    ASSERT_TRUE(player.Click("ButtonBack"));
    // Read straight after the click, with no frame played in between, so the scores must be stored
    // before the submissions finish.
    EXPECT_EQ(app.Get<PreferenceStore>().GetInt("HighScore"), 1) << "stored before any wait";
    EXPECT_EQ(app.Get<PreferenceStore>().GetInt("HighScoreDay"), 1);

    // Waits for the line of the submission that succeeds. The failure's line begins with
    // "CatchError in", so it does not match this prefix.
    ASSERT_TRUE(player.WaitFor([&] { return app.Log().ContainsPrefix("AddPlayerScore: "); }, 2));
    const auto lines = app.Log().Texts();
    // Both searches run over one copy of the log, so comparing the two iterators compares the
    // order in which the lines were written. The wait above has already made sure that a sent line
    // exists.
    const auto failed =
        std::find(lines.begin(), lines.end(), "CatchError in AddPlayerScore: the network is down");
    const auto sent = std::find_if(lines.begin(), lines.end(), [](const std::string& l) {
        return l.rfind("AddPlayerScore: ", 0) == 0;
    });
    ASSERT_NE(failed, lines.end());
    EXPECT_LT(failed, sent) << "the day board first";
    // "AddPlayerScore: " is 16 characters long, so what follows from there is the JSON of the
    // entry.
    EXPECT_EQ(nlohmann::json::parse(sent->substr(16)).at("score"), 1.0);
    auto& backend = services.Backend();
    EXPECT_EQ(backend.GetScores("leaderboard_all_time", {}).total, 1);
    EXPECT_EQ(backend.GetScores("leaderboard_day", {}).total, 0);

    // The same score saved again stores and submits nothing.
    ASSERT_TRUE(player.Click("ButtonRestart"));
    ASSERT_TRUE(player.WaitForLanding());
    app.Log().ClearCapture();
    ASSERT_TRUE(player.Click("ButtonBack"));
    // A submission is not logged at once, so a second passes before its absence is checked;
    // without it the check could succeed too early.
    player.Seconds(1);
    EXPECT_FALSE(app.Log().ContainsPrefix("AddPlayerScore"));
}

TEST_F(GameMenusTest, EndMenuInfoFollowsTheScore) {
    WriteCatalogue(Films(6, 1, 6));
    Open();
    ASSERT_TRUE(player.WaitForLanding());
    struct Case {
        int score;
        std::string info;
    };
    // 0 and 1 have texts of their own; from 2 on the number is put into the common text. 37 covers
    // a score of two digits.
    const Case cases[] = {{0, Text("you.guessed.none")},
                          {1, Text("you.guessed.one")},
                          {2, Replace(Text("you.guessed"), "2")},
                          {37, Replace(Text("you.guessed"), "37")}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.score);
        // In the first round the game is still being played, so there may be no Restart to click,
        // and an active Back button is enough. Later rounds start from the end menu that the
        // previous one left open.
        ASSERT_TRUE(player.Click("ButtonRestart") || player.Active("ButtonBack"));
        // The click only asks for the scene, which is loaded at the frame's end. These frames let
        // the new game replace the old one before the landing is awaited.
        player.Frames(2);
        ASSERT_TRUE(player.WaitForLanding());
        // Sets the score directly, since six films could never give 37 right answers.
        Peer::SetScore(Game(), c.score);
        ASSERT_TRUE(player.Click("ButtonBack"));
        EXPECT_EQ(player.Label("TextInfo"), c.info);
    }
}

// The end menu's buttons leave the time scale alone: the main menu and a new game set it back
// to 1 when they open, the leaderboard does not.
TEST_F(GameMenusTest, TheEndMenuButtonsOpenTheirScenes) {
    WriteCatalogue(Films(6, 1, 6));
    struct Case {
        const char* button;
        const char* scene;
        double timeScale;
    };
    const Case cases[] = {{"ButtonLeaderboard", "LeaderboardScene", 0},
                          {"ButtonMainMenu", "MainScene", 1},
                          {"ButtonRestart", "GameScene", 1}};
    for (const auto& c0 : cases) {
        SCOPED_TRACE(c0.button);
        // Each case leaves the game scene, so the next one has to open it again.
        Open();
        ASSERT_TRUE(player.WaitForLanding());
        ASSERT_TRUE(player.Click("ButtonBack"));
        ASSERT_TRUE(player.Click(c0.button));
        EXPECT_EQ(app.Scenes().ActiveName(), "GameScene") << "loaded at the frame's end";
        ASSERT_TRUE(player.WaitForScene(c0.scene, 1));
        player.Frames(2);
        EXPECT_EQ(app.GetTime().TimeScale(), c0.timeScale);
    }
}

// The frame and the posters live in the application's texture store: leaving the game scene
// must free them, or every game keeps its last pictures for good.
TEST_F(GameMenusTest, LeavingTheGameFreesItsPictures) {
    WriteCatalogue(Films(6, 1, 6));
    // 0 means that no game has been measured yet. The first round only records the count, and the
    // second compares its own with it.
    std::size_t atEndMenu = 0;
    for (const char* leave : {"ButtonRestart", "ButtonMainMenu"}) {
        SCOPED_TRACE(leave);
        Open();
        ASSERT_TRUE(player.PlayGame(1));
        // One at a time: GCC 12 at -O3 warns (-Warray-bounds) when a vector built from a list
        // of two grows.
        std::vector<Handle<Texture>> pictures;
        // The handles do not keep the textures alive: each turns false once its texture is freed,
        // which is what the last loop checks. They must be taken before the click, while the
        // game's objects still exist.
        pictures.push_back(Handle<Texture>(Peer::ScreenTexture(Game())));
        pictures.push_back(Handle<Texture>(Peer::PosterTexture(Game())));
        SceneObject* rightPoster = FindObject("CubePoster2");
        ASSERT_NE(rightPoster, nullptr);
        pictures.push_back(rightPoster->GetComponent<MeshRenderer>()->material.mainTexture);
        for (const auto& picture : pictures)
            ASSERT_TRUE(picture);
        // Taken at the same point of both games, with the same number of pictures loaded, so a
        // higher count in the second round means that the first game left something behind.
        const std::size_t textures = app.Get<TextureStore>().Count();
        if (atEndMenu) {
            EXPECT_EQ(textures, atEndMenu) << "the last game's pictures are gone";
        }
        atEndMenu = textures;

        ASSERT_TRUE(player.Click(leave));
        player.Frames(2);
        for (const auto& picture : pictures)
            EXPECT_FALSE(picture) << "freed with the scene";
    }
}

}  // namespace
