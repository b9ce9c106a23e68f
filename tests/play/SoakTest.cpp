// Many whole games in one application, played by the scripted player from the main menu: after
// the last game the process holds about the memory and exactly the files it held after the
// first. CINECUBE_SOAK_GAMES sets the number of games (20 unless set; `make soak` plays 200).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/core/Scene.h"
#include "engine/prefs/PreferenceStore.h"
#include "support/FlowProbe.h"
#include "support/ScriptedPlayer.h"
#include "support/TestApp.h"

using namespace engine;
using testing_support::ScriptedPlayer;

namespace {

int GamesToPlay() {
    const char* set = std::getenv("CINECUBE_SOAK_GAMES");
    const int games = set ? std::atoi(set) : 0;
    return games > 0 ? games : 20;
}

// `last` within a tenth of `first`.
testing::AssertionResult WithinATenth(std::size_t first, std::size_t last) {
    const double change = static_cast<double>(last) - static_cast<double>(first);
    if (std::abs(change) <= 0.1 * static_cast<double>(first))
        return testing::AssertionSuccess();
    return testing::AssertionFailure()
           << "after the first game " << first << ", after the last " << last;
}

TEST(SoakTest, GameAfterGameTheMemoryAndTheOpenFilesStayLevel) {
    const int games = GamesToPlay();
    testing_support::TestApp t;  // the sample catalogue, the ads and services' own timings
    t.app.Clock().SetDate("2026-12-27");
    auto& store = t.app.Get<PreferenceStore>();
    store.SetString("username", "Soak");
    store.SetString("usernumber", "1");
    store.Save();
    ScriptedPlayer player{t.app, 1.0 / 60};
    ASSERT_TRUE(t.app.Scenes().OpenFirst("FirstScene"));
    ASSERT_TRUE(player.WaitForScene("MainScene", 2));
    player.Frames(1);
    ASSERT_TRUE(player.Click("PlayButton"));

    std::size_t firstRss = 0, firstFds = 0, lastRss = 0, lastFds = 0;
    for (int game = 1; game <= games; ++game) {
        SCOPED_TRACE(game);
        ASSERT_TRUE(player.WaitForScene("GameScene", 2));
        // Every fourth game goes through the break at 5 as well.
        ASSERT_TRUE(player.PlayGame(game % 4 == 0 ? 6 : 3)) << "the game stalled";
        lastRss = testing_support::ResidentBytes();
        lastFds = testing_support::OpenFileDescriptors();
        if (game == 1) {
            firstRss = lastRss;
            firstFds = lastFds;
        }
        // A new game from the end menu, or by way of the main menu.
        if (game % 2) {
            ASSERT_TRUE(player.Click("ButtonRestart"));
        } else {
            ASSERT_TRUE(player.Click("ButtonMainMenu"));
            ASSERT_TRUE(player.WaitForScene("MainScene", 2));
            player.Frames(1);
            ASSERT_TRUE(player.Click("PlayButton"));
        }
        player.Frames(1);  // the scene loads at the frame's end
    }
    std::printf("%d games: RSS %zu -> %zu KiB, open files %zu -> %zu\n", games, firstRss / 1024,
                lastRss / 1024, firstFds, lastFds);
    RecordProperty("rss_first_kib", std::to_string(firstRss / 1024));
    RecordProperty("rss_last_kib", std::to_string(lastRss / 1024));
    RecordProperty("fds_first", std::to_string(firstFds));
    RecordProperty("fds_last", std::to_string(lastFds));

    EXPECT_TRUE(lastFds == firstFds || WithinATenth(firstFds, lastFds)) << "open files";
    if (testing_support::kAddressSanitizer) {
        // The sanitizer holds freed memory back in quarantine, so only the files are checked.
        std::printf("AddressSanitizer build: the resident set is not compared\n");
    } else {
        EXPECT_TRUE(WithinATenth(firstRss, lastRss)) << "resident memory";
    }
    EXPECT_TRUE(t.app.Log().Texts(LogLevel::Error).empty())
        << t.app.Log().Texts(LogLevel::Error)[0];
}

}  // namespace
