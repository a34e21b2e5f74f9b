// A monster in play: its update with the controller it finds, hits and the boss bar,
// death with its sounds and fling, the return to the pool, scripted moves, a flier's
// zig-zag, jumps and the frozen state.
#include <gtest/gtest.h>

#include "MonsterFixture.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/core/Scheduler.h"
#include "engine/scene/Component.h"
#include "engine/ui/Slider.h"
#include "game/gameplay/SpecialSkill.h"
#include "game/shell/SoundManager.h"

using montest::Name;
using State = Monster::MonsterStates;
using Move = Monster::MoveState;

namespace {

// A stand-in for the run and boss controllers: counts the steps the monster gives it.
class CountingController : public engine::Component {
public:
    // The name decides whether a monster steps this controller. The object is autoreleased, so it
    // must be added to a monster or held in a RefPtr before the pool is drained.
    static CountingController* create(const std::string& name) {
        auto* c = new CountingController();
        c->setName(name);
        c->autorelease();
        return c;
    }
    void update(float dt) override {
        ++steps;
        lastDt = dt;
    }
    void onRemove() override { ++removed; }
    int steps = 0;
    int removed = 0;
    // No frame has a negative length, so -1 means that update() has not run yet.
    float lastDt = -1;
};

bool scheduled(Monster* m) { return engine::Scheduler::instance().isUpdateScheduled(m); }

// Counts the children tagged 123, the tag of the hurt splash; each comparison adds 0 or 1.
int splashes(Monster* m) {
    int n = 0;
    for (engine::Node* c : m->getChildren()) n += c->getTag() == 123;
    return n;
}

class MonsterBehaviourTest : public montest::MonsterTest {};

}  // namespace

TEST_F(MonsterBehaviourTest, EachKindStepsOnlyTheControllerOfItsOwnName) {
    struct Case {
        Name name;
        const char* own;
        const char* other;
    };
    // Ho and BossNhen carry both controllers, and only the one with the right name may reach three
    // steps. Ong, a flier, has no controller of its own and must leave even the run controller
    // unstepped.
    for (Case c : {Case{Name::Ho, "RunMonsterController", "BossController"},
                   Case{Name::BossNhen, "BossController", "RunMonsterController"},
                   Case{Name::Ong, nullptr, "RunMonsterController"}}) {
        Monster* m = spawn(c.name, engine::Vec2(600, 300));
        CountingController* own = c.own ? CountingController::create(c.own) : nullptr;
        CountingController* other = CountingController::create(c.other);
        if (own) m->addComponent(own);
        m->addComponent(other);
        frames(3, 0.02f);
        if (own) {
            EXPECT_EQ(own->steps, 3) << int(c.name);
            EXPECT_FLOAT_EQ(own->lastDt, 0.02f);
        }
        EXPECT_EQ(other->steps, 0) << int(c.name);
        m->removeAllComponents();
    }
}

TEST_F(MonsterBehaviourTest, AWalkerKilledByAThrownWeaponDiesOnItsNextUpdateAndLeavesTheLayer) {
    Monster* m = spawn(Name::Ho, engine::Vec2(600, 300));
    // The monster drops its controller when it dies. This reference keeps the object alive so that
    // its removal count can still be read afterwards.
    engine::RefPtr<CountingController> controller(CountingController::create("RunMonsterController"));
    m->addComponent(controller.get());
    m->playRunAnimation();
    frames(1);
    // The file names are worked out before the recorder is cleared, so anything recorded while
    // doing so stays out of the comparisons below.
    const std::string dead = fileOf(SoundManager::monsterDead), tiger = fileOf(SoundManager::tigerdie);
    audio->clear();

    // The health stops at 0 instead of going to -8. A weapon hit sets the Die state at once, but
    // the controller, the scheduled update and the death animation are left to the next update.
    m->hitMonster(40);  // Ho has 32
    EXPECT_EQ(m->getMonsterStates(), State::Die);
    EXPECT_EQ(m->getHeathIndex(), 0);
    EXPECT_EQ(played(), std::vector<std::string>{dead});
    audio->clear();
    EXPECT_TRUE(m->getComponents().size() == 1 && scheduled(m)) << "nothing more until its update";

    frames(1);
    EXPECT_EQ(controller->removed, 1);
    EXPECT_TRUE(m->getComponents().empty());
    EXPECT_FALSE(scheduled(m));
    // The common sound is heard a second time: once for the hit above and once more when the death
    // itself starts, followed by the sound of this kind.
    EXPECT_EQ(played(), (std::vector<std::string>{dead, tiger}));
    EXPECT_EQ(m->getBody()->GetLinearVelocity(), b2Vec2(15, 15)) << "flung up and to the right";
    EXPECT_FALSE(m->getBody()->IsFixedRotation());
    EXPECT_EQ(m->getParent(), scene);

    // The death frames are timed from both sides: after a further 0.3 s the monster is still on
    // the layer, and after 0.45 s it is gone.
    frames(1, 0.1f);
    frames(2, 0.1f);
    EXPECT_EQ(m->getParent(), scene) << "still showing its death frames";
    frames(1, 0.15f);  // the three death frames have played
    // Going back to the pool means all of this together: off the layer, hidden, not selected, body
    // disabled and update unscheduled. The monster is still read here, so it must outlive its
    // place on the layer.
    EXPECT_EQ(m->getParent(), nullptr);
    EXPECT_FALSE(m->isVisible());
    EXPECT_FALSE(m->getIsSelected());
    EXPECT_FALSE(m->getBody()->IsEnabled());
    EXPECT_FALSE(scheduled(m));
}

