// The hero's strike and throw, the damage he takes, and the shop's three try-outs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "HeroFixture.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Scene.h"
#include "engine/services/KeyValueStore.h"
#include "game/gameplay/AmKhi.h"
#include "game/gameplay/BodyTag.h"
#include "game/gameplay/Monster.h"
#include "game/gameplay/Ninja.h"
#include "game/gameplay/SpecialSkill.h"

using engine::KeyValueStore;
using State = Ninja::NinjaState;
using Skill = SpecialSkill::LoaiSpecialSkill;

namespace {

// Puts the hero into a scene, asks him for a strike, a throw, a hit or a shop try-out, lets a
// counted number of 1/60 s frames pass, and judges the result by what can be seen: scene children,
// frame names, bodies and recorded sounds. hero() builds him and empties the sound record, so
// later counts hold just what the test itself caused. Stored choices such as the armour are
// written before hero() is called. Cases of one test share a scene, so a loop takes out its hero
// or empties the scene before the next round.
KeyValueStore& kv() { return KeyValueStore::instance(); }

// Looks at direct children only, and the cast also accepts classes derived from T. The list is a
// copy of borrowed pointers: children may be removed while looping over it, but a pointer must not
// be used once its node is gone.
template <class T>
std::vector<T*> childrenOf(engine::Node* parent) {
    std::vector<T*> out;
    for (engine::Node* c : parent->getChildren())
        if (auto* t = dynamic_cast<T*>(c)) out.push_back(t);
    return out;
}

// The plain sprites of parent whose frame name starts with prefix (bursts, splashes).
std::vector<engine::Sprite*> spritesShowing(engine::Node* parent, const std::string& prefix) {
    std::vector<engine::Sprite*> out;
    // rfind with position 0 can match only at the very start, so this is a prefix test: "NinjaMau"
    // accepts "NinjaMau3.png".
    for (engine::Sprite* s : childrenOf<engine::Sprite>(parent))
        if (s->getSpriteFrameName().rfind(prefix, 0) == 0) out.push_back(s);
    return out;
}

class NinjaAttacksTest : public herotest::HeroTest {
protected:
    // A hero as the level places him, at (200, 500), running and showing his 140 px frames.
    Ninja* hero(b2World* w = nullptr) {
        // Made once per test and reused by later hero() calls, so heroes from earlier calls remain
        // siblings unless the test removes them.
        if (!scene) scene = runScene();
        Ninja* h = Ninja::createWithWorld(w);
        scene->addChild(h, 10, 1);
        h->setPosition(200, 500);
        // Comes after setPosition because it takes its argument from the node's new position.
        h->setTransform(h->getPosition());
        h->PlayAction(State::Run);
        // His frames must be showing before a test relies on his width: half of 140 px is 70,
        // which puts his right edge at x 270, the point many spawn checks use.
        frames(2);
        audio->clear();
        return h;
    }
    // Null until the first hero() call.
    engine::Scene* scene = nullptr;
};

}  // namespace

