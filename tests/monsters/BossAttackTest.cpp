// The bosses' attack end and their projectiles: which projectiles each boss fires, where,
// with what attack and sound, when; the projectile's picture, body, launch and removal.
#include <gtest/gtest.h>

#include <functional>

#include "MonsterFixture.h"
#include "engine/base/Log.h"
#include "engine/core/Scheduler.h"
#include "engine/scene/FrameCache.h"
#include "game/gameplay/AmKhiMonster.h"
#include "game/gameplay/BodyTag.h"
#include "game/shell/SoundManager.h"

using montest::Name;
using Kind = AmKhiMonster::LoaiAmKhiMonster;

namespace {

// Looks at direct children only and keeps their order. The firing test matches shots by index, so
// a boss with two projectiles must add them in the order of its table row.
std::vector<AmKhiMonster*> projectilesIn(engine::Node* parent) {
    std::vector<AmKhiMonster*> out;
    for (engine::Node* c : parent->getChildren())
        if (auto* p = dynamic_cast<AmKhiMonster*>(c)) out.push_back(p);
    return out;
}

// Gives a zero size for a frame the cache does not hold, so the map with the frame has to be
// loaded first.
engine::Size frameSize(const std::string& name) {
    engine::SpriteFrame* f = engine::FrameCache::instance().findFrame(name);
    return f ? f->getOriginalSize() : engine::Size();
}

// The level's rules let projectiles pass through everything they touch.
class PassThrough : public b2ContactListener {
public:
    // Box2D enables a contact again at every step, so it has to be disabled in each PreSolve. The
    // bodies still touch, but the solver does not push them apart.
    void PreSolve(b2Contact* contact, const b2Manifold*) override { contact->SetEnabled(false); }
};

class BossAttackTest : public montest::MonsterTest {
protected:
    // A projectile of kind in the scene, with the world's body, at point.
    AmKhiMonster* shot(Kind kind, engine::Vec2 point) {
        // The projectile is created but not launched, so it stays where it is put unless a test
        // moves it.
        AmKhiMonster* p = AmKhiMonster::createWithLoaiAmKhiMonster(kind, makeWorld(false));
        p->setPosition(point);
        // Box2D works in metres at 32 pixels each, so a sprite at (400, 300) needs its body at
        // (12.5, 9.375). Both are placed so that node and body agree from the start.
        p->getBody()->SetTransform(b2Vec2(point.x / 32, point.y / 32), 0);
        scene->addChild(p, 10);
        return p;
    }
};

}  // namespace

