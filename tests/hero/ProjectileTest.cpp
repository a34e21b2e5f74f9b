// Thrown weapons and special skills: kinds and attack values, pictures, animations and
// sounds, bodies, the launch, and removal from their own update when hit or off screen.
#include <gtest/gtest.h>

#include "HeroFixture.h"
#include "engine/actions/MoveTo.h"
#include "engine/actions/RemoveSelf.h"
#include "engine/actions/Sequence.h"
#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"
#include "engine/base/Vector.h"
#include "engine/scene/Scene.h"
#include "game/gameplay/AmKhi.h"
#include "game/gameplay/BodyTag.h"
#include "game/gameplay/SpecialSkill.h"

using Kind = AmKhi::LoaiAmKhi;
using Skill = SpecialSkill::LoaiSpecialSkill;

namespace {

// The address is read back as an engine::Node pointer, so it must have been stored as one. Callers
// that need the derived class cast down from there.
engine::Node* nodeOf(b2Body* b) { return reinterpret_cast<engine::Node*>(b->GetUserData().pointer); }

// What the contact rules do with these two, and nothing more: mark on touch.
class MarkingListener : public b2ContactListener {
public:
    // Box2D calls this in the middle of a step, while the world is locked and no body may be
    // destroyed. So the listener only marks the node, and the removal waits for the node's own
    // update.
    void BeginContact(b2Contact* contact) override {
        // Which of the two fixtures comes first is not something to rely on, so both bodies get
        // the same treatment.
        for (b2Body* b : {contact->GetFixtureA()->GetBody(), contact->GetFixtureB()->GetBody()}) {
            engine::Node* n = nodeOf(b);
            if (!n) continue;
            if (n->getTag() == BodyTag::HeroWeapon) static_cast<AmKhi*>(n)->hitMonster();
            if (n->getTag() == BodyTag::Skill) static_cast<SpecialSkill*>(n)->hitMonster();
            // Counts bodies, not contacts: a weapon touching one monster adds 2, since both carry
            // a node.
            ++touches;
        }
    }
    // Disabling the contact keeps the touch but drops the push, so projectiles fly on through
    // monsters. Box2D enables a contact again at each step, so this has to happen in every
    // PreSolve.
    void PreSolve(b2Contact* contact, const b2Manifold*) override { contact->SetEnabled(false); }
    int touches = 0;
};

class ProjectileTest : public herotest::HeroTest {
protected:
    void SetUp() override {
        HeroTest::SetUp();
        scene = runScene();
    }
    // A level: a world with its stepper scheduled before the projectiles.
    b2World* level() {
        b2World* w = makeWorld();
        // The world keeps only the address of the listener, so it is a member of the fixture and
        // not a local of this helper.
        w->SetContactListener(&listener);
        scene->addChild(herotest::WorldStepper::create(w));
        return w;
    }
    // A monster's body: a static box of half-size 1 m at (x, y) px with a tagged node.
    b2Body* monster(b2World* w, float x, float y) {
        auto* node = engine::Node::create();
        node->setTag(BodyTag::Monster);
        // The node joins no scene and the body holds nothing but its address, so the fixture's
        // list has to hold on to it.
        monsters.pushBack(node);
        b2BodyDef def;
        // 32 px make one metre, so the box of half-size 1 covers 64 px each way. The body type is
        // left at Box2D's default, static.
        def.position.Set(x / 32, y / 32);
        def.userData.pointer = reinterpret_cast<uintptr_t>(node);
        b2Body* b = w->CreateBody(&def);
        b2PolygonShape box;
        box.SetAsBox(1, 1);
        b->CreateFixture(&box, 1);
        return b;
    }
    // Compares addresses without following the pointer, so it may be asked about a node that has
    // already been freed. The loops below depend on that.
    bool inScene(engine::Node* n) const {
        for (engine::Node* c : scene->getChildren())
            if (c == n) return true;
        return false;
    }

    engine::Scene* scene = nullptr;
    MarkingListener listener;
    engine::Vector<engine::Node*> monsters;
};

}  // namespace

