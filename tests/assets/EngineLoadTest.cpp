// The pack as the engine reads it: every sheet through the frame cache, every tile map and
// its tileset pictures through the asset lookup of the launch, all without a warning.
#include <gtest/gtest.h>

#include "Manifest.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/io/AssetLocator.h"
#include "engine/scene/FrameCache.h"
#include "engine/scene/TextureCache.h"
#include "engine/tilemap/TileLayer.h"
#include "engine/tilemap/TileMap.h"
#include "PackFiles.h"
#include "support/TestEnvironment.h"

using namespace engine;

namespace {

// Points the engine's asset lookup at the built pack with the launch search paths. Locator, caches
// and autorelease pool are singletons, so whatever a test loads has to be removed again before the
// next one.
class EngineLoad : public ::testing::Test {
protected:
    void SetUp() override {
        // Comes first, so that no root or search path set earlier can help a file to be found.
        AssetLocator::instance().reset();
        AssetLocator::instance().setRoot(testenv::assetDir());
        AssetLocator::instance().setSearchPaths(packfiles::searchPaths());
        resetWarningCounts();
    }
    void TearDown() override {
        // Frames refer to textures, so they go first, then the textures, and the drain lets go of
        // what was only autoreleased.
        FrameCache::instance().removeAll();
        TextureCache::instance().removeAllTextures();
        AutoreleasePool::instance().drain();
        AssetLocator::instance().reset();
    }
    // The expectations come from the manifest in the source folder, while the files under test
    // come from the built pack.
    assetgen::PackManifest manifest_ = assetgen::readPackManifest(BRIGHTFALL_ASSET_SOURCE_DIR);
};

TEST_F(EngineLoad, EverySheetLoadsIntoTheFrameCacheWithItsFramesAtTheirSizes) {
    for (const auto& s : manifest_.sheets) {
        std::string plist = s.base + ".plist";
        FrameCache::instance().addSheet(plist);
        ASSERT_TRUE(FrameCache::instance().isSheetLoaded(plist)) << plist;
        for (const auto& f : s.frames) {
            SpriteFrame* frame = FrameCache::instance().findFrame(f.name);
            ASSERT_NE(frame, nullptr) << f.name << " of " << plist;
            // Exact comparison is fine here: whole pixel sizes of this order have an exact float
            // value.
            EXPECT_EQ(frame->getOriginalSize().width, float(f.width)) << f.name;
            EXPECT_EQ(frame->getOriginalSize().height, float(f.height)) << f.name;
            EXPECT_NE(frame->getTexture(), nullptr) << f.name;
        }
        // Each sheet is unloaded before the next is added. A frame left behind could answer for a
        // missing one in a later sheet, which is why the count has to be back at 0.
        FrameCache::instance().removeSheet(plist);
        TextureCache::instance().removeTextureForKey(s.base + ".pvr.ccz");
        EXPECT_EQ(FrameCache::instance().frameCount(), 0u) << plist << " left frames behind";
    }
    EXPECT_EQ(warningCountTotal(), 0);
}

TEST_F(EngineLoad, EveryTileMapLoadsAndFindsItsTilesetPictures) {
    int maps = 0;
    for (const auto& c : manifest_.statics) {
        // The static files include other kinds too; only the tile maps are loaded here.
        if (!c.target.ends_with(".tmx")) continue;
        ++maps;
        TileMap* map = TileMap::create(c.target);
        ASSERT_NE(map, nullptr) << c.target;
        for (TileLayer* layer : map->getLayers())
            for (const std::string& image : layer->getTilesetImages())
                EXPECT_NE(TextureCache::instance().addImage(image), nullptr) << c.target << ": " << image;
        // Drained after every map, so that autoreleased objects do not add up over the loop.
        AutoreleasePool::instance().drain();
    }
    EXPECT_EQ(warningCountTotal(), 0);
    // The number goes into the test report only; nothing is compared with it.
    RecordProperty("maps", maps);
}

}  // namespace
