// One turn of the game scene, played headless from its scene file: the landing, the answer
// countdown, the click, the verdict and the timed sequences that clear the stand.
#include <gtest/gtest.h>

#include "GameSceneFixture.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/MeshRenderer.h"

using namespace engine;
using namespace game_play;

namespace {

// Starts every test at the moment the first frame lands, on six films with two frames each. Times
// are then measured with `player.Now()`, either from that landing (the countdown) or from the
// click (the sequences after an answer).
class GameTurnTest : public GameSceneFixture {
protected:
    void SetUp() override {
        GameSceneFixture::SetUp();
        // The catalogue has to be on disk before Open, since the scene is played from it.
        WriteCatalogue(Films(6, 2, 6));
        Open();
        ASSERT_TRUE(player.WaitForLanding()) << "the frame never landed";
    }
    RigidBody& Body(SceneObject* cube) { return *cube->GetComponent<RigidBody>(); }
    int Right() { return Peer::RightIndex(Game()); }
    // The next button after the right one, wrapping round: 3 gives 0. Right and Wrong follow the
    // current film, so a test that needs the same button later keeps the index.
    int Wrong() { return (Right() + 1) % 4; }
};

TEST_F(GameTurnTest, TheLandingShowsFourYellowTitlesAndTheCountdownAtFifteen) {
    EXPECT_EQ(player.Label("TextTimer"), "15");
    EXPECT_EQ(Peer::Timer(Game()), 15);
    EXPECT_EQ(player.Label("ImageScore"), Text("score") + ": 0");
    const auto& options = Peer::Options(Game());
    ASSERT_EQ(options.size(), 4u);
    int right = 0;
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(player.Label(player.AnswerButtonName(i)), options[i].name);
        EXPECT_TRUE(Same(ButtonColour(i), GameScript::kYellow));
        EXPECT_TRUE(Same(TitleColour(i), GameScript::kBlack));
        // Only the option that carries a `screenUrl` is the right one, so the sum must come to 1.
        right += options[i].screenUrl.has_value();
    }
    EXPECT_EQ(right, 1);
    // Integer division: 320 / 65 is 4. The posters' 300 / 65 also comes to 4.
    ExpectBorder(Peer::ScreenTexture(Game()), GameScript::kYellow, 320 / 65);
    // The buttons fade in and only then take clicks; the frame's bounces change nothing.
    EXPECT_FALSE(player.Click(player.AnswerButtonName(0)));
    ASSERT_TRUE(player.WaitForAnswerButtons(1));
    EXPECT_FLOAT_EQ(AnswersAlpha(), 1);
    // The fade took at most 1 s, so the total stays below 2 s and the timer can have dropped only
    // once.
    player.Seconds(0.9);
    EXPECT_EQ(player.Label("TextTimer"), "14");
    // A second line would mean that a later bounce of the frame had been taken for a new film.
    EXPECT_EQ(LogCount("!!!!!!!!!! NextFilm: screenUrl > "), 1);
}

