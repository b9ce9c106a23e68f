// A whole game on the sample catalogue, played by the scripted player: 40 right answers with
// their breaks, then a wrong one. Nothing may pile up turn after turn.
#include <gtest/gtest.h>

#include <algorithm>

#include "GameSceneFixture.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/render/TextureStore.h"
#include "support/TestApp.h"

using namespace engine;
using namespace game_play;

namespace {

std::size_t ObjectCount(Application& app) {
    std::size_t n = 0;
    app.Scenes().Active().Visit(true, [&](const SceneObject&) { ++n; });
    app.Scenes().Kept().Visit(true, [&](const SceneObject&) { ++n; });
    return n;
}

TEST(GameWholeGameTest, FortyRightAnswersThenAWrongOneLeakNothingAndNeverStall) {
    testing_support::TestApp t;  // the sample catalogue of the build
    t.app.Clock().SetDate("2026-12-27");
    testing_support::ScriptedPlayer player{t.app, 1.0 / 60};
    ASSERT_TRUE(t.app.Scenes().OpenFirst("GameScene"));

    std::size_t maxObjects = 0, maxTextures = 0, maxSequences = 0, firstObjects = 0,
                firstTextures = 0;
    int breaks = 0;
    for (int turn = 1; turn <= 40; ++turn) {
        SCOPED_TRACE(turn);
        const std::string outcome = player.PlayRightTurn();
        if (outcome == "break") {
            ++breaks;
            ASSERT_TRUE(player.ContinueAfterBreak()) << "Continue never came";
            ASSERT_TRUE(player.WaitForLanding());
        } else {
            ASSERT_EQ(outcome, "turn");
        }
        ASSERT_EQ(GameScriptTestPeer::Score(*player.Game()), turn);
        const std::size_t objects = ObjectCount(t.app);
        const std::size_t textures = t.app.Get<TextureStore>().Count();
        if (turn == 6) {  // after the first break, which brings the banner in
            firstObjects = objects;
            firstTextures = textures;
        }
        maxObjects = std::max(maxObjects, objects);
        maxTextures = std::max(maxTextures, textures);
        maxSequences = std::max(maxSequences, player.Game()->RunningSequences());
    }
    EXPECT_EQ(breaks, 5) << "at 5, 10, 20, 30 and 40";
    // Bounded: the same objects every turn, a texture for the frame, the poster and each
    // label, and a countdown and a fade or two at a time.
    EXPECT_LE(maxObjects, firstObjects + 1) << "the advert button may come with an advert";
    EXPECT_LE(maxTextures, firstTextures + 4);
    EXPECT_LE(maxSequences, 4u);

    ASSERT_TRUE(player.Answer(false));
    ASSERT_TRUE(player.WaitFor([&] { return player.InEndMenu(); }, 10));
    EXPECT_EQ(t.app.Get<PreferenceStore>().GetInt("HighScore"), 40);
    EXPECT_TRUE(t.app.Log().Texts(LogLevel::Error).empty())
        << t.app.Log().Texts(LogLevel::Error).front();
}

}  // namespace