TEST_F(NinjaAttacksTest, AThrowNeedsTheCooldownAtZeroOrBelow) {
    kv().setIntegerForKey("NINJA_AMKHI_SELECTED", 5);
    kv().setIntegerForKey("NINJA_AMKHI_STAR", 15);
    b2World* w = makeWorld();
    Ninja* h = hero(w);
    struct Case {
        float cooldown;
        bool throws;
    };
    // The three values stand just above, on and below the limit, so both a strict and a loose
    // comparison at zero would be told apart.
    for (Case c : {Case{0.0001f, false}, Case{0.0f, true}, Case{-0.5f, true}}) {
        // Clears away the weapon of the round before, so that a count of 1 means a new throw. The
        // body is destroyed while the weapon can still name it, and the pointer is then cleared so
        // that the weapon does not leave the scene holding a dead body.
        for (AmKhi* old : childrenOf<AmKhi>(scene)) {
            w->DestroyBody(old->getBody());
            old->setBody(nullptr);
            old->removeFromParent();
        }
        audio->clear();
        // The cooldown is a global, set here after hero() has run its frames. No frame passes
        // before the checks, so the refused throw can be compared with the exact value.
        time_to_fire = c.cooldown;
        h->PlayAction(State::Throw);
        const auto weapons = childrenOf<AmKhi>(scene);
        if (!c.throws) {
            EXPECT_TRUE(weapons.empty()) << c.cooldown;
            EXPECT_TRUE(played().empty()) << c.cooldown;
            EXPECT_EQ(time_to_fire, c.cooldown) << "the cooldown is not reset";
            continue;
        }
        ASSERT_EQ(weapons.size(), 1u) << c.cooldown;
        AmKhi* weapon = weapons.front();
        EXPECT_EQ(weapon->getLocalZOrder(), 10);
        EXPECT_EQ(weapon->getTag(), BodyTag::HeroWeapon);
        EXPECT_EQ(weapon->getAttackIndex(), 80) << "kind 5 with 15 stars";
        EXPECT_EQ(weapon->getPosition(), engine::Vec2(270, 500)) << "his right edge at his height";
        b2Body* body = weapon->getBody();
        ASSERT_NE(body, nullptr);
        EXPECT_TRUE(body->IsBullet());
        // Bodies are measured in metres at 32 px each: 270 px is 8.4375 m and 500 px is 15.625 m.
        EXPECT_FLOAT_EQ(body->GetPosition().x, 270 / 32.0f);
        EXPECT_FLOAT_EQ(body->GetPosition().y, 500 / 32.0f);
        EXPECT_EQ(body->GetLinearVelocity(), b2Vec2(50, 0));
        EXPECT_EQ(played(), std::vector<std::string>{"fire.mp3"});
        EXPECT_FLOAT_EQ(time_to_fire, 0.1f);
    }
}

TEST_F(NinjaAttacksTest, TouchesATwentiethApartThrowOneWeaponAndOnesFifteenHundredthsApartTwo) {
    Ninja* h = hero(makeWorld());
    // Six frames are 0.1 s, the cooldown that a throw sets.
    frames(6);  // the creation's cooldown has run out
    h->PlayAction(State::Throw);
    frames(3);  // 0.05 s, and the replay of the request in between
    h->PlayAction(State::Throw);
    EXPECT_EQ(childrenOf<AmKhi>(scene).size(), 1u);
    frames(6);  // 0.15 s after the first
    h->PlayAction(State::Throw);
    EXPECT_EQ(childrenOf<AmKhi>(scene).size(), 2u);
    EXPECT_EQ(timesPlayed("fire.mp3"), 2);
    EXPECT_EQ(h->getNinjaState(), State::Throw) << "the state stays Throw";
}

TEST_F(NinjaAttacksTest, TheStrikeHopsAndReleasesItsProjectileFourTenthsIntoItsRestart) {
    b2World* w = makeWorld();
    Ninja* h = hero(w);
    h->PlayAction(State::Attack);
    // Read before any frame has run, so the hop is given by the request itself and gravity has not
    // yet reduced it.
    EXPECT_EQ(h->getBody()->GetLinearVelocity(), b2Vec2(0, 30));
    EXPECT_TRUE(played().empty()) << "the strike itself plays no sound";
    frames(1);  // the update replays the request and starts the strike again
    // Times count from the restart: 23 frames are 0.38 s, the next 3 make 0.43 s, and the last 9
    // make 0.58 s, just past the strike's end at 0.55 s.
    frames(23);
    EXPECT_TRUE(childrenOf<SpecialSkill>(scene).empty()) << "not before 0.4 s";
    EXPECT_EQ(h->getSpriteFrameName().rfind("Ninja1Chem", 0), 0u);
    frames(3);
    ASSERT_EQ(childrenOf<SpecialSkill>(scene).size(), 1u) << "at 0.4 s, within a frame";
    EXPECT_EQ(played(), std::vector<std::string>{"specialskill.mp3"}) << "the skill's own creation sound";
    EXPECT_EQ(spritesShowing(scene, "chuongkiem_green").size(), 1u);
    EXPECT_EQ(h->getNinjaState(), State::Attack);
    frames(9);  // 0.55 s for armour 0's eleven frames
    EXPECT_EQ(h->getNinjaState(), State::Run);
    EXPECT_EQ(h->getSpriteFrameName().rfind("ninja1chay", 0), 0u);
}