TEST_F(ProjectileTest, WeaponKindsCarryTheirAttackAndPicture) {
    // A null picture stands for a kind outside 0 to 5. Such a weapon is still created, but with
    // attack 0 and no child.
    struct Case {
        int kind, stars;
        float attack;
        const char* picture;
    };
    // Of the kinds shown, only the last gains from stars, 3 points for each: 35 + 7 * 3 = 56 and
    // 35 + 15 * 3 = 80. Kinds 0, 1, 3 and 4 keep their base attack even with 15.
    const Case cases[] = {
        {0, 15, 10, "phitieu1.png"}, {1, 15, 15, "phitieu2.png"}, {2, 0, 20, "phitieu3.png"},
        {3, 15, 25, "phitieu4.png"}, {4, 15, 30, "phitieu5.png"}, {5, 0, 35, "phitieu6.png"},
        {5, 15, 80, "phitieu6.png"}, {5, 7, 56, "phitieu6.png"},  {6, 15, 0, nullptr},
        {-1, 0, 0, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("kind " + std::to_string(c.kind) + " stars " + std::to_string(c.stars));
        AmKhi* w = AmKhi::createWithLoaiAmKhi(Kind(c.kind), nullptr, c.stars);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->getAttackIndex(), c.attack);
        EXPECT_EQ(w->getTag(), BodyTag::HeroWeapon);
        EXPECT_EQ(w->getBody(), nullptr);
        EXPECT_FALSE(w->isHit);
        EXPECT_EQ(w->getContentSize(), engine::Size(0, 0)) << "an empty sprite";
        if (!c.picture) {
            EXPECT_EQ(w->getChildrenCount(), 0u);
            continue;
        }
        // The picture is a child at the origin, which is why the weapon's own content size is
        // zero.
        ASSERT_EQ(w->getChildrenCount(), 1u);
        auto* picture = static_cast<engine::Sprite*>(w->getChildren()[0]);
        EXPECT_EQ(picture->getSpriteFrameName(), c.picture);
        EXPECT_EQ(picture->getPosition(), engine::Vec2(0, 0));
    }
}

TEST_F(ProjectileTest, SkillKindsCarryTheirAttackAnimationAndSound) {
    struct Case {
        int kind, stars;
        float attack;
        std::vector<std::string> sound;
        const char* lastFrame;  // after 2 s: once-played animations keep their last frame
    };
    // Kind 3 gains 10 attack per star, from 80 to 80 + 15 * 10 = 230. Kind 4 does not exist: it
    // has attack 0, makes no sound and shows no frame. For the last column, null means an endless
    // animation, while empty text means no picture at all.
    const Case cases[] = {
        {0, 15, 50, {"specialskill.mp3"}, "skill_poison8.png"},
        {1, 15, 60, {"skill3.mp3"}, "skill_lighting8.png"},
        {2, 15, 70, {"skill3.mp3"}, "skill_fire7.png"},
        {3, 0, 80, {"skill4.mp3"}, nullptr},
        {3, 15, 230, {"skill4.mp3"}, nullptr},
        {4, 15, 0, {}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("kind " + std::to_string(c.kind) + " stars " + std::to_string(c.stars));
        audio->clear();
        SpecialSkill* s = SpecialSkill::createWithLoaiSkill(Skill(c.kind), nullptr, c.stars);
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->getAttackIndex(), c.attack);
        EXPECT_EQ(s->getTag(), BodyTag::Skill);
        EXPECT_EQ(s->getBody(), nullptr);
        // The sound is played by the creation itself, before the skill is in any scene.
        EXPECT_EQ(played(), c.sound);
        // Far enough to the left that the skill is not removed for leaving the screen during the
        // two seconds.
        s->setPosition(300, 300);
        scene->addChild(s);
        // 21 steps of 0.1 s make 2.1 s, a little over the 2 s allowed for an animation that plays
        // once.
        frames(21, 0.1f);
        if (c.lastFrame) {
            EXPECT_EQ(s->getSpriteFrameName(), c.lastFrame);
            EXPECT_EQ(s->getNumberOfRunningActions(), 0u);
        } else {
            EXPECT_EQ(s->getNumberOfRunningActions(), 1u) << "the ice loops for ever";
            // Searching from position 0 backwards can only match at the start, so this tests for
            // the prefix and accepts whichever frame of the loop is showing.
            EXPECT_EQ(s->getSpriteFrameName().rfind("skillbang", 0), 0u);
        }
        s->removeFromParent();
    }
}

