/*
 * Checks how packaged film files are read on two routes, the desktop one and the Android one,
 * which differ in line splitting and in how failures are logged. Each test prepares files in or
 * around the fixture's folder, picks a platform where it matters and inspects the returned value,
 * often together with the captured log. Failed reads come back as an empty list, no bytes or empty
 * text, and paths that lead out of the folder count as failed reads.
 */
#include "UtilsFile.h"

#include <gtest/gtest.h>

#include "CatalogueFixture.h"
#include "Constants.h"

namespace {

using catalogue_testing::CatalogueFixture;
using engine::LogLevel;
using engine::Platform;
using Lines = std::vector<std::string>;

class UtilsFileTest : public ::testing::Test, public CatalogueFixture {};

constexpr Platform kRoads[] = {Platform::Linux, Platform::Android};

TEST_F(UtilsFileTest, FilmsPathIsThePackagedFolderTakenOnce) {
    EXPECT_EQ(Constants::FILMS_PATH.Get(), folder.string());
    // Changed after the first read: if the path were worked out anew, the next line would see the
    // other folder.
    t.app.MutableOptions().filmsDir = t.dir.Path() / "elsewhere";
    EXPECT_EQ(static_cast<const std::string&>(Constants::FILMS_PATH), folder.string());
}

TEST_F(UtilsFileTest, DesktopReadEndsLinesAtAnyLineEndAndDropsBlankLines) {
    // Mixes CRLF, a lone CR and LF. A line of spaces and a tab counts as blank, while the leading
    // space of a kept line survives.
    Write("AllFiles.txt", "A\\Up\\en) Up.jpg\r\n \t \r\n\r\n lead\\x.jpg\rlast\\y.jpg\n\n");
    EXPECT_EQ(UtilsFile::ReadAllFiles(),
              (Lines{"A\\Up\\en) Up.jpg", " lead\\x.jpg", "last\\y.jpg"}));
    const auto info = t.app.Log().Texts(LogLevel::Info);
    ASSERT_GE(info.size(), 2u);
    EXPECT_EQ(info[0], "000 ReadAllFiles 111");
    EXPECT_EQ(info[1], "ReadAllFiles Platform is Windows");
    EXPECT_EQ(Count(LogLevel::Error), 0u);
}

TEST_F(UtilsFileTest, AndroidReadSplitsAtLineFeedsOnly) {
    UsePlatform(Platform::Android);
    Write("AllFiles.txt", "A\\Up\\en) Up.jpg\r\nA\\Up\\1.jpg\r\n\r\n \t\n lead\\x.jpg\nlast.jpg");
    // The carriage returns stay on their lines; the line holding only one is blank.
    EXPECT_EQ(UtilsFile::ReadAllFiles(),
              (Lines{"A\\Up\\en) Up.jpg\r", "A\\Up\\1.jpg\r", " lead\\x.jpg", "last.jpg"}));
    const auto info = t.app.Log().Texts(LogLevel::Info);
    ASSERT_GE(info.size(), 2u);
    EXPECT_EQ(info[0], "000 ReadAllFiles 111");
    // rfind with start 0 can match at the front alone, so this is a starts-with test.
    EXPECT_EQ(info[1].rfind("ReadAllFiles: ", 0), 0u);
    EXPECT_NE(info[1].find("Android"), std::string::npos);
}

TEST_F(UtilsFileTest, MissingListGivesAnEmptyListOnBothRoads) {
    EXPECT_TRUE(UtilsFile::ReadAllFiles().empty());
    EXPECT_EQ(t.app.Log().Texts(LogLevel::Error), Lines{"ReadAllFiles: AllFiles.txt not found."});

    UsePlatform(Platform::Android);
    t.app.Log().ClearCapture();
    EXPECT_TRUE(UtilsFile::ReadAllFiles().empty());
    EXPECT_TRUE(LoggedPrefix("ReadAllFiles: Failed to access AllFiles.txt: no such file"));
    // The Android route logs the same failure at a level other than Error. The capture was cleared
    // above, so the desktop error is not counted here.
    EXPECT_EQ(Count(LogLevel::Error), 0u);
}

TEST_F(UtilsFileTest, ReadsImageBytesOnBothRoads) {
    // The explicit length is needed because the data holds a zero byte, which would end a plain C
    // string. The space after \x00 also ends the hex escape; an f directly behind it would be
    // taken as another digit.
    const std::string jpeg("\xFF\xD8\xFF\x00 frame", 9);
    Write("Up\\frame 1.jpg", jpeg);
    for (const Platform road : kRoads) {
        SCOPED_TRACE(engine::PlatformName(road));
        UsePlatform(road);
        const auto bytes = UtilsFile::ReadImageFile("Up\\frame 1.jpg");
        ASSERT_TRUE(bytes);
        EXPECT_EQ(std::string(bytes->begin(), bytes->end()), jpeg);
    }
}

TEST_F(UtilsFileTest, MissingImageIsNoneWithALogLineOnBothRoads) {
    EXPECT_FALSE(UtilsFile::ReadImageFile("Up\\missing.jpg"));
    EXPECT_TRUE(Logged("ReadImageFile: Image cannot be read: Up\\missing.jpg"));
    EXPECT_EQ(Count(LogLevel::Error), 1u);

    UsePlatform(Platform::Android);
    EXPECT_FALSE(UtilsFile::ReadImageFile("Up\\missing.jpg"));
    EXPECT_TRUE(LoggedPrefix("ReadImageFile: Failed to access Image: no such file"));
}

TEST_F(UtilsFileTest, TitleFilesAreTrimmedOnBothRoads) {
    Write("Up\\ru) Вверх.txt", " \t Вверх и вниз \r\n");
    // Trimming has to know Unicode spaces: these bytes are UTF-8 for a no-break space in front and
    // an ideographic space behind.
    Write("Up\\spaces.txt", "\xC2\xA0Вверх\xE3\x80\x80\n");
    for (const Platform road : kRoads) {
        SCOPED_TRACE(engine::PlatformName(road));
        UsePlatform(road);
        EXPECT_EQ(UtilsFile::ReadTxtFile("Up\\ru) Вверх.txt"), "Вверх и вниз");
        EXPECT_EQ(UtilsFile::ReadTxtFile("Up\\spaces.txt"), "Вверх");
    }
}

TEST_F(UtilsFileTest, MissingTitleFileIsEmptyTextWithALogLine) {
    EXPECT_EQ(UtilsFile::ReadTxtFile("Up\\ru) Нет.txt"), "");
    EXPECT_TRUE(Logged("ReadTxtFile: title file not found: Up\\ru) Нет.txt"));
    EXPECT_EQ(Count(LogLevel::Error), 1u);

    UsePlatform(Platform::Android);
    t.app.Log().ClearCapture();
    EXPECT_EQ(UtilsFile::ReadTxtFile("Up\\ru) Нет.txt"), "");
    EXPECT_TRUE(LoggedPrefix("ReadTxtFile: Failed to access title file: no such file"));
    EXPECT_EQ(Count(LogLevel::Error), 0u);
}

TEST_F(UtilsFileTest, PathsLeavingTheFolderReadAsFailedReads) {
    // A file that exists beside the folder: refusing must not depend on it being missing.
    std::ofstream(t.dir.Path() / "secret.txt") << "secret";
    for (const Platform road : kRoads) {
        SCOPED_TRACE(engine::PlatformName(road));
        UsePlatform(road);
        t.app.Log().ClearCapture();
        EXPECT_EQ(UtilsFile::ReadTxtFile("..\\secret.txt"), "");
        EXPECT_FALSE(UtilsFile::ReadImageFile("..\\secret.txt"));
        EXPECT_EQ(UtilsFile::ReadTxtFile((t.dir.Path() / "secret.txt").string()), "");
        EXPECT_TRUE(LoggedPrefix("PackagedFiles: refused the path \"..\\secret.txt\""));
    }
}

TEST_F(UtilsFileTest, LinksInsideTheFolderThatLeadOutOfItReadAsFailedReads) {
    std::ofstream(t.dir.Path() / "secret.txt") << "secret";
    std::filesystem::create_symlink(t.dir.Path(), folder / "Linked");
    // Written first because the link below needs the Up folder to exist.
    Write("Up\\en) Up.txt", "Up");
    // A relative link target is resolved from the link's own folder, so two steps up lead from Up
    // through the films folder to the directory holding secret.txt.
    std::filesystem::create_symlink("../../secret.txt", folder / "Up" / "ru) Вверх.txt");
    for (const Platform road : kRoads) {
        SCOPED_TRACE(engine::PlatformName(road));
        UsePlatform(road);
        t.app.Log().ClearCapture();
        EXPECT_EQ(UtilsFile::ReadTxtFile("Linked\\secret.txt"), "");
        EXPECT_FALSE(UtilsFile::ReadImageFile("Linked\\secret.txt"));
        EXPECT_EQ(UtilsFile::ReadTxtFile("Up\\ru) Вверх.txt"), "");
        EXPECT_TRUE(LoggedPrefix("PackagedFiles: refused the path \"Linked\\secret.txt\""));
        // An ordinary file next to the refused link still reads, so the refusal is per file and
        // not per folder.
        EXPECT_EQ(UtilsFile::ReadTxtFile("Up\\en) Up.txt"), "Up");
    }
}

}  // namespace
