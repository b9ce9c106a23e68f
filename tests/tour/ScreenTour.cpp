// Walks once through every screen of the game in a real window and writes a picture of each
// into a folder (`make screenshots` writes docs/screens/). The game is played by the scripted
// player, who knows the right answers, so the pictures show a game as it goes: the first run,
// answering, a right and a wrong verdict, a break, the end menu, the boards, the menus.
#include <cstdio>
#include <filesystem>
#include <string>

#include "engine/core/Scene.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/PixelImage.h"
#include "engine/render/RenderSystem.h"
#include "engine/services/Services.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiInput.h"
#include "support/OnScreen.h"
#include "support/ScriptedPlayer.h"
#include "support/TestApp.h"

namespace fs = std::filesystem;

namespace {

constexpr int kW = 540, kH = 960;

// Handed to TestApp as a plain function pointer, so it works on a copy of the test options and
// returns it with the advert settings changed.
engine::AppOptions TourOptions(engine::AppOptions o) {
    o.settings["ads-init-delay"] = "0.1";
    o.settings["ads-load-delay"] = "0.2";
    o.settings["ads-banner-refresh"] = "0";
    return o;
}

class Tour {
public:
    explicit Tour(fs::path out) : out_(std::move(out)) {}

    // Opens the window, connects it to the application and walks the screens. A window that cannot
    // be opened ends the run before the output folder is created.
    bool Run() {
        engine::WindowSettings settings;
        settings.width = kW;
        settings.height = kH;
        settings.resizable = false;
        if (!screen_.Open(t_.app, settings))
            return Fail("no window: " + screen_.error);
        // Told once, which is enough because the window is not resizable and keeps this size for
        // the whole walk.
        t_.app.Get<engine::ui::UiInput>().SetWindowSize(kW, kH);
        fs::create_directories(out_);
        const bool ok = Walk();
        // The render system owns the renderer, and screen_ with its window is destroyed before t_.
        // Dropping the renderer here ends it while the window it was created on still exists. No
        // Shot may follow, since screen_.renderer is no longer valid.
        t_.app.Get<engine::RenderSystem>().SetRenderer(nullptr);
        return ok;
    }

private:
    // One fixed path in which each step starts from the screen the previous one left. The first
    // step that misses returns through Fail, and pictures already written stay in the folder. In
    // the paired conditions the click comes first, so a scene is waited for only when its button
    // took the click.
    bool Walk() {
        if (!t_.app.Scenes().OpenFirst("FirstScene"))
            return Fail("FirstScene cannot be opened");
        if (!player_.WaitFor([] { return Interactable("SaveButton"); }, 5))
            return Fail("the first-run screen never offered Save");
        Shot("01-first-run");
        if (!player_.Click("SaveButton") || !player_.WaitForScene("MainScene", 3))
            return Fail("Save did not lead to the main menu");
        // The boards are filled before the game is played, long before the leaderboard screen is
        // opened.
        SeedOtherPlayers();

        if (!player_.Click("PlayButton") || !player_.WaitForScene("GameScene", 3))
            return Fail("Play did not open the game");
        if (!player_.WaitForAnswerButtons())
            return Fail("no answer buttons");
        Shot("02-answering");
        // Answer is used here instead of PlayRightTurn, because that would run on to the next
        // landing and past the moment to be pictured.
        if (!player_.Answer(true))
            return Fail("the right answer was not taken");
        player_.Seconds(1.6);  // the poster falls onto the frame: the verdict
        Shot("03-right-answer");
        // Starting as "turn" makes the loop run at least once. It goes on while right answers lead
        // to another film, and stops on a break, the end menu or an empty outcome, of which only
        // the break is accepted.
        std::string outcome = "turn";
        while (outcome == "turn")
            outcome = player_.PlayRightTurn();
        if (outcome != "break")
            return Fail("no break menu at 5 (" + outcome + ")");
        player_.Seconds(1.5);
        Shot("04-break-menu");
        if (!player_.ContinueAfterBreak())
            return Fail("Continue never came");
        // No separate wait for the landing is needed after Continue, as Answer itself waits for
        // the buttons to take clicks.
        if (!player_.Answer(false))
            return Fail("the wrong answer was not taken");
        player_.Seconds(4.5);  // the chosen poster knocked away, the right one dropped
        Shot("05-wrong-answer");
        if (!player_.WaitFor([&] { return player_.InEndMenu(); }, 5))
            return Fail("no end menu after the wrong answer");
        player_.Seconds(0.5);
        Shot("06-end-menu");

        if (!player_.Click("ButtonLeaderboard") || !player_.WaitForScene("LeaderboardScene", 3))
            return Fail("the end menu did not open the leaderboard");
        player_.Seconds(1.5);
        Shot("07-leaderboard");
        if (!player_.Click("ButtonExit") || !player_.WaitForScene("MainScene", 3))
            return Fail("Exit did not lead to the main menu");
        player_.Seconds(0.5);
        Shot("08-main-menu");

        if (!player_.Click("SettingsButton") || !player_.WaitForScene("SettingsScene", 3))
            return Fail("no settings screen");
        player_.Frames(2);
        if (!player_.Click("RussianButton"))
            return Fail("the Russian button was not taken");
        player_.Seconds(0.5);
        Shot("09-settings-russian");
        if (!player_.Click("BackButton") || !player_.WaitForScene("MainScene", 3))
            return Fail("Back did not lead to the main menu");
        player_.Seconds(0.5);
        Shot("10-main-menu-russian");
        return true;
    }