// The strike runs its armour's frames at 0.05 s each and then returns to Run: 11 frames
// for armour 0, 10 for armours 1 to 3.
TEST_F(NinjaAttacksTest, TheStrikeReturnsToRunWhenItsArmoursFramesEnd) {
    const struct Case {
        int armour;
        float seconds;
    } cases[] = {{0, 0.55f}, {1, 0.5f}, {2, 0.5f}, {3, 0.5f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "armour " << c.armour);
        kv().setIntegerForKey("NINJA_GIAP_SELECTED", c.armour);
        Ninja* h = hero(makeWorld());
        h->PlayAction(State::Attack);
        frames(1);  // the update replays the request and starts the strike again
        int attackFrames = 0;
        // The limit of 120 frames, 2 s, ends the loop if the strike never returns to Run; the
        // state check below then fails instead of the test hanging.
        while (h->getNinjaState() == State::Attack && attackFrames < 120) {
            frames(1);
            ++attackFrames;
        }
        EXPECT_EQ(h->getNinjaState(), State::Run);
        // 0.55 s is 33 frames and 0.5 s is 30, so a tolerance of one frame still tells the two
        // lengths apart.
        EXPECT_NEAR(attackFrames, c.seconds * 60, 1.0) << "frames of 1/60 s from the restart to Run";
        scene->removeAllChildren();  // the hero and his projectile go before their world
        world.reset();
    }
}

TEST_F(NinjaAttacksTest, AJumpWithinFourTenthsOfTheStrikeCancelsItsProjectile) {
    Ninja* h = hero(makeWorld());
    h->PlayAction(State::Attack);
    // Ten frames are 0.17 s, well before the release. The 40 after the jump reach 0.83 s, so a
    // projectile that was merely late would have shown up.
    frames(10);
    h->jump();
    frames(40);
    EXPECT_TRUE(childrenOf<SpecialSkill>(scene).empty());
    EXPECT_EQ(h->getNinjaState(), State::Jump);
}

