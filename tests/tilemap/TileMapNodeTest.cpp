/*
 * Loads small .tmx maps through TileMap::create and checks the node tree, tile geometry, draw
 * calls and failure path that follow. The fixture points the shared AssetLocator at the tilemap
 * test folder, so the bare file names in the tests resolve there. Geometry is read from a layer's
 * stored quads. Drawing is checked by calling draw() on one layer, or by visiting the whole map
 * with a recorder that has a view rectangle.
 */
#include <gtest/gtest.h>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/io/AssetLocator.h"
#include "engine/render/Renderer.h"
#include "engine/scene/TextureCache.h"
#include "engine/tilemap/TileMap.h"
#include "support/DrawRecorder.h"
#include "support/TestEnvironment.h"

using namespace engine;

namespace {

// Keeps a copy of each quad in draw order and drops the transform, so tests see a layer's own
// coordinates only.
struct RecordingRenderer : Renderer {
    std::vector<QuadDraw> quads;
    void drawQuad(const AffineTransform&, const QuadDraw& q) override { quads.push_back(q); }
    void drawSolidRect(const AffineTransform&, const Rect&, const Color3B&, uint8_t) override {}
};

class TileMapNode : public ::testing::Test {
protected:
    void SetUp() override {
        AssetLocator::instance().reset();
        AssetLocator::instance().setRoot(testenv::fixture("tilemap"));
    }
    void TearDown() override {
        // The pool goes first, so that objects waiting in it are released before the cache drops
        // its textures.
        AutoreleasePool::instance().drain();
        TextureCache::instance().removeAllTextures();
        AssetLocator::instance().reset();
    }
};

}  // namespace

TEST_F(TileMapNode, IsMapSizeTimesTileSizeAnchoredAtItsLowerLeftWithOneChildPerLayer) {
    RefPtr<TileMap> map = TileMap::create("encodings.tmx");
    ASSERT_TRUE(map);
    EXPECT_EQ(map->getContentSize(), Size(128, 96));
    EXPECT_EQ(map->getAnchorPoint(), Vec2::ZERO);
    EXPECT_EQ(map->getMapSize(), Size(4, 3));
    EXPECT_EQ(map->getTileSize(), Size(32, 32));
    // Fatal on mismatch, because the loop below indexes four children and four layers.
    ASSERT_EQ(map->getChildrenCount(), 4u);
    const char* names[] = {"zlib", "gzip", "base64", "xml"};
    for (int i = 0; i < 4; ++i) {
        auto* layer = map->getLayers()[size_t(i)];
        EXPECT_EQ(map->getChildren()[size_t(i)], layer);
        EXPECT_EQ(layer->getLayerName(), names[i]);
        EXPECT_EQ(layer->getContentSize(), Size(128, 96));
    }
    EXPECT_EQ(map->getLayer("gzip"), map->getLayers()[1]);
    EXPECT_EQ(map->getLayer("none"), nullptr);
}

// Origins are lower-left corners, with rows flipped: column 3 of row 0 in this three-row map gives
// x = 3 * 32 = 96 and y = (3 - 1 - 0) * 32 = 64.
TEST_F(TileMapNode, LaysTilesOutBottomUpWithTheirTilesetRectangles) {
    RefPtr<TileMap> map = TileMap::create("conventions.tmx");
    ASSERT_TRUE(map);
    TileLayer* layer = map->getLayer("ground");
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->getTileGIDAt(3, 0), 4u);
    EXPECT_EQ(layer->getTileGIDAt(1, 1), 1u);  // flip bits masked
    // A cell outside the map reads as 0, like an empty one, instead of failing.
    EXPECT_EQ(layer->getTileGIDAt(9, 9), 0u);
    const auto& quads = layer->getQuads();
    ASSERT_EQ(quads.size(), 10u);  // twelve cells, two empty
    // Row 0 is the top row of the file, so it sits highest in the node.
    EXPECT_EQ(quads[3].origin, Vec2(96, 64));
    // The picture is 64 px wide, so it holds two tiles a row: gid 4 is the fourth tile, in column
    // 1 of row 1, at (32, 32).
    EXPECT_EQ(quads[3].textureRect, Rect(32, 32, 32, 32));
    // Empty cells get no quad, so an index here is not a cell number: quad 4 is cell (1, 1), since
    // (0, 1) is empty.
    EXPECT_EQ(quads[4].gid, 1u);
    EXPECT_EQ(quads[4].origin, Vec2(32, 32));
    EXPECT_EQ(quads[4].flips, TileFlipHorizontal);
    EXPECT_EQ(quads.back().origin, Vec2(96, 0));
    EXPECT_EQ(layer->getTilesetImages(), std::vector<std::string>{"tiles.png"});
    // A tile layer and an object group can share a name; each lookup searches its own kind.
    EXPECT_EQ(map->getObjectGroup("ground")->objects.size(), 6u);
    EXPECT_EQ(map->getObjectGroup("monster"), nullptr);
}

