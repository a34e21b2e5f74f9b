/*
 * Checks how the frame cache and the texture cache load, share and release sprite sheets. Most
 * tests write small sheets to a temporary directory, add them by plist name, then look at the
 * frames, the textures and the ordered event log. Frames hold references to their textures, so
 * removing a sheet and purging textures are separate steps whose order matters. Both caches, the
 * asset locator and the autorelease pool are process-wide singletons, so the fixture resets them
 * around each test. Tests that count references or purge textures drain the pool first, since
 * autoreleased objects can still hold references.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/EventLog.h"
#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"
#include "engine/io/AssetLocator.h"
#include "engine/scene/FrameCache.h"
#include "engine/scene/TextureCache.h"
#include "support/SheetWriter.h"
#include "support/TestEnvironment.h"

using namespace engine;

namespace {

class FrameCacheTest : public ::testing::Test {
protected:
    // The locator is reset before the root and search path are set, so nothing from an earlier
    // test is searched. Warning counts are cleared because several tests expect exact totals.
    void SetUp() override {
        dir_ = testenv::makeTempDir("frames");
        AssetLocator::instance().reset();
        AssetLocator::instance().setRoot(dir_);
        AssetLocator::instance().addSearchPath("Resources");
        resetWarningCounts();
    }
    // Frames go first because they hold textures, then the texture cache is emptied, and the drain
    // releases what the pool still held. The directory is deleted last, as textures can decode
    // lazily from their files.
    void TearDown() override {
        FrameCache::instance().removeAll();
        TextureCache::instance().removeAllTextures();
        AutoreleasePool::instance().drain();
        AssetLocator::instance().reset();
        std::filesystem::remove_all(dir_);
    }
    FrameCache& frames() { return FrameCache::instance(); }
    TextureCache& textures() { return TextureCache::instance(); }
    // Matches the "Resources" search path added in SetUp, which is why the tests name sheets
    // without a directory.
    std::string res() { return dir_ + "/Resources"; }
    std::string dir_;
};

TEST_F(FrameCacheTest, SheetLoadsItsFramesAndTexture) {
    auto written = testenv::writeSheet(res(), "Shop", {{"a.png", 10, 20}, {"b.png", 30, 5}});
    EventRecorder events;
    frames().addSheet("Shop.plist");
    EXPECT_TRUE(frames().isSheetLoaded("Shop.plist"));
    EXPECT_EQ(frames().frameCount(), 2u);
    SpriteFrame* b = frames().frame("b.png");
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->getName(), "b.png");
    // The expected rectangle is the one the sheet writer reported for its second entry, so the
    // test does not depend on how frames are packed.
    EXPECT_EQ(b->getRect(), written[1].rect);
    EXPECT_EQ(b->getOriginalSize(), Size(30, 5));
    EXPECT_FALSE(b->isRotated());
    ASSERT_NE(b->getTexture(), nullptr);
    EXPECT_EQ(b->getTexture()->getKey(), res() + "/Shop.pvr.ccz");
    // The texture's own key is the full path, yet looking it up by the bare file name must find
    // the same object.
    EXPECT_EQ(textures().textureForKey("Shop.pvr.ccz"), b->getTexture());
    EXPECT_FALSE(b->getTexture()->isDecoded());  // loading reads headers only
    EXPECT_EQ(events.events(), std::vector<std::string>{"addSheet Shop.plist"});
    EXPECT_EQ(warningCountTotal(), 0);
}

// The same frame pointer and an empty event log show that the second call neither rebuilt the
// frames nor reached the point where an addSheet event is recorded.
TEST_F(FrameCacheTest, AddingALoadedSheetAgainDoesNothing) {
    testenv::writeSheet(res(), "Ninja", {{"n.png", 4, 4}});
    frames().addSheet("Ninja.plist");
    SpriteFrame* first = frames().findFrame("n.png");
    EventRecorder events;
    frames().addSheet("Ninja.plist");
    EXPECT_EQ(frames().findFrame("n.png"), first);
    EXPECT_TRUE(events.events().empty());
    EXPECT_EQ(textures().textureCount(), 1u);
}

// Both sheets define shared.png, at 4 x 4 in Linh and 6 x 6 in Quan, so the size tells whose frame
// is in the cache. After Linh is removed, shared.png and quan.png remain, which is the count of 2
// expected below.
TEST_F(FrameCacheTest, RemovingTakesOnlyTheFramesTheSheetStillOwns) {
    testenv::writeSheet(res(), "Linh", {{"shared.png", 4, 4}, {"linh.png", 4, 4}});
    testenv::writeSheet(res(), "Quan", {{"shared.png", 6, 6}, {"quan.png", 4, 4}});
    frames().addSheet("Linh.plist");
    frames().addSheet("Quan.plist");  // takes "shared.png" over
    EventRecorder events;
    frames().removeSheet("Linh.plist");
    EXPECT_EQ(frames().findFrame("linh.png"), nullptr);
    ASSERT_NE(frames().findFrame("shared.png"), nullptr);
    EXPECT_EQ(frames().findFrame("shared.png")->getRect().size, Size(6, 6));
    // Shared sheets are removed several times in a row; later removals find nothing.
    frames().removeSheet("Linh.plist");
    frames().removeSheet("NeverLoaded.plist");
    EXPECT_EQ(frames().frameCount(), 2u);
    frames().removeSheet("Quan.plist");
    EXPECT_EQ(frames().frameCount(), 0u);
    // Unlike a repeated addSheet, a removeSheet that finds nothing is still recorded, so Linh
    // appears twice and NeverLoaded once, with no warnings.
    EXPECT_EQ(events.events(), (std::vector<std::string>{"removeSheet Linh.plist", "removeSheet Linh.plist",
                                                         "removeSheet NeverLoaded.plist",
                                                         "removeSheet Quan.plist"}));
    EXPECT_EQ(warningCountTotal(), 0);
}

TEST_F(FrameCacheTest, AFrameKeepsItsTextureAfterUnloadAndPurge) {
    testenv::writeSheet(res(), "Game", {{"coin_1.png", 8, 8}});
    testenv::writeSheet(res(), "Level", {{"map.png", 8, 8}});
    frames().addSheet("Game.plist");
    frames().addSheet("Level.plist");
    // This reference keeps the frame alive once its sheet is gone, and the frame in turn keeps its
    // texture. The drain that follows removes the pool's references, so the count of 1 checked
    // later can only be the frame's own.
    RefPtr<SpriteFrame> kept = frames().frame("coin_1.png");
    AutoreleasePool::instance().drain();

    EventRecorder events;
    frames().removeSheet("Game.plist");
    textures().removeTextureForKey("Game.pvr.ccz");
    frames().removeSheet("Level.plist");
    // Game's texture was already taken out by key, so this purge has only Level's left to drop; it
    // counts as unused because its sheet, and with it map.png, was removed just before.
    textures().removeUnusedTextures();
    EXPECT_EQ(textures().textureCount(), 0u);
    EXPECT_EQ(events.events(), (std::vector<std::string>{"removeSheet Game.plist", "removeTexture Game.pvr.ccz",
                                                         "removeSheet Level.plist", "removeUnusedTextures"}));
    ASSERT_NE(kept->getTexture(), nullptr);
    EXPECT_EQ(kept->getTexture()->getReferenceCount(), 1u);
    EXPECT_EQ(kept->getTexture()->getPixelsWide(), 8);
    EXPECT_FALSE(kept->getTexture()->image().empty());  // still decodable from its file
}

// A's texture loses its last user when its sheet is removed, while b.png still holds B's. Without
// the drain, a pooled reference could make A's texture look used and survive the purge. Removing
// an unknown key must leave the count at 1.
TEST_F(FrameCacheTest, PurgeKeepsTexturesInUse) {
    testenv::writeSheet(res(), "A", {{"a.png", 2, 2}});
    testenv::writeSheet(res(), "B", {{"b.png", 2, 2}});
    frames().addSheet("A.plist");
    frames().addSheet("B.plist");
    frames().removeSheet("A.plist");
    AutoreleasePool::instance().drain();
    textures().removeUnusedTextures();
    EXPECT_EQ(textures().textureCount(), 1u);
    EXPECT_NE(textures().textureForKey("B.pvr.ccz"), nullptr);
    textures().removeTextureForKey("Unknown.pvr.ccz");
    EXPECT_EQ(textures().textureCount(), 1u);
}

// A texture whose container promises more bytes than its zlib stream holds is refused
// when its sheet loads, with either texture header version, and leaves no frame behind
// that would fail only when first drawn.
TEST_F(FrameCacheTest, ATextureShorterThanItsContainerSaysIsRefusedWhenItsSheetLoads) {
    for (const char* fixture : {"io/v2-short-payload.pvr.ccz", "io/v3-short-payload.pvr.ccz"}) {
        SCOPED_TRACE(fixture);
        std::filesystem::create_directories(res());
        // Both passes share one directory and one target name, so the second copy has to overwrite
        // the first.
        std::filesystem::copy_file(testenv::fixture(fixture), res() + "/Short.pvr.ccz",
                                   std::filesystem::copy_options::overwrite_existing);
        testenv::writeText(res() + "/Short.plist",
                           testenv::frameListXml("Short.pvr.ccz", {{"short.png", Rect(0, 0, 2, 2)}}));
        LogCapture capture;
        frames().addSheet("Short.plist");
        EXPECT_EQ(frames().findFrame("short.png"), nullptr);
        EXPECT_EQ(textures().textureForKey("Short.pvr.ccz"), nullptr);
        ASSERT_EQ(capture.lines().size(), 1u);
        EXPECT_NE(capture.lines()[0].find("Short.pvr.ccz"), std::string::npos) << capture.lines()[0];
        // Empties the frame cache so that the second fixture's Short.plist is loaded afresh and
        // not affected by the first pass.
        frames().removeAll();
    }
}

// Three lookups give two warnings: frame() warns each time, even for a name already reported,
// while findFrame() returns null silently.
TEST_F(FrameCacheTest, MissingFramesWarnOncePerLookup) {
    LogCapture capture;
    EXPECT_EQ(frames().frame("nope.png"), nullptr);
    EXPECT_EQ(frames().frame("nope.png"), nullptr);
    EXPECT_EQ(frames().findFrame("nope.png"), nullptr);
    EXPECT_EQ(capture.count("[engine] missing frame nope.png"), 2);
    EXPECT_EQ(warningCount(WarningKind::MissingFrame), 2);
}

TEST_F(FrameCacheTest, RegistryFramesNeedNoFiles) {
    frames().addFrame("hero.png", SpriteFrame::createWithSize("hero.png", Size(40, 60)), "Ninja.plist");
    frames().addFrame("free.png", SpriteFrame::createWithSize("free.png", Size(2, 2)));
    // Draining before the lookups proves that the cache holds its own references to the frames and
    // does not rely on the pool's.
    AutoreleasePool::instance().drain();
    ASSERT_NE(frames().findFrame("hero.png"), nullptr);
    EXPECT_EQ(frames().findFrame("hero.png")->getOriginalSize(), Size(40, 60));
    EXPECT_EQ(frames().findFrame("hero.png")->getTexture(), nullptr);
    EXPECT_TRUE(frames().isSheetLoaded("Ninja.plist"));
    frames().removeSheet("Ninja.plist");
    EXPECT_EQ(frames().findFrame("hero.png"), nullptr);
    EXPECT_NE(frames().findFrame("free.png"), nullptr);
    frames().removeAll();
    EXPECT_EQ(frames().frameCount(), 0u);
}

}  // namespace