TEST_F(GameTurnTest, ARightAnswerScoresAtTheTouchAndClearsTheStandOnTime) {
    ASSERT_TRUE(player.WaitForAnswerButtons());
    const int right = Right();
    // The moments below count from the click, not from the touch of the poster that brings the
    // verdict.
    const double click = player.Now();
    ASSERT_TRUE(player.Click(player.AnswerButtonName(right)));
    EXPECT_FALSE(player.Active("TextTimer"));
    // The click only swaps the button's two colours. Green, red and the score wait until the
    // poster touches the frame.
    EXPECT_TRUE(Same(ButtonColour(right), GameScript::kBlack));
    EXPECT_TRUE(Same(TitleColour(right), GameScript::kYellow));
    SceneObject* poster = Peer::PosterCube(Game());
    ASSERT_NE(poster, nullptr);
    EXPECT_EQ(poster->Name(), "CubePoster");
    EXPECT_NEAR(poster->GetTransform().WorldPosition().y, 16.3f, 1e-4);
    EXPECT_FALSE(player.Click(player.AnswerButtonName(Wrong()))) << "locked after the click";

    ASSERT_TRUE(player.WaitFor([&] { return Peer::AnswerJudged(Game()); }, 3));
    EXPECT_TRUE(Same(ButtonColour(right), GameScript::kDarkGreen));
    EXPECT_TRUE(Same(ButtonColour(Wrong()), GameScript::kYellow));
    ExpectBorder(Peer::PosterTexture(Game()), GameScript::kGreen, 300 / 65);
    EXPECT_EQ(Peer::Score(Game()), 1);
    EXPECT_EQ(player.Label("ImageScore"), Text("score") + ": 1");

    // The pushes, each seen in the first frame at or after its moment.
    SceneObject* frame = Peer::ScreenCube(Game());
    // Looked for from 0.1 s before its moment on: the cubes may also knock each other.
    struct Moment {
        // Seconds after the click.
        double at;
        const char* what;
        // The lambdas capture by reference, so on each call they see the speeds stored just before
        // the latest frame.
        std::function<bool()> happened;
        // Negative until the event is first seen. One that never happens stays at -1 and fails the
        // time check, so no separate test for it is needed.
        double seen = -1;
    };
    // Speeds before the frame about to run. The downward pushes are recognised by the jump from
    // these to the new speeds, because the absolute speed also depends on how the cube was already
    // moving.
    Vec3 posterV = Body(poster).LinearVelocity(), frameV = Body(frame).LinearVelocity();
    Moment moments[] = {
        {3.00, "poster freed but for X and pushed back",
         [&] {
             return Body(poster).Constraints() == Freeze::PositionX &&
                    Body(poster).LinearVelocity().z < -45;
         }},
        {3.20, "poster pushed down",
         [&] { return Body(poster).LinearVelocity().y - posterV.y < -2.5f; }},
        {3.25, "frame freed but for X and pushed back",
         [&] {
             return Body(frame).Constraints() == Freeze::PositionX &&
                    Body(frame).LinearVelocity().z < -90;
         }},
        {3.59, "answer buttons fading out (their first fade frame shows alpha 1)",
         [&] { return AnswersAlpha() < 1; }},
        {4.28, "frame pushed down", [&] { return Body(frame).LinearVelocity().y - frameV.y < -6; }},
        {4.98, "next film", [&] { return LogCount("!!!!!!!!!! NextFilm") == 2; }},
    };
    // Runs a little past the last moment, 4.98.
    while (player.Now() - click < 5.1) {
        posterV = Body(poster).LinearVelocity();
        frameV = Body(frame).LinearVelocity();
        player.Frames(1);
        for (auto& m : moments) {
            // Keeps the first sighting only. A lasting condition that came true too early is
            // recorded as soon as the window opens, about 2.9 for the push at 3.00, and so still
            // fails the tolerance.
            if (m.seen < 0 && player.Now() - click > m.at - 0.1 && m.happened())
                m.seen = player.Now() - click;
        }
    }
    for (const auto& m : moments)
        EXPECT_NEAR(m.seen, m.at, 0.011) << m.what;
    // The next film: the frame cube back above the stand with the drop settings.
    EXPECT_NEAR(frame->GetTransform().WorldPosition().y, 15, 0.5);
    // During the pushes only X was frozen. The cube is used again for the next film, so Z and
    // rotation have to be locked once more for a straight drop.
    EXPECT_EQ(Body(frame).Constraints(), Freeze::PositionX | Freeze::PositionZ | Freeze::Rotation);
    EXPECT_FALSE(GameScript::menuMode);
    for (int i = 0; i < 4; ++i) {
        EXPECT_TRUE(Same(ButtonColour(i), GameScript::kYellow));
        EXPECT_TRUE(Same(TitleColour(i), GameScript::kBlack));
        EXPECT_FALSE(AnswerButton(i)->ActiveSelf()) << "hidden until the landing";
    }
}