TEST_F(NinjaAttacksTest, EachSkillKindSpawnsAtItsOwnPointWithItsBurst) {
    struct Case {
        Skill kind;
        engine::Vec2 spawn, burst;
        const char* burstFrames;
        float attack;
    };
    // Hero at (200, 500), 140 px wide; 15 skill stars, which only kind 3 counts.
    const Case cases[] = {
        {Skill::Poison, {270, 480}, {250, 480}, "chuongkiem_green", 50},
        {Skill::Lightning, {100, 480}, {250, 490}, "skillbangchem", 60},
        {Skill::Fire, {270, 510}, {250, 480}, "chuongkiem_red", 70},
        {Skill::Ice, {270, 480}, {250, 480}, "chuongkiem_blue", 230},
    };
    kv().setIntegerForKey("NINJA_SKILL_STAR", 15);
    for (const Case& c : cases) {
        // Must come before makeWorld() is called again, so that nodes with bodies do not outlast
        // the world those belong to. In the first round there is no scene yet.
        if (scene) scene->removeAllChildren();
        Ninja* h = hero(makeWorld());  // never stepped, so he stays where he is
        h->setLoaiSkill(c.kind);
        h->PlayAction(State::Attack);
        // Half a second is late enough for the release at 0.4 s and early enough to catch the
        // burst, which lives for 0.5 s. The 31 frames further down bring the total to 1.02 s, when
        // it must be gone.
        frames(30);
        const auto skills = childrenOf<SpecialSkill>(scene);
        ASSERT_EQ(skills.size(), 1u) << int(c.kind);
        SpecialSkill* s = skills.front();
        EXPECT_EQ(s->getLocalZOrder(), 10);
        EXPECT_EQ(s->getSpecialSkillHienTai(), c.kind);
        EXPECT_EQ(s->getAttackIndex(), c.attack) << int(c.kind);
        ASSERT_NE(s->getBody(), nullptr);
        // The skill already has a velocity, but the world is not stepped, so its body still stands
        // on the spawn point. Times 32 turns metres back into pixels.
        EXPECT_FLOAT_EQ(s->getBody()->GetPosition().x * 32, c.spawn.x) << int(c.kind);
        EXPECT_FLOAT_EQ(s->getBody()->GetPosition().y * 32, c.spawn.y) << int(c.kind);
        EXPECT_EQ(s->getBody()->GetLinearVelocity(), b2Vec2(20, 0));
        const auto bursts = spritesShowing(scene, c.burstFrames);
        ASSERT_EQ(bursts.size(), 1u) << int(c.kind);
        EXPECT_EQ(bursts.front()->getPosition(), c.burst) << int(c.kind);
        EXPECT_EQ(bursts.front()->getLocalZOrder(), 10);
        frames(31);
        EXPECT_TRUE(spritesShowing(scene, c.burstFrames).empty()) << "five frames at 0.1 s, then gone";
    }
}

TEST_F(NinjaAttacksTest, WithoutAWorldOrAParentTheThrowAndTheStrikeMakeNothing) {
    b2World* w = makeWorld();
    // He has no parent to keep him alive, so the test holds the reference itself.
    engine::RefPtr<Ninja> loose(Ninja::createWithWorld(w));  // never added to a layer
    Ninja* worldless = hero();
    audio->clear();
    // Each hero lacks one thing: the first has a world but no parent, the second a parent but no
    // world.
    for (Ninja* h : {loose.get(), worldless}) {
        time_to_fire = 0;
        h->PlayAction(State::Throw);
        EXPECT_EQ(time_to_fire, 0) << "no throw was made";
        h->AttackAnimation1();
    }
    // 40 frames, 0.67 s, pass both the release at 0.4 s and the end of the strike at 0.55 s.
    frames(40);
    EXPECT_TRUE(childrenOf<AmKhi>(scene).empty());
    EXPECT_TRUE(childrenOf<SpecialSkill>(scene).empty());
    for (const char* sound : {"fire.mp3", "specialskill.mp3"}) EXPECT_EQ(timesPlayed(sound), 0) << sound;
    EXPECT_EQ(worldless->getNinjaState(), State::Run) << "his strike still ends in Run";
    // A weapon or skill that made its body before finding out that it had no parent would raise
    // this count.
    EXPECT_EQ(w->GetBodyCount(), 1) << "only the loose hero's own body";
}

