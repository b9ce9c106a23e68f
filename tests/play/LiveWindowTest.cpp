// The real binary in a real window, played from outside as a player would: pointer clicks and
// typed keys go through the X server, and each step is checked on what the window shows.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/prefs/PreferenceStore.h"
#include "support/Display.h"
#include "support/LiveGame.h"
#include "support/TestApp.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using testing_support::LiveGame;
using testing_support::PrivateDisplay;
using testing_support::SceneLayout;
using testing_support::WindowPixels;
using Box = SceneLayout::Box;

namespace {

constexpr int kWidth = 540;
constexpr int kHeight = 960;

bool Near(WindowPixels::Rgb p, engine::Color32 c, int tolerance = 14) {
    return std::abs(p.r - c.r) <= tolerance && std::abs(p.g - c.g) <= tolerance &&
           std::abs(p.b - c.b) <= tolerance;
}

// The share of a box, left of its caption, that shows colour `c`.
double ShareOf(const WindowPixels& pixels, const Box& box, engine::Color32 c) {
    return pixels.Share(box.x + 4, box.y + 4, box.x + box.w / 6, box.y + box.h - 4,
                        [&](WindowPixels::Rgb p) { return Near(p, c); });
}

bool Dark(WindowPixels::Rgb p) {
    return p.r < 60 && p.g < 60 && p.b < 60;
}

// A catalogue of one film with its popular frame, so that one right answer shows every frame.
fs::path OneFilmCatalogue(const fs::path& folder) {
    const fs::path sample = fs::path(CINECUBE_ASSETS_DIR) / "Films";
    std::ifstream list(sample / "AllFiles.txt");
    std::vector<std::string> lines;
    for (std::string line; std::getline(list, line);)
        lines.push_back(line);
    std::string frame, film;
    for (const auto& line : lines) {
        if (line.find("[level_1]") != std::string::npos && line.find("en)") == std::string::npos &&
            line.find("ru)") == std::string::npos) {
            frame = line;
            film = line.substr(0, line.find('\\'));
            break;
        }
    }
    std::vector<std::string> chosen{frame};
    for (const auto& line : lines) {
        if (line.find(film) != std::string::npos &&
            (line.find("en)") != std::string::npos || line.find("ru)") != std::string::npos))
            chosen.push_back(line);
    }
    std::ofstream out(folder / "AllFiles.txt");
    for (const auto& line : chosen) {
        out << line << '\n';
        std::string relative = line;
        std::replace(relative.begin(), relative.end(), '\\', '/');
        fs::create_directories((folder / relative).parent_path());
        fs::copy_file(sample / relative, folder / relative);
        fs::path title = fs::path(relative).replace_extension(".txt");
        if (fs::exists(sample / title))
            fs::copy_file(sample / title, folder / title);
    }
    return folder;
}

struct LiveWindowTest : ::testing::Test {
    fs::path artifacts = fs::path(CINECUBE_ASSETS_DIR).parent_path() / "test-artifacts";
    void SetUp() override { fs::create_directories(artifacts); }
    // Keeps what the window showed at a step, for a person to look at after the run.
    void Keep(const WindowPixels& pixels, const std::string& step) {
        pixels.WritePng(artifacts / ("live-" + step + ".png"));
    }
};

TEST_F(LiveWindowTest, AFirstRunTypedNameOneRightAnswerAndTheEndMenu) {
    if (!fs::exists("/usr/bin/Xvfb")) {
        if (testing_support::CiRun())
            FAIL() << "Xvfb is missing on CI";
        GTEST_SKIP() << "Xvfb is not installed";
    }
    PrivateDisplay display(kWidth + 60, kHeight + 60);
    ASSERT_TRUE(display.Ok()) << display.Error();
    testing_support::TempDir data, films;
    OneFilmCatalogue(films.Path());

    // Where things are, read from the scene files.
    Box field, save, play, restart;
    engine::Color32 saveColour, playColour, restartColour;
    std::vector<Box> answers;
    {
        SceneLayout first("FirstScene", kWidth, kHeight);
        field = first.At("Canvas/NameField").value();
        save = first.At("Canvas/SaveButton").value();
        saveColour = first.ImageColour("Canvas/SaveButton").value();
    }
    {
        SceneLayout menu("MainScene", kWidth, kHeight);
        play = menu.At("Canvas/PlayButton").value();
        playColour = menu.ImageColour("Canvas/PlayButton").value();
    }
    {
        SceneLayout game("GameScene", kWidth, kHeight);
        for (int i = 1; i <= 4; ++i) {
            answers.push_back(
                game.At("MainCanvas/Answers/ButtonAnswer" + std::to_string(i)).value());
        }
        restart = game.At("MenuCanvas/MenuPanel/ButtonRestart").value();
        restartColour = game.ImageColour("MenuCanvas/MenuPanel/ButtonRestart").value();
    }

    LiveGame game(display.Name(), {"--data-dir", data.Path().string(), "--films",
                                   films.Path().string(), "--window", "540x960"});
    ASSERT_TRUE(game.WaitForWindow(15s)) << game.Error();

    // The first run: Save takes its colour once the number has come and the name is filled in.
    auto pixels = game.WaitFor(
        [&](const WindowPixels& p) { return ShareOf(p, save, saveColour) > 0.9; }, 15s);
    Keep(pixels, "1-first-run");
    ASSERT_GT(ShareOf(pixels, save, saveColour), 0.9) << "Save never became clickable";

    // Typed keys reach the name field: Cyrillic letters and a digit after the generated name,
    // a character the name rules drop, and one taken back again.
    game.Click(field.x + field.w - 8, field.CentreY());
    game.Type("Жук");
    game.Type("!");
    game.Type("9");
    game.PressBackspace();
    game.Type("7");
    pixels = game.Grab();
    Keep(pixels, "2-typed-name");
    EXPECT_GT(ShareOf(pixels, save, saveColour), 0.9) << "the typed name should stay valid";

    // Save leads to the main menu.
    game.Click(save.CentreX(), save.CentreY());
    pixels = game.WaitFor([&](const WindowPixels& p) { return ShareOf(p, play, playColour) > 0.9; },
                          10s);
    Keep(pixels, "3-main-menu");
    ASSERT_GT(ShareOf(pixels, play, playColour), 0.9) << "no main menu after Save";

    // Play: the frame lands and four yellow buttons come; only the right one has a title here.
    const engine::Color32 yellow{255, 235, 4, 255};
    game.Click(play.CentreX(), play.CentreY());
    pixels = game.WaitFor(
        [&](const WindowPixels& p) {
            for (const Box& b : answers) {
                if (ShareOf(p, b, yellow) < 0.9)
                    return false;
            }
            return true;
        },
        15s);
    Keep(pixels, "4-answering");
    int right = -1;
    for (int i = 0; i < 4; ++i) {
        ASSERT_GT(ShareOf(pixels, answers[i], yellow), 0.9) << "answer button " << i + 1;
        const Box& b = answers[i];
        if (pixels.Share(b.x, b.y, b.x + b.w, b.y + b.h, Dark) > 0.01)
            right = i;
    }
    ASSERT_GE(right, 0) << "no answer button shows a title";

    // The right answer: its button turns dark green at the verdict.
    const engine::Color32 darkGreen{0, 100, 0, 255};
    const Box& chosen = answers[right];
    game.Click(chosen.CentreX(), chosen.CentreY());
    pixels = game.WaitFor(
        [&](const WindowPixels& p) { return ShareOf(p, chosen, darkGreen) > 0.9; }, 10s);
    Keep(pixels, "5-verdict");
    EXPECT_GT(ShareOf(pixels, chosen, darkGreen), 0.9) << "no dark green verdict";

    // Every frame of this catalogue has been shown: the end menu follows the pushes.
    pixels = game.WaitFor(
        [&](const WindowPixels& p) { return ShareOf(p, restart, restartColour) > 0.9; }, 15s);
    Keep(pixels, "6-end-menu");
    EXPECT_GT(ShareOf(pixels, restart, restartColour), 0.9) << "no end menu after the game";

    ASSERT_TRUE(game.Close(10s));
    EXPECT_EQ(game.ExitCode(), 0);

    // What the player typed and scored is kept.
    engine::PreferenceStore prefs(data.Path() / "prefs.sqlite");
    const std::string name = prefs.GetString("username");
    EXPECT_TRUE(name.size() > 7 && name.ends_with("Жук7")) << name;
    EXPECT_EQ(prefs.GetInt("HighScore"), 1);
}

}  // namespace