// Two posters take part: the one dropped at the click, judged with a red border, and
// "CubePoster2", which follows 3 s after the click with a green one.
TEST_F(GameTurnTest, AWrongAnswerDropsTheRightPosterAndEndsTheGameAtSevenPointTwo) {
    ASSERT_TRUE(player.WaitForAnswerButtons());
    const int right = Right(), wrong = Wrong();
    const double click = player.Now();
    ASSERT_TRUE(player.Click(player.AnswerButtonName(wrong)));
    ASSERT_TRUE(player.WaitFor([&] { return Peer::AnswerJudged(Game()); }, 3));
    EXPECT_TRUE(Same(ButtonColour(wrong), GameScript::kRed));
    EXPECT_TRUE(Same(ButtonColour(right), GameScript::kDarkGreen));
    EXPECT_TRUE(Same(TitleColour(right), GameScript::kYellow));
    ExpectBorder(Peer::PosterTexture(Game()), GameScript::kRed, 300 / 65);
    EXPECT_EQ(Peer::Score(Game()), 0);

    ASSERT_TRUE(player.WaitFor([&] { return player.Active("CubePoster2"); }, 4));
    EXPECT_NEAR(player.Now() - click, 3.0, 0.011);
    SceneObject* second = app.Scenes().Find("CubePoster2");
    EXPECT_NEAR(second->GetTransform().WorldPosition().y, 16.3f, 1e-3);
    // Read from the second cube's own material, as `Peer::PosterTexture` was used above for the
    // first poster.
    const auto* texture = second->GetComponent<MeshRenderer>()->material.mainTexture.Get();
    ExpectBorder(texture, GameScript::kGreen, 300 / 65);
    // The first poster is released in the same step in which the second one appears.
    EXPECT_EQ(Body(Peer::PosterCube(Game())).Constraints(), Freeze::PositionX);

    ASSERT_TRUE(player.WaitFor([&] { return player.InEndMenu(); }, 5));
    // The wait started about 3.0 s after the click, so its limit of 5 s reaches 8.0 and leaves
    // room for 7.2.
    EXPECT_NEAR(player.Now() - click, 7.2, 0.011);
    EXPECT_TRUE(app.Log().Contains("Wrong answer !!!"));
    EXPECT_EQ(player.Label("TextTitle"), Text("wrong.guess"));
    EXPECT_EQ(player.Label("TextInfo"), Text("you.guessed.none"));
    EXPECT_EQ(app.GetTime().TimeScale(), 0);
    EXPECT_TRUE(GameScript::menuMode);
    EXPECT_FALSE(player.Active("MainCanvas"));
    // Not faded: the verdict colours stay on the hidden buttons.
    EXPECT_FLOAT_EQ(AnswersAlpha(), 1);
    EXPECT_TRUE(Same(ButtonColour(wrong), GameScript::kRed));
}

TEST_F(GameTurnTest, TheCountdownRunsFromFifteenToOneAndThenTheTimeIsUp) {
    const double landing = player.Now();
    // Starts with the label at the landing, so `back()` below is valid from the first pass.
    std::vector<std::string> shown{player.Label("TextTimer")};
    // The limit of 16 s ends the loop if the menu never comes; the assertion after it then reports
    // that.
    while (!player.InEndMenu() && player.Now() - landing < 16) {
        player.Frames(1);
        const std::string now = player.Label("TextTimer");
        // Records changes only, so each number appears once however many frames it stays. An empty
        // label is not a count and is skipped.
        if (!now.empty() && now != shown.back())
            shown.push_back(now);
    }
    ASSERT_TRUE(player.InEndMenu());
    EXPECT_NEAR(player.Now() - landing, 15, 0.011);
    std::vector<std::string> expected;
    for (int n = 15; n >= 1; --n)
        expected.push_back(std::to_string(n));
    EXPECT_EQ(shown, expected) << "never 0";
    // When the time runs out it is the frame itself that turns red, as no poster has been dropped.
    ExpectBorder(Peer::ScreenTexture(Game()), GameScript::kRed, 320 / 65);
    EXPECT_EQ(player.Label("TextTitle"), Text("time.is.up"));
    EXPECT_EQ(Peer::Timer(Game()), -1);
    EXPECT_EQ(app.GetTime().TimeScale(), 0);
}