// Unlike hitMonster, which sets Die itself, a skill only brings the health to 0. The next update
// finds the empty health and starts the death, so for one frame a monster can have no health and
// still be in the Run state.
TEST_F(MonsterBehaviourTest, ASkillKillWaitsForTheNextUpdateToStartTheDeath) {
    Monster* m = spawn(Name::Nhim, engine::Vec2(600, 300));
    frames(1);
    engine::RefPtr<SpecialSkill> skill(SpecialSkill::createWithLoaiSkill(SpecialSkill::LoaiSpecialSkill::Poison, nullptr, 0));
    const std::string dead = fileOf(SoundManager::monsterDead), mouse = fileOf(SoundManager::aMouse);
    audio->clear();
    m->hitSkill(skill.get());
    EXPECT_EQ(m->getHeathIndex(), 0);
    EXPECT_EQ(m->getMonsterStates(), State::Run) << "the state is left alone";
    EXPECT_EQ(played(), std::vector<std::string>{dead});
    EXPECT_EQ(splashes(m), 1);
    audio->clear();
    frames(1);
    EXPECT_EQ(m->getMonsterStates(), State::Die);
    EXPECT_FALSE(scheduled(m));
    EXPECT_EQ(played(), (std::vector<std::string>{dead, mouse}));
}

TEST_F(MonsterBehaviourTest, HitsTruncateTheHealthAndShowItOnTheBossBar) {
    Monster* boss = spawn(Name::BossOng, engine::Vec2(600, 300));
    struct Hit {
        float damage;
        float heath;
        int percent;
        State state;
    };
    // The hits add up on one boss, and the numbers fit a full health of 2500. 2500 - 1000.7 =
    // 1499.3 is cut to 1499, which is 59.96 percent and shows as 59. Then 1499 - 0.5 = 1498.5
    // becomes 1498, and the third hit would leave -0.5 but stops at 0.
    for (Hit h : {Hit{1000.7f, 1499, 59, State::Run}, Hit{0.5f, 1498, 59, State::Run},
                  Hit{1498.5f, 0, 0, State::Die}, Hit{10, 0, 0, State::Die}}) {
        audio->clear();
        // No frame runs between the hits, so earlier splashes are still there and only the
        // difference counts.
        const int before = splashes(boss);
        boss->hitMonster(h.damage);
        EXPECT_EQ(boss->getHeathIndex(), h.heath) << h.damage;
        EXPECT_EQ(boss->getHeathSlider()->getPercent(), h.percent) << h.damage;
        EXPECT_EQ(boss->getMonsterStates(), h.state) << h.damage;
        EXPECT_EQ(splashes(boss), before + 1) << "every hit makes its own splash, a dying monster's too";
        EXPECT_EQ(played().size(), 1u);
    }
    // A walker has no bar to show it on.
    Monster* walker = spawn(Name::Linh, engine::Vec2(700, 300));
    walker->hitMonster(10);
    // Linh starts from 40. The missing slider also shows that hitMonster must cope with monsters
    // that have no bar.
    EXPECT_EQ(walker->getHeathIndex(), 30);
    EXPECT_EQ(walker->getHeathSlider(), nullptr);
}

