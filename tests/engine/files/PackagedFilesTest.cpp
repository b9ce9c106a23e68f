/*
 * Checks the service that finds and reads packaged files, against a real temporary folder.
 * Relative paths go through Join, which turns them into a path inside the folder or refuses them
 * with a logged error. The read methods take the resulting path and return an empty result on
 * failure. Get serves file addresses and reports a failure as an error text in its response.
 */
#include "engine/files/PackagedFiles.h"

#include <gtest/gtest.h>

#include <fstream>

#include "support/TestApp.h"

namespace {

using engine::PackagedFiles;
using engine::Platform;
namespace fs = std::filesystem;

class PackagedFilesTest : public ::testing::Test {
protected:
    testing_support::TestApp t;
    // Lies inside the directory of t, so t must stay declared first. The level above it is where
    // tests put files that must stay out of reach.
    fs::path folder = t.dir.Path() / "packaged";
    PackagedFiles& files = t.app.Get<PackagedFiles>();

    void SetUp() override {
        fs::create_directories(folder);
        // The service was fetched before this option is set, so it has to read the folder when
        // asked rather than when fetched.
        t.app.MutableOptions().filmsDir = folder;
    }

    fs::path Write(const std::string& relative, const std::string& bytes) {
        const fs::path file = folder / relative;
        fs::create_directories(file.parent_path());
        // The stream is a temporary and closes at the end of this statement, so the bytes are on
        // disk when the path is returned. Binary mode keeps line ends as given.
        std::ofstream(file, std::ios::binary) << bytes;
        return file;
    }
};

TEST_F(PackagedFilesTest, FolderAndPlatform) {
    EXPECT_EQ(files.Folder(), folder);
    EXPECT_EQ(files.CurrentPlatform(), Platform::Linux);
    files.SetPlatform(Platform::Android);
    EXPECT_EQ(files.CurrentPlatform(), Platform::Android);
    EXPECT_STREQ(engine::PlatformName(Platform::Linux), "Linux");
    EXPECT_STREQ(engine::PlatformName(Platform::Android), "Android");
}

TEST_F(PackagedFilesTest, JoinMapsBackslashesToFolderParts) {
    const fs::path file = Write("Up/Stills/frame 1.jpg", "x");
    // On Linux a backslash is an ordinary character of a file name, so without the mapping this
    // would name one odd file in the top folder.
    const auto joined = files.Join(folder, "Up\\Stills\\frame 1.jpg");
    ASSERT_TRUE(joined);
    EXPECT_EQ(*joined, folder / "Up" / "Stills" / "frame 1.jpg");
    EXPECT_TRUE(files.Exists(*joined));
    EXPECT_EQ(files.Join(folder, "Up/Stills/frame 1.jpg"), joined);
    // Dots that are part of a longer name are no step to the parent folder.
    EXPECT_EQ(files.Join(folder, "..name..\\a.jpg"), folder / "..name.." / "a.jpg");
}

TEST_F(PackagedFilesTest, JoinRefusesPathsThatLeaveTheFolder) {
    // The target really exists, so a refusal cannot be mistaken for a missing file.
    Write("../outside.txt", "secret");
    for (const char* path :
         {"..\\outside.txt", "../outside.txt", "a\\..\\..\\outside.txt", "\\etc\\passwd",
          "/etc/passwd", "C:\\Windows\\win.ini", "c:x.txt", ".."}) {
        SCOPED_TRACE(path);
        // Cleared for every path, so that the single error counted below belongs to this one.
        t.app.Log().ClearCapture();
        EXPECT_FALSE(files.Join(folder, path));
        EXPECT_EQ(t.app.Log().Texts(engine::LogLevel::Error).size(), 1u);
        EXPECT_TRUE(t.app.Log().ContainsPrefix("PackagedFiles: refused the path"));
    }
}

TEST_F(PackagedFilesTest, JoinRefusesLinksInsideTheFolderThatLeadOutOfIt) {
    std::ofstream(t.dir.Path() / "outside.txt") << "secret";
    fs::create_symlink(t.dir.Path(), folder / "Linked");  // a folder outside
    fs::create_directories(folder / "Up");
    // A relative link starts from the folder it lies in: two levels up from Up is the directory
    // above the packaged folder.
    fs::create_symlink("../../outside.txt", folder / "Up" / "title.txt");  // a file outside
    fs::create_symlink(folder / "Up", folder / "Down");                    // inside: fine
    // The last path goes through a link that stays inside and then one that leads out, so checking
    // the first link alone would not do.
    for (const char* path : {"Linked\\outside.txt", "Up\\title.txt", "Down\\title.txt"}) {
        SCOPED_TRACE(path);
        t.app.Log().ClearCapture();
        EXPECT_FALSE(files.Join(folder, path));
        EXPECT_TRUE(t.app.Log().ContainsPrefix("PackagedFiles: refused the path"));
    }
    Write("Up/real.txt", "film");
    // The result keeps the name Down and is not replaced by the folder the link points to.
    EXPECT_EQ(files.Join(folder, "Down\\real.txt"), folder / "Down" / "real.txt");
    EXPECT_EQ(files.ReadAllText(folder / "Down" / "real.txt"), "film");
    // Join accepts a file that does not exist; telling that is left to Exists and the reads.
    EXPECT_EQ(files.Join(folder, "Down\\missing.txt"), folder / "Down" / "missing.txt");
}

TEST_F(PackagedFilesTest, ReadAllLinesEndsLinesAtCrOrLfOrCrLf) {
    struct Case {
        const char* text;
        std::vector<std::string> lines;
    };
    // In the fourth text a ends at LF, CR LF ends an empty line, b ends at the first CR and the
    // second CR ends another empty line. Nothing follows the last line end, so no fifth line
    // appears. Text after the last line end still counts as a line, and an empty file has none.
    const Case cases[] = {
        {"a\nb\n", {"a", "b"}},
        {"a\r\nb\r\n", {"a", "b"}},
        {"a\rb", {"a", "b"}},
        {"a\n\r\nb\r\r", {"a", "", "b", ""}},
        {" lead\n\t\n", {" lead", "\t"}},
        {"\xEF\xBB\xBFwith mark\n", {"with mark"}},
        {"", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const auto lines = files.ReadAllLines(Write("list.txt", c.text));
        ASSERT_TRUE(lines);
        EXPECT_EQ(*lines, c.lines);
    }
}

TEST_F(PackagedFilesTest, ReadsBytesAndUtf8Text) {
    // The length is given because the bytes hold a zero, at which a plain C string would stop.
    const std::string bytes("\xFF\xD8\x00\x01jpeg", 8);
    const fs::path image = Write("image.jpg", bytes);
    const auto read = files.ReadAllBytes(image);
    ASSERT_TRUE(read);
    EXPECT_EQ(std::string(read->begin(), read->end()), bytes);

    // The byte order mark is dropped, while the line end stays in the text.
    EXPECT_EQ(files.ReadAllText(Write("title.txt", "\xEF\xBB\xBFЯнтарь\n")), "Янтарь\n");
    // A malformed byte becomes U+FFFD rather than passing broken UTF-8 on.
    EXPECT_EQ(files.ReadAllText(Write("bad.txt", "a\xC3z")), "a\xEF\xBF\xBDz");
}

TEST_F(PackagedFilesTest, MissingFilesAndFoldersAreFailedReads) {
    fs::create_directories(folder / "sub");
    for (const fs::path& path : {folder / "missing.txt", folder / "sub"}) {
        SCOPED_TRACE(path.string());
        // A folder does not count as existing here, since Exists answers for files.
        EXPECT_FALSE(files.Exists(path));
        EXPECT_FALSE(files.ReadAllLines(path));
        EXPECT_FALSE(files.ReadAllBytes(path));
        EXPECT_FALSE(files.ReadAllText(path));
    }
}

TEST_F(PackagedFilesTest, WebRequestServesFileAddresses) {
    // Spaces, a percent sign, a bracket and letters outside ASCII must survive being escaped into
    // the address and read back.
    const fs::path file = Write("Янтарь 100%/ru) Маяк.txt", "Маяк\r\n");
    const std::string url = PackagedFiles::FileUrl(file);
    EXPECT_EQ(url.rfind("file:///", 0), 0u);
    EXPECT_EQ(url.find(' '), std::string::npos);
    const auto response = files.Get(url);
    ASSERT_TRUE(response.success) << response.error;
    EXPECT_TRUE(response.error.empty());
    EXPECT_EQ(response.Text(), "Маяк\r\n");
    // Cutting off the seven characters of the scheme leaves the path with its leading slash, so
    // the host goes in front of it. The name localhost means the same as no host.
    EXPECT_TRUE(files.Get("file://localhost" + url.substr(std::string("file://").size())).success);
}

TEST_F(PackagedFilesTest, WebRequestFailuresCarryAnErrorText) {
    struct Case {
        std::string url;
        std::string errorPart;
    };
    const Case cases[] = {
        {PackagedFiles::FileUrl(folder / "missing.jpg"), "no such file"},
        {PackagedFiles::FileUrl(folder), "is a folder"},
        {"https://example.invalid/AllFiles.txt", "unsupported scheme \"https\""},
        {"jar:file:///base.apk!/assets/AllFiles.txt", "unsupported scheme"},
        {"file://otherhost/AllFiles.txt", "another host"},
        {"file:///bad%zzescape", "malformed percent escape"},
        {"AllFiles.txt", "not an address"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        const auto response = files.Get(c.url);
        EXPECT_FALSE(response.success);
        // A failed response must carry no bytes, so that a caller cannot take part of a file for
        // the whole.
        EXPECT_TRUE(response.bytes.empty());
        EXPECT_NE(response.error.find(c.errorPart), std::string::npos) << response.error;
    }
}

}  // namespace
