#include <box2d/box2d.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/tilemap/TileMap.h"
#include "engine/tilemap/TileMapFiles.h"
#include "game/gameplay/BodyTag.h"
#include "game/gameplay/TiledBodyCreator.h"
#include "support/TestEnvironment.h"

using namespace engine;

namespace {

class TiledBodies : public ::testing::Test {
protected:
    void SetUp() override { world = std::make_unique<b2World>(b2Vec2(0, -10)); }
    void TearDown() override {
        world.reset();  // before the records that own the bodies' nodes
        AutoreleasePool::instance().drain();
    }

    RefPtr<TileMap> load(const std::string& name) {
        FolderTileMapFiles files(testenv::fixtureDir());
        return RefPtr<TileMap>(TileMap::create("gameplay/" + name, files));
    }
    Vector<TileMapBody*> build(TileMap* map, const std::string& group) {
        return TiledBodyCreator::getInstance()->initCollisionMap(map, world.get(), group);
    }

    std::unique_ptr<b2World> world;
};

int tagOf(b2Body* body) {
    auto* node = reinterpret_cast<Node*>(body->GetUserData().pointer);
    return node ? node->getTag() : Node::kInvalidTag;
}

const b2Shape* shapeOf(TileMapBody* b) {
    const b2Fixture* f = b->getTileBody()->GetFixtureList();
    return f ? f->GetShape() : nullptr;
}

// The polygon's vertices, in any order, as a sorted list.
std::vector<std::pair<float, float>> corners(const b2Shape* shape) {
    std::vector<std::pair<float, float>> out;
    auto* p = dynamic_cast<const b2PolygonShape*>(shape);
    if (!p) return out;
    for (int i = 0; i < p->m_count; ++i) out.emplace_back(p->m_vertices[i].x, p->m_vertices[i].y);
    std::sort(out.begin(), out.end());
    return out;
}

std::vector<std::pair<float, float>> sorted(std::vector<std::pair<float, float>> v) {
    std::sort(v.begin(), v.end());
    return v;
}

}  // namespace

TEST_F(TiledBodies, EachObjectKindGivesItsShapeInMetresFromTheMapsConventions) {
    auto map = load("bodies.tmx");
    ASSERT_TRUE(map);
    LogCapture capture;
    Vector<TileMapBody*> bodies = build(map.get(), "ground");
    ASSERT_EQ(bodies.size(), 7u);

    // A rectangle at x 64, y 32 (lower-left, upwards), 96 x 32.
    EXPECT_EQ(corners(shapeOf(bodies[0])), sorted({{2, 1}, {2, 2}, {5, 2}, {5, 1}}));
    // A polygon at x 0, y 64: its point offsets are measured downwards.
    EXPECT_EQ(corners(shapeOf(bodies[1])), sorted({{0, 2}, {1, 2}, {1, 1}}));
    // Eight points are built, nine refused with the line, leaving a body with no fixture.
    EXPECT_EQ(corners(shapeOf(bodies[2])).size(), 8u);
    EXPECT_EQ(shapeOf(bodies[3]), nullptr);
    EXPECT_TRUE(capture.has("Skipping TMX polygon at x=100,y=440 for exceeding 8 vertices"));
    EXPECT_EQ(capture.count("test"), 3);  // the game's trace line, once per polygon

    // "Circle" wins: radius width / 2 at (x + r, y + r), whatever the height or points.
    auto* ball = dynamic_cast<const b2CircleShape*>(shapeOf(bodies[4]));
    ASSERT_NE(ball, nullptr);
    EXPECT_FLOAT_EQ(ball->m_radius, 1);
    EXPECT_EQ(ball->m_p, b2Vec2(1, 1));
    EXPECT_EQ(corners(shapeOf(bodies[5])), sorted({{0, 0}, {0, 1.25f}, {2, 1.25f}, {2, 0}}));
    auto* pointy = dynamic_cast<const b2CircleShape*>(shapeOf(bodies[6]));
    ASSERT_NE(pointy, nullptr);
    EXPECT_EQ(pointy->m_p, b2Vec2(3, 2));  // x 64 and y 32 (its first point), plus r 1

    EXPECT_FLOAT_EQ(bodies[0]->getPositionX(), 2);
    EXPECT_FLOAT_EQ(bodies[0]->getPositionY(), 1);
}

