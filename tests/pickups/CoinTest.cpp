// Pick-ups: their kinds, bodies and pictures from the stand-in pack, the launch after a
// monster's drop, the collection flight to the heads-up display, and self-removal.
#include <gtest/gtest.h>

#include <box2d/box2d.h>

#include <cstdint>
#include <memory>

#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/Sequence.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"
#include "engine/base/Vector.h"
#include "engine/io/AssetLocator.h"
#include "engine/scene/Scene.h"
#include "game/gameplay/BodyTag.h"
#include "game/gameplay/Coin.h"
#include "game/shell/PlistManager.h"
#include "support/EngineFixture.h"
#include "support/GameTestSupport.h"
#include "support/TestEnvironment.h"

using engine::Vec2;
using Kind = Coin::LoaiCoin;
using Action = Coin::CoinAction;

namespace {

engine::Node* nodeOf(b2Body* b) { return reinterpret_cast<engine::Node*>(b->GetUserData().pointer); }

// What the contact rules do with a pick-up the hero touches: collect it unless it is
// already collected, from inside the world step.
class CollectingListener : public b2ContactListener {
public:
    void BeginContact(b2Contact* contact) override {
        engine::Node* a = nodeOf(contact->GetFixtureA()->GetBody());
        engine::Node* b = nodeOf(contact->GetFixtureB()->GetBody());
        if (!a || !b) return;
        if (b->getTag() == BodyTag::Hero) std::swap(a, b);
        if (a->getTag() != BodyTag::Hero) return;
        auto* coin = dynamic_cast<Coin*>(b);
        if (!coin || coin->getCoinState() == Action::No) return;
        coin->setCoinState(Action::No);
        credited += coin->getCoinValue();
        ++credits;
    }
    void PreSolve(b2Contact* contact, const b2Manifold*) override { contact->SetEnabled(false); }
    float credited = 0;
    int credits = 0;
};

class CoinTest : public testenv::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        auto& files = engine::AssetLocator::instance();
        files.reset();
        files.setRoot(testenv::assetDir());
        for (const char* path : {"Resources", "fonts", "sound", "Map", "map1", "map2", "map3", "map4", "map5"})
            files.addSearchPath(path);
        PlistManager::getInstance()->loadDataGame();
        engine::resetWarningCounts();
        scene = runScene();
        world = std::make_unique<b2World>(b2Vec2(0, -10));
        world->SetContinuousPhysics(true);
        world->SetAllowSleeping(false);
        world->SetContactListener(&listener);
        // The level's world step and body-to-node sync, scheduled before any pick-up.
        scene->addChild(testenv::WorldStepper::create(world.get()));
    }
    void TearDown() override {
        EngineTest::TearDown();  // the nodes go first, then the world with their bodies
        world.reset();
        engine::AssetLocator::instance().reset();
    }
    // A monster's drop at p (pixels): the body moved there, the last state No, the state
    // Xoay, so that the pick-up's next update launches it.
    Coin* drop(Kind kind, Vec2 p, b2World* w) {
        Coin* coin = Coin::createCoin(kind, w);
        scene->addChild(coin, 10);
        if (coin->getBody()) coin->getBody()->SetTransform(b2Vec2(p.x / 32, p.y / 32), 0);
        coin->setLastCoinState(Action::No);
        coin->setCoinState(Action::Xoay);
        return coin;
    }
    // A hero's body for the pick-ups to touch: a static circle of radius 50 px at p.
    void heroAt(Vec2 p) {
        auto* node = engine::Node::create();
        node->setTag(BodyTag::Hero);
        heroes.pushBack(node);
        b2BodyDef def;
        def.position.Set(p.x / 32, p.y / 32);
        def.userData.pointer = reinterpret_cast<uintptr_t>(node);
        b2CircleShape circle;
        circle.m_radius = 50.0f / 32;
        world->CreateBody(&def)->CreateFixture(&circle, 1);
    }
    bool inScene(engine::Node* n) const { return n->getParent() == scene; }

    engine::Scene* scene = nullptr;
    std::unique_ptr<b2World> world;
    CollectingListener listener;
    engine::Vector<engine::Node*> heroes;
};

}  // namespace