TEST_F(BossAttackTest, EachBossFiresItsOwnProjectilesWithItsAttackAndSounds) {
    using Point = std::function<engine::Vec2(float x, float y, float w, float h)>;
    using Sound = unsigned int (*)();
    // The kind expected and a function giving its launch point from the boss's position (x, y) and
    // the size (w, h) of its last attack frame.
    struct Shot {
        Kind kind;
        Point at;
    };
    struct Case {
        Name boss;
        float attack;
        std::vector<Shot> shots;
        std::vector<Sound> sounds;
    };
    // The offsets scale with the frame. If the last frame were 200 x 160, BossOng at (600, 300)
    // would fire from (600 - 100, 300 - 30), which is (500, 270). The last row lists two shots and
    // two sounds, in the order they must come.
    const Case cases[] = {
        {Name::BossOng, 50, {{Kind::BossOngSkill, [](float x, float y, float w, float h) {
                                  return engine::Vec2(x - w / 2, y - 3 * h / 16); }}},
         {SoundManager::fire}},
        {Name::BossNhen, 60, {{Kind::SkillBossNhen, [](float x, float y, float w, float h) {
                                   return engine::Vec2(x + w / 8, y - h / 4); }}},  // the projectile is 0 x 0
         {SoundManager::fire}},
        {Name::BossCuop, 70, {{Kind::Riu, [](float x, float y, float w, float) { return engine::Vec2(x - w / 2, y); }}},
         {SoundManager::bossnemriu}},
        {Name::BossTuong, 80, {{Kind::Ten, [](float x, float y, float w, float) {
                                    return engine::Vec2(x - w / 4, y + 10); }}},
         {SoundManager::bosstuongquanattack}},
        {Name::Dragon, 90, {{Kind::Fire, [](float x, float y, float w, float) {
                                 return engine::Vec2(x - w / 2, y - 10); }}},
         {SoundManager::dragonattack, SoundManager::bossrongattack}},
        {Name::BossCao, 100, {{Kind::QuaCauLua, [](float x, float y, float w, float) {
                                   return engine::Vec2(x - w / 2, y); }}},
         {SoundManager::skill3}},
        {Name::BossDragon, 110,
         {{Kind::RiuBossDragon, [](float x, float y, float w, float) { return engine::Vec2(x - w / 4, y + 40); }},
          {Kind::Fire, [](float x, float y, float w, float) { return engine::Vec2(x - w / 2 + 10, y - 20); }}},
         {SoundManager::nemriu1, SoundManager::dragonattack}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "boss " << int(c.boss));
        loadMap(montest::mapOf(c.boss));
        Monster* boss = Monster::createMonsterWithName(c.boss, makeWorld(false), 0);
        pool.emplace_back(boss);
        // A fresh layer for each boss, so projectilesIn(layer) starts empty and cannot count the
        // shots of the boss before.
        engine::Node* layer = engine::Node::create();
        scene->addChild(layer);
        layer->addChild(boss, 10);
        boss->setTransform(engine::Vec2(600, 300));
        std::vector<std::string> sounds;
        // The expected file names are collected before the record is cleared, so anything fileOf()
        // plays cannot show up in played().
        for (Sound s : c.sounds) sounds.push_back(fileOf(s));
        audio->clear();

        // Entry 1 of a boss's row holds its attack frames in one string, joined by '#'. Their
        // number sets how long the attack lasts.
        const auto attack = Monster::split(MonsterFrameName[int(c.boss)][1], '#');
        boss->playAttackAnimation();
        frames(1);  // the attack's first step
        // Each attack frame shows for 0.1 s. With four frames this step ends at 0.35 s, before the
        // attack is over, and the 0.06 s step further down ends at 0.41 s, just past it.
        frames(1, 0.1f * float(attack.size()) - 0.05f);
        EXPECT_TRUE(projectilesIn(layer).empty()) << "not before the attack frames have played";
        frames(1, 0.06f);
        const std::vector<AmKhiMonster*> fired = projectilesIn(layer);
        // Must stop here on a mismatch, since the loop below reads c.shots with the index of each
        // fired projectile.
        ASSERT_EQ(fired.size(), c.shots.size());
        EXPECT_EQ(played(), sounds);
        EXPECT_EQ(boss->getMonsterStates(), Monster::MonsterStates::Run) << "the boss was never touched";

        const engine::Size last = frameSize(attack.back());
        for (size_t i = 0; i < fired.size(); ++i) {
            AmKhiMonster* p = fired[i];
            // Measured from the last attack frame, the one on show when the attack ends and the
            // shot leaves.
            const engine::Vec2 at = c.shots[i].at(600, 300, last.width, last.height);
            EXPECT_EQ(p->getAmKhiMonsterHienTai(), c.shots[i].kind) << i;
            EXPECT_EQ(p->getPosition(), at) << i;
            EXPECT_EQ(p->getLocalZOrder(), 10);
            EXPECT_EQ(p->getAttackIndex(), c.attack) << "the boss's attack";
            EXPECT_EQ(p->getTag(), BodyTag::MonsterWeapon);
            ASSERT_NE(p->getBody(), nullptr);
            // A Box2D bullet is swept against other moving bodies too, so a fast shot cannot skip
            // through one between two steps.
            EXPECT_TRUE(p->getBody()->IsBullet());
            EXPECT_NEAR(p->getBody()->GetPosition().x, at.x / 32, 1e-5);
            EXPECT_NEAR(p->getBody()->GetPosition().y, at.y / 32, 1e-5);
            EXPECT_EQ(p->getBody()->GetAngle(), 0);
            // 15 metres a second to the left is 480 pixels a second, or 8 pixels in a frame of
            // 1/60 s.
            EXPECT_EQ(p->getBody()->GetLinearVelocity(), b2Vec2(-15, 0));
        }
        // One step of the world: only the axes took a spin.
        PassThrough passThrough;
        // The listener is a local of this loop pass and the world keeps only a pointer to it, so
        // it has to be unset again before the pass ends.
        world->SetContactListener(&passThrough);
        world->Step(1.0f / 60, 10, 10);
        world->ClearForces();
        for (AmKhiMonster* p : fired) {
            const bool axe = p->getAmKhiMonsterHienTai() == Kind::Riu || p->getAmKhiMonsterHienTai() == Kind::RiuBossDragon;
            EXPECT_EQ(p->getBody()->GetAngularVelocity() > 0, axe) << int(p->getAmKhiMonsterHienTai());
            // An exact match after a step also rules out damping and any push from a contact.
            EXPECT_EQ(p->getBody()->GetLinearVelocity(), b2Vec2(-15, 0)) << "no gravity";
        }
        world->SetContactListener(nullptr);
        layer->removeFromParent();
    }
    // Read once after all the bosses, so a frame missing from any one of their maps fails here.
    EXPECT_EQ(engine::warningCount(engine::WarningKind::MissingFrame), 0);
}