TEST_F(TiledBodies, EveryBodyStartsParkedAsAWeightlessFixedPlatformWithItsGroupsTag) {
    auto map = load("bodies.tmx");
    ASSERT_TRUE(map);
    LogCapture capture;
    struct Case {
        const char* group;
        int tag;
    };
    for (const Case& c : {Case{"ground", BodyTag::Ground}, Case{"endmap", BodyTag::EndMarker}, Case{"deco", -1}}) {
        SCOPED_TRACE(c.group);
        Vector<TileMapBody*> bodies = build(map.get(), c.group);
        ASSERT_FALSE(bodies.empty());
        for (TileMapBody* record : bodies) {
            b2Body* b = record->getTileBody();
            EXPECT_EQ(tagOf(b), c.tag);
            EXPECT_EQ(record->getTagNode(), reinterpret_cast<Node*>(b->GetUserData().pointer));
            EXPECT_EQ(b->GetType(), b2_dynamicBody);
            EXPECT_EQ(b->GetPosition(), b2Vec2(-312.5f, 0));
            EXPECT_EQ(b->GetAngle(), 0);
            EXPECT_EQ(b->GetGravityScale(), 0);
            EXPECT_TRUE(b->IsFixedRotation());
            EXPECT_TRUE(b->IsEnabled());
            EXPECT_TRUE(b->IsAwake());
            EXPECT_EQ(b->GetLinearVelocity(), b2Vec2(0, 0));
            for (const b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) {
                EXPECT_EQ(f->GetDensity(), 999999);
                EXPECT_EQ(f->GetFriction(), 0);
                EXPECT_EQ(f->GetRestitution(), 0);
            }
        }
    }
    EXPECT_TRUE(build(map.get(), "monster").empty());  // no such group
    EXPECT_TRUE(TiledBodyCreator::getInstance()->initCollisionMap(nullptr, world.get(), "ground").empty());
}

TEST_F(TiledBodies, DegenerateObjectsAreRefusedWithOneLineEachAndNeverReachBox2D) {
    auto map = load("bodies.tmx");
    ASSERT_TRUE(map);
    LogCapture capture;
    // Any of these would abort the process inside Box2D.
    Vector<TileMapBody*> bodies = build(map.get(), "broken");
    ASSERT_EQ(bodies.size(), 9u);
    for (TileMapBody* b : bodies) EXPECT_EQ(b->getTileBody()->GetFixtureList(), nullptr);
    EXPECT_EQ(capture.countContaining("Skipping TMX"), 9);
    EXPECT_TRUE(capture.has("Skipping TMX rectangle at x=40,y=140: it has no area"));  // the point
    EXPECT_EQ(capture.countContaining("Skipping TMX polyline at x=40,y=140"), 2);
    EXPECT_EQ(capture.countContaining("Skipping TMX circle at x=40,y=140"), 1);
    EXPECT_EQ(capture.countContaining("Skipping TMX polygon at x=40,y=140"), 3);
    EXPECT_EQ(capture.countContaining("Skipping TMX rectangle at x=2147483647,y=108"), 1);  // far away
    // The world still steps with the bodies that have no shape.
    world->Step(1.0f / 60, 10, 10);
}

TEST_F(TiledBodies, GroundDrawnAsAPolylineHoldsWhatLandsOnItFromAbove) {
    auto map = load("walkable.tmx");
    ASSERT_TRUE(map);
    Vector<TileMapBody*> ground = build(map.get(), "ground");
    ASSERT_EQ(ground.size(), 3u);
    struct Landings : b2ContactListener {
        int begun = 0;
        void BeginContact(b2Contact*) override { ++begun; }
    };
    for (size_t i = 0; i < ground.size(); ++i) {
        SCOPED_TRACE(i);
        // Only the chain under test is in place; the others stay parked.
        for (TileMapBody* g : ground) g->getTileBody()->SetTransform(b2Vec2(-312.5f, 0), 0);
        b2Body* chain = ground[i]->getTileBody();
        chain->SetTransform(b2Vec2(0, 0), 0);
        Landings landings;
        world->SetContactListener(&landings);
        b2BodyDef def;
        def.type = b2_dynamicBody;
        def.position = b2Vec2(7, 5);  // over the flat part of every line
        b2Body* box = world->CreateBody(&def);
        b2PolygonShape square;
        square.SetAsBox(0.5f, 0.5f);
        box->CreateFixture(&square, 1);
        for (int frame = 0; frame < 180; ++frame) world->Step(1.0f / 60, 10, 10);
        EXPECT_NEAR(box->GetPosition().y, 2.5f, 0.05f);  // resting on y 2 m
        EXPECT_NEAR(chain->GetPosition().y, 0, 0.01f);   // and the ground was not pushed away
        EXPECT_EQ(landings.begun, 1);
        world->SetContactListener(nullptr);
        world->DestroyBody(box);
    }
}
