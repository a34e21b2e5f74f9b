// Spawning from a chunk's spawn points, the flier's companion, and the level's pool.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <set>

#include "LevelFixture.h"
#include "engine/base/Random.h"
#include "engine/scene/Component.h"
#include "engine/services/KeyValueStore.h"
#include "engine/tilemap/TileMap.h"
#include "game/gameplay/Monster.h"
#include "game/gameplay/Ninja.h"
#include "game/gameplay/SceneController.h"

using namespace engine;
using leveltest::LevelTest;
using Kind = Monster::MonsterKind;

namespace {

// A chunk at x whose "monster" group has the given points (none: an empty group; a null
// list: no group at all).
TileMap* chunkWith(const std::vector<Vec2>* points, float x = 0) {
    // A chunk of 60 x 20 tiles at 32 px measures 1920 x 640 px, so the spawn points used in these
    // tests, which reach x 900 at most, lie inside it.
    TileMapInfo info;
    info.width = 60;
    info.height = 20;
    info.tileWidth = info.tileHeight = 32;
    if (points) {
        ObjectGroupInfo group;
        group.name = "monster";
        // Each point becomes one object with just the keys x and y, in pixels from the chunk's own
        // origin.
        for (const Vec2& p : *points) {
            ValueMap object;
            object["x"] = Value(p.x);
            object["y"] = Value(p.y);
            group.objects.push_back(Value(object));
        }
        info.objectGroups.push_back(group);
    }
    TileMap* map = TileMap::createWithInfo(info);
    // Spawn points are relative to the chunk, so this offset must show up in the monsters'
    // positions: a point at x 300 on a chunk at x 1000 puts the monster at x 1300.
    map->setPosition(x, 0);
    return map;
}

// Keeps the order of the layer's child list. The tests rely on it to read the first added monster
// as the one for the point and the second as its companion.
std::vector<Monster*> monstersOn(Node* layer) {
    std::vector<Monster*> out;
    for (Node* child : layer->getChildren())
        if (auto* m = dynamic_cast<Monster*>(child)) out.push_back(m);
    return out;
}

// What a monster does when it leaves play: off the layer, idle in the pool.
void sendBack(Monster* m) {
    // The monster is still used after it leaves its parent, so pass in one that the level's pool
    // holds; one owned by its parent alone could be destroyed by this call.
    m->removeFromParent();
    m->getBody()->SetEnabled(false);
    m->setVisible(false);
    // Selected, visible and an enabled body are the three states that getMonsterCache is expected
    // to turn on again when it hands the monster out.
    m->setIsSelected(false);
    m->unscheduleUpdate();
}

class Spawning : public LevelTest {
protected:
    // Spawns on chunk and returns the monsters it added.
    std::vector<Monster*> spawn(TileMap* chunk) {
        // The difference is taken by pointer. A pooled monster that was sent back is off the layer
        // at this moment and counts as added when it is reused, while one left standing from an
        // earlier call does not.
        const std::vector<Monster*> before = monstersOn(level);
        level->setupMonster(chunk);
        std::vector<Monster*> added;
        for (Monster* m : monstersOn(level))
            if (std::find(before.begin(), before.end(), m) == before.end()) added.push_back(m);
        return added;
    }
};

}  // namespace

TEST_F(Spawning, AChunkWithoutSpawnPointsOrWithoutTheGroupSpawnsNothing) {
    startLevel(1);
    const std::vector<Vec2> none;
    // Three ways to have no spawn points: an empty group, no group, and no chunk at all. The pool
    // must stay empty as well, so a monster made and then not placed would also fail the test.
    EXPECT_TRUE(spawn(chunkWith(&none)).empty());
    EXPECT_TRUE(spawn(chunkWith(nullptr)).empty());
    EXPECT_TRUE(spawn(nullptr).empty());
    EXPECT_TRUE(level->getMonsterPool().empty());
}