TEST_F(BossAttackTest, OrdinaryMonstersAndBossesOffTheLayerFireNothing) {
    Monster* ho = spawn(Name::Ho, engine::Vec2(600, 300));
    ho->playAttackAnimation();
    frames(1);
    frames(1, 0.31f);
    EXPECT_TRUE(projectilesIn(scene).empty());
    // The one body is the monster's own, so no projectile was made and left outside the scene
    // either.
    EXPECT_EQ(bodyCount(), 1);

    // Nothing would hold a projectile of a boss on no layer: it fires nothing, and runs again.
    loadMap(1);
    Monster* boss = Monster::createMonsterWithName(Name::BossOng, world.get(), 0);
    pool.emplace_back(boss);
    // Calls the end of the attack directly, as the boss has no parent and its attack is not played
    // here.
    Monster::finishAttackAction(boss);
    // One body for the monster above and one for this boss. A third would be a projectile that no
    // layer holds.
    EXPECT_EQ(bodyCount(), 2);
    EXPECT_EQ(boss->getNumberOfRunningActions(), 1u);
}

TEST_F(BossAttackTest, AProjectileHasItsRoundBodyAndLoopsItsFrames) {
    struct Case {
        Kind kind;
        int map;
        std::vector<std::string> frames;
        float scaleX;
    };
    // Only the first kind is mirrored, with a scale of -1. The two kinds with a single frame loop
    // that one picture.
    const Case cases[] = {
        {Kind::BossOngSkill, 1, {"bossongskill1.png", "bossongskill2.png", "bossongskill3.png", "bossongskill4.png"}, -1},
        {Kind::SkillBossNhen, 2,
         {"skillbossnhen1.png", "skillbossnhen2.png", "skillbossnhen3.png", "skillbossnhen4.png"}, 1},
        {Kind::Riu, 3, {"rui-1.png"}, 1},
        {Kind::Ten, 4, {"ten1.png", "ten2.png"}, 1},
        {Kind::Fire, 5, {"fire1.png", "fire2.png"}, 1},
        {Kind::QuaCauLua, 6, {"QuaCauLua1.png", "QuaCauLua2.png", "QuaCauLua3.png"}, 1},
        {Kind::RiuBossDragon, 7, {"riubossdragon.png"}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << int(c.kind));
        loadMap(c.map);
        AmKhiMonster* p = shot(c.kind, engine::Vec2(500, 300));
        EXPECT_EQ(p->getTag(), BodyTag::MonsterWeapon);
        EXPECT_EQ(p->getScaleX(), c.scaleX);
        EXPECT_FALSE(p->isHit);
        b2Body* body = p->getBody();
        EXPECT_EQ(body->GetType(), b2_dynamicBody);
        EXPECT_EQ(body->GetGravityScale(), 0);
        // The body leads back to its node through this pointer. It is read as an engine::Node, so
        // it has to be stored as one too.
        EXPECT_EQ(reinterpret_cast<engine::Node*>(body->GetUserData().pointer), p);
        const b2Fixture* f = body->GetFixtureList();
        ASSERT_EQ(f->GetType(), b2Shape::e_circle);
        // 25 pixels are 0.78125 metres, which a float holds exactly, so a plain comparison will
        // do.
        EXPECT_EQ(f->GetShape()->m_radius, 25.0f / 32);
        EXPECT_EQ(f->GetDensity(), 1);
        EXPECT_FLOAT_EQ(f->GetFriction(), 0.8f);
        EXPECT_FLOAT_EQ(f->GetRestitution(), 0.6f);
        EXPECT_EQ(p->getContentSize().width, 0) << "no frame before its first step";
        std::vector<std::string> shown;
        frames(1);
        shown.push_back(p->getSpriteFrameName());
        // Shifts the sampling to the middle of the 0.1 s frames, away from their borders. The
        // later samples fall at 0.15, 0.25 and 0.35 s, which for two frames reads as second,
        // first, second.
        frames(1, 0.05f);
        // Starts at 1 because the first picture is already taken, and runs for two rounds so that
        // the return to the first frame is seen.
        for (size_t i = 1; i < 2 * c.frames.size(); ++i) {
            frames(1, 0.1f);
            shown.push_back(p->getSpriteFrameName());
        }
        std::vector<std::string> twice = c.frames;
        // Copies from c.frames and not from twice itself, since a vector may not insert a range of
        // its own elements.
        twice.insert(twice.end(), c.frames.begin(), c.frames.end());
        EXPECT_EQ(shown, twice) << "for ever";
        p->removeFromParent();
    }
    EXPECT_EQ(engine::warningCount(engine::WarningKind::MissingFrame), 0);
}