TEST_F(CoinTest, EachKindCarriesItsTagValueScalePictureAndBody) {
    struct Case {
        Kind kind;
        int tag;
        float value, scale;
        const char* picture;  // the child's frame; null: the coin spin on the pick-up itself
    };
    const Case cases[] = {
        {Kind::Mau, BodyTag::Health, 100, 0.7f, "Mau.png"},
        {Kind::Mana, BodyTag::Mana, 1000, 0.7f, "Mana.png"},
        {Kind::Gold, BodyTag::Gold, 1, 1, nullptr},
    };
    for (const Case& c : cases) {
        Coin* coin = Coin::createCoin(c.kind, world.get());
        ASSERT_NE(coin, nullptr);
        scene->addChild(coin, 10);
        EXPECT_EQ(coin->getCoinHienTai(), c.kind);
        EXPECT_EQ(coin->getTag(), c.tag);
        EXPECT_EQ(coin->getCoinValue(), c.value);
        EXPECT_FLOAT_EQ(coin->getScaleX(), c.scale);
        EXPECT_EQ(coin->getCoinState(), Action::Xoay);
        EXPECT_EQ(coin->getLastCoinState(), Action::Xoay);

        b2Body* body = coin->getBody();
        ASSERT_NE(body, nullptr);
        EXPECT_EQ(body->GetType(), b2_dynamicBody);
        EXPECT_EQ(body->GetGravityScale(), 2);
        EXPECT_EQ(nodeOf(body), coin);
        const b2Fixture* f = body->GetFixtureList();
        EXPECT_EQ(f->GetShape()->GetType(), b2Shape::e_circle);
        EXPECT_FLOAT_EQ(f->GetShape()->m_radius, 0.46875f);
        EXPECT_FLOAT_EQ(f->GetDensity(), 10);
        EXPECT_FLOAT_EQ(f->GetFriction(), 0.3f);
        EXPECT_FLOAT_EQ(f->GetRestitution(), 0.3f);

        body->SetTransform(b2Vec2(10, 100), 0);  // high enough to fall for seconds
        frames(3);
        EXPECT_EQ(body->GetLinearVelocity().x, 0) << "nothing launches until the monster sets the states";
        if (c.picture) {
            engine::Node* child = coin->getChildByTag(99);
            ASSERT_NE(child, nullptr);
            EXPECT_EQ(static_cast<engine::Sprite*>(child)->getSpriteFrameName(), c.picture);
            EXPECT_EQ(child->getPosition(), Vec2(0, 0));
            EXPECT_EQ(child->getLocalZOrder(), 0);
        } else {
            EXPECT_EQ(coin->getChildrenCount(), 0u);
            EXPECT_EQ(coin->getSpriteFrameName(), "coin_1.png");
            frames(72);  // 1.25 s: the spin has gone round once and goes on
            EXPECT_EQ(coin->getSpriteFrameName(), "coin_5.png");
        }
    }
    EXPECT_EQ(engine::warningCount(engine::WarningKind::MissingFrame), 0);
}

TEST_F(CoinTest, ADropMadeInAnActionCallBackGetsTheWorldStepBeforeItsFirstUpdate) {
    Coin* coin = nullptr;
    auto* monster = engine::Node::create();
    scene->addChild(monster);
    monster->runAction(engine::Sequence::create(
        {engine::DelayTime::create(0.05f), engine::CallFunc::create([&] { coin = drop(Kind::Gold, {500, 300}, world.get()); })}));
    for (int i = 0; i < 10 && !coin; ++i) frames(1);
    ASSERT_NE(coin, nullptr);
    b2Body* body = coin->getBody();
    ASSERT_NE(body, nullptr);
    // The step came first (still at rest, so x has not moved), then the sync, then the
    // pick-up's own update launched it.
    EXPECT_FLOAT_EQ(body->GetPosition().x, 500 / 32.0f);
    EXPECT_NEAR(coin->getPositionX(), 500, 1e-3);
    EXPECT_NEAR(coin->getPositionY(), 300, 1);
    EXPECT_EQ(body->GetLinearVelocity().x, -12);
    EXPECT_EQ(coin->getLastCoinState(), Action::Xoay);
    frames(1);
    EXPECT_NEAR(coin->getPositionX(), 500 - 12 * 32 / 60.0f, 1e-2) << "12 m/s to the left from the next step";
    EXPECT_GT(body->GetLinearVelocity().y, 2 - 20 / 60.0f - 1e-3) << "2 m/s up, under gravity scale 2";
}

