/*
 * Checks how a level is streamed from a handful of map chunks. All chunks are built parked off
 * screen, the first is put in play with another behind it, and each rotation retires the current
 * chunk, promotes the next and places a new one at its right edge. The bodies in the Box2D world
 * do the moving, and updateMapPosition() makes the pictures follow them, so it has to run between
 * steps. The rest covers levels with missing chunks and the stored number of the current map.
 */
#include <box2d/box2d.h>
#include <gtest/gtest.h>

#include <memory>
#include <set>

#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/io/AssetLocator.h"
#include "engine/scene/Layer.h"
#include "engine/services/KeyValueStore.h"
#include "engine/services/MemoryKeyValueStore.h"
#include "engine/tilemap/TileMap.h"
#include "game/gameplay/BodyTag.h"
#include "game/gameplay/MapManager.h"
#include "support/EngineFixture.h"
#include "support/TestEnvironment.h"

using namespace engine;

namespace {

// Box2D keeps user data as an integer, which holds a Node pointer here. A body without a node
// gives -1.
int tagOf(b2Body* b) {
    auto* n = reinterpret_cast<Node*>(b->GetUserData().pointer);
    return n ? n->getTag() : -1;
}

// The level's contact rules in the one respect that matters here: ground never responds
// to ground, so two chunks that meet at a seam do not push each other apart.
struct GroundIgnoresGround : b2ContactListener {
    // Box2D enables a touching contact again on each step, so it has to be disabled in PreSolve
    // every time.
    void PreSolve(b2Contact* c, const b2Manifold*) override {
        if (tagOf(c->GetFixtureA()->GetBody()) == BodyTag::Ground && tagOf(c->GetFixtureB()->GetBody()) == BodyTag::Ground)
            c->SetEnabled(false);
    }
};

// Ground and end markers are placed, moved and disabled together, so most checks go over both.
std::vector<TileMapBody*> bodiesOf(MapManager* record) {
    std::vector<TileMapBody*> all;
    for (TileMapBody* b : record->getBodyTileMap()) all.push_back(b);
    for (TileMapBody* b : record->getEndMapBody()) all.push_back(b);
    return all;
}

class ChunkStreaming : public testenv::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        AssetLocator::instance().reset();
        AssetLocator::instance().setRoot(testenv::assetDir());
        KeyValueStore::setInstance(std::make_unique<MemoryKeyValueStore>());
        world = std::make_unique<b2World>(b2Vec2(0, -10));
        // The world keeps only the pointer, so the listener has to outlive it.
        world->SetContactListener(&listener);
        Scene* scene = runScene();
        layer = Layer::create();
        scene->addChild(layer);
        mm = MapManager::getInstance();
    }
    void TearDown() override {
        world.reset();  // the bodies go before the records that hold their nodes
        // The random source is global. Without this, a rigged one would carry over into later
        // tests.
        setRandomIntSource(nullptr);
        AssetLocator::instance().reset();
        EngineTest::TearDown();
    }
    void build(int level) { mm->createMapBodyWithLevel(level, world.get(), layer); }
    // at() throws on a bad index, so a level with too few records fails there and reads nothing
    // out of bounds.
    MapManager* record(int index) { return mm->getRecords().at(static_cast<size_t>(index)); }
    TileMap* chunk(int index) { return record(index)->getTileMap(); }
    float widthPx(TileMap* m) { return m->getMapSize().width * 32; }

    GroundIgnoresGround listener;
    std::unique_ptr<b2World> world;
    Layer* layer = nullptr;
    MapManager* mm = nullptr;
};

}  // namespace

