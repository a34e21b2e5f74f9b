// The hero: creation with and without a world, the profile he starts from, his body, the
// state and its twin, jumps, skins, dust, sounds, and the shared throw cooldown.
#include <gtest/gtest.h>

#include "HeroFixture.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Scene.h"
#include "engine/services/KeyValueStore.h"
#include "game/gameplay/BodyTag.h"
#include "game/gameplay/Ninja.h"

using engine::KeyValueStore;
using State = Ninja::NinjaState;

namespace {

KeyValueStore& kv() { return KeyValueStore::instance(); }

// The puffs are children of the hero's parent, not of the hero, so callers pass the scene.
int dustCount(engine::Node* parent) {
    int n = 0;
    for (engine::Node* c : parent->getChildren()) n += dynamic_cast<engine::ParticleSystem*>(c) != nullptr;
    return n;
}

// heroInScene() makes no request, so the hero is in Stand until a test asks for more. Repeated
// calls share one scene, and earlier heroes stay in it.
class NinjaTest : public herotest::HeroTest {
protected:
    // A hero in a running scene at (200, 500), as the level places him.
    Ninja* heroInScene(b2World* w = nullptr) {
        if (!scene) scene = runScene();
        Ninja* hero = Ninja::createWithWorld(w);
        scene->addChild(hero, 10, 1);
        hero->setPosition(200, 500);
        hero->setTransform(hero->getPosition());
        return hero;
    }
    // The frame names shown over n frames of dt, read after each frame.
    std::vector<std::string> shown(Ninja* hero, int n, float dt) {
        std::vector<std::string> out;
        for (int i = 0; i < n; ++i) {
            frames(1, dt);
            out.push_back(hero->getSpriteFrameName());
        }
        return out;
    }
    engine::Scene* scene = nullptr;
};

}  // namespace

// The profile is read at creation, and the log shows the order: armour, weapon, level, map, skill,
// money, health. The whole list is compared, so an extra line fails as much as a changed order.
// The money of 50 is what he gets here with none set by the test.
TEST_F(NinjaTest, StartsFromTheSavedProfileInItsOrder) {
    kv().setIntegerForKey("NINJA_GIAP_SELECTED", 3);  // not owned: taken as stored all the same
    kv().setIntegerForKey("NINJA_GIAP_STAR", 4);
    kv().setIntegerForKey("NINJA_AMKHI_SELECTED", 5);
    kv().setIntegerForKey("NINJA_SKILL_SELECTED", 2);
    kv().setIntegerForKey("NINJA_LEVEL", 6);
    kv().setIntegerForKey("NINJA_MAP", 4);
    kv().setStringForKey("userNameKey", "Lan <&> \"Mai\"");
    engine::LogCapture log;
    engine::RefPtr<Ninja> hero(Ninja::createWithWorld(nullptr));
    const std::vector<std::string> expected = {"loadinfo giap=3", "loadinfo amkhi=5",  "loadinfo level=6",
                                               "loadinfo map=4",  "loadinfo skill=2",  "loadinfo money=50",
                                               "ninja heath = 580.000000"};
    EXPECT_EQ(log.lines(), expected);
    EXPECT_EQ(hero->getNinjaName(), "Lan <&> \"Mai\"");
    EXPECT_EQ(hero->getLoaiGiap(), Ninja::LoaiGiap::Giap3);
    EXPECT_EQ(hero->getLoaiAmKhi(), AmKhi::LoaiAmKhi::PhiTieu5);
    EXPECT_EQ(hero->getLoaiSkill(), SpecialSkill::LoaiSpecialSkill::Fire);
    EXPECT_EQ(hero->getNinjaLevel(), 6);
    EXPECT_EQ(hero->getNinjaMap(), 4);
    EXPECT_EQ(hero->getNinjaScore(), 50);
    EXPECT_EQ(hero->getNinjaHeath(), 580);
    EXPECT_EQ(hero->getNinjaMana(), 0);
    EXPECT_EQ(hero->getNinjaJumpHeight(), 30);
    EXPECT_EQ(hero->getJumpCount(), 2);
    EXPECT_FALSE(hero->getIsJumping());
    EXPECT_EQ(hero->getNinjaState(), State::Stand);
    EXPECT_EQ(hero->getLastNinjaState(), State::Stand);
    EXPECT_EQ(engine::warningCountTotal(), 0) << "every hero frame is in the sheets";

    kv().setStringForKey("userNameKey", "");
    EXPECT_EQ(engine::RefPtr<Ninja>(Ninja::createWithWorld(nullptr))->getNinjaName(), "") << "a stored empty name";
}