TEST_F(MonsterBehaviourTest, TheHurtSplashSitsAtTheCentreAndGoesAfterItsThreeFrames) {
    Monster* m = spawn(Name::Gau, engine::Vec2(600, 300));
    // A second hurt adds its own splash and does not replace or restart the first.
    m->hurt();
    m->hurt();
    ASSERT_EQ(splashes(m), 2);
    engine::Node* splash = m->getChildByTag(123);
    EXPECT_EQ(splash->getLocalZOrder(), 2);
    EXPECT_EQ(splash->getPosition(),
              engine::Vec2(m->getMonsterSize().width / 2, m->getMonsterSize().height / 2));
    EXPECT_EQ(static_cast<engine::Sprite*>(splash)->getSpriteFrameName(), "NinjaMau1.png");
    // After the first frame, another 0.04 s leaves both splashes up and 0.08 s finds both gone,
    // which puts the end of the three pictures between those times.
    frames(1);
    frames(2, 0.02f);
    EXPECT_EQ(splashes(m), 2);
    frames(2, 0.02f);
    EXPECT_EQ(splashes(m), 0);
}

TEST_F(MonsterBehaviourTest, ATouchOfTheHeroStartsOneAttackAndTheMonsterRunsOnInTheAttackState) {
    Monster* m = spawn(Name::Soi, engine::Vec2(600, 300));
    m->playRunAnimation();
    frames(1);
    // The line with the monster's number is written once for each attack started, so counting it
    // separates a new attack from one that is still going on.
    engine::LogCapture log;
    m->hitNinja();
    EXPECT_EQ(m->getMonsterStates(), State::Attack);
    frames(1);
    EXPECT_EQ(log.count("MonsterName = 13"), 1);
    frames(1);  // the attack's first step
    EXPECT_EQ(m->getSpriteFrameName(), "SoiSkill1.png");
    m->hitNinja();  // touched again: nothing new
    // One long step finishes the attack, and the next frames show the run again. The count of 1
    // afterwards proves that the second touch was not kept for later.
    frames(1, 0.3f);
    frames(2);
    EXPECT_EQ(log.count("MonsterName = 13"), 1);
    EXPECT_EQ(m->getSpriteFrameName(), "SoiDi1.png") << "running again";
    // The state stays Attack after the animation has ended, so it cannot be used to tell whether
    // an attack is being shown at the moment.
    EXPECT_EQ(m->getMonsterStates(), State::Attack);
    EXPECT_EQ(m->getLastMonsterStates(), State::Attack);

    m->setMonsterStates(State::Die);
    m->hitNinja();
    EXPECT_EQ(m->getMonsterStates(), State::Die) << "a dying monster does not attack";
}

TEST_F(MonsterBehaviourTest, DeathSoundsFollowTheCommonOneByName) {
    using Sound = unsigned int (*)();
    struct Case {
        Name name;
        Sound own;  // null: none of its own
    };
    const Case cases[] = {
        {Name::BossOng, SoundManager::ongbay},       {Name::BossNhen, nullptr},
        {Name::BossCuop, SoundManager::tuongcuopdie}, {Name::BossTuong, SoundManager::tuongcuopdie},
        {Name::Dragon, SoundManager::dragondie},     {Name::BossCao, SoundManager::bosscaodie},
        {Name::BossDragon, SoundManager::bossmandeath}, {Name::Nhim, SoundManager::aMouse},
        {Name::Ho, SoundManager::tigerdie},          {Name::Gau, SoundManager::tuongcuopdie},
        {Name::Nhen, SoundManager::aMouse},          {Name::Linh, SoundManager::bossmanhurt},
        {Name::Heo, SoundManager::londie},           {Name::Soi, nullptr},
        {Name::Cuop, SoundManager::tuongcuopdie},    {Name::Quan, SoundManager::bossmanhurt},
        {Name::Rat, SoundManager::aMouse},           {Name::Snake, nullptr},
        {Name::Ong, SoundManager::ongbay},           {Name::Doi, nullptr},
        {Name::CungNu, SoundManager::bosscaohurt},   {Name::CaiNguc, SoundManager::tuongcuopdie},
        {Name::QuanVan, SoundManager::bossmanhurt},  {Name::Cu, nullptr},
        {Name::DaiBang, nullptr},                    {Name::PhuongHoangLua, nullptr},
        {Name::RongCon, nullptr},
    };
    // Ties the table to the number of monster kinds, so a new kind fails here until it is given a
    // row, even if it has no sound of its own.
    ASSERT_EQ(std::size(cases), size_t(kMonsterNameCount));
    for (const Case& c : cases) {
        Monster* m = spawn(c.name, engine::Vec2(600, 300));
        std::vector<std::string> expected = {fileOf(SoundManager::monsterDead)};
        if (c.own) expected.push_back(fileOf(c.own));
        audio->clear();
        // Called directly, without a hit or an update, so the common sound is heard once here and
        // the Die state must come from this method itself.
        m->playDeathAnimation();
        EXPECT_EQ(played(), expected) << int(c.name);
        EXPECT_EQ(m->getMonsterStates(), State::Die);
    }
}

