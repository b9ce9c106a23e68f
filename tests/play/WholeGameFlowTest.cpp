// The whole game on one application, screen after screen as a player walks it by object names,
// then a second start on the same data folder; and the same road without a network and without
// adverts.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

#include "LeaderboardBoard.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/LiveObject.h"
#include "engine/ui/InputField.h"
#include "support/FlowProbe.h"
#include "support/ScriptedPlayer.h"

using namespace engine;
using leaderboard_play::kToday;
using leaderboard_play::Row;
using testing::IsEmpty;
using testing_support::ScriptedPlayer;
using testing_support::VisibleBanners;
using Settings = testing_support::RestartableApp::Settings;

namespace {

// One start of the game after another on the same data folder, each with the ads network's and
// the services' own timings, walked by the scripted player.
class Flow : public leaderboard_play::LeaderboardBoard {
public:
    explicit Flow(Settings settings = {}) : LeaderboardBoard(std::move(settings)) {}

    ScriptedPlayer Player() { return ScriptedPlayer(App(), 1.0 / 60); }
    PreferenceStore& Store() { return App().Get<PreferenceStore>(); }
    std::string Label(const char* object) { return Player().Label(object); }

    // A new start of the game on the same data folder, on the same day.
    void Restart(Settings settings) {
        music_ = {};
        t.settings = std::move(settings);
        t.Start();
        App().Clock().SetDate(kToday);
    }
    bool StartGame() { return App().Scenes().OpenFirst("FirstScene"); }

    // Waits for `scene` to open. From the first main menu on, exactly one music object exists
    // through every change: the first one, still playing.
    testing::AssertionResult Reached(const char* scene) {
        if (!Player().WaitForScene(scene, 5)) {
            return testing::AssertionFailure()
                   << scene << " never opened; still " << App().Scenes().ActiveName();
        }
        Player().Frames(2);
        const auto music = testing_support::MusicObjects(App());
        if (!music_ && music.size() == 1)
            music_ = Handle<AudioSource>(music[0]->GetComponent<AudioSource>());
        if (!music_)
            return testing::AssertionSuccess();
        if (music.size() != 1)
            return testing::AssertionFailure() << music.size() << " music objects in " << scene;
        if (music[0]->GetComponent<AudioSource>() != music_.Get())
            return testing::AssertionFailure() << "a new music object in " << scene;
        if (!music_->IsPlaying())
            return testing::AssertionFailure() << "the music stopped in " << scene;
        return testing::AssertionSuccess();
    }
    // Clicks `button` and waits for `scene`.
    testing::AssertionResult Go(const char* button, const char* scene) {
        if (!Player().Click(button))
            return testing::AssertionFailure() << button << " took no click";
        return Reached(scene);
    }

    bool BannerShows() {
        return Player().WaitFor([&] { return VisibleBanners(App()) == 1; }, 3);
    }
    // Three seconds, long enough for a banner asked for to load, and none shows.
    bool NoBannerShows() {
        return !Player().WaitFor([&] { return VisibleBanners(App()) != 0; }, 3);
    }

    // The first-run screen: waits for the number from the services and the generated name, and
    // saves that name. Answers it.
    std::string FirstRun(const std::string& number) {
        ScriptedPlayer player = Player();
        const auto armed = [&] {
            const SceneObject* field = FindObject("NameField");
            return field && field->GetComponent<InputField>()->interactable;
        };
        EXPECT_TRUE(player.WaitFor(armed, 5)) << "the name field was never armed";
        EXPECT_EQ(Store().GetString("usernumber"), number);
        const std::string name = Store().GetString("username");
        EXPECT_FALSE(name.empty());
        EXPECT_EQ(FindObject("NameField")->GetComponent<InputField>()->GetText(), name);
        EXPECT_TRUE(NoBannerShows()) << "the first-run screen shows none";
        EXPECT_TRUE(player.Click("SaveButton"));
        return name;
    }

    // A game from its first landing to the end menu, with the banner hidden in play and shown
    // at each break; `atBreak` runs at each break before it is left.
    bool PlayGame(int rights, const std::function<void()>& atBreak = {}, bool adverts = true) {
        ScriptedPlayer player = Player();
        if (!player.WaitForLanding())
            return false;
        EXPECT_EQ(VisibleBanners(App()), 0u) << "hidden in play";
        const bool ended = player.PlayGame(rights, [&](const std::string& outcome) {
            if (outcome == "turn") {
                EXPECT_EQ(VisibleBanners(App()), 0u) << "hidden in play";
            } else {
                EXPECT_TRUE(adverts ? BannerShows() : NoBannerShows()) << "at the break";
                if (atBreak)
                    atBreak();
            }
        });
        if (ended) {
            EXPECT_TRUE(adverts ? BannerShows() : NoBannerShows()) << "on the end menu";
        }
        return ended;
    }

