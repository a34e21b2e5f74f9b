/*
 * Checks how asset names become file paths and file contents, using real files in a temporary
 * folder. The tests share one AssetLocator instance, so the fixture resets it and gives it a fresh
 * root before a test, then resets it again before deleting the folder. Answers are cached inside
 * the locator, so a test that adds a shadowing file must also set the root or the search paths
 * before it asks for the same name again.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/base/Log.h"
#include "engine/io/AssetLocator.h"
#include "support/SheetWriter.h"
#include "support/TestEnvironment.h"

using namespace engine;

namespace {

class AssetLocatorTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = testenv::makeTempDir("locator");
        AssetLocator::instance().reset();
        AssetLocator::instance().setRoot(dir_);
        resetWarningCounts();
    }
    void TearDown() override {
        AssetLocator::instance().reset();
        std::filesystem::remove_all(dir_);
    }
    // Returns root, slash and relative name, the same string that resolve is expected to give for
    // a file found at that place.
    std::string put(const std::string& rel, const std::string& text = "x") {
        testenv::writeText(dir_ + "/" + rel, text);
        return dir_ + "/" + rel;
    }
    std::string dir_;
};

TEST_F(AssetLocatorTest, RootComesFirstThenSearchPathsInTheOrderAdded) {
    auto& loc = AssetLocator::instance();
    put("Resources/a.png", "resources");
    put("fonts/a.png", "fonts");
    put("fonts/b.png", "fonts");
    put("sound/b.png", "sound");
    loc.addSearchPath("Resources");
    loc.addSearchPath("fonts");
    loc.addSearchPath("sound");
    EXPECT_EQ(loc.resolve("a.png"), dir_ + "/Resources/a.png");
    EXPECT_EQ(loc.resolve("b.png"), dir_ + "/fonts/b.png");
    // A file at the root shadows every search path, once the cache forgets the old answer.
    put("a.png", "root");
    // The list is the same as before; setting it matters only because it drops the cached path
    // into Resources.
    loc.setSearchPaths({"Resources", "fonts", "sound"});
    EXPECT_EQ(loc.resolve("a.png"), dir_ + "/a.png");
    EXPECT_EQ(*loc.readText("a.png"), "root");
    EXPECT_EQ(loc.resolve("missing.png"), "");
    EXPECT_FALSE(loc.exists("missing.png"));
}

TEST_F(AssetLocatorTest, NamesWithFoldersResolveTheSameWay) {
    auto& loc = AssetLocator::instance();
    put("map6/map6_bg1.png");       // at the root: found without a path of its own
    put("Map/map1/map1_bg1.png");   // below a search path
    loc.addSearchPath("Map");
    EXPECT_EQ(loc.resolve("map6/map6_bg1.png"), dir_ + "/map6/map6_bg1.png");
    EXPECT_EQ(loc.resolve("map1/map1_bg1.png"), dir_ + "/Map/map1/map1_bg1.png");
}

TEST_F(AssetLocatorTest, LookupIsExactAndStaysInsideTheAssets) {
    auto& loc = AssetLocator::instance();
    std::string full = put("Resources/Shop.plist");
    put("secret.txt");
    loc.addSearchPath("Resources");
    EXPECT_EQ(loc.resolve("shop.plist"), "");  // never case-folded
    EXPECT_EQ(loc.resolve("Resources"), "");   // folders are not files
    EXPECT_EQ(loc.resolve(""), "");
    EXPECT_EQ(loc.resolve(full), full);        // an absolute path is itself
    // Both climbing names would reach the secret.txt written above, one from Resources and one
    // from the root, so the empty result comes from refusing the climb and not from a missing
    // file.
    EXPECT_EQ(loc.resolve("../secret.txt"), "");
    EXPECT_EQ(loc.resolve("Resources/../secret.txt"), "");
}

TEST_F(AssetLocatorTest, AbsoluteSearchPathsAndChangingTheRoot) {
    auto& loc = AssetLocator::instance();
    std::string other = testenv::makeTempDir("locator-other");
    testenv::writeText(other + "/x.txt", "other");
    loc.addSearchPath(other);
    EXPECT_EQ(loc.resolve("x.txt"), other + "/x.txt");
    // The root is searched before the added folder, so this file wins as soon as the cached path
    // into the other folder is gone.
    put("x.txt", "root");
    loc.setRoot(dir_);  // clears the cache
    EXPECT_EQ(*loc.readText("x.txt"), "root");
    std::filesystem::remove_all(other);
}

TEST_F(AssetLocatorTest, ReadingNeverFailsLoudlyMoreThanOnce) {
    auto& loc = AssetLocator::instance();
    LogCapture capture;
    EXPECT_FALSE(loc.readBytes("nothing.bin").has_value());
    ASSERT_EQ(capture.lines().size(), 1u);
    EXPECT_NE(capture.lines()[0].find("nothing.bin"), std::string::npos);
    EXPECT_EQ(warningCount(WarningKind::MissingFile), 1);

    put("empty.bin", "");
    auto empty = loc.readBytes("empty.bin");
    // An empty file is a success holding zero bytes, so callers must test the optional, not the
    // size, to notice a failed read.
    ASSERT_TRUE(empty.has_value());
    EXPECT_TRUE(empty->empty());

    // A sparse file just over the cap is refused before anything is read.
    std::string huge = put("huge.bin", "");
    std::filesystem::resize_file(huge, AssetLocator::kMaxFileBytes + 1);
    capture.clear();
    EXPECT_FALSE(loc.readBytes("huge.bin").has_value());
    ASSERT_EQ(capture.lines().size(), 1u);
    EXPECT_NE(capture.lines()[0].find("huge.bin"), std::string::npos);
}

}  // namespace