TEST_F(TileMapNode, DrawsEveryTileFromItsTilesetPicture) {
    RefPtr<TileMap> map = TileMap::create("conventions.tmx");
    ASSERT_TRUE(map);
    RecordingRenderer r;
    map->getLayer("ground")->draw(r, AffineTransform::IDENTITY);
    ASSERT_EQ(r.quads.size(), 10u);
    EXPECT_NE(r.quads[0].texture, nullptr);
    EXPECT_EQ(r.quads[0].texture->getPixelsWide(), 64);
    // The flip travels as a flag; the texture rectangle stays that of the unflipped tile.
    EXPECT_EQ(r.quads[4].textureRect, Rect(0, 0, 32, 32));
    EXPECT_TRUE(r.quads[4].flipX);
    EXPECT_TRUE(r.quads[5].flipY);
    EXPECT_EQ(r.quads[4].size, Size(32, 32));
}

TEST_F(TileMapNode, DrawsTheTilesInViewOnlyAsOneBatch) {
    RefPtr<TileMap> map = TileMap::create("conventions.tmx");
    ASSERT_TRUE(map);
    TileLayer* layer = map->getLayer("ground");
    ASSERT_NE(layer, nullptr);
    size_t leftTwo = 0;  // tiles in columns 0 and 1
    for (const TileQuad& q : layer->getQuads()) leftTwo += q.column < 2 ? 1 : 0;
    // With none or all of the tiles on the left, the partial cases below could not tell culling
    // from drawing nothing or everything.
    ASSERT_GT(leftTwo, 0u);
    ASSERT_LT(leftTwo, layer->getQuads().size());
    const size_t all = layer->getQuads().size();
    // Column 2 starts at x = 64. A view 60 wide ends before it, and a map moved to 900 puts it at
    // 964, past the right edge at 960, while column 1 at 932 still shows. At -500 the 128 px map
    // ends at -372.
    struct Case {
        const char* name;
        Rect view;
        float mapX;
        size_t tiles;
    } cases[] = {
        {"the whole layer in view", Rect(0, 0, 960, 640), 0, all},
        {"its two left columns in view", Rect(0, 0, 60, 640), 0, leftTwo},
        {"moved so that its two right columns are out", Rect(0, 0, 960, 640), 900, leftTwo},
        {"wholly out of view", Rect(0, 0, 960, 640), -500, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testenv::DrawRecorder recorder;
        recorder.view = c.view;
        map->setPositionX(c.mapX);
        map->visit(recorder, AffineTransform::IDENTITY);
        EXPECT_EQ(recorder.quads.size(), c.tiles);
        // Expects one batch holding the visible tiles, or no batch, not an empty one, when nothing
        // shows.
        EXPECT_EQ(recorder.batches, std::vector<size_t>(c.tiles ? 1 : 0, c.tiles));
        // Origins stay in layer space, so the limit of 64 also holds for the map moved to 900.
        if (c.tiles < all) {
            for (const auto& q : recorder.quads) EXPECT_LT(q.quad.origin.x, 64) << "a tile of column 2 or 3";
        }
    }
}

TEST_F(TileMapNode, AMissingMapIsNullWithOneWarning) {
    // Clears warnings counted earlier in the process, which would otherwise add to the total.
    resetWarningCounts();
    LogCapture capture;
    EXPECT_EQ(TileMap::create("map9/map9_1.tmx"), nullptr);
    EXPECT_EQ(warningCountTotal(), 1);
}