TEST_F(NinjaAttacksTest, BossProjectileDamage) {
    struct Case {
        float health, damage, after;
        bool deadBefore, hurtSound, splash, dies;
    };
    const Case cases[] = {
        {50, 60, 0, false, false, true, true},     // health 0, splash, death
        {30, 30, 0, false, false, true, true},     // exactly to 0 is death too
        {200, 30, 170, false, true, true, false},  // hurt sound and splash
        {20, 30, 0, true, false, false, false},    // a dead hero only keeps 0 at the least
    };
    for (const Case& c : cases) {
        Ninja* h = hero();
        h->setNinjaHeath(c.health);
        // Sets the state directly instead of asking for the death action, so no death sound enters
        // the record before the hit.
        if (c.deadBefore) h->setNinjaState(State::Dead);
        h->collisionAmKhiMonster(c.damage);
        // The floor at work: 50 - 60 gives -10 and is kept as 0, and so does 20 - 30 for the hero
        // who is already dead.
        EXPECT_EQ(h->getNinjaHeath(), c.after) << c.health << " - " << c.damage;
        EXPECT_EQ(timesPlayed("ninjahurt.mp3"), c.hurtSound ? 1 : 0) << c.health << " - " << c.damage;
        EXPECT_EQ(spritesShowing(h, "NinjaMau").size(), c.splash ? 1u : 0u) << c.health << " - " << c.damage;
        EXPECT_EQ(timesPlayed("ninjadead.mp3"), c.dies ? 1 : 0) << c.health << " - " << c.damage;
        if (c.dies) {
            EXPECT_EQ(h->getNinjaState(), State::Dead);
        }
        h->removeFromParent();
    }
}

// Differs from the projectile in two ways: 50 - 60 stays at -10, and a dead hero keeps his 100
// instead of losing 30.
TEST_F(NinjaAttacksTest, AMonstersTouchHasNoLowerBound) {
    struct Case {
        float health, attack, after;
        bool deadBefore, hurtSound, splash, dies;
    };
    const Case cases[] = {
        {50, 60, -10, false, false, true, true},   // below 0: death frames and sound, no hurt sound
        {200, 30, 170, false, true, true, false},  // hurt sound and splash
        {100, 30, 100, true, false, false, false}, // a dead hero is left alone
    };
    // No world and none of its frames: only its attack matters here.
    engine::RefPtr<Monster> monster(Monster::createMonsterWithName(Monster::MonsterName::Nhim, nullptr, 0));
    for (const Case& c : cases) {
        monster->setAttackIndex(c.attack);
        Ninja* h = hero();
        h->setNinjaHeath(c.health);
        if (c.deadBefore) h->setNinjaState(State::Dead);
        h->collisionMonster(monster.get());
        EXPECT_EQ(h->getNinjaHeath(), c.after) << c.health << " - " << c.attack;
        EXPECT_EQ(timesPlayed("ninjahurt.mp3"), c.hurtSound ? 1 : 0) << c.health << " - " << c.attack;
        EXPECT_EQ(spritesShowing(h, "NinjaMau").size(), c.splash ? 1u : 0u) << c.health << " - " << c.attack;
        EXPECT_EQ(timesPlayed("ninjadead.mp3"), c.dies ? 1 : 0) << c.health << " - " << c.attack;
        // Gives the updates, which replay the current state, a chance to repeat the death sound.
        frames(3);
        EXPECT_EQ(timesPlayed("ninjadead.mp3"), c.dies ? 1 : 0) << "death is played once";
        if (c.dies) {
            EXPECT_EQ(h->getNinjaState(), State::Dead);
            // If this touch counted, health would go from -10 to -70.
            h->collisionMonster(monster.get());
            EXPECT_EQ(h->getNinjaHeath(), c.after) << "touches on the dead hero are ignored";
        }
        h->removeFromParent();
    }
}

TEST_F(NinjaAttacksTest, HealthRunningOutEndsInDeathOnce) {
    Ninja* h = hero();
    h->setNinjaHeath(40);
    h->collisionAmKhiMonster(60);
    h->collisionAmKhiMonster(60);  // a second projectile in the same step
    frames(10);                    // and the next updates, which replay the state
    h->collisionAmKhiMonster(60);
    EXPECT_EQ(timesPlayed("ninjadead.mp3"), 1);
    // The first splash is still on show after 10 frames, as one lasts for more than 14, so a count
    // of 1 means that no second one was added.
    EXPECT_EQ(spritesShowing(h, "NinjaMau").size(), 1u) << "later hits on the dead hero show nothing";
    EXPECT_EQ(h->getNinjaState(), State::Dead);
    EXPECT_EQ(h->getNinjaHeath(), 0);
}