TEST_F(Spawning, OnMapOneAPointYieldsOneWalkerOrTheBeeAloneOrTheBeeWithAWalkerBesideIt) {
    startLevel(1);
    const std::vector<Vec2> one{Vec2(300, 200)};
    TileMap* chunk = chunkWith(&one, 1000);
    std::set<std::string> outcomes;
    // The same point can give different results, so the rounds collect each outcome in a set. The
    // final size of 3 demands that walker, bee alone and bee with walker each came up at least
    // once.
    for (int round = 0; round < 60; ++round) {
        std::vector<Monster*> added = spawn(chunk);
        ASSERT_FALSE(added.empty());
        Monster* first = added[0];
        const int name = static_cast<int>(first->getMonsterName());
        ASSERT_TRUE(name == 12 || name == 7 || name == 18) << name;
        if (name != 18) {
            ASSERT_EQ(added.size(), 1u);
            EXPECT_EQ(first->getPosition(), Vec2(1300, 200));
            EXPECT_NE(first->getComponent("RunMonsterController"), nullptr);
            outcomes.insert("walker");
        } else {
            // The bee flies 350 to 449 px high at the ground's pace, steering itself.
            const float y = first->getBody()->GetPosition().y * 32;
            // The body's position is in physics units of 32 px, so it is scaled back to pixels
            // before it is compared.
            EXPECT_GE(y, 350);
            EXPECT_LT(y, 450);
            EXPECT_FLOAT_EQ(first->getBody()->GetLinearVelocity().x, -12);
            EXPECT_EQ(first->getComponents().size(), 0u);
            if (added.size() == 1) {
                outcomes.insert("bee alone");
            } else {
                ASSERT_EQ(added.size(), 2u);
                const int companion = static_cast<int>(added[1]->getMonsterName());
                EXPECT_TRUE(companion == 12 || companion == 7) << companion;
                // The companion stands 100 px to the right of the spawn point: 1000 + 300 + 100 =
                // 1400, at the point's own height.
                EXPECT_EQ(added[1]->getPosition(), Vec2(1400, 200));
                EXPECT_NE(added[1]->getComponent("RunMonsterController"), nullptr);
                outcomes.insert("bee and walker");
            }
        }
        // The state is checked before sendBack, which clears the selected flag. Sending the
        // monsters back in every round is also what lets the pool serve the next round without
        // growing.
        for (Monster* m : added) {
            EXPECT_EQ(m->getLocalZOrder(), 10);
            EXPECT_TRUE(m->getIsSelected());
            sendBack(m);
        }
    }
    EXPECT_EQ(outcomes.size(), 3u);
    // Never more than one of a name was in use at once, so each name was made once.
    std::set<int> names;
    for (Monster* m : level->getMonsterPool()) EXPECT_TRUE(names.insert(static_cast<int>(m->getMonsterName())).second);
}

TEST_F(Spawning, OnMapsThreeAndFourAFliersCompanionMayBeAFlierOnItsOwnController) {
    for (int map : {3, 4}) {
        startLevel(map);
        // The flier that must turn up as a companion is number 24 on map 3 and number 23 on map 4.
        const int flier = map == 3 ? 24 : 23;
        const std::vector<Vec2> one{Vec2(300, 200)};
        TileMap* chunk = chunkWith(&one);
        bool seen = false;
        // The loop stops at the first flying companion; if 200 rounds pass without one, the check
        // on seen fails.
        for (int round = 0; round < 200 && !seen; ++round) {
            std::vector<Monster*> added = spawn(chunk);
            const std::vector<int>& list = GameScene::getMonsterOfLevel(map);
            for (Monster* m : added)
                EXPECT_NE(std::find(list.begin(), list.end(), static_cast<int>(m->getMonsterName())), list.end());
            if (added.size() == 2 && static_cast<int>(added[1]->getMonsterName()) == flier) {
                EXPECT_EQ(added[1]->getMonsterKind(), Kind::Fly);
                // Unlike map 1's bee, which carries no component and steers itself, a flier
                // spawned as a companion is driven by the run controller.
                EXPECT_NE(added[1]->getComponent("RunMonsterController"), nullptr);
                EXPECT_EQ(added[1]->getPosition(), Vec2(400, 200));
                seen = true;
            }
            for (Monster* m : added) sendBack(m);
        }
        EXPECT_TRUE(seen) << "map " << map;
        restart();
    }
}

// The system generator as its header states it, to replay the spawner's draws.
struct Generator {
    uint64_t x;
    long next() {
        x = (0x5DEECE66DULL * x + 0xB) & ((uint64_t(1) << 48) - 1);
        return long(x >> 17);
    }
};

bool isFlier(int name) { return name == 10 || name == 18 || name == 19 || name >= 23; }

int runControllers(Monster* m) {
    int n = 0;
    for (Component* c : m->getComponents()) n += c->getName() == "RunMonsterController";
    return n;
}