// The stored values lie outside armour 0 to 3, the four skills and weapon 0 to 5. Each is replaced
// by 0 with one log line that names its key, and the hero then has armour 0's health of 200.
TEST_F(NinjaTest, StoredSelectionsOutsideTheirRangeReadAsZero) {
    struct Case {
        const char* key;
        int stored;
    };
    for (Case c : {Case{"NINJA_GIAP_SELECTED", 4}, Case{"NINJA_GIAP_SELECTED", -1}, Case{"NINJA_SKILL_SELECTED", 7},
                   Case{"NINJA_AMKHI_SELECTED", 6}, Case{"NINJA_AMKHI_SELECTED", -2}}) {
        kv().setIntegerForKey(c.key, c.stored);
        engine::LogCapture log;
        engine::RefPtr<Ninja> hero(Ninja::createWithWorld(nullptr));
        EXPECT_EQ(int(hero->getLoaiGiap()), 0) << c.key << "=" << c.stored;
        EXPECT_EQ(int(hero->getLoaiSkill()), 0) << c.key << "=" << c.stored;
        EXPECT_EQ(int(hero->getLoaiAmKhi()), 0) << c.key << "=" << c.stored;
        EXPECT_EQ(hero->getNinjaHeath(), 200) << "a skin and a maximum health to divide by";
        EXPECT_EQ(log.countContaining(c.key), 1) << "one line naming what was wrong";
        // Puts the key back in range so that the next case has a single wrong value.
        kv().setIntegerForKey(c.key, 0);
    }
}

TEST_F(NinjaTest, WithoutAWorldHeHasNoBodyAndEveryRequestStaysOffBox2D) {
    Ninja* hero = heroInScene();
    EXPECT_EQ(hero->getWorld(), nullptr);
    EXPECT_EQ(hero->getBody(), nullptr);
    EXPECT_EQ(hero->getTag(), BodyTag::Hero);
    // Everything the shop, the pause panel and a stray call could ask of him.
    hero->PlayAction(State::Run);
    frames(2);
    hero->jump();
    frames(2);
    hero->onGround();
    hero->PlayAction(State::Attack);
    hero->PlayAction(State::Throw);
    hero->setTransform(engine::Vec2(10, 10));
    // Asking for a body outright must also do nothing when there is no world to make it in.
    hero->setBox2D();
    frames(3);
    EXPECT_EQ(hero->getBody(), nullptr);
    // The run's puff stays when the jump adds one, and the landing's puff replaces the jump's,
    // which leaves two.
    EXPECT_EQ(dustCount(scene), 2) << "his run loop and dust work without a world";
}

// The world's gravity of -10 times the body's gravity scale of 10 gives the -100 of the name. The
// radius of 1.5625 m is 50 px at 32 px to the metre.
TEST_F(NinjaTest, HisBodyIsAHeavyFixedCircleThatFallsAtAHundredMetresPerSecondSquared) {
    b2World* w = makeWorld();
    Ninja* hero = heroInScene(w);
    b2Body* body = hero->getBody();
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(w->GetBodyCount(), 1);
    EXPECT_EQ(body->GetType(), b2_dynamicBody);
    EXPECT_TRUE(body->IsFixedRotation());
    EXPECT_TRUE(body->IsBullet());
    EXPECT_EQ(body->GetGravityScale(), 10);
    // reinterpret_cast adjusts nothing, so the address stored in the body must be that of his
    // engine::Node part, and it has to be read back as that same type.
    EXPECT_EQ(reinterpret_cast<engine::Node*>(body->GetUserData().pointer), hero);
    const b2Fixture* f = body->GetFixtureList();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->GetShape()->GetType(), b2Shape::e_circle);
    EXPECT_FLOAT_EQ(f->GetShape()->m_radius, 1.5625f);
    EXPECT_EQ(f->GetDensity(), 1);
    EXPECT_EQ(f->GetFriction(), 0);
    EXPECT_EQ(f->GetRestitution(), 0);
    EXPECT_FALSE(f->IsSensor());
    EXPECT_FLOAT_EQ(body->GetPosition().x, 200 / 32.0f);
    EXPECT_FLOAT_EQ(body->GetPosition().y, 500 / 32.0f);
    EXPECT_EQ(body->GetAngle(), 0);

    scene->addChild(herotest::WorldStepper::create(w));
    // Six steps add up to 0.1 s, and 0.1 * -100 is the fall speed of -10 expected below.
    frames(6, 0.1f / 6);
    EXPECT_NEAR(body->GetLinearVelocity().y, -10, 0.01);
    EXPECT_NEAR(hero->getPositionY(), body->GetPosition().y * 32, 0.01);
}