TEST_F(NinjaAttacksTest, TheSplashIsAMirroredChildThatOutlivesHisStoppedActions) {
    Ninja* h = hero();
    h->hurt();
    h->hurt();
    auto splashes = spritesShowing(h, "NinjaMau1.png");
    // An assertion that stops the test, because the lines below index into the list.
    ASSERT_EQ(splashes.size(), 2u) << "each call adds its own";
    EXPECT_EQ(splashes[0]->getPosition(), engine::Vec2(70, 70));
    EXPECT_EQ(splashes[0]->getScaleX(), -1);
    EXPECT_EQ(splashes[0]->getLocalZOrder(), 2);
    // If the splash were animated or removed by an action of the hero, this call would cut it off
    // and the sprite would stay on him for good.
    h->PlayAction(State::Run);  // stops every action of the hero
    frames(14);
    EXPECT_EQ(spritesShowing(h, "NinjaMau3.png").size(), 2u);
    frames(7);
    EXPECT_TRUE(spritesShowing(h, "NinjaMau").empty()) << "gone after its three frames";
}

TEST_F(NinjaAttacksTest, TheWeaponTryOutFliesOffAndOnlyKindZeroKeepsStill) {
    for (int k = 0; k <= 5; ++k) {
        Ninja* h = hero();
        h->fire(AmKhi::LoaiAmKhi(k));
        const auto weapons = childrenOf<AmKhi>(scene);
        ASSERT_EQ(weapons.size(), 1u) << k;
        AmKhi* weapon = weapons.front();
        EXPECT_EQ(weapon->getBody(), nullptr);
        EXPECT_EQ(weapon->getPosition(), engine::Vec2(270, 500));
        EXPECT_EQ(weapon->getLocalZOrder(), 10);
        frames(31);  // 0.5 s
        // 31 frames are 0.517 s, which at 400 degrees a second is about 207; the tolerance of 7
        // allows for that extra frame.
        EXPECT_NEAR(weapon->getRotation(), k == 0 ? 0 : 200, 7) << k << ": 400 degrees a second";
        // From x 270 to 927 in 0.9 s is 730 a second, so x 950 is crossed at about 0.93 s, between
        // this check and the next. After that the weapon pointer must not be used.
        frames(24);  // 0.9 s: x 927
        EXPECT_EQ(childrenOf<AmKhi>(scene).size(), 1u) << k;
        frames(3);  // past x 950 its own update removes it, before the move ends
        EXPECT_TRUE(childrenOf<AmKhi>(scene).empty()) << k;
        EXPECT_TRUE(played().empty()) << "the shop plays the fire sound, not the try-out";
        h->removeFromParent();
    }
}

TEST_F(NinjaAttacksTest, TheArmourTryOutShowsThatArmoursRunUntilHisNextAnimation) {
    Ninja* h = hero();
    ASSERT_EQ(h->getLoaiGiap(), Ninja::LoaiGiap::Giap0);
    h->giap(Ninja::LoaiGiap::Giap3);
    frames(1);
    EXPECT_EQ(h->getSpriteFrameName().rfind("Ninja4Run", 0), 0u);
    EXPECT_EQ(childrenOf<engine::ParticleSystem>(scene).size(), 1u) << "the old puff went, a new one came";
    EXPECT_EQ(played(), std::vector<std::string>{"groundon.mp3"});
    EXPECT_EQ(h->getNinjaState(), State::Run);
    EXPECT_EQ(h->getLoaiGiap(), Ninja::LoaiGiap::Giap0) << "nothing is equipped";
    frames(12);
    EXPECT_EQ(h->getSpriteFrameName().rfind("Ninja4Run", 0), 0u);
    // The try-out left his own armour at Giap0, so asking for Run again brings back that armour's
    // frames.
    h->PlayAction(State::Run);
    frames(1);
    EXPECT_EQ(h->getSpriteFrameName().rfind("ninja1chay", 0), 0u);
}

