// What a dead monster leaves: one pick-up of a drawn kind where an ordinary monster died,
// then its return to the pool; a shower of gold from a boss, thinned by the level
// difference, with the boss left on the layer.
#include <gtest/gtest.h>

#include "MonsterFixture.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "game/gameplay/Coin.h"

using montest::Name;
using LoaiCoin = Coin::LoaiCoin;

namespace {

uint64_t nextState(uint64_t state) { return (0x5DEECE66DULL * state + 0xBULL) & ((1ULL << 48) - 1); }

// A generator state whose next draw modulo 100 is r.
uint64_t stateDrawing(long r) {
    for (uint64_t s = 1;; ++s)
        if (static_cast<long>(nextState(s) >> 17) % 100 == r) return s;
}

std::vector<Coin*> coinsIn(engine::Node* parent) {
    std::vector<Coin*> out;
    for (engine::Node* c : parent->getChildren())
        if (auto* coin = dynamic_cast<Coin*>(c)) out.push_back(coin);
    return out;
}

class MonsterDropsTest : public montest::MonsterTest {
protected:
    // Kills m with a thrown weapon and runs until its death frames have played.
    void kill(Monster* m) {
        m->hitMonster(1e6f);
        frames(1);  // the death starts
        frames(1);  // its first frame
        const size_t n = Monster::split(MonsterFrameName[int(m->getMonsterName())][2], '#').size();
        frames(int(n), 0.1f);
        frames(1, 0.05f);
    }
};

}  // namespace

TEST_F(MonsterDropsTest, AnOrdinaryMonsterDropsOnePickUpOfTheDrawnKindWhereItDied) {
    struct Case {
        long r;
        LoaiCoin kind;
    };
    for (Case c : {Case{99, LoaiCoin::Mau}, Case{95, LoaiCoin::Mau}, Case{94, LoaiCoin::Mana}, Case{90, LoaiCoin::Mana},
                   Case{89, LoaiCoin::Gold}, Case{0, LoaiCoin::Gold}}) {
        SCOPED_TRACE(testing::Message() << "r = " << c.r);
        makeWorld(false);  // nothing moves: the drop lies exactly where the monster died
        Monster* m = spawn(Name::Heo, engine::Vec2(640, 320));
        m->hitMonster(1e6f);
        frames(2);
        const uint64_t drawing = stateDrawing(c.r);
        engine::resetSystemRand(drawing);
        frames(7, 0.1f);
        frames(1, 0.15f);  // the eighth and last death frame has played
        ASSERT_EQ(m->getParent(), nullptr) << "back in the pool";
        EXPECT_EQ(engine::systemRandState(), nextState(drawing)) << "one draw";
        const std::vector<Coin*> coins = coinsIn(scene);
        ASSERT_EQ(coins.size(), 1u);
        Coin* coin = coins[0];
        EXPECT_EQ(coin->getCoinHienTai(), c.kind);
        EXPECT_EQ(coin->getLocalZOrder(), 10);
        EXPECT_EQ(coin->getWorld(), world.get());
        EXPECT_EQ(coin->getBody()->GetPosition(), b2Vec2(20, 10));
        // The state change the monster set up was played by the coin's first update: launched.
        EXPECT_EQ(coin->getLastCoinState(), Coin::CoinAction::Xoay);
        EXPECT_EQ(coin->getBody()->GetLinearVelocity(), b2Vec2(-12, 2));
        world->DestroyBody(coin->getBody());
        coin->removeFromParent();
    }
}

TEST_F(MonsterDropsTest, AWalkerLeavesTheLayerOnlyAfterItsDrop) {
    Monster* m = spawn(Name::Gau, engine::Vec2(600, 300));
    kill(m);
    EXPECT_EQ(coinsIn(scene).size(), 1u);
    EXPECT_EQ(m->getParent(), nullptr);
    EXPECT_FALSE(m->isVisible());
    EXPECT_FALSE(m->getIsSelected());
    EXPECT_FALSE(m->getBody()->IsEnabled());
    frames(30);
    EXPECT_LE(coinsIn(scene).size(), 1u) << "and never a second one";
}

TEST_F(MonsterDropsTest, ABossShowersGoldThinnedByTheLevelDifferenceAndStays) {
    struct Case {
        int difference;
        size_t coins;
    };
    for (Case c : {Case{3, 29}, Case{-2, 64}, Case{7, 0}, Case{0, 50}, Case{-100, 100}}) {
        SCOPED_TRACE(testing::Message() << "difference " << c.difference);
        makeWorld(false);
        engine::Node* layer = engine::Node::create();
        scene->addChild(layer);
        loadMap(1);
        Monster* boss = Monster::createMonsterWithName(Name::BossOng, world.get(), c.difference);
        pool.emplace_back(boss);
        layer->addChild(boss, 10);
        boss->setTransform(engine::Vec2(500, 200));
        engine::LogCapture log;
        const uint64_t before = engine::systemRandState();
        kill(boss);
        EXPECT_EQ(log.count(engine::formatString(" bossfinish action scoreindex = 50, chenh lech = %d", c.difference)),
                  1);
        EXPECT_EQ(engine::systemRandState(), before) << "a boss draws nothing";
        const std::vector<Coin*> coins = coinsIn(layer);
        ASSERT_EQ(coins.size(), c.coins);
        for (size_t i = 0; i < coins.size(); ++i) {
            EXPECT_EQ(coins[i]->getCoinHienTai(), LoaiCoin::Gold);
            const b2Vec2 p = coins[i]->getBody()->GetPosition();
            EXPECT_FLOAT_EQ(p.x, (500 + 10.0f * float(i)) / 32) << i;
            EXPECT_FLOAT_EQ(p.y, (200 + 10.0f * float(i)) / 32) << i;
        }
        EXPECT_EQ(boss->getParent(), layer) << "the boss stays for the scene controller";
        EXPECT_TRUE(boss->getIsSelected());
        EXPECT_EQ(boss->getSpriteFrameName(), "bossongdie.png");
        EXPECT_EQ(log.countContaining("coins asked"), c.difference == -100 ? 1 : 0);
        for (Coin* coin : coins) world->DestroyBody(coin->getBody());
        layer->removeFromParent();
    }
}

TEST_F(MonsterDropsTest, AFinishWithoutDyingDropsNothing) {
    Monster* m = spawn(Name::Heo, engine::Vec2(600, 300));
    const uint64_t before = engine::systemRandState();
    m->finishAction();
    EXPECT_TRUE(coinsIn(scene).empty());
    EXPECT_EQ(m->getParent(), scene);
    EXPECT_EQ(engine::systemRandState(), before);
}