TEST_F(BossAttackTest, WithoutAWorldAProjectileHasNoBodyAndItsLaunchDoesNothing) {
    loadMap(3);
    // This reference keeps the projectile alive outside any scene, and after its removal at the
    // end, when its parent is read once more.
    engine::RefPtr<AmKhiMonster> p(AmKhiMonster::createWithLoaiAmKhiMonster(Kind::Riu, nullptr));
    EXPECT_EQ(p->getBody(), nullptr);
    p->playAction(AmKhiMonster::AmKhiMonsterAction::Xoay);
    p->playAction(AmKhiMonster::AmKhiMonsterAction(7));
    p->hitNinja();
    // The hit came before the projectile had a parent. It is remembered, and the first update in
    // the scene carries out the removal.
    scene->addChild(p.get());
    frames(1);
    EXPECT_EQ(p->getParent(), nullptr);
}

TEST_F(BossAttackTest, AProjectileTouchedTwiceInOneStepGoesOnceAtItsNextUpdate) {
    loadMap(5);
    // Holds the projectile past its removal, because the checks below still read it.
    engine::RefPtr<AmKhiMonster> p(shot(Kind::Fire, engine::Vec2(400, 300)));
    const std::string dead = fileOf(SoundManager::monsterDead);
    audio->clear();
    ASSERT_EQ(bodyCount(), 1);
    p->hitNinja();  // the hero
    p->hitNinja();  // and his thrown weapon, in the same step
    EXPECT_TRUE(p->isHit);
    // The sound plays for each touch, while the projectile is removed only once.
    EXPECT_EQ(played(), (std::vector<std::string>{dead, dead}));
    // Box2D forbids destroying a body while the world steps, and contacts are reported during the
    // step. A hit therefore only sets isHit, and the next update does the removing.
    EXPECT_EQ(p->getParent(), scene) << "nothing is removed inside the step";
    frames(1);
    EXPECT_EQ(p->getParent(), nullptr);
    EXPECT_EQ(p->getBody(), nullptr);
    EXPECT_EQ(bodyCount(), 0);
    EXPECT_FALSE(engine::Scheduler::instance().isUpdateScheduled(p.get()));
}

TEST_F(BossAttackTest, AProjectileThatMissesGoesOnlyBeyondMinusOneHundred) {
    loadMap(6);
    // The projectile is not launched, so it rests at -99, one pixel short of the limit.
    engine::RefPtr<AmKhiMonster> p(shot(Kind::QuaCauLua, engine::Vec2(-99, 300)));
    frames(2);
    EXPECT_EQ(p->getParent(), scene);
    EXPECT_EQ(bodyCount(), 1);
    // Only the node is moved and the body stays behind, so it is the node's position that is
    // measured against the limit.
    p->setPosition(-100.5f, 300);
    frames(1);
    EXPECT_EQ(p->getParent(), nullptr);
    EXPECT_EQ(bodyCount(), 0);
}