    // Other players on both boards, so the leaderboard reads like a real one.
    void SeedOtherPlayers() {
        static const char* const kNames[] = {"SilentComet", "AmberOwl",     "NightTram",
                                             "CrimsonKite", "WinterFox",    "LilacWhale",
                                             "GoldenKey",   "StormyViolin", "AzureTeapot"};
        auto& store = t_.app.Get<engine::Services>().Backend().Store();
        auto& backend = t_.app.Get<engine::Services>().Backend();
        int i = 0;
        // All players and scores are written inside one transaction on the store.
        store.InTransaction([&] {
            for (const char* name : kNames) {
                ++i;
                const std::string id = "tour" + std::to_string(i);
                // Gives each name its own number: i = 1 makes "SilentComet(107)#0042" and i = 9
                // ends at 163.
                const std::string number = std::to_string(100 + i * 7);
                store.CreatePlayer({id, std::string(name) + "(" + number + ")#0042", "0042"});
                // Scores fall by one per name, from 11 to 3 on this board and from 8 to 0 on the
                // daily one. A tenth name would get -1 there, so a longer list needs higher
                // starting values.
                backend.AddPlayerScore("leaderboard_all_time", id, 12 - i);
                backend.AddPlayerScore("leaderboard_day", id, 9 - i);
            }
        });
    }

    // Looks at the button's own flag only, not at its parents or canvas group. A missing object or
    // one without a button counts as not interactable, so it can be polled while the scene is
    // still coming up.
    static bool Interactable(const std::string& name) {
        const engine::SceneObject* o = engine::FindObject(name);
        const auto* button = o ? o->GetComponent<engine::Button>() : nullptr;
        return button && button->interactable;
    }

    void Shot(const std::string& name) {
        // Steps one frame first so that the pixels read back show the current state, which also
        // moves the game on by 1/60 s.
        player_.Frames(1);
        const fs::path file = out_ / (name + ".png");
        if (engine::WritePng(file, screen_.renderer->ReadPixels()))
            std::printf("screen-tour: %s\n", file.c_str());
    }
    // Always answers false, so a step can report its reason and leave in a single return
    // statement.
    bool Fail(const std::string& why) {
        std::fprintf(stderr, "screen-tour: %s\n", why.c_str());
        return false;
    }

    fs::path out_;
    // The order of these members matters: player_ keeps a reference to t_.app, so t_ has to be
    // constructed before it and destroyed after it.
    testing_support::TestApp t_{&TourOptions};
    testing_support::OnScreen screen_;
    testing_support::ScriptedPlayer player_{t_.app, 1.0 / 60};
};

}  // namespace

int main(int argc, char** argv) {
    // Without an argument the folder is relative to the working directory. The exit status is 0
    // only when the whole walk succeeded.
    const fs::path out = argc > 1 ? fs::path(argv[1]) : fs::path("docs/screens");
    return Tour(out).Run() ? 0 : 1;
}