    // The player's row on the board shown, if any.
    std::optional<Row> OwnRow(const std::string& shownName) {
        for (const Row& row : Rows()) {
            if (row.name == shownName)
                return row;
        }
        return std::nullopt;
    }
    // Both views of the leaderboard screen show the player with `score`.
    void ExpectOnBothBoards(const std::string& shownName, int score) {
        ASSERT_TRUE(Loaded()) << "the first view never loaded";
        EXPECT_EQ(Title(), Text("all.time.top.scores"));
        const auto allTime = OwnRow(shownName);
        ASSERT_TRUE(allTime.has_value()) << "not on the all-time board";
        EXPECT_EQ(allTime->score, std::to_string(score));
        ASSERT_TRUE(Press("ButtonTodayTop"));
        EXPECT_EQ(Title(), Text("top.scores.of.the.day"));
        const auto today = OwnRow(shownName);
        ASSERT_TRUE(today.has_value()) << "not on today's board";
        EXPECT_EQ(today->score, std::to_string(score));
    }

    std::string ScoreBox(int best, int today) {
        return Text("highest.score") + ": " + std::to_string(best) + "\n" +
               Text("todays.highest.score") + ": " + std::to_string(today);
    }

private:
    Handle<AudioSource> music_;
};

TEST(WholeGameFlowTest, AFirstStartWalksEveryScreenAndTheNextStartRemembersIt) {
    Flow f;
    ASSERT_TRUE(f.StartGame());
    const std::string name = f.FirstRun("1");
    const std::string shownName = name + " (1)";

    ASSERT_TRUE(f.Reached("MainScene"));
    EXPECT_EQ(f.Label("UsernameText"), "Hello, " + shownName + "\n");
    EXPECT_TRUE(f.BannerShows()) << "on the main menu";

    // A game: the break at 5 counts down on an ordinary day; its advert button grants the
    // no-wait day at the press.
    ASSERT_TRUE(f.Go("PlayButton", "GameScene"));
    ScriptedPlayer player = f.Player();
    int breaks = 0;
    ASSERT_TRUE(f.PlayGame(6, [&] {
        ++breaks;
        EXPECT_TRUE(player.Active("TextBreakSeconds"));
        EXPECT_FALSE(player.Active("ButtonContinue"));
        ASSERT_TRUE(player.WaitForObject("AdButton", 2)) << "the advert button is offered";
        ASSERT_TRUE(player.Click("AdButton"));
        EXPECT_EQ(f.Store().GetString("RemoveWaitingDay"), kToday);
        ASSERT_TRUE(player.WaitForObject("AdsInterstitialClose", 1)) << "the advert opened";
        ASSERT_TRUE(player.Click("AdsInterstitialClose"));
        EXPECT_TRUE(player.Active("TextBreakSeconds")) << "this break goes on counting";
    }));
    EXPECT_EQ(breaks, 1);
    EXPECT_EQ(f.Store().GetInt("HighScore"), 6);
    EXPECT_EQ(f.Store().GetInt("HighScoreDay"), 6);

    // The end menu's leaderboard button; both boards have the score.
    ASSERT_TRUE(f.Go("ButtonLeaderboard", "LeaderboardScene"));
    f.ExpectOnBothBoards(shownName, 6);
    EXPECT_TRUE(f.BannerShows()) << "on the leaderboard";

    ASSERT_TRUE(f.Go("ButtonExit", "MainScene"));
    EXPECT_EQ(f.Label("HighScoreText"), f.ScoreBox(6, 6));
    EXPECT_TRUE(f.BannerShows());

    ASSERT_TRUE(f.Go("SettingsButton", "SettingsScene"));
    EXPECT_TRUE(f.BannerShows()) << "on the settings screen";
    ASSERT_TRUE(player.Click("RussianButton"));
    ASSERT_TRUE(player.Click("SoundOffButton"));
    ASSERT_TRUE(f.Go("BackButton", "MainScene"));
    EXPECT_EQ(f.Label("UsernameText"), "Привет, " + shownName + "\n");
    EXPECT_EQ(f.Label("PlayButton"), "Играть");
    EXPECT_EQ(f.Label("HighScoreText"), f.ScoreBox(6, 6));
    EXPECT_TRUE(AudioListener::Current().Paused()) << "silent";
    EXPECT_TRUE(f.BannerShows());
    ASSERT_TRUE(player.Click("ExitButton"));
    EXPECT_TRUE(f.App().QuitRequested());
    EXPECT_THAT(f.App().Log().Texts(LogLevel::Error), IsEmpty());

    // The next start goes straight on to the main menu as the player left it.
    f.Restart({});
    ASSERT_TRUE(f.StartGame());
    ASSERT_TRUE(f.Reached("MainScene"));
    EXPECT_EQ(f.App().Get<Localization>().SelectedIndex(), 1);
    EXPECT_EQ(f.Label("UsernameText"), "Привет, " + shownName + "\n");
    EXPECT_EQ(f.Label("HighScoreText"), f.ScoreBox(6, 6));
    EXPECT_TRUE(AudioListener::Current().Paused());
    EXPECT_TRUE(f.BannerShows());

    // The day granted by the advert holds: the break at 5 offers Continue at once.
    ASSERT_TRUE(f.Go("PlayButton", "GameScene"));
    ScriptedPlayer again = f.Player();
    breaks = 0;
    ASSERT_TRUE(f.PlayGame(5, [&] {
        ++breaks;
        EXPECT_TRUE(again.Active("ButtonContinue"));
        EXPECT_FALSE(again.Active("TextBreakSeconds"));
    }));
    EXPECT_EQ(breaks, 1);
    EXPECT_EQ(f.Store().GetInt("HighScore"), 6) << "a lower score keeps the best";
    ASSERT_TRUE(f.Go("ButtonMainMenu", "MainScene"));
    EXPECT_THAT(f.App().Log().Texts(LogLevel::Error), IsEmpty());
}

// Without a network the first start keeps no number and the boards cannot be reached; without
// adverts no banner and no advert button show. Either way every screen leads on, the game plays
// and the bests are kept; the bests kept offline reach the boards at a later start online.
TEST(WholeGameFlowTest, WithoutANetworkOrAdvertsEveryScreenLeadsOnAndTheBestsAreKept) {
    struct Case {
        const char* setting;
        bool online;
        bool adverts;
    };
    for (const Case c : {Case{"offline", false, true}, Case{"no-ads-fill", true, false}}) {
        SCOPED_TRACE(c.setting);
        Flow f(Settings{{c.setting, "1"}});
        ASSERT_TRUE(f.StartGame());
        std::string shownName;
        if (c.online)
            shownName = f.FirstRun("1") + " (1)";
        ASSERT_TRUE(f.Reached("MainScene"));
        EXPECT_EQ(f.Store().HasKey("usernumber"), c.online);
        EXPECT_EQ(f.Label("UsernameText"),
                  c.online ? "Hello, " + shownName + "\n" : std::string("Hello, film buff\n"));
        EXPECT_TRUE(c.adverts ? f.BannerShows() : f.NoBannerShows());

        ASSERT_TRUE(f.Go("PlayButton", "GameScene"));
        ScriptedPlayer player = f.Player();
        ASSERT_TRUE(f.PlayGame(
            6,
            [&] {
                EXPECT_TRUE(player.Active("TextBreakSeconds"));
                EXPECT_EQ(player.WaitForObject("AdButton", 2), c.adverts);
            },
            c.adverts));
        EXPECT_EQ(f.Store().GetInt("HighScore"), 6);
        EXPECT_EQ(f.Store().GetInt("HighScoreDay"), 6);

        ASSERT_TRUE(f.Go("ButtonLeaderboard", "LeaderboardScene"));
        if (c.online) {
            f.ExpectOnBothBoards(shownName, 6);
        } else {
            ASSERT_TRUE(f.Loaded());
            EXPECT_EQ(f.Heading(), f.Text("connect.to.the.internet"));
            EXPECT_THAT(f.Rows(), IsEmpty());
        }
        ASSERT_TRUE(f.Go("ButtonExit", "MainScene"));
        EXPECT_EQ(f.Label("HighScoreText"), f.ScoreBox(6, 6));
        ASSERT_TRUE(f.Go("SettingsButton", "SettingsScene"));
        ASSERT_TRUE(f.Go("BackButton", "MainScene"));
        ASSERT_TRUE(f.Go("PlayButton", "GameScene"));
        ASSERT_TRUE(f.PlayGame(2, {}, c.adverts)) << "a second game plays";
        ASSERT_TRUE(f.Go("ButtonMainMenu", "MainScene"));
        ASSERT_TRUE(f.Player().Click("ExitButton"));
        EXPECT_TRUE(f.App().QuitRequested());
        if (c.online)
            continue;

        // Online again: the first-run road runs once more, and the leaderboard screen sends
        // the bests kept.
        f.Restart({});
        ASSERT_TRUE(f.StartGame());
        shownName = f.FirstRun("1") + " (1)";
        ASSERT_TRUE(f.Reached("MainScene"));
        EXPECT_EQ(f.Label("HighScoreText"), f.ScoreBox(6, 6));
        ASSERT_TRUE(f.Go("LeaderboardButton", "LeaderboardScene"));
        f.ExpectOnBothBoards(shownName, 6);
        EXPECT_THAT(f.App().Log().Texts(LogLevel::Error), IsEmpty());
    }
}

}  // namespace
