// The scene controller's boss clock, the boss's flight, walk and attacks, and the walkers'
// run controller.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdint>

#include "LevelFixture.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/services/KeyValueStore.h"
#include "game/gameplay/BossController.h"
#include "game/gameplay/Monster.h"
#include "game/gameplay/Ninja.h"
#include "game/gameplay/RunMonsterController.h"
#include "game/gameplay/SceneController.h"

using namespace engine;
using leveltest::LevelTest;
using Name = Monster::MonsterName;
using State = GameScene::GameState;

namespace {

// Null when the component is missing or is of another class, so a test that goes on to use the
// result relies on the boss having been added by the scene controller first.
BossController* controllerOf(Monster* boss) { return dynamic_cast<BossController*>(boss->getComponent("BossController")); }

// The tolerance is a square, not a circle: each axis is checked on its own and the edge counts, so
// with within = 6 a point 6 px off on both axes is still near.
bool near(const Vec2& p, const Vec2& q, float within) {
    return std::fabs(p.x - q.x) <= within && std::fabs(p.y - q.y) <= within;
}

}  // namespace

TEST_F(LevelTest, TheBossComesOnceMoreThanNinetySecondsOfPlayHaveBeenCounted) {
    // Stored before the level starts, because the level gap checked below is worked out from it: 3
    // - 5 = -2.
    KeyValueStore::instance().setIntegerForKey("NINJA_LEVEL", 3);
    startLevel(5);
    SceneController* clock = level->getSceneController();
    EXPECT_FLOAT_EQ(clock->getBossTime(), 90);
    level->setGameState(State::Paused);
    clock->update(200);  // a paused level counts nothing
    EXPECT_FLOAT_EQ(clock->getElapsed(), 0);
    level->setGameState(State::Playing);
    // Three steps of 30 make exactly 90, which is not yet enough: the limit has to be passed, and
    // the 0.01 that follows does it.
    for (int i = 0; i < 3; ++i) clock->update(30);
    EXPECT_EQ(clock->getBoss(), nullptr);
    EXPECT_FALSE(clock->getBossAdded());
    clock->update(0.01f);
    Monster* boss = clock->getBoss();
    ASSERT_NE(boss, nullptr);
    EXPECT_TRUE(clock->getBossAdded());
    EXPECT_FLOAT_EQ(clock->getElapsed(), 0);
    EXPECT_EQ(boss->getMonsterName(), Name::Dragon);  // map 5's boss
    EXPECT_FLOAT_EQ(boss->getChenhLech(), -2);         // hero level 3 minus map 5
    EXPECT_EQ(boss->getParent(), level);
    EXPECT_EQ(boss->getLocalZOrder(), 10);
    ASSERT_NE(controllerOf(boss), nullptr);
    EXPECT_EQ(boss->getPosition(), Vec2(1000, 250));
    EXPECT_EQ(timesPlayed("bosswarning.mp3"), 1);
    EXPECT_EQ(warningCount(WarningKind::MissingFrame), 0);
}

TEST_F(LevelTest, AFlyingBossLoopsThroughItsThreeWaypointsThreeSecondsEach) {
    startLevel(1);
    keepHeroAfloat();
    GameScene::getNinja()->setNinjaHeath(1e9f);  // its projectiles must not end the level
    level->getSceneController()->addBoss(1);
    Monster* boss = level->getSceneController()->getBoss();
    ASSERT_NE(boss, nullptr);
    EXPECT_EQ(boss->getMonsterName(), Name::BossOng);
    // Each leg ends once the boss is within the target's small square, a little early.
    const Vec2 legs[] = {Vec2(500, 150), Vec2(600, 550), Vec2(700, 250), Vec2(500, 150)};
    std::vector<float> reached;
    // Four legs of 3 s take 12 s, so 13 s leaves one to spare. The size check also keeps the index
    // into legs within its four entries.
    for (int frame = 1; frame <= 60 * 13 && reached.size() < 4; ++frame) {
        frames(1);
        // Only the next waypoint due is looked at, so passing another one out of turn counts for
        // nothing. The fourth entry repeats the first, which shows that the path closes.
        if (near(boss->getPosition(), legs[reached.size()], 6)) reached.push_back(frame / 60.0f);
    }
    ASSERT_EQ(reached.size(), 4u);
    for (size_t i = 0; i < reached.size(); ++i) EXPECT_NEAR(reached[i], 3.0f * (i + 1), 0.3f) << "leg " << i;
    EXPECT_EQ(level->getGameState(), State::Playing);
}