TEST_F(MonsterBehaviourTest, OnlyOrdinaryMonstersGoBackToThePoolAtTheLeftEdge) {
    // The ground's speed of -12 is 12 * 32 / 60 = 6.4 px in a frame, so both go from x = 3 to
    // about -3.4, past the left edge, in a single step. Only the boss is allowed to stay there.
    Monster* walker = spawn(Name::Heo, engine::Vec2(3, 300));
    Monster* boss = spawn(Name::BossOng, engine::Vec2(3, 300));
    frames(1);  // both carried 6.4 px left by the ground's speed
    EXPECT_EQ(walker->getParent(), nullptr);
    EXPECT_FALSE(walker->isVisible());
    EXPECT_FALSE(walker->getIsSelected());
    EXPECT_FALSE(walker->getBody()->IsEnabled());
    EXPECT_FALSE(scheduled(walker));
    EXPECT_LT(boss->getPositionX(), 0);
    EXPECT_EQ(boss->getParent(), scene);
    EXPECT_TRUE(boss->isVisible());
    EXPECT_TRUE(boss->getIsSelected());
    EXPECT_TRUE(scheduled(boss));
}

TEST_F(MonsterBehaviourTest, AScriptedMoveEndsInTheTargetSquareBeforeItsTimeIsUp) {
    Monster* boss = spawn(Name::BossOng, engine::Vec2(1000, 250));
    boss->b2MoveTo(2, engine::Vec2(500, 150));
    // Had this second call been accepted, the boss would head for the origin in one second and the
    // frame count and the end position below would both be wrong.
    boss->b2MoveTo(1, engine::Vec2(0, 0));  // ignored while moving
    int n = 0;
    // The limit of 200 keeps a move that never ends from hanging the test; the count check then
    // reports it.
    while (boss->getMoveState() == Move::Moving && n < 200) {
        frames(1);
        ++n;
    }
    // x comes within the square (<= 505) only on frame 119 of 120.
    EXPECT_EQ(n, 119);
    const b2Vec2 p = boss->getBody()->GetPosition();
    // Each frame covers 500 / 120 = 4.17 px. After 118 frames x is 508.3, still outside the
    // square, and after 119 it is 504.2. The boss stops there and is not pulled on to exactly 500.
    EXPECT_NEAR(p.x * 32, 1000 - 500.0f * 119 / 120, 0.05f);
    EXPECT_NEAR(p.y * 32, 250 - 100.0f * 119 / 120, 0.05f);
    EXPECT_NEAR(boss->getPositionX(), p.x * 32, 0.01f);

    // A move whose time runs out stops on its target, even after a long frame.
    boss->b2MoveTo(0.1f, engine::Vec2(900, 500));
    // Half of the 0.1 s passes here. The next frame brings the total to 0.3 s, three times the
    // move's length; at a steady speed x would run from 504 to about 1692, so the end has to place
    // the body on the target.
    frames(1, 0.05f);
    EXPECT_EQ(boss->getMoveState(), Move::Moving);
    frames(1, 0.25f);
    EXPECT_EQ(boss->getMoveState(), Move::Idle);
    EXPECT_NEAR(boss->getBody()->GetPosition().x * 32, 900, 0.01f);
    EXPECT_NEAR(boss->getBody()->GetPosition().y * 32, 500, 0.01f);
}

