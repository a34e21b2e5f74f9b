// The manifest reader: ranges expand as written, and every malformed line is reported
// with its file and line instead of being skipped silently.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "Manifest.h"
#include "support/TestEnvironment.h"

namespace fs = std::filesystem;

namespace {

// Writes a small manifest folder with a single sheet, Test.txt, and empty sound and font lists,
// reads it and deletes it again. The result has to stand on its own, since the files are gone when
// the caller looks at it.
assetgen::PackManifest readWith(const std::string& sheet, const std::string& images) {
    std::string dir = testenv::makeTempDir("manifest");
    fs::create_directories(dir + "/sheets");
    // Each stream is a temporary that closes at the end of its statement, so the text is on disk
    // before the reader opens the file.
    std::ofstream(dir + "/sheets/Test.txt") << sheet;
    std::ofstream(dir + "/images.txt") << images;
    std::ofstream(dir + "/sounds.txt") << "";
    std::ofstream(dir + "/fonts.txt") << "";
    auto m = assetgen::readPackManifest(dir);
    fs::remove_all(dir);
    return m;
}

TEST(Manifest, RangesExpandWithFrameIndexAndCount) {
    auto m = readWith("@folder .\n# comment\nmap{1..3}/map{1..3}_x.png 10x20 panel caption=\"A B\" kind={n}\n"
                      "one.png 4x4 panel frame=0 of=6\n",
                      "");
    // The message after << is evaluated only when the check fails, so front() is never called on
    // an empty list.
    ASSERT_TRUE(m.errors.empty()) << m.errors.front();
    ASSERT_EQ(m.sheets.size(), 1u);
    EXPECT_EQ(m.sheets[0].plistPath(), "Test.plist");
    const auto& f = m.sheets[0].frames;
    // Three frames from the range line and one from the line after it. The two ranges in the name
    // step together; if they combined freely there would be 9.
    ASSERT_EQ(f.size(), 4u);
    // Index 1 is the second step of 1..3, so {n} is 2 in the name and in kind, and the frame
    // number is 2 of 3.
    EXPECT_EQ(f[1].name, "map2/map2_x.png");
    EXPECT_EQ(f[1].frame, 2);
    EXPECT_EQ(f[1].frameCount, 3);
    EXPECT_EQ(f[1].params.text("kind"), "2");
    EXPECT_EQ(f[1].params.text("caption"), "A B");
    // Here frame= and of= set the numbers directly, and 0 is accepted as a frame number.
    EXPECT_EQ(f[3].frame, 0);
    EXPECT_EQ(f[3].frameCount, 6);
}

TEST(Manifest, MalformedLinesAreReportedWithTheirPlace) {
    struct Case {
        const char* sheet;
        const char* images;
        const char* error;
    };
    // In the last case both texts are well formed by themselves. Even an empty sheet claims
    // Resources/Test.plist, so the picture line of that name clashes with it.
    const Case cases[] = {
        {"a.png 10 panel\n", "", "Test.txt:1: expected <name> <w>x<h>"},
        {"a{3..1}.png 10x10 panel\n", "", "Test.txt:1: bad range"},
        {"a.png 10x10 panel color\n", "", "Test.txt:1: expected key=value"},
        {"a.png 0x10 panel\n", "", "Test.txt:1: expected <name> <w>x<h>"},
        {"", "Resources/Test.plist 10x10 panel\n", "Resources/Test.plist: written by both"},
    };
    for (const Case& c : cases) {
        auto m = readWith(c.sheet, c.images);
        ASSERT_FALSE(m.errors.empty()) << c.error;
        // Looks for the text anywhere in the message, and only in the first error reported.
        EXPECT_NE(m.errors.front().find(c.error), std::string::npos) << m.errors.front();
    }
}

}  // namespace