// jump() leaves the playing to the update, which compares the state with the last one it handled.
// Two calls before one update take the state to JumpAgain, but a single play follows and uses up
// one jump, 2 to 1.
TEST_F(NinjaTest, AStateSetTwiceBetweenUpdatesIsPlayedOnce) {
    Ninja* hero = heroInScene();
    hero->PlayAction(State::Run);
    frames(2);
    audio->clear();
    hero->jump();
    hero->jump();
    EXPECT_EQ(hero->getNinjaState(), State::JumpAgain);
    frames(1);
    EXPECT_EQ(played(), std::vector<std::string>{"jump.mp3"});
    EXPECT_EQ(hero->getJumpCount(), 1);
    EXPECT_EQ(hero->getLastNinjaState(), State::JumpAgain);
}

// PlayAction does not bring the last state up to date, so the next update sees a change and plays
// Run again. After that the two states agree and further updates are silent, which is why the
// sound count stops at 2.
TEST_F(NinjaTest, APlayActionPlaysAtOnceAndAgainAtTheNextUpdate) {
    Ninja* hero = heroInScene();
    hero->PlayAction(State::Run);
    EXPECT_EQ(timesPlayed("groundon.mp3"), 1);
    EXPECT_EQ(dustCount(scene), 1);
    engine::Node* first = nullptr;
    for (engine::Node* c : scene->getChildren())
        if (dynamic_cast<engine::ParticleSystem*>(c)) first = c;
    ASSERT_NE(first, nullptr);
    // The puff sits at the hero's feet: 20 left of his (200, 500) and 50 below, which is his
    // body's radius in px.
    EXPECT_EQ(first->getPosition(), engine::Vec2(180, 450));
    EXPECT_EQ(first->getOpacity(), 100);
    EXPECT_EQ(first->getLocalZOrder(), 10);
    frames(1);
    EXPECT_EQ(timesPlayed("groundon.mp3"), 2);
    EXPECT_EQ(dustCount(scene), 1) << "the second puff replaces the first";
    frames(5);
    EXPECT_EQ(timesPlayed("groundon.mp3"), 2);
    // Six seconds outlast the 5 s puff.
    frames(6, 1.0f);
    EXPECT_EQ(dustCount(scene), 0) << "a finished puff removes itself";
}

// Tracks the jump count, which falls when the update plays a jump and goes back to 2 in
// onGround(). The update plays only a changed state, so successive jumps have to alternate between
// Jump (3) and JumpAgain (4) to be noticed.
TEST_F(NinjaTest, TwoJumpsBeforeLandingEachRequestAChangeOfState) {
    b2World* w = makeWorld();
    Ninja* hero = heroInScene(w);
    hero->PlayAction(State::Run);
    frames(2);
    audio->clear();

    hero->jump();  // 2 -> 3
    frames(1);
    EXPECT_EQ(hero->getJumpCount(), 1);
    // Nothing steps the world here, so the jump's 30 is read back before gravity can lower it.
    EXPECT_EQ(hero->getBody()->GetLinearVelocity(), b2Vec2(0, 30));
    frames(1);
    EXPECT_EQ(hero->getSpriteFrameName(), "Ninja1Nhay.png") << "the take-off frame";

    hero->jump();  // 3 -> 4: a change, so it is played
    EXPECT_EQ(hero->getNinjaState(), State::JumpAgain);
    frames(1);
    EXPECT_EQ(hero->getJumpCount(), 0);
    const std::vector<std::string> flip = {"Ninja1Nhay.png",  "Ninja1Nhay1.png", "Ninja1Nhay2.png",
                                           "Ninja1Nhay3.png", "Ninja1Nhay4.png", "Ninja1Nhay5.png"};
    // Steps of 0.0501 s fall just past each 0.05 s picture change: the sixth reading, after 5 *
    // 0.0501 = 0.2505 s, shows the sixth picture. One step more wraps to the first, as the flip
    // loops.
    EXPECT_EQ(shown(hero, 6, 0.0501f), flip);
    EXPECT_EQ(timesPlayed("jump.mp3"), 2);

    hero->jump();  // 4 -> 3 with no jump left: nothing stops, nothing plays
    EXPECT_EQ(hero->getNinjaState(), State::Jump);
    frames(1, 0.0501f);
    EXPECT_EQ(hero->getSpriteFrameName(), "Ninja1Nhay.png") << "the flip goes on";
    EXPECT_EQ(timesPlayed("jump.mp3"), 2);
    EXPECT_EQ(dustCount(scene), 3) << "the run's puff and both jumps' puffs";

    hero->onGround();
    EXPECT_EQ(hero->getJumpCount(), 2);
    EXPECT_EQ(hero->getNinjaState(), State::Run);
    frames(1);
    EXPECT_EQ(timesPlayed("groundon.mp3"), 2) << "played, and replayed by the update";
    EXPECT_EQ(dustCount(scene), 3) << "the landing replaces only the last jump's puff";
}