TEST_F(MonsterBehaviourTest, ADyingMonsterIsPlacedWithoutItsBody) {
    Monster* m = spawn(Name::Cuop, engine::Vec2(600, 300));
    m->setMonsterStates(State::Die);
    const b2Vec2 before = m->getBody()->GetPosition();
    // In the Die state only the node moves and the body keeps its old place, so the two positions
    // may differ from here on.
    m->setTransform(engine::Vec2(100, 100));
    EXPECT_EQ(m->getPosition(), engine::Vec2(100, 100));
    EXPECT_EQ(m->getBody()->GetPosition(), before);
}

TEST_F(MonsterBehaviourTest, AFlierClimbsFromTheRightEdgeDivesBelowTheTopAndClimbsAgain) {
    Monster* bee = spawn(Name::Ong, engine::Vec2(1000, 400));  // speed 3
    struct Sample {
        float x, y, vx, vy;
    };
    std::vector<Sample> s;
    for (int i = 0; i < 100; ++i) {
        frames(1);
        const b2Vec2 v = bee->getBody()->GetLinearVelocity();
        s.push_back({bee->getPositionX(), bee->getPositionY(), v.x, v.y});
    }
    // Off screen it keeps the ground's velocity.
    size_t i = 0;
    // At 6.4 px a frame the bee is at 961.6 after six frames, so the seventh is the first to find
    // it left of the 960 px edge, where steering begins.
    for (; i < s.size() && s[i].x >= 960; ++i) EXPECT_EQ(s[i].vx, -12) << i;
    ASSERT_GT(i, 0u);
    const size_t climb = i;
    EXPECT_EQ(s[climb].vy, 10) << "climbing from its first frame on screen";
    size_t dive = climb;
    while (dive < s.size() && s[dive].vy == 10) ++dive;
    ASSERT_LT(dive, s.size());
    EXPECT_EQ(s[dive].vy, -20);
    // 0.7 s is 42 frames. Climbing at 10 covers 5.33 px a frame, so from 400 the bee passes 590
    // after about 36 frames, before the time is up. In this test the time, not the height, decides
    // when it turns.
    EXPECT_NEAR(double(dive - climb), 42, 1) << "0.7 s at least, then within 50 px of the top";
    EXPECT_GT(s[dive].y, 590);
    size_t again = dive;
    while (again < s.size() && s[again].vy == -20) ++again;
    ASSERT_LT(again, s.size());
    EXPECT_EQ(s[again].vy, 10);
    // The dive goes by time alone: 42 frames at 20 * 32 / 60 = 10.67 px take the bee down about
    // 448 px.
    EXPECT_NEAR(double(again - dive), 42, 1) << "a 0.7 s dive";
    // The -15 is the ground's -12 with the bee's own speed of 3 added to it, the same in climbs
    // and dives.
    for (size_t k = climb; k < s.size(); ++k) EXPECT_EQ(s[k].vx, -15) << k;
}

// Climbing from low down takes longer than its 0.7 s: the height alone turns it, on the
// first frame that finds it above the window's height less 50 px.
TEST_F(MonsterBehaviourTest, AFlierClimbingFromLowDownTurnsOnceAboveFiftyPixelsBelowTheTop) {
    // There are 490 px to climb, about 92 frames or 1.5 s. At 8 px a frame to the left the bee
    // covers some 736 px meanwhile, so it is still on screen when it turns.
    Monster* bee = spawn(Name::Ong, engine::Vec2(950, 100));
    float before = 0;
    for (int i = 0; i < 200; ++i) {
        // Keeps the height from before the frame, so that after the loop it holds the last height
        // at which the bee was still climbing. The two bounds below then pin the turn to a single
        // frame.
        before = bee->getPositionY();
        frames(1);
        if (bee->getBody()->GetLinearVelocity().y == -20) break;
    }
    ASSERT_EQ(bee->getBody()->GetLinearVelocity().y, -20) << "it turned down";
    EXPECT_LE(before, 590) << "not before it was above 590 px";
    EXPECT_GT(bee->getPositionY(), 590);
    // One frame's climb is 5.33 px, so the turn must come below about 596.3 px, with 1 px of slack
    // for rounding.
    EXPECT_LT(bee->getPositionY(), 590 + 10.0f * 32 / 60 + 1) << "on the first frame above it";
}

