// The 35 chunks as the pack ships them: each loads, builds its bodies without a refused
// shape, and keeps the rules that make any two chunks join and every level playable.
#include <box2d/box2d.h>
#include <gtest/gtest.h>

#include <memory>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/io/AssetLocator.h"
#include "engine/tilemap/TileMap.h"
#include "game/gameplay/TiledBodyCreator.h"
#include "support/TestEnvironment.h"

using namespace engine;

namespace {

// Edges rather than a corner and a size, so that coverage and overlap become plain comparisons.
struct Box {
    float x0, y0, x1, y1;  // pixels, y up
};

// An object at x 64, y 32 that is 96 wide and 32 high becomes 64, 32, 160, 64.
Box boxOf(const ValueMap& o) {
    float x = valueAt(o, "x").asFloat(), y = valueAt(o, "y").asFloat();
    return {x, y, x + valueAt(o, "width").asFloat(), y + valueAt(o, "height").asFloat()};
}

// True when standard ground (top 96 px) covers x0..x1 without a break.
bool standardGroundCovers(const std::vector<Box>& ground, float x0, float x1) {
    // Extends the covered stretch from x0 until it passes x1 or a whole pass over the boxes adds
    // nothing. For 0 to 192, boxes 0..100 and 100..300 move it from 0 to 100 to 300. The boxes may
    // come in any order, since the outer loop goes over them again.
    float reached = x0;
    bool progress = true;
    while (reached < x1 && progress) {
        progress = false;
        for (const Box& g : ground) {
            // Boxes that just touch count as unbroken. Requiring g.x1 > reached makes every
            // accepted box a real advance, so the loop has to end.
            if (g.y1 == 96 && g.x0 <= reached && g.x1 > reached) {
                reached = g.x1;
                progress = true;
            }
        }
    }
    return reached >= x1;
}

}  // namespace

TEST(MapChunks, EveryChunkOfEveryMapLoadsAndBuildsItsBodiesWithoutARefusal) {
    AssetLocator::instance().reset();
    AssetLocator::instance().setRoot(testenv::assetDir());
    for (int m = 1; m <= 7; ++m) {
        for (int k = 1; k <= 5; ++k) {
            std::string name = formatString("map%d/map%d_%d.tmx", m, m, k);
            SCOPED_TRACE(name);
            // Warnings and captured lines start from zero for each chunk, so a failure belongs to
            // the chunk named in the trace.
            resetWarningCounts();
            LogCapture capture;
            RefPtr<TileMap> map = TileMap::create(name);
            ASSERT_TRUE(map);
            EXPECT_EQ(warningCountTotal(), 0);
            EXPECT_EQ(map->getTileSize(), Size(32, 32));
            EXPECT_EQ(map->getMapSize().height, 20);
            // Tiles are 32 px, so the limits below allow chunks of 1280 to 6400 px.
            const float width = map->getMapSize().width * 32;
            EXPECT_GE(map->getMapSize().width, 40);
            EXPECT_LE(map->getMapSize().width, 200);
            ASSERT_FALSE(map->getLayers().empty());
            EXPECT_FALSE(map->getLayers()[0]->getQuads().empty());

            auto world = std::make_unique<b2World>(b2Vec2(0, -10));
            auto ground = TiledBodyCreator::getInstance()->initCollisionMap(map.get(), world.get(), "ground");
            auto markers = TiledBodyCreator::getInstance()->initCollisionMap(map.get(), world.get(), "endmap");
            EXPECT_EQ(capture.countContaining("Skipping TMX"), 0);
            ASSERT_GE(ground.size(), 1u);
            for (TileMapBody* b : ground) EXPECT_NE(b->getTileBody()->GetFixtureList(), nullptr);
            for (TileMapBody* b : markers) EXPECT_NE(b->getTileBody()->GetFixtureList(), nullptr);
            // Destroys the bodies while ground and markers still hold the nodes that the bodies
            // point to.
            world.reset();

            std::vector<Box> groundBoxes, markerBoxes;
            for (const Value& o : map->getObjectGroup("ground")->objects) groundBoxes.push_back(boxOf(o.asValueMap()));
            for (const Value& o : map->getObjectGroup("endmap")->objects) markerBoxes.push_back(boxOf(o.asValueMap()));
            // Both ends on standard ground, so that any chunk follows any other.
            EXPECT_TRUE(standardGroundCovers(groundBoxes, 0, 192));
            // The last six tiles, matching the first six checked above.
            EXPECT_TRUE(standardGroundCovers(groundBoxes, width - 192, width));
            if (k == 1) {
                EXPECT_TRUE(standardGroundCovers(groundBoxes, 0, 1400));  // the hero drops in here
            }
            // Markers and ground push each other: a marker may not even come close.
            for (const Box& mk : markerBoxes) {
                for (const Box& g : groundBoxes) {
                    // Two boxes are apart when at least 1 px separates them along either axis. A
                    // marker ending at x 132 passes beside ground starting at 133, but fails at
                    // 132.5 if their heights overlap.
                    bool apart = mk.x0 >= g.x1 + 1 || g.x0 >= mk.x1 + 1 || mk.y0 >= g.y1 + 1 || g.y0 >= mk.y1 + 1;
                    EXPECT_TRUE(apart) << "marker at x " << mk.x0 << ", y " << mk.y0;
                }
            }
            const ObjectGroupInfo* spawns = map->getObjectGroup("monster");
            ASSERT_NE(spawns, nullptr);
            EXPECT_GE(spawns->objects.size(), 2u);
            EXPECT_LE(spawns->objects.size(), 5u);
            for (const Value& o : spawns->objects) {
                float x = valueAt(o.asValueMap(), "x").asFloat();
                if (k == 1) {
                    // Keeps monsters out of the stretch where the hero lands in the opening chunk.
                    EXPECT_GE(x, 1400);
                }
                // Leaves at least 100 px between a spawn point and the right end of its chunk.
                EXPECT_LE(x + 100, width);
            }
        }
    }
    AssetLocator::instance().reset();
    // This test has no fixture to empty the pool, so the autoreleased objects are let go here.
    AutoreleasePool::instance().drain();
}