TEST_F(ProjectileTest, BodiesAreMadeOnlyWithAWorld) {
    b2World* w = makeWorld();
    struct Expect {
        float radius, density, restitution;
    };
    AmKhi* weapon = AmKhi::createWithLoaiAmKhi(Kind::PhiTieu2, w, 0);
    SpecialSkill* skill = SpecialSkill::createWithLoaiSkill(Skill::Fire, w, 0);
    // In pixels at 32 to the metre, the radii are 0.46875 * 32 = 15 for the weapon and 6.71875 *
    // 32 = 215 for the skill.
    const std::pair<b2Body*, Expect> bodies[] = {{weapon->getBody(), {0.46875f, 5, 0}},
                                                 {skill->getBody(), {6.71875f, 1, 1}}};
    EXPECT_EQ(w->GetBodyCount(), 2);
    for (const auto& [b, e] : bodies) {
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->GetType(), b2_dynamicBody);
        // Without gravity and friction, a projectile launched sideways keeps its height and speed.
        EXPECT_EQ(b->GetGravityScale(), 0);
        EXPECT_FALSE(b->IsFixedRotation());
        const b2Fixture* f = b->GetFixtureList();
        EXPECT_FLOAT_EQ(f->GetShape()->m_radius, e.radius);
        EXPECT_EQ(f->GetDensity(), e.density);
        EXPECT_EQ(f->GetFriction(), 0);
        EXPECT_EQ(f->GetRestitution(), e.restitution);
    }
    // The link runs both ways: the node knows its body, and the body's user data leads back to the
    // node. The contact listener needs the second direction.
    EXPECT_EQ(nodeOf(weapon->getBody()), weapon);
    EXPECT_EQ(nodeOf(skill->getBody()), skill);
}

TEST_F(ProjectileTest, OnlyKindZeroFliesWithoutSpinning) {
    b2World* w = level();
    for (int k = 0; k < 6; ++k) {
        AmKhi* weapon = AmKhi::createWithLoaiAmKhi(Kind(k), w, 0);
        weapon->setPosition(100, 100 + 60 * k);
        // Moving the node does not move its body, so the body is placed separately, in metres.
        // Left out, the body would start somewhere other than its picture.
        weapon->getBody()->SetTransform(b2Vec2(100 / 32.0f, (100 + 60 * k) / 32.0f), 0);
        scene->addChild(weapon, 10);
        weapon->playAction(AmKhi::AmKhiAction::Xoay);
        weapon->playAction(AmKhi::AmKhiAction(7));  // nothing
        // The launch sets the speed at once: 50 m/s is 1600 px/s, or about 26.7 px per frame at 60
        // frames a second. The unknown action 7 before it must not have disturbed that.
        EXPECT_EQ(weapon->getBody()->GetLinearVelocity(), b2Vec2(50, 0)) << k;
    }
    frames(1);
    // Every body in this world belongs to a weapon at this point, which the cast below relies on.
    // The skill is therefore made only after the loop.
    for (b2Body* b = w->GetBodyList(); b; b = b->GetNext()) {
        auto* weapon = static_cast<AmKhi*>(nodeOf(b));
        const bool spins = b->GetAngularVelocity() != 0;
        EXPECT_EQ(spins, weapon->getAmKhiHienTai() != Kind::PhiTieu0) << int(weapon->getAmKhiHienTai());
        EXPECT_GT(weapon->getPositionX(), 100);
    }
    SpecialSkill* skill = SpecialSkill::createWithLoaiSkill(Skill::Ice, w, 0);
    skill->playAction(SpecialSkill::SpecialSkillAction::Xoay);
    // 20 m/s is 640 px/s, slower than the 50 m/s of the weapons.
    EXPECT_EQ(skill->getBody()->GetLinearVelocity(), b2Vec2(20, 0));
}

TEST_F(ProjectileTest, AWeaponHittingTwoMonstersInOneStepIsRemovedOnceInItsOwnUpdate) {
    b2World* w = level();
    // Both boxes have their left side at 400 - 32 = 368 px and reach across the weapon's height of
    // 300, so neither shields the other.
    monster(w, 400, 300);  // two monsters on one spot: both touched in the same step
    monster(w, 400, 320);
    AmKhi* weapon = AmKhi::createWithLoaiAmKhi(Kind::PhiTieu3, w, 0);
    weapon->setPosition(300, 300);
    weapon->getBody()->SetTransform(b2Vec2(300 / 32.0f, 300 / 32.0f), 0);
    weapon->getBody()->SetBullet(true);  // as the throw does
    scene->addChild(weapon, 10);
    weapon->playAction(AmKhi::AmKhiAction::Xoay);
    EXPECT_EQ(w->GetBodyCount(), 3);

    int frame = 0;
    // The limit of 30 frames turns a weapon that is never removed into a failed test instead of an
    // endless loop.
    while (inScene(weapon) && frame < 30) {
        frames(1);
        ++frame;
    }
    EXPECT_FALSE(inScene(weapon)) << "removed at the update after its first touch";
    EXPECT_EQ(w->GetBodyCount(), 2) << "its body went with it, the monsters' stayed";
    // Two contacts with two bodies each give 4. A weapon taken out after its first mark alone
    // would have left the count at 2.
    EXPECT_EQ(listener.touches, 4) << "both monsters were touched in the same step";
    frames(3);  // nothing is left to touch the freed weapon
}