// Each spawn point draws, in this order: the monster's name; for a flier, the draw its
// creation makes, its height, then its companion's name and, for a new flier companion,
// that one's creation draw. Replayed draw by draw over sixty points of every map.
TEST_F(Spawning, EachPointDrawsNameHeightAndCompanionInOrderAndLeavesOutTheLoneFliersCompanions) {
    const std::set<int> alone = {10, 18, 19, 25, 26};
    std::vector<Vec2> points;
    for (int i = 0; i < 60; ++i) points.emplace_back(100.0f + 40.0f * float(i), 200.0f);
    for (int map = 1; map <= 7; ++map) {
        SCOPED_TRACE(testing::Message() << "map " << map);
        startLevel(map);
        const std::vector<int>& list = GameScene::getMonsterOfLevel(map);
        const uint64_t start = 0x5A17ULL * uint64_t(map);
        resetSystemRand(start);
        Generator g{start};
        const std::vector<Monster*> added = spawn(chunkWith(&points, 1000));
        std::set<int> companionsLeftOut, companionsPlaced;
        size_t k = 0;
        for (const Vec2& p : points) {
            const int name = list[size_t(g.next()) % list.size()];
            ASSERT_LT(k, added.size());
            Monster* m = added[k++];
            ASSERT_EQ(int(m->getMonsterName()), name) << "at x " << p.x;
            if (!isFlier(name)) {
                EXPECT_EQ(m->getPosition(), Vec2(1000 + p.x, p.y));
                EXPECT_EQ(runControllers(m), 1);
                continue;
            }
            g.next();  // the flier's creation
            const float height = float(g.next() % 100 + 350);
            EXPECT_FLOAT_EQ(m->getBody()->GetPosition().y * 32, height) << "at x " << p.x;
            EXPECT_EQ(m->getComponents().size(), 0u);
            const int companion = list[size_t(g.next()) % list.size()];
            if (alone.count(companion)) {
                companionsLeftOut.insert(companion);
                continue;
            }
            companionsPlaced.insert(companion);
            ASSERT_LT(k, added.size());
            Monster* c = added[k++];
            EXPECT_EQ(int(c->getMonsterName()), companion);
            EXPECT_EQ(c->getPosition(), Vec2(1000 + p.x + 100, p.y));
            EXPECT_EQ(runControllers(c), 1);
            if (isFlier(companion)) g.next();  // a flier companion's own creation
        }
        EXPECT_EQ(k, added.size()) << "nothing spawned beyond the replay";
        EXPECT_EQ(systemRandState(), g.x) << "the spawner drew exactly the replayed draws";
        // The replay met every companion of the list, so each exclusion was tried.
        for (int name : list) EXPECT_EQ(companionsLeftOut.count(name) + companionsPlaced.count(name), 1u) << name;
        for (int name : companionsPlaced) EXPECT_EQ(alone.count(name), 0u) << name;

        // Every monster back in the pool and spawned again: reused, each walker still has one
        // controller (the last life's is removed), and no flier has any.
        for (Monster* m : added) sendBack(m);
        const size_t pooled = level->getMonsterPool().size();
        for (Monster* m : spawn(chunkWith(&points, 1000))) {
            if (isFlier(int(m->getMonsterName()))) EXPECT_LE(m->getComponents().size(), 1u);  // a companion has one
            else EXPECT_EQ(runControllers(m), 1);
            EXPECT_EQ(m->getComponents().size(), size_t(runControllers(m)));
        }
        EXPECT_GE(level->getMonsterPool().size(), pooled);
        EXPECT_LT(level->getMonsterPool().size(), 2 * pooled) << "most of the second round was reused";
        restart();
    }
}

TEST_F(Spawning, ALevelNumberOutsideOneToSevenUsesMapOnesListAndBecomesOne) {
    startLevel(1);
    const std::vector<Vec2> three{Vec2(100, 200), Vec2(500, 200), Vec2(900, 200)};
    // 0 and 8 lie just outside the valid range of 1 to 7. The first round's monsters stay on the
    // layer, but spawn leaves them out of the second round's result.
    for (int bad : {0, 8}) {
        level->setCurrentLevel(bad);
        for (Monster* m : spawn(chunkWith(&three))) {
            const int name = static_cast<int>(m->getMonsterName());
            EXPECT_TRUE(name == 12 || name == 7 || name == 18) << name;
        }
        // Read after spawning on purpose: setupMonster is the step between setting the bad number
        // and finding it replaced by 1.
        EXPECT_EQ(level->getCurrentLevel(), 1);
    }
}

