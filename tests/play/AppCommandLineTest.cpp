/*
 * Runs the built cinecube binary as a process of its own and checks its exit code and what it
 * prints, stdout and stderr together. Each test gives it a new temporary data folder, so nothing
 * left by another run can change the outcome. The cases cover a start without a display, bad
 * arguments, a short headless run and a second copy on a folder that is in use.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

#include "AppRun.h"
#include "engine/core/DataFolderLock.h"
#include "support/TestApp.h"

namespace {

TEST(AppCommandLine, WithoutADisplayItSaysSoInOneLineAndFails) {
    testing_support::TempDir dir;
    // No display named, and one named where no X server listens (a stale DISPLAY): neither
    // may run the game without a window to show it in. (Trying the X server loads libraries
    // whose leaks the sanitizer build suppresses; its note on that would add lines here.)
    for (const char* env : {"env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER",
                            "env -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER DISPLAY=:9871 "
                            "LSAN_OPTIONS=\"$LSAN_OPTIONS:print_suppressions=0\""}) {
        const auto r =
            play_support::RunCinecube("--data-dir \"" + dir.Path().string() + "\" --frames 1", env);
        EXPECT_EQ(r.code, 1) << env;
        EXPECT_EQ(r.output, "cinecube: no display available (set DISPLAY or use --headless)\n")
            << env;
    }
}

TEST(AppCommandLine, BadArgumentsFailWithAClearLine) {
    testing_support::TempDir dir;
    // The path is quoted because RunCinecube hands the whole string to a shell, which would split
    // it at a blank.
    const std::string data = " --data-dir \"" + dir.Path().string() + "\"";
    const struct {
        std::string args;
        std::string says;
    } cases[] = {
        {"--headless --frames 1 --window 12", "cinecube: --window wants WIDTHxHEIGHT"},
        {"--headless --frames 1 --window 540x", "cinecube: --window wants WIDTHxHEIGHT"},
        {"--headless --frames 1 --setting novalue",
         "cinecube: --setting wants KEY=VALUE, not \"novalue\""},
        {"--headless --screenshot x.png", "cinecube: --screenshot needs a window"},
        {"--headless --frames 1 --scene NoSuchScene",
         "cinecube: the first scene \"NoSuchScene\" cannot be opened"},
    };
    for (const auto& c : cases) {
        const auto r = play_support::RunCinecube(c.args + data);
        EXPECT_EQ(r.code, 1) << c.args;
        // Only a part of the output is looked for, so other lines may stand around the message.
        EXPECT_NE(r.output.find(c.says), std::string::npos) << c.args << "\n" << r.output;
    }
}

TEST(AppCommandLine, HeadlessRunsTheFirstSceneForTheGivenFrames) {
    testing_support::TempDir dir;
    // a=b=c holds a second equals sign, which has to be accepted, while a setting with none is
    // refused.
    const auto r = play_support::RunCinecube(
        "--headless --frames 3 --offline --no-ads-fill --setting a=b=c "
        "--data-dir \"" +
        dir.Path().string() + "\"");
    EXPECT_EQ(r.code, 0) << r.output;
    EXPECT_TRUE(std::filesystem::exists(dir.Path() / "cinecube.log"));
}

TEST(AppCommandLine, ASecondCopyOnTheSameDataFolderSaysSoAndTouchesNothing) {
    testing_support::TempDir dir;
    const std::string args =
        "--headless --frames 3 --offline --data-dir \"" + dir.Path().string() + "\"";
    // A complete run first, so the folder already holds what a run creates and the listings have
    // something to compare.
    ASSERT_EQ(play_support::RunCinecube(args).code, 0);
    auto listing = [&] {
        // File name to time of last write: a file added, removed or written again makes two
        // listings differ.
        std::map<std::string, std::filesystem::file_time_type> files;
        for (const auto& e : std::filesystem::directory_iterator(dir.Path()))
            files[e.path().filename().string()] = e.last_write_time();
        return files;
    };
    const auto before = listing();
    {
        // Held by the test process until the end of this block; the run after the block needs the
        // folder free again.
        engine::DataFolderLock first;  // the copy that runs
        ASSERT_TRUE(first.Take(dir.Path()));
        const auto second = play_support::RunCinecube(args);
        EXPECT_NE(second.code, 0);
        EXPECT_EQ(second.output, "cinecube: the game is already running with the data folder " +
                                     dir.Path().string() + "\n");
        EXPECT_EQ(listing(), before);
    }
    EXPECT_EQ(play_support::RunCinecube(args).code, 0) << "the lock ends with its process";
}

}  // namespace