TEST_F(ProjectileTest, AWeaponIsRemovedPastTheRightEdgeWithOrWithoutABody) {
    b2World* w = level();
    AmKhi* flying = AmKhi::createWithLoaiAmKhi(Kind::PhiTieu1, w, 0);
    flying->setPosition(900, 300);
    flying->getBody()->SetTransform(b2Vec2(900 / 32.0f, 300 / 32.0f), 0);
    scene->addChild(flying, 10);
    flying->playAction(AmKhi::AmKhiAction::Xoay);

    // The shop's try-out: no world, moved by an action to x 1000 in 1 s, then removed.
    AmKhi* tryOut = AmKhi::createWithLoaiAmKhi(Kind::PhiTieu4, nullptr, 0);
    // The move covers 730 px in 1 s, so 950 px is passed after about 680 / 730 = 0.93 s, before
    // RemoveSelf would have its turn.
    tryOut->setPosition(270, 300);
    scene->addChild(tryOut, 10);
    tryOut->runAction(engine::Sequence::create(
        {engine::MoveTo::create(1.0f, engine::Vec2(1000, 300)), engine::RemoveSelf::create()}));

    // At about 26.7 px per frame the weapon goes from 900 to 927 and then to 953, which puts the
    // limit of 950 between the two checks.
    frames(1);
    EXPECT_TRUE(inScene(flying)) << "at 900 + 27 px it is still on screen";
    frames(1);
    EXPECT_FALSE(inScene(flying)) << "at 953 px it is not";
    // The body has to leave the world together with the node, otherwise its user data would point
    // to a freed weapon.
    EXPECT_EQ(w->GetBodyCount(), 0);

    // Starts at 2 because the try-out already moved during the two frames above.
    int frame = 2;
    while (inScene(tryOut)) {
        EXPECT_LE(tryOut->getPositionX(), 950.01f);
        frames(1);
        ++frame;
    }
    EXPECT_LT(frame, 60) << "its own update removed it before the move ended";
}

TEST_F(ProjectileTest, ASkillGoesThroughEveryMonsterAndLeavesBeyondOnePointThreeScreens) {
    b2World* w = level();
    // Three monsters in the line of flight: a skill that ended at its first hit, as a weapon does,
    // would never reach the second.
    for (float x : {500.f, 700.f, 900.f}) monster(w, x, 300);
    SpecialSkill* skill = SpecialSkill::createWithLoaiSkill(Skill::Poison, w, 0);
    skill->setPosition(300, 300);
    skill->getBody()->SetTransform(b2Vec2(300 / 32.0f, 300 / 32.0f), 0);
    scene->addChild(skill, 10);
    skill->playAction(SpecialSkill::SpecialSkillAction::Xoay);
    float lastX = 0;
    while (inScene(skill)) {
        // Keeps the last place where the skill was still in the scene, since it cannot be asked
        // once it is gone.
        lastX = skill->getPositionX();
        ASSERT_NE(skill->getBody(), nullptr);
        frames(1);
    }
    // Three monsters at 2 counts each make 6. It is a lower bound, so further touches with the
    // same bodies do no harm.
    EXPECT_GE(listener.touches, 6) << "it touched all three";
    EXPECT_LE(lastX, 1248.0f);
    // The limit is 1.3 * 960 = 1248 px and one frame covers 640 / 60, about 10.7 px. The last
    // place seen can thus be at most that far short of the limit.
    EXPECT_GT(lastX, 1248.0f - 640.0f / 60 - 0.01f) << "removed at the first update past 1248 px";
    EXPECT_EQ(w->GetBodyCount(), 3) << "only the skill's body went";

    // Without a world it leaves the same way and no body is involved.
    SpecialSkill* preview = SpecialSkill::createWithLoaiSkill(Skill::Lightning, nullptr, 0);
    // One pixel past the limit, so the very first update has to remove it.
    preview->setPosition(1249, 300);
    scene->addChild(preview, 10);
    frames(1);
    EXPECT_FALSE(inScene(preview));
}