TEST_F(ChunkStreaming, BuildsFiveParkedChunksThenPutsChunkOneAndAnotherInPlaySideBySide) {
    build(3);
    ASSERT_EQ(mm->getMaps().size(), 5u);
    ASSERT_EQ(mm->getRecords().size(), 5u);
    for (int k = 0; k < 5; ++k) {
        TileMap* m = chunk(k);
        EXPECT_EQ(m, mm->getMaps().at(static_cast<size_t>(k)));
        EXPECT_EQ(m->getFileName(), formatString("map3/map3_%d.tmx", k + 1));
        EXPECT_EQ(m->getParent(), layer);
        EXPECT_EQ(m->getLocalZOrder(), 6);
        EXPECT_FALSE(m->isVisible());
        // Parked at -10000 px, which at 32 px to the metre is the -312.5 m expected of the bodies
        // below.
        EXPECT_EQ(m->getPosition(), Vec2(-10000, 0));
        EXPECT_FALSE(record(k)->getBodyTileMap().empty());
        for (TileMapBody* b : record(k)->getBodyTileMap()) EXPECT_EQ(tagOf(b->getTileBody()), BodyTag::Ground);
        for (TileMapBody* b : record(k)->getEndMapBody()) EXPECT_EQ(tagOf(b->getTileBody()), BodyTag::EndMarker);
        for (TileMapBody* b : bodiesOf(record(k))) EXPECT_EQ(b->getTileBody()->GetPosition(), b2Vec2(-312.5f, 0));
    }

    TileMap* current = mm->createCurrentMap();
    EXPECT_EQ(current, chunk(0));
    EXPECT_TRUE(current->isVisible());
    // Putting a chunk in play moves the picture and its bodies to the same place and gives the
    // bodies their speed.
    EXPECT_EQ(current->getPosition(), Vec2(0, 0));
    for (TileMapBody* b : bodiesOf(record(0))) {
        EXPECT_EQ(b->getTileBody()->GetPosition(), b2Vec2(0, 0));
        EXPECT_TRUE(b->getTileBody()->IsEnabled());
        EXPECT_EQ(b->getTileBody()->GetLinearVelocity(), b2Vec2(-12, 0));
    }

    TileMap* next = mm->createNextMap();
    ASSERT_NE(next, nullptr);
    // Which chunk follows is drawn at random, so the test only requires that it is not the opening
    // one.
    EXPECT_NE(mm->getNextIndex(), 0);
    EXPECT_TRUE(next->isVisible());
    EXPECT_EQ(next->getPosition(), Vec2(widthPx(current), 0));
    for (TileMapBody* b : bodiesOf(record(mm->getNextIndex()))) {
        // Pixels over 32 give metres. One tile is one metre, so a chunk 72 tiles wide puts the
        // next picture at 2304 px and its bodies at 72 m.
        EXPECT_EQ(b->getTileBody()->GetPosition(), b2Vec2(widthPx(current) / 32, 0));
        EXPECT_EQ(b->getTileBody()->GetLinearVelocity(), b2Vec2(-12, 0));
    }
}

TEST_F(ChunkStreaming, BodiesRunLeftAt12MetresASecondAndEachPictureFollowsItsFirstGroundBody) {
    build(1);
    TileMap* current = mm->createCurrentMap();
    TileMap* next = mm->createNextMap();
    MapManager* nextRecord = record(mm->getNextIndex());
    for (int frame = 0; frame < 120; ++frame) {
        // Pictures are updated before the step, so the comparison below can be exact: no body has
        // moved since its position was copied.
        mm->updateMapPosition();
        for (MapManager* r : {record(0), nextRecord}) {
            for (TileMapBody* b : r->getBodyTileMap()) ASSERT_EQ(b->getTileBody()->GetLinearVelocity(), b2Vec2(-12, 0));
            EXPECT_EQ(r->getTileMap()->getPositionX(), r->getBodyTileMap().front()->getTileBody()->GetPosition().x * 32);
        }
        world->Step(1.0f / 60, 10, 10);
    }
    // The last step moved the bodies once more, so the pictures have to catch up before the
    // distance is measured. 120 frames make two seconds, or 768 px.
    mm->updateMapPosition();
    EXPECT_NEAR(current->getPositionX(), -12 * 32 * 2, 0.5f);  // two seconds at 12 m/s
    EXPECT_NEAR(next->getPositionX() - current->getPositionX(), widthPx(current), 0.01f);
    // Markers got their speed once, when placed, and kept it.
    for (TileMapBody* b : nextRecord->getEndMapBody())
        EXPECT_NEAR(b->getTileBody()->GetPosition().x, (widthPx(current) - 24 * 32) / 32, 0.01f);
}