TEST_F(GameTurnTest, AClickJustBeforeTheTimeIsUpStopsTheCountdown) {
    // Half a second before the end. The further second below carries the game to 15.5, past the
    // point where the menu would have opened.
    player.Seconds(14.5);
    ASSERT_TRUE(player.Click(player.AnswerButtonName(Right())));
    player.Seconds(1.0);
    EXPECT_EQ(Peer::Timer(Game()), -2) << "the pending step found -1 and ended";
    EXPECT_FALSE(player.InEndMenu());
    // Still yellow: the red border of a lost game was not drawn.
    ExpectBorder(Peer::ScreenTexture(Game()), GameScript::kYellow, 320 / 65);
}

TEST_F(GameTurnTest, BackInTheMiddleOfTheRightAnswerSequenceFreezesEverything) {
    ASSERT_TRUE(player.WaitForAnswerButtons());
    ASSERT_TRUE(player.Click(player.AnswerButtonName(Right())));
    // By now the poster and the frame have been pushed back and the buttons are fading, while the
    // frame's downward push at 4.28 and the next film at 4.98 are still to come.
    player.Seconds(4.0);
    ASSERT_EQ(Peer::Score(Game()), 1);
    ASSERT_TRUE(player.Click("ButtonBack"));
    EXPECT_TRUE(player.InEndMenu());
    EXPECT_EQ(player.Label("TextTitle"), Text("you.have.left.the.game"));
    EXPECT_EQ(player.Label("TextInfo"), Text("you.guessed.one"));
    EXPECT_EQ(app.GetTime().TimeScale(), 0);
    const Vec3 hanging = Peer::ScreenCube(Game())->GetTransform().WorldPosition();
    // Far longer than the second or so the sequence had left, so a step that ignored the stopped
    // time would show up in the checks below.
    player.Seconds(5);
    EXPECT_EQ(LogCount("!!!!!!!!!! NextFilm"), 1) << "no next film";
    EXPECT_FALSE(player.InBreakMenu());
    // An exact comparison, with no tolerance: with the time scale at 0 the cube must not move at
    // all.
    EXPECT_EQ(Peer::ScreenCube(Game())->GetTransform().WorldPosition(), hanging);
    // The menu leads out: a new game opens with time running again.
    ASSERT_TRUE(player.Click("ButtonRestart"));
    player.Frames(2);  // loaded at the end of the first, started in the second
    EXPECT_EQ(app.Scenes().ActiveName(), "GameScene");
    EXPECT_EQ(app.GetTime().TimeScale(), 1);
    // `Game()` looks the script up again, so this is the score of the new scene, not of the one
    // left behind.
    EXPECT_EQ(Peer::Score(Game()), 0);
    EXPECT_TRUE(player.WaitForObject("TextTimer", 5));
}

TEST_F(GameTurnTest, APosterPushedOffTheStandStopsJustBelowMinusTen) {
    ASSERT_TRUE(player.WaitForAnswerButtons());
    ASSERT_TRUE(player.Click(player.AnswerButtonName(Right())));
    SceneObject* poster = Peer::PosterCube(Game());
    ASSERT_TRUE(player.WaitFor([&] { return poster->GetTransform().WorldPosition().y < -10; }, 8));
    // The height in the first frame below -10; a second later the poster must still be there.
    const float y = poster->GetTransform().WorldPosition().y;
    player.Seconds(1);
    // The freeze on X from the push has been replaced, not added to: only the height is held now.
    EXPECT_EQ(Body(poster).Constraints(), Freeze::PositionY);
    EXPECT_NEAR(poster->GetTransform().WorldPosition().y, y, 0.05f);
}

}  // namespace