// A damaged save's level counts as the nearest of 1..7, and the level difference a monster
// or the boss is made with is never the result of an overflow.
TEST_F(Spawning, AStoredHeroLevelOutsideOneToSevenCountsAsTheNearestEnd) {
    struct Case {
        int stored, map, difference;
    } cases[] = {{INT_MIN, 1, 0}, {INT_MIN, 7, -6}, {INT_MAX, 1, 6}, {9, 2, 5}, {0, 3, -2}, {-4, 1, 0}, {4, 2, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "level " << c.stored << " on map " << c.map);
        KeyValueStore::instance().setIntegerForKey("NINJA_LEVEL", c.stored);
        startLevel(c.map);
        Monster* walker = level->getMonsterCache(GameScene::getMonsterOfLevel(c.map)[0]);
        ASSERT_NE(walker, nullptr);
        EXPECT_FLOAT_EQ(walker->getChenhLech(), float(c.difference));
        level->getSceneController()->addBoss(c.map);
        Monster* boss = level->getSceneController()->getBoss();
        ASSERT_NE(boss, nullptr);
        EXPECT_FLOAT_EQ(boss->getChenhLech(), float(c.difference));
        restart();
    }
}

TEST_F(Spawning, ThePoolGrowsOnlyWhenNoIdleMonsterOfTheNameIsLeft) {
    // Stored before the level starts, so that the monsters are made against hero level 3 on map 2,
    // a difference of 1.
    KeyValueStore::instance().setIntegerForKey("NINJA_LEVEL", 3);
    startLevel(2);
    Monster* a = level->getMonsterCache(12);
    Monster* b = level->getMonsterCache(12);
    // Neither monster has been put on the layer, yet the second request gets another one: being
    // handed out is enough to count as in use.
    ASSERT_NE(a, b);
    EXPECT_EQ(level->getMonsterPool().size(), 2u);
    EXPECT_FLOAT_EQ(a->getChenhLech(), 3 - 2);  // hero level minus map
    level->addChild(a, 10);
    a->setHeathIndex(1);
    sendBack(a);
    Monster* again = level->getMonsterCache(12);
    EXPECT_EQ(again, a);
    EXPECT_TRUE(a->getIsSelected());
    EXPECT_TRUE(a->isVisible());
    EXPECT_TRUE(a->getBody()->IsEnabled());
    EXPECT_FLOAT_EQ(a->getHeathIndex(), 22);  // reset to full health
    EXPECT_EQ(level->getMonsterPool().size(), 2u);
    // No monster named 7 has been made so far, so this request has to add one.
    EXPECT_NE(level->getMonsterCache(7), nullptr);
    EXPECT_EQ(level->getMonsterPool().size(), 3u);
}

TEST_F(Spawning, TheFirstChunksArePopulatedOneSecondAfterSetUpAndEachNewNextChunkAtOnce) {
    startLevel(1);
    keepHeroAfloat();
    // The two runs bracket the one-second mark: nothing at 0.95 s, monsters by 1.05 s.
    run(0.95f);
    EXPECT_TRUE(monstersOn(level).empty());
    run(0.1f);
    const size_t first = level->getMonsterPool().size();
    EXPECT_GT(first, 0u);  // map 1's opening chunks have spawn points
    // Push the hero past the current chunk: the new next chunk is filled in that frame.
    TileMap* current = level->getCurrentChunk();
    // The right end of the current chunk in pixels: its x plus its width in tiles times 32. The
    // hero is then put 600 px beyond it, at height 12 x 32 = 384 px.
    const float edge = current->getPositionX() + current->getMapSize().width * 32;
    GameScene::getNinja()->getBody()->SetTransform(b2Vec2((edge + 600) / 32, 12), 0);
    const size_t before = monstersOn(level).size();
    // One frame of zero length: the level notices the hero's new place and moves on to the next
    // chunk, but no game time passes.
    frames(1, 0);
    // The next chunk is fetched after the frame, since the frame replaces it. It may have no spawn
    // points, and then there is no growth to check.
    const auto* group = level->getNextChunk()->getObjectGroup("monster");
    if (group && !group->objects.empty()) {
        EXPECT_GT(monstersOn(level).size(), before);
    }
}