TEST_F(LevelTest, AGroundBossWalksBetweenFiveHundredEightyAndEightHundredSixtyAndComesBackFromAFall) {
    startLevel(3);
    level->getSceneController()->addBoss(3);
    Monster* boss = level->getSceneController()->getBoss();
    ASSERT_EQ(boss->getMonsterName(), Name::BossCuop);
    BossController* walk = controllerOf(boss);
    b2Body* body = boss->getBody();
    boss->setTransform(Vec2(700, -1));
    // A step of 0 passes no time, so the boss's place alone decides what the walk does.
    walk->update(0);
    EXPECT_EQ(boss->getPosition(), Vec2(1160, 400));
    EXPECT_EQ(body->GetLinearVelocity(), b2Vec2(-5, 0));
    boss->setTransform(Vec2(579, 300));
    walk->update(0);
    EXPECT_EQ(body->GetLinearVelocity(), b2Vec2(5, 0));
    boss->setTransform(Vec2(700, 300));
    // A velocity the walk does not set at either end: finding it unchanged shows that between the
    // ends the boss is left to go on as he was.
    body->SetLinearVelocity(b2Vec2(1, 2));
    walk->update(0);
    EXPECT_EQ(body->GetLinearVelocity(), b2Vec2(1, 2));
    EXPECT_EQ(boss->getMoveState(), Monster::MoveState::Idle);
}

TEST_F(LevelTest, ABossAttacksOneToTwoSecondsAfterItsLastAttackAndNeverOnceDead) {
    startLevel(1);
    level->getSceneController()->addBoss(1);
    Monster* boss = level->getSceneController()->getBoss();
    BossController* c = controllerOf(boss);
    EXPECT_GE(c->getAttackTimer(), 1);
    EXPECT_LT(c->getAttackTimer(), 2);
    LogCapture log;
    for (int i = 0; i < 20; ++i) {
        // Passing exactly the time left makes an attack due on each call, so 20 calls must log 20
        // attacks, each followed by a new wait.
        c->update(c->getAttackTimer());
        EXPECT_GE(c->getAttackTimer(), 1);
        EXPECT_LT(c->getAttackTimer(), 2);
    }
    EXPECT_EQ(log.count("MonsterName = 0"), 20);
    boss->setMonsterStates(Monster::MonsterStates::Die);
    const float timer = c->getAttackTimer();
    // 5 s is longer than any wait, which stays below 2, so a living boss would have attacked here.
    c->update(5);
    EXPECT_FLOAT_EQ(c->getAttackTimer(), timer);
    EXPECT_EQ(log.count("MonsterName = 0"), 20);
    for (int i = 0; i < 1000; ++i) {
        const float r = BossController::randFloat(1, 2);
        ASSERT_GE(r, 1);
        ASSERT_LT(r, 2);
    }
}

// The generator state whose next draw is r: the draw is the state's top 31 bits after one
// step of X' = (0x5DEECE66D X + 0xB) mod 2^48, and 0x5DEECE66D is odd, so a step can be undone.
static uint64_t stateBefore(long r) {
    const uint64_t mask = (uint64_t(1) << 48) - 1, a = 0x5DEECE66DULL;
    uint64_t inverse = 1;
    // Since a is odd, 1 is already its inverse mod 2, and each round doubles the correct low bits:
    // 1, 2, 4, 8, 16, 32, 64. Hence six rounds. Unsigned wrap-around is the mod 2^64 arithmetic
    // wanted, and the mask later cuts it to 48 bits.
    for (int i = 0; i < 6; ++i) inverse *= 2 - a * inverse;  // Newton: a * inverse = 1 mod 2^64
    // The draw fills bits 17 to 47. The 17 bits below do not affect it; with all of them set, next
    // is at least 0x1FFFF and taking 0xB away cannot go below zero.
    const uint64_t next = (uint64_t(r) << 17) | 0x1FFFF;
    return ((next - 0xB) * inverse) & mask;
}