TEST_F(ProjectileTest, NoDestructorTouchesABodyWhoseWorldIsGone) {
    b2World* w = makeWorld();
    // Held by RefPtr, both nodes outlive their removal from the scene and can be destroyed at a
    // chosen moment below.
    engine::RefPtr<AmKhi> weapon(AmKhi::createWithLoaiAmKhi(Kind::PhiTieu5, w, 3));
    engine::RefPtr<SpecialSkill> skill(SpecialSkill::createWithLoaiSkill(Skill::Ice, w, 3));
    scene->addChild(weapon.get());
    scene->addChild(skill.get());
    frames(1);
    // Each holds one body of the world, whose node it is.
    ASSERT_EQ(w->GetBodyCount(), 2);
    // The addresses are kept to show later that neither node dropped or exchanged its body.
    const std::pair<engine::Node*, b2Body*> owned[] = {{weapon.get(), weapon->getBody()},
                                                       {skill.get(), skill->getBody()}};
    for (const auto& [node, body] : owned) {
        ASSERT_NE(body, nullptr);
        EXPECT_EQ(body->GetWorld(), w);
        EXPECT_EQ(reinterpret_cast<engine::Node*>(body->GetUserData().pointer), node);
    }

    // Destroyed while its world lives, a node leaves its body alone: the body stays in the
    // world for the teardown to delete, which is why a destructor may run after that.
    {
        engine::RefPtr<AmKhi> other(AmKhi::createWithLoaiAmKhi(Kind::PhiTieu1, w, 0));
        ASSERT_NE(other->getBody(), nullptr);
        ASSERT_EQ(w->GetBodyCount(), 3);
    }
    frames(1);  // the release pool lets it go
    EXPECT_EQ(w->GetBodyCount(), 3);
    scene->removeAllChildren();  // leaving the scene is no destruction either
    EXPECT_EQ(w->GetBodyCount(), 3);
    EXPECT_EQ(weapon->getBody(), owned[0].second);
    EXPECT_EQ(skill->getBody(), owned[1].second);

    // The order is the point of the test: the world deletes its bodies first, and from then on the
    // nodes hold dangling pointers. Their destructors may not follow them.
    world.reset();  // the level's teardown deletes the world first
    weapon.reset();
    skill.reset();
    frames(1);  // under AddressSanitizer a touch of the freed bodies would stop here
}

TEST_F(ProjectileTest, TheUnusedLeaveFliesToTheTopRightAndRemovesTheSkill) {
    b2World* w = makeWorld();
    SpecialSkill* skill = SpecialSkill::createWithLoaiSkill(Skill::Fire, w, 0);
    skill->setPosition(400, 200);
    scene->addChild(skill, 10);
    // Only a request: the state is set here, and the action itself begins in the next update.
    skill->setSpecialSkillState(SpecialSkill::SpecialSkillAction::No);
    frames(1);  // its update plays the newly requested action
    EXPECT_EQ(skill->getLastSpecialSkillState(), SpecialSkill::SpecialSkillAction::No);
    // The body goes as soon as the leave begins and the pointer is cleared with it. The rest of
    // the flight moves the node alone.
    EXPECT_EQ(skill->getBody(), nullptr);
    EXPECT_EQ(w->GetBodyCount(), 0);
    engine::Vec2 last;
    int count = 0;
    while (inScene(skill) && count < 200) {
        last = skill->getPosition();
        frames(1);
        ++count;
    }
    // 2 s at 60 frames a second are 120 frames, and the removal shows about one frame later. One
    // frame either way is allowed for rounding.
    EXPECT_NEAR(count, 121, 1) << "2 s of flight";
    // The last place seen may lie a frame before the end. From (400, 200), an even flight covers
    // about 4.7 px across and 3.3 px up per frame, which the tolerance of 5 allows for.
    EXPECT_NEAR(last.x, 960, 5);
    EXPECT_NEAR(last.y, 590, 5);
}

TEST_F(ProjectileTest, TheSkillPictureSizeIsLogged) {
    // Capturing starts before the skill is made, so the line is caught whether creation or getSize
    // writes it.
    engine::LogCapture log;
    SpecialSkill* skill = SpecialSkill::createWithLoaiSkill(Skill::Poison, nullptr, 0);
    EXPECT_EQ(skill->getSize(), engine::Size(100, 100));
    // The text is matched as it is logged, spelling included, with six decimals for each number.
    EXPECT_TRUE(log.has("skill silze = 100.000000 100.000000"));
}