TEST_F(NinjaAttacksTest, TheSkillTryOutMakesItsPreviewEvenWhenTheStrikeEndsInTheSameFrame) {
    kv().setIntegerForKey("NINJA_GIAP", 1);
    kv().setIntegerForKey("NINJA_GIAP_SELECTED", 1);  // ten strike frames: 0.5 s, as the delay
    struct Case {
        Skill kind;
        engine::Vec2 spawn;
        const char* sound;
    };
    const Case cases[] = {
        {Skill::Poison, {270, 480}, "specialskill.mp3"},
        {Skill::Lightning, {100, 480}, "skill3.mp3"},
        {Skill::Fire, {270, 510}, "skill3.mp3"},
        {Skill::Ice, {270, 480}, "skill4.mp3"},
    };
    for (const Case& c : cases) {
        Ninja* h = hero();
        // Taken first so that the check counts only what skill() adds: two actions, the delay and
        // the strike.
        const size_t loop = h->getNumberOfRunningActions();
        h->skill(c.kind);
        EXPECT_EQ(h->getNumberOfRunningActions(), loop + 2) << "over the running loop";
        int strikeFrames = 0;  // shown between the run loop's, which goes on under them
        for (int i = 0; i < 30; ++i) {
            frames(1);
            // The comparison adds 1 for a frame that shows the strike and 0 for one that shows the
            // run loop.
            strikeFrames += h->getSpriteFrameName().rfind("Ninja2Chem", 0) == 0;
        }
        EXPECT_TRUE(childrenOf<SpecialSkill>(scene).empty());
        EXPECT_GT(strikeFrames, 10);
        frames(1);  // 0.5 s: the delay and the strike end together
        const auto previews = childrenOf<SpecialSkill>(scene);
        ASSERT_EQ(previews.size(), 1u) << int(c.kind);
        SpecialSkill* p = previews.front();
        EXPECT_EQ(p->getBody(), nullptr);
        EXPECT_EQ(p->getPosition(), c.spawn) << int(c.kind);
        // The order matters: Run stops every action of the hero, so if the strike's end came first
        // it would stop the delay too and no preview would be made.
        EXPECT_EQ(played(), (std::vector<std::string>{c.sound, "groundon.mp3"})) << "preview first, then Run";
        EXPECT_EQ(h->getNinjaState(), State::Run);
        frames(2);
        EXPECT_EQ(h->getSpriteFrameName().rfind("Ninja2Run", 0), 0u) << "back to the run loop";
        frames(56);  // 1.45 s
        // Stops the test if the preview has already left, since p is read on the next line.
        ASSERT_EQ(childrenOf<SpecialSkill>(scene).size(), 1u);
        EXPECT_NEAR(p->getPositionY(), c.spawn.y, 1e-4) << "a straight flight";
        // 93 frames since skill() was called, 1.55 s, so the flight's end at 1.5 s has passed.
        frames(4);  // at x 1000, 1.5 s from the start
        EXPECT_TRUE(childrenOf<SpecialSkill>(scene).empty());
        h->removeFromParent();
    }
}

TEST_F(NinjaAttacksTest, TryOutsOnAHeroWithoutAParentMakeNothing) {
    engine::RefPtr<Ninja> loose(Ninja::createWithWorld(nullptr));
    // Drops whatever his creation played, since hero(), which normally does this, is not used
    // here.
    audio->clear();
    loose->fire(AmKhi::LoaiAmKhi::PhiTieu3);
    loose->giap(Ninja::LoaiGiap::Giap2);
    loose->skill(Skill::Ice);
    // 0.67 s, beyond the 0.5 s delay after which a skill preview would be made.
    frames(40);
    EXPECT_EQ(loose->getChildrenCount(), 0u);
    EXPECT_EQ(timesPlayed("skill4.mp3"), 0);
}