TEST_F(ChunkStreaming, RotationRetiresTheCurrentChunkAndNeverRepeatsItOrChunkOne) {
    build(5);
    mm->createCurrentMap();
    mm->createNextMap();
    // Sources that would trap a draw-until-different loop, then the real one.
    std::vector<std::function<int(int, int)>> sources = {
        [](int lo, int) { return lo; }, [](int, int hi) { return hi; }, nullptr};
    // Collects across all three sources. The fixed ones may reach only some chunks, and the real
    // one has to supply the others.
    std::set<int> seen;
    for (auto& source : sources) {
        setRandomIntSource(source);
        for (int rotation = 0; rotation < 100; ++rotation) {
            // Read before the call, because resetNextMap() changes both indices.
            int oldCurrent = mm->getCurrentIndex(), oldNext = mm->getNextIndex();
            TileMap* oldNextMap = chunk(oldNext);
            float oldCurrentX = chunk(oldCurrent)->getPositionX();
            TileMap* next = mm->resetNextMap();
            ASSERT_NE(next, nullptr);
            EXPECT_EQ(mm->getCurrentIndex(), oldNext);  // the next chunk became the current one
            EXPECT_NE(mm->getNextIndex(), mm->getCurrentIndex());
            EXPECT_NE(mm->getNextIndex(), 0);
            EXPECT_EQ(next, chunk(mm->getNextIndex()));
            // Nothing steps the world in this test, so chunks stay where they are put and the row
            // grows to the right. That allows an exact comparison.
            EXPECT_EQ(next->getPositionX(), oldNextMap->getPositionX() + widthPx(oldNextMap));
            // The chunk just retired may be drawn again at once. With 2 current and 3 next, the
            // new one can be 1, 2 or 4, and if it is 2 it is already back in play, visible and
            // moved.
            if (oldCurrent != mm->getNextIndex()) {
                EXPECT_FALSE(chunk(oldCurrent)->isVisible());
                EXPECT_EQ(chunk(oldCurrent)->getPositionX(), oldCurrentX);  // left where it was
                for (TileMapBody* b : bodiesOf(record(oldCurrent))) EXPECT_FALSE(b->getTileBody()->IsEnabled());
            }
            seen.insert(mm->getNextIndex());
        }
    }
    // Index 0 is missing because the opening chunk is used once and not drawn again while others
    // are available.
    EXPECT_EQ(seen, (std::set<int>{1, 2, 3, 4}));
}

TEST_F(ChunkStreaming, AStreamedLevelNeverOpensAGapBetweenItsChunks) {
    // The level's own loop: chunks follow their bodies, the scene rotates once the hero
    // (held at x 200) is 500 px past the current chunk's right edge, the world steps.
    build(7);
    TileMap* current = mm->createCurrentMap();
    TileMap* next = mm->createNextMap();
    int rotations = 0;
    for (int frame = 0; frame < 3000; ++frame) {
        mm->updateMapPosition();
        // A chunk 2304 px wide is retired when its left edge drops below 200 - 500 - 2304 = -2604,
        // long after it has left the screen.
        if (200 > current->getPositionX() + widthPx(current) + 500) {
            // resetNextMap() returns only the new next chunk, so the old one has to be taken over
            // as current first.
            current = next;
            next = mm->resetNextMap();
            ++rotations;
        }
        // Checked after a possible rotation, so it covers the seam that was just made as well as
        // those carried along by the physics.
        ASSERT_NEAR(next->getPositionX(), current->getPositionX() + widthPx(current), 0.05f) << frame;
        // The hero always has one of the two chunks under him.
        ASSERT_LE(current->getPositionX(), 200);
        // Together with the line above, this means the hero's x lies between the left end of one
        // chunk and the right end of the other.
        ASSERT_GE(next->getPositionX() + widthPx(next), 200);
        int shown = 0;
        // Each visible chunk adds 1, so a retired chunk that was never hidden would make this 3.
        for (TileMap* m : mm->getMaps()) shown += m->isVisible();
        ASSERT_EQ(shown, 2);
        world->Step(1.0f / 60, 10, 10);
    }
    // With every chunk at 2304 px, rotations come after 2604 px and then every 2304 px, which
    // makes 8. Asking for 7 leaves one to spare.
    EXPECT_GE(rotations, 7);  // 3000 frames at 12 m/s is 19,200 px, chunks are 2,304 px or less
}

