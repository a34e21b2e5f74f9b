// Every asset name the game's sources look up is in the pack; this grows with the game.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "Manifest.h"
#include "SourceScan.h"
#include "support/TestEnvironment.h"

namespace {

// Frame names come from the manifest, not from the built sheets; a name used in several sheets is
// kept once.
std::set<std::string> allFrames() {
    std::set<std::string> frames;
    for (const auto& s : assetgen::readPackManifest(BRIGHTFALL_ASSET_SOURCE_DIR).sheets)
        for (const auto& f : s.frames) frames.insert(f.name);
    return frames;
}

TEST(SourceScan, EveryNameTheGameLooksUpIsInThePack) {
    auto names = packfiles::scanSources(testenv::sourceDir() + "/game");
    auto missing = packfiles::missingNames(names, allFrames(), testenv::assetDir());
    // One failure per name, so a single run lists everything that is absent.
    for (const std::string& m : missing) ADD_FAILURE() << m;
    // The count goes into the test report, as a pass alone does not tell how many names were
    // looked at.
    RecordProperty("names_checked", int(names.size()));
}

TEST(SourceScan, FindsQuotedNamesOutsideCommentsAndReportsTheOnesThePackLacks) {
    std::string dir = testenv::makeTempDir("sourcescan");
    // The stream is a temporary, closed at the end of the statement, so the file is complete
    // before the scan. The '"' literal on the third line must not open a string, or the names on
    // the fourth would be read wrongly.
    std::ofstream(dir + "/Sample.cpp") << "auto a = frame(\"coin_3.png\");\n"
                                          "// frame(\"commented_out.png\");\n"
                                          "/* \"also_commented.mp3\" */ char q = '\"';\n"
                                          "auto b = file(\"nosuch_picture.png\"), c = sound(\"coin.mp3\");\n"
                                          "auto d = format(\"map%d/map%d_bg1.png\", 3, 3);\n"
                                          "auto e = format(\"coin_%d.png\", 2), f = format(\"gone_%d.png\", 1);\n"
                                          "auto g = std::string(\"fitieu1\") + \"khoa.png\";\n";
    auto names = packfiles::scanSources(dir);
    std::vector<std::string> found;
    for (const auto& n : names) found.push_back(n.name);
    // Names come back in source order, and formats keep their placeholders. "khoa.png" is found
    // here and only exempted later, in missingNames().
    EXPECT_EQ(found, (std::vector<std::string>{"coin_3.png", "nosuch_picture.png", "coin.mp3", "map%d/map%d_bg1.png",
                                               "coin_%d.png", "gone_%d.png", "khoa.png"}));
    auto missing = packfiles::missingNames(names, allFrames(), testenv::assetDir());
    // Of seven names two fail. "coin_%d.png" passes on one match, while the map format needs all
    // seven backgrounds. The assertion stops the test before missing[1] could be read out of
    // range.
    ASSERT_EQ(missing.size(), 2u);
    EXPECT_EQ(missing[0], "Sample.cpp:4: nosuch_picture.png (neither a frame nor a file of the pack)");
    EXPECT_EQ(missing[1], "Sample.cpp:6: gone_%d.png (no frame or file matches the pattern)");
    std::filesystem::remove_all(dir);
}

TEST(SourceScan, HashJoinedFrameListsAreCheckedPieceByPiece) {
    std::string dir = testenv::makeTempDir("listscan");
    // The scanner sees the two adjacent literals on the second line as separate strings, though
    // the compiler joins them. The trailing '#' must not produce an empty name.
    std::ofstream(dir + "/Lists.cpp") << "const char* a = \"coin_1.png#coin_2.png\";\n"
                                         "const char* b = \"coin_3.png#nosuch_in_list.png#\" \"coin_4.png\";\n";
    auto names = packfiles::scanSources(dir);
    std::vector<std::string> found;
    for (const auto& n : names) found.push_back(n.name);
    EXPECT_EQ(found, (std::vector<std::string>{"coin_1.png", "coin_2.png", "coin_3.png", "nosuch_in_list.png",
                                               "coin_4.png"}));
    auto missing = packfiles::missingNames(names, allFrames(), testenv::assetDir());
    EXPECT_EQ(missing, (std::vector<std::string>{"Lists.cpp:2: nosuch_in_list.png (neither a frame nor a file of the pack)"}));
    std::filesystem::remove_all(dir);
}

TEST(SourceScan, SheetManagerBaseNamesAreCheckedAsSheets) {
    std::string dir = testenv::makeTempDir("sheetscan");
    // The file name is what switches on sheet checking. The ".plist" on the second line is neither
    // a bare word nor a full name, so it yields nothing.
    std::ofstream(dir + "/PlistManager.cpp") << "const char* kSheets[] = {\"Shop\", \"NoSuchSheet\"};\n"
                                                "auto name = base + \".plist\";\n";
    auto missing = packfiles::missingNames(packfiles::scanSources(dir), allFrames(), testenv::assetDir());
    EXPECT_EQ(missing, (std::vector<std::string>{"PlistManager.cpp:1: NoSuchSheet.plist (neither a frame nor a file of the pack)"}));
    std::filesystem::remove_all(dir);
}

}  // namespace