TEST_F(MonsterBehaviourTest, AFlierIdleInThePoolDoesNotSteer) {
    Monster* bee = spawn(Name::Ong, engine::Vec2(600, 400));
    // Clearing the selected flag is what marks the bee as idle. It is well inside the screen, so
    // only the flag can be what keeps it from steering, and it drifts on at the ground's speed.
    bee->setIsSelected(false);
    frames(5);
    EXPECT_EQ(bee->getBody()->GetLinearVelocity(), b2Vec2(-12, 0));
}

TEST_F(MonsterBehaviourTest, AHitFlierFliesOnAndADeadOneIsFlungInAStraightLine) {
    Monster* bat = spawn(Name::Doi, engine::Vec2(900, 400));
    frames(2);
    bat->hitMonster(10);
    frames(2);
    EXPECT_EQ(bat->getBody()->GetLinearVelocity(), b2Vec2(-15, 10)) << "still climbing";
    bat->hitMonster(100);
    frames(1);
    ASSERT_EQ(bat->getMonsterStates(), State::Die);
    // Ten frames would be enough for gravity to bend the path or for the steering to set -15
    // again. The velocity stays at the fling's value because the gravity scale is 0 and a dead
    // flier no longer steers.
    frames(10);
    EXPECT_EQ(bat->getBody()->GetGravityScale(), 0);
    EXPECT_EQ(bat->getBody()->GetLinearVelocity(), b2Vec2(15, 15));
}

TEST_F(MonsterBehaviourTest, AJumpIsOneAtATimeAndLandingStopsTheBody) {
    Monster* boss = spawn(Name::BossCuop, engine::Vec2(700, 300));
    boss->jump();
    EXPECT_TRUE(boss->getIsJumping());
    EXPECT_EQ(boss->getBody()->GetLinearVelocity(), b2Vec2(0, 15));
    // A velocity that no jump would give, so a second jump would show at once by setting it back
    // to (0, 15).
    boss->getBody()->SetLinearVelocity(b2Vec2(5, 3));
    boss->jump();
    EXPECT_EQ(boss->getBody()->GetLinearVelocity(), b2Vec2(5, 3)) << "no second jump in the air";
    boss->onGround();
    EXPECT_FALSE(boss->getIsJumping());
    EXPECT_EQ(boss->getBody()->GetLinearVelocity(), b2Vec2(0, 0));
    boss->getBody()->SetLinearVelocity(b2Vec2(5, 0));
    // Without a jump in progress, landing must leave the velocity alone; stopping the body on
    // every ground contact would also stop one that is just moving along.
    boss->onGround();
    EXPECT_EQ(boss->getBody()->GetLinearVelocity(), b2Vec2(5, 0)) << "not jumping: nothing to end";
}

TEST_F(MonsterBehaviourTest, AFrozenMonsterThawsAfterHalfASecond) {
    Monster* m = spawn(Name::Linh, engine::Vec2(700, 300));
    frames(1);
    // Setting the state pauses nothing by itself; the next frame acts on it, pauses the monster
    // and starts the thaw.
    m->setMonsterStates(State::Freeze);
    frames(1);
    EXPECT_TRUE(m->isPaused());
    frames(1);  // the thaw's first step
    engine::Node* ice = m->getChildByTag(124);
    ASSERT_NE(ice, nullptr);
    EXPECT_EQ(static_cast<engine::Sprite*>(ice)->getSpriteFrameName(), "skillbang2.png");
    EXPECT_EQ(ice->getOpacity(), 200);
    // With 0.45 s gone the monster is still frozen, and the 0.1 s after it makes 0.55 s, past the
    // half second. Thawing has to undo everything: the pause, the state and the ice sprite tagged
    // 124.
    frames(1, 0.45f);
    EXPECT_TRUE(m->isPaused());
    frames(1, 0.1f);
    EXPECT_FALSE(m->isPaused());
    EXPECT_EQ(m->getMonsterStates(), State::Run);
    EXPECT_EQ(m->getChildByTag(124), nullptr);
}