TEST_F(CoinTest, ACollectedPickUpDropsItsBodyAtOnceFliesOneSecondToItsCounterAndGoes) {
    struct Case {
        Kind kind;
        Vec2 target;  // from the stand-in pack's HUD frames: bar 100 x 100, health bar 145 x 128
    };
    for (Case c : {Case{Kind::Mau, {30, 512}}, Case{Kind::Mana, {880, 110}}, Case{Kind::Gold, {295, 512}}}) {
        EXPECT_EQ(Coin::flightTarget(c.kind), c.target);
        listener = CollectingListener();
        // Two touching hero bodies: two touches in one step, one credit.
        heroAt({440, 300});
        heroAt({440, 300});
        engine::RefPtr<Coin> coin(drop(c.kind, {520, 300}, world.get()));
        int steps = 0;
        while (listener.credits == 0 && steps++ < 60) frames(1);
        ASSERT_EQ(listener.credits, 1) << int(c.kind);
        EXPECT_EQ(coin->getBody(), nullptr) << "destroyed in the same frame's update, outside the step";
        EXPECT_EQ(world->GetBodyCount(), 2) << "the two heroes";
        EXPECT_EQ(listener.credited, coin->getCoinValue());
        frames(30);
        EXPECT_EQ(listener.credits, 1);
        frames(28);  // just short of 1 s: still on its way
        ASSERT_TRUE(inScene(coin.get())) << int(c.kind);
        EXPECT_LT(coin->getPosition().distance(c.target), 30) << int(c.kind);
        frames(3);
        EXPECT_FALSE(inScene(coin.get())) << int(c.kind);
        EXPECT_EQ(coin->getPosition(), c.target);
        for (b2Body* b = world->GetBodyList(); b;) {
            b2Body* next = b->GetNext();
            world->DestroyBody(b);
            b = next;
        }
    }
}

TEST_F(CoinTest, APickUpCollectedBeforeItsFirstUpdateStillFliesToItsCounter) {
    heroAt({500, 300});
    engine::RefPtr<Coin> coin(drop(Kind::Gold, {500, 300}, world.get()));  // dropped onto the hero
    frames(1);
    ASSERT_EQ(listener.credits, 1) << "collected in the first step, before the launch";
    EXPECT_EQ(coin->getBody(), nullptr);
    EXPECT_EQ(world->GetBodyCount(), 1) << "the hero";
    frames(61);
    EXPECT_FALSE(inScene(coin.get()));
    EXPECT_EQ(coin->getPosition(), Coin::flightTarget(Kind::Gold));
    EXPECT_EQ(listener.credits, 1);
}

TEST_F(CoinTest, APickUpThatLeavesAtTheBottomOrTheLeftRemovesItselfUncredited) {
    struct Case {
        Vec2 from;
        const char* edge;
    };
    for (Case c : {Case{{800, 20}, "bottom"}, Case{{60, 400}, "left"}}) {
        engine::RefPtr<Coin> coin(drop(Kind::Gold, c.from, world.get()));
        int steps = 0;
        while (inScene(coin.get()) && steps++ < 120) frames(1);
        EXPECT_FALSE(inScene(coin.get())) << c.edge;
        EXPECT_TRUE(coin->getPositionX() < 0 || coin->getPositionY() < 0) << c.edge;
        EXPECT_EQ(coin->getBody(), nullptr) << c.edge;
        EXPECT_EQ(world->GetBodyCount(), 0) << c.edge;
        EXPECT_EQ(coin->getCoinState(), Action::Xoay) << "never collected";
    }
    EXPECT_EQ(listener.credits, 0);
}

TEST_F(CoinTest, WithoutAWorldAPickUpNeverTouchesABody) {
    engine::RefPtr<Coin> coin(drop(Kind::Mana, {400, 300}, nullptr));
    EXPECT_EQ(coin->getBody(), nullptr);
    frames(2);
    coin->setCoinState(Action::No);
    frames(62);
    EXPECT_FALSE(inScene(coin.get()));
    EXPECT_EQ(coin->getPosition(), Coin::flightTarget(Kind::Mana));
}

TEST_F(CoinTest, NoDestructorTouchesABodyWhoseWorldIsGone) {
    const long before = engine::Node::liveNodeCount();
    drop(Kind::Mau, {300, 300}, world.get());
    drop(Kind::Gold, {320, 300}, world.get());
    frames(2);
    // The level's teardown: the world and every body go before the layer's children.
    world.reset();
    scene->removeAllChildren();
    engine::AutoreleasePool::instance().drain();
    EXPECT_EQ(engine::Node::liveNodeCount(), before - 1) << "the stepper went with them";
}