// The armour is read at creation, so it is stored before each hero is made. Armour 1 runs in the
// order 1, 3, 2, 5, 4, 6, so its list must not be put in numeric order. The seventh name repeats
// the first because the run loops.
TEST_F(NinjaTest, EverySkinShowsItsOwnFramesInItsOrder) {
    struct Case {
        int armour;
        std::vector<std::string> run;
        std::string death;
    };
    const Case cases[] = {
        {0, {"ninja1chay1.png", "ninja1chay2.png", "ninja1chay3.png", "ninja1chay4.png", "ninja1chay5.png",
             "ninja1chay6.png", "ninja1chay1.png"}, "ninja1chet-4.png"},
        {1, {"Ninja2Run1.png", "Ninja2Run3.png", "Ninja2Run2.png", "Ninja2Run5.png", "Ninja2Run4.png",
             "Ninja2Run6.png", "Ninja2Run1.png"}, "Ninja2Die4.png"},
        {2, {"Ninja3Run1.png", "Ninja3Run2.png", "Ninja3Run3.png", "Ninja3Run4.png", "Ninja3Run5.png",
             "Ninja3Run6.png", "Ninja3Run1.png"}, "Ninja3Die4.png"},
        {3, {"Ninja4Run1.png", "Ninja4Run2.png", "Ninja4Run3.png", "Ninja4Run4.png", "Ninja4Run5.png",
             "Ninja4Run6.png", "Ninja4Run1.png"}, "Ninja4Die4.png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("armour " + std::to_string(c.armour));
        kv().setIntegerForKey("NINJA_GIAP_SELECTED", c.armour);
        Ninja* hero = heroInScene();
        frames(1);
        EXPECT_EQ(hero->getSpriteFrameName(), c.run[0]) << "the stand loop";
        hero->PlayAction(State::Run);
        frames(1);  // the update replays Run, which restarts the loop
        EXPECT_EQ(shown(hero, 7, 0.1001f), c.run);

        audio->clear();
        hero->PlayAction(State::Dead);
        EXPECT_EQ(played(), std::vector<std::string>{"ninjadead.mp3"});
        // One second is enough for the death to finish. It does not loop, so no action is left
        // afterwards.
        frames(10, 0.1f);
        EXPECT_EQ(hero->getSpriteFrameName(), c.death) << "the last death frame stays";
        EXPECT_EQ(hero->getNumberOfRunningActions(), 0u);
    }
}

// Once he is dead, PlayAction, jump() and onGround() have no effect, and a second Dead is ignored
// too. One frame runs before the recorder is cleared, so the update has already dealt with the
// change to Dead and a later sound can come only from the requests.
TEST_F(NinjaTest, DeathIsFinal) {
    Ninja* hero = heroInScene();
    hero->PlayAction(State::Run);
    frames(2);
    hero->PlayAction(State::Dead);
    frames(1);
    audio->clear();
    for (State s : {State::Run, State::Stand, State::Jump, State::Attack, State::Throw, State::Dead})
        hero->PlayAction(s);
    hero->jump();
    hero->onGround();
    frames(3);
    EXPECT_EQ(hero->getNinjaState(), State::Dead);
    EXPECT_EQ(hero->getJumpCount(), 2);
    EXPECT_TRUE(played().empty());
}

// setNinjaState() changes the state without playing it, and the update then brings the last state
// level without playing Dead either. From then on PlayAction(Dead) is refused, so a caller who
// wants the death frames and sound must use PlayAction in the first place.
TEST_F(NinjaTest, TheLevelsGameOverSetsDeadWithoutDeathFramesOrSound) {
    Ninja* hero = heroInScene();
    hero->PlayAction(State::Run);
    frames(3, 0.1f);
    audio->clear();
    hero->setNinjaState(State::Dead);
    frames(1, 0.1f);
    EXPECT_EQ(hero->getLastNinjaState(), State::Dead);
    EXPECT_TRUE(played().empty());
    EXPECT_NE(hero->getSpriteFrameName().find("chay"), std::string::npos) << "the run loop goes on";
    hero->PlayAction(State::Dead);
    frames(5, 0.1f);
    EXPECT_TRUE(played().empty());
}

// A throw must not stop the run loop: he goes on running while the state reads Throw. The actions
// are counted after the run's replay, then compared both at once and after the update has seen the
// throw.
TEST_F(NinjaTest, AThrowLeavesTheRunLoopRunning) {
    Ninja* hero = heroInScene();
    hero->PlayAction(State::Run);
    frames(2);
    const size_t actions = hero->getNumberOfRunningActions();
    ASSERT_GT(actions, 0u);
    hero->PlayAction(State::Throw);
    EXPECT_EQ(hero->getNumberOfRunningActions(), actions);
    frames(1);
    EXPECT_EQ(hero->getNumberOfRunningActions(), actions);
    EXPECT_EQ(hero->getNinjaState(), State::Throw);
}

// time_to_fire is one global value that each creation sets to 0.1 and each hero's update lowers by
// the frame's time. Three frames of 0.02 leave 0.04; with two heroes one frame takes 2 * 0.02,
// from 0.1 to 0.06.
TEST_F(NinjaTest, TheThrowCooldownIsSharedByEveryHero) {
    engine::Scene* s = runScene();
    Ninja* level = Ninja::createWithWorld(nullptr);
    EXPECT_FLOAT_EQ(time_to_fire, 0.1f);
    s->addChild(level);
    frames(3, 0.02f);
    EXPECT_NEAR(time_to_fire, 0.04f, 1e-5);

    // The pause panel's hero resets the level hero's cooldown too.
    Ninja* panel = Ninja::createWithWorld(nullptr);
    EXPECT_FLOAT_EQ(time_to_fire, 0.1f);
    s->addChild(panel);
    frames(1, 0.02f);
    EXPECT_NEAR(time_to_fire, 0.06f, 1e-5) << "each hero's update lowers the one value";
    // Ten frames with two heroes take 10 * 0.04 = 0.4, from 0.06 down to -0.34.
    frames(10, 0.02f);
    EXPECT_LT(time_to_fire, 0) << "no lower bound";
}

// setLoaiGiap() keeps a value outside 0 to 3 as it is, unlike creation, which falls back to 0. The
// animation makers then return null and play no sound, so their callers have to expect null.
TEST_F(NinjaTest, NoSkinStartsNothing) {
    Ninja* hero = heroInScene();
    frames(1);
    hero->setLoaiGiap(Ninja::LoaiGiap(7));
    audio->clear();
    EXPECT_EQ(hero->RunAnimation(), nullptr);
    EXPECT_EQ(hero->JumpAnimation(), nullptr);
    EXPECT_EQ(hero->DeadAnimation(), nullptr);
    EXPECT_EQ(hero->StandAnimation(), nullptr);
    EXPECT_EQ(hero->WalkAnimation(), nullptr);
    EXPECT_TRUE(played().empty());
}

TEST_F(NinjaTest, AHeroLeavesNothingBehind) {
    // Counted before the scene exists, so scene, hero and dust must all be gone at the end.
    const long before = engine::Node::liveNodeCount();
    {
        Ninja* hero = heroInScene();
        hero->PlayAction(State::Run);
        hero->jump();
        frames(3);
        scene->removeAllChildren();
    }
    frames(1);
    // The reset lets go of the running scene and the drain drops the references still waiting in
    // the pool, so the counts are comparable only after both. The scene pointer must not be used
    // from here on.
    engine::Director::getInstance()->reset();
    engine::AutoreleasePool::instance().drain();
    EXPECT_EQ(engine::Node::liveNodeCount(), before);
}