TEST_F(LevelTest, TheBossesRandomTimeStaysBelowItsUpperEndForEveryDraw) {
    struct Case {
        // The draws near the top are the risky ones. A float keeps 24 significant bits, so 2^31 -
        // 1 rounds to 2^31, and plain scaling to [1, 2) would give 2 itself. Between 100 and 101
        // floats lie further apart, so rounding up to the end is easier still.
        long draw;
        float a, b;
    } cases[] = {{0, 1, 2}, {kSystemRandMax, 1, 2}, {kSystemRandMax - 64, 1, 2}, {kSystemRandMax, 0, 1},
                 {kSystemRandMax, 100, 101}, {1073741824, 1, 2}};
    for (const Case& c : cases) {
        resetSystemRand(stateBefore(c.draw));
        const float r = BossController::randFloat(c.a, c.b);
        EXPECT_GE(r, c.a) << "draw " << c.draw;
        EXPECT_LT(r, c.b) << "draw " << c.draw;
    }
    // 1073741824 is 2^30, half of the 2^31 possible draws, so the result is exactly 1 + 0.5 with
    // no rounding.
    resetSystemRand(stateBefore(1073741824));
    EXPECT_EQ(BossController::randFloat(1, 2), 1.5f) << "the middle draw gives the middle";
    // Leaves the chosen state behind, so that later draws do not carry on from it.
    resetSystemRand();
}

TEST_F(LevelTest, AWalkerKeepsTheGroundsPaceOffScreenAndRunsAtItsOwnSpeedOnScreen) {
    startLevel(1);
    Monster* heo = level->getMonsterCache(12);  // speed 5
    level->addChild(heo, 10);
    heo->setTransform(Vec2(1200, 200));
    heo->addComponent(RunMonsterController::create());
    auto* run = heo->getComponent("RunMonsterController");
    // Read before the first update: the pace is there as soon as the component is attached. At 32
    // px a metre, 12 m/s is 384 px/s.
    EXPECT_EQ(heo->getBody()->GetLinearVelocity(), b2Vec2(-12, 0));
    run->update(0.016f);
    EXPECT_EQ(heo->getBody()->GetLinearVelocity(), b2Vec2(-12, 0));
    // One pixel inside the screen's right edge at 960. The walker's own speed now adds to the
    // ground's: 5 * 0.7 + 12 = 15.5 m/s to the left.
    heo->setTransform(Vec2(959, 200));
    run->update(0.016f);
    EXPECT_FLOAT_EQ(heo->getBody()->GetLinearVelocity().x, -(5 * 0.7f + 12));
}

TEST_F(LevelTest, ABossDeadForSixSecondsWinsTheLevel) {
    startLevel(1);
    keepHeroAfloat();
    GameScene::getNinja()->setNinjaHeath(1e9f);
    level->getSceneController()->update(90.5f);  // the clock brings the boss and watches it
    Monster* boss = level->getSceneController()->getBoss();
    ASSERT_NE(boss, nullptr);
    // These 3 come back in the last check: 50 to begin with and 3 taken make 53.
    GameScene::updateScoreText(3);
    boss->hitMonster(1e6f);
    ASSERT_EQ(boss->getMonsterStates(), Monster::MonsterStates::Die);
    // The two runs bracket the six seconds: at 5.9 s the level still plays, at 6.2 s it is won.
    run(5.9f);
    EXPECT_EQ(level->getGameState(), State::Playing);
    run(0.3f);
    EXPECT_EQ(level->getGameState(), State::Won);
    EXPECT_EQ(level->getDialogGame()->getDialogType(), Dialogue::DialogType::Pass);
    EXPECT_EQ(boss->getParent(), level);  // a boss stays on the layer
    // Asked of a newly made hero, so the takings must have outlasted the one who earned them.
    EXPECT_EQ(Ninja::createWithWorld(nullptr)->getRealGold(), 53);
}