TEST_F(ChunkStreaming, MissingChunksAndChunksWithoutGroundNeitherCrashNorHang) {
    AssetLocator::instance().setRoot(testenv::fixture("gameplay/levels"));
    LogCapture capture;
    resetWarningCounts();

    // Map 8 has chunks 1 and 3, and chunk 3 has no ground objects.
    build(8);
    EXPECT_EQ(capture.countContaining("map8/map8_2.tmx"), 1);
    EXPECT_EQ(capture.countContaining("map8/map8_4.tmx"), 1);
    EXPECT_EQ(capture.countContaining("map8/map8_5.tmx"), 1);
    // Chunks that fail to load leave no empty record, so the file numbered 3 sits at index 1.
    ASSERT_EQ(mm->getRecords().size(), 2u);
    EXPECT_EQ(mm->createCurrentMap(), chunk(0));
    TileMap* next = mm->createNextMap();
    ASSERT_EQ(next, chunk(1));
    // With only two chunks the opening one has to come back, unlike in a level with five. Four
    // rotations are an even number, so chunk 0 ends up current again with chunk 1 behind it, as
    // the check after the loop needs.
    for (int rotation = 0; rotation < 4; ++rotation) {
        mm->updateMapPosition();  // the groundless chunk keeps its own place
        world->Step(1.0f / 60, 10, 10);
        TileMap* n = mm->resetNextMap();
        ASSERT_NE(n, nullptr);
        EXPECT_NE(mm->getNextIndex(), mm->getCurrentIndex());  // with two chunks, they take turns
    }
    EXPECT_EQ(chunk(1)->getPositionX(), chunk(0)->getPositionX() + widthPx(chunk(0)));

    // Map 9 has one chunk: it opens the level and there is no next one.
    build(9);
    // One record and not three: building a level replaces the chunks of the one before.
    ASSERT_EQ(mm->getRecords().size(), 1u);
    EXPECT_EQ(mm->createCurrentMap(), chunk(0));
    EXPECT_EQ(mm->createNextMap(), nullptr);
    EXPECT_EQ(mm->resetNextMap(), nullptr);
    EXPECT_TRUE(chunk(0)->isVisible());
    // Has to cope with a current chunk that has no successor, and further down with no chunk at
    // all.
    mm->updateMapPosition();

    // Map 10 has none at all: the level has no ground.
    capture.clear();
    build(10);
    EXPECT_TRUE(mm->getRecords().empty());
    EXPECT_EQ(mm->createCurrentMap(), nullptr);
    EXPECT_EQ(mm->createNextMap(), nullptr);
    EXPECT_EQ(mm->resetNextMap(), nullptr);
    mm->updateMapPosition();
    EXPECT_EQ(capture.count("No chunk of this level could be loaded: the level has no ground"), 1);
}

TEST(CurrentMap, ReadsOneUntilWrittenAndStaysWithinTheSevenMaps) {
    KeyValueStore::setInstance(std::make_unique<MemoryKeyValueStore>());
    EXPECT_EQ(MapManager::getCurrentMap(), 1);
    MapManager::setCurrentMap(4);
    // The default of 0 lies outside the valid range of 1 to 7, so reading 4 proves that the key
    // was written.
    EXPECT_EQ(KeyValueStore::instance().getIntegerForKey("CURRENT_MAP", 0), 4);  // a plain integer
    EXPECT_EQ(MapManager::getCurrentMap(), 4);
    MapManager::setCurrentMap(8);
    EXPECT_EQ(MapManager::getCurrentMap(), 7);
    // The limit is applied when writing, so the store holds 7 and not 8.
    EXPECT_EQ(KeyValueStore::instance().getIntegerForKey("CURRENT_MAP", 0), 7);
    // A damaged save cannot unlock maps that do not exist, nor lock the first.
    KeyValueStore::instance().setIntegerForKey("CURRENT_MAP", 99);
    // Written straight to the store, past the limit in setCurrentMap(), so reading needs a limit
    // of its own: 99 gives 7 and -3 gives 1.
    EXPECT_EQ(MapManager::getCurrentMap(), 7);
    KeyValueStore::instance().setIntegerForKey("CURRENT_MAP", -3);
    EXPECT_EQ(MapManager::getCurrentMap(), 1);
    // There is no fixture here, so the damaged value is dropped by hand before other tests run.
    KeyValueStore::setInstance(std::make_unique<MemoryKeyValueStore>());
}
