// The contact rules: which pairs push each other apart (PreSolve) and what a new touch
// does (BeginContact). Bodies are put on top of one another far from the level's ground
// and the world is stepped with dt 0, so that the contacts begin and nothing moves.
#include <gtest/gtest.h>

#include <memory>

#include "LevelFixture.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/Label.h"
#include "engine/scene/Node.h"
#include "game/gameplay/AmKhi.h"
#include "game/gameplay/AmKhiMonster.h"
#include "game/gameplay/BodyTag.h"
#include "game/gameplay/Coin.h"
#include "game/gameplay/Monster.h"
#include "game/gameplay/MyContactListener.h"
#include "game/gameplay/Ninja.h"
#include "game/gameplay/SpecialSkill.h"
#include "game/shell/PlistManager.h"

using namespace engine;
using leveltest::LevelTest;
using Name = Monster::MonsterName;
using NinjaState = Ninja::NinjaState;

namespace {

// A box body of half-size half (metres) at at whose user data is node (none when null).
b2Body* boxOf(b2World* world, Node* node, b2Vec2 at, float half = 1) {
    b2BodyDef def;
    def.type = b2_dynamicBody;
    def.position = at;
    def.gravityScale = 0;
    def.userData.pointer = reinterpret_cast<uintptr_t>(node);
    b2Body* body = world->CreateBody(&def);
    b2PolygonShape box;
    box.SetAsBox(half, half);
    body->CreateFixture(&box, 1);
    return body;
}

Node* tagged(int tag) {
    Node* n = Node::create();
    n->setTag(tag);
    return n;
}

b2Contact* contactBetween(b2World* world, b2Body* a, b2Body* b) {
    for (b2Contact* c = world->GetContactList(); c; c = c->GetNext()) {
        b2Body* x = c->GetFixtureA()->GetBody();
        b2Body* y = c->GetFixtureB()->GetBody();
        if ((x == a && y == b) || (x == b && y == a)) return c;
    }
    return nullptr;
}

class ContactRules : public LevelTest {
protected:
    void SetUp() override {
        LevelTest::SetUp();
        // Every boss met here, with the first map's monsters.
        for (const char* sheet : {"BossNhen", "BossCuop", "BossTuong"}) PlistManager::loadSheet(sheet);
        startLevel(1);
        world = GameScene::getWorld();
        hero = GameScene::getNinja();
    }
    // A fresh place far from the ground, so that every case begins its own contacts.
    b2Vec2 nextPlace() {
        place += 10;
        return b2Vec2(place, 100);
    }
    // The hero moved onto at.
    void heroTo(b2Vec2 at) { hero->getBody()->SetTransform(at, 0); }
    Monster* monsterAt(Name name, b2Vec2 at) {
        Monster* m = Monster::createMonsterWithName(name, world, 0);
        level->addChild(m, 10);
        m->setTransform(Vec2(at.x * 32, at.y * 32));
        m->getBody()->SetGravityScale(0);
        return m;
    }
    Coin* pickUpAt(Coin::LoaiCoin kind, b2Vec2 at) {
        Coin* c = Coin::createCoin(kind, world);
        level->addChild(c, 10);
        c->getBody()->SetTransform(at, 0);
        c->getBody()->SetGravityScale(0);
        return c;
    }
    AmKhi* weaponAt(b2Vec2 at) {
        AmKhi* w = AmKhi::createWithLoaiAmKhi(AmKhi::LoaiAmKhi::PhiTieu2, world, 0);
        level->addChild(w, 10);
        w->getBody()->SetTransform(at, 0);
        return w;
    }
    AmKhiMonster* projectileAt(b2Vec2 at, float attack) {
        AmKhiMonster* p = AmKhiMonster::createWithLoaiAmKhiMonster(AmKhiMonster::LoaiAmKhiMonster::Riu, world);
        level->addChild(p, 10);
        p->setAttackIndex(attack);
        p->getBody()->SetTransform(at, 0);
        return p;
    }
    SpecialSkill* skillAt(b2Vec2 at) {
        SpecialSkill* s = SpecialSkill::createWithLoaiSkill(SpecialSkill::LoaiSpecialSkill::Fire, world, 0);
        level->addChild(s, 10);
        s->getBody()->SetTransform(at, 0);
        return s;
    }
    void step() { world->Step(0, 10, 10); }

    b2World* world = nullptr;
    Ninja* hero = nullptr;
    float place = 200;
};

}  // namespace

class ContactPreSolve : public testenv::EngineTest {};

TEST_F(ContactPreSolve, OnlyGroundContactsAndCoinAgainstCoinRespond) {
    std::vector<RefPtr<Node>> nodes;  // outlive the world, which goes first
    b2World world(b2Vec2(0, 0));
    world.SetContactListener(&myContactListenerInstance);
    struct Case {
        int a, b;
        bool enabled;
    } cases[] = {
        {5, 5, true},   {4, 1, true},   {1, 4, true},   {4, 5, true},   {4, 10, true}, {11, 4, true},
        {4, 9, true},   {-1, 4, true},  {4, 4, false},  {4, 3, false},  {6, 4, false}, {4, 8, false},
        {1, 2, false},  {1, 5, false},  {5, 10, false}, {2, 3, false},  {1, 9, false}, {-1, 1, false},
        {3, 3, false},
    };
    float x = 0;
    for (const Case& c : cases) {
        x += 10;
        Node* na = c.a < 0 ? nullptr : tagged(c.a);
        Node* nb = c.b < 0 ? nullptr : tagged(c.b);
        nodes.emplace_back(na);
        nodes.emplace_back(nb);
        b2Body* a = boxOf(&world, na, b2Vec2(x, 0));
        b2Body* b = boxOf(&world, nb, b2Vec2(x + 0.5f, 0));
        world.Step(0, 10, 10);
        b2Contact* contact = contactBetween(&world, a, b);
        ASSERT_NE(contact, nullptr) << c.a << ", " << c.b;
        ASSERT_TRUE(contact->IsTouching());
        EXPECT_EQ(contact->IsEnabled(), c.enabled) << "tags " << c.a << ", " << c.b;
    }
}

TEST_F(ContactRules, TheBossesThatFlyPassThroughTheGroundAndTheOthersStandOnIt) {
    struct Case {
        Name name;
        bool enabled;
    } cases[] = {{Name::BossOng, false}, {Name::BossNhen, false}, {Name::BossCuop, true},
                 {Name::BossTuong, true}, {Name::Dragon, false},   {Name::BossCao, false},
                 {Name::BossDragon, false}, {Name::Heo, true},    {Name::Nhim, true},
                 {Name::Ong, true}};
    for (const Case& c : cases) {
        const b2Vec2 at = nextPlace();
        Monster* m = monsterAt(c.name, at);
        RefPtr<Node> ground = tagged(BodyTag::Ground);
        b2Body* g = boxOf(world, ground.get(), b2Vec2(at.x, at.y - 0.5f));
        step();
        b2Contact* contact = contactBetween(world, m->getBody(), g);
        ASSERT_NE(contact, nullptr);
        EXPECT_EQ(contact->IsEnabled(), c.enabled) << static_cast<int>(c.name);
        world->DestroyBody(g);
    }
}

TEST_F(ContactRules, TheHeroTouchingAMonsterIsHurtUnlessHeStrikesIt) {
    // Outside the strike: the monster's attack hurts him and the monster attacks.
    Monster* heo = monsterAt(Name::Heo, nextPlace());
    heroTo(heo->getBody()->GetPosition());
    step();
    EXPECT_FLOAT_EQ(hero->getNinjaHeath(), 200 - 20);
    EXPECT_EQ(heo->getMonsterStates(), Monster::MonsterStates::Attack);

    // A dying monster does nothing to him, and takes nothing.
    Monster* dying = monsterAt(Name::Nhim, nextPlace());
    dying->setMonsterStates(Monster::MonsterStates::Die);
    heroTo(dying->getBody()->GetPosition());
    step();
    EXPECT_FLOAT_EQ(hero->getNinjaHeath(), 180);
    EXPECT_FLOAT_EQ(dying->getHeathIndex(), 11);

    // In the strike the touch hits the monster by the skill kind (2: 70), and he is unhurt.
    struct Case {
        SpecialSkill::LoaiSpecialSkill kind;
        float left;
    } cases[] = {{SpecialSkill::LoaiSpecialSkill::Poison, 2500 - 50},
                 {SpecialSkill::LoaiSpecialSkill::Lightning, 2500 - 60},
                 {SpecialSkill::LoaiSpecialSkill::Fire, 2500 - 70},
                 {SpecialSkill::LoaiSpecialSkill::Ice, 2500 - 80}};
    for (const Case& c : cases) {
        Monster* boss = monsterAt(Name::BossOng, nextPlace());
        hero->setLoaiSkill(c.kind);
        hero->setNinjaState(NinjaState::Attack);
        heroTo(boss->getBody()->GetPosition());
        step();
        EXPECT_FLOAT_EQ(boss->getHeathIndex(), c.left);
        EXPECT_EQ(boss->getMonsterStates(), Monster::MonsterStates::Run);
        EXPECT_FLOAT_EQ(hero->getNinjaHeath(), 180);
    }
    // During the strike a dying monster is hit like any other.
    dying = monsterAt(Name::Nhim, nextPlace());
    dying->setMonsterStates(Monster::MonsterStates::Die);
    heroTo(dying->getBody()->GetPosition());
    step();
    EXPECT_FLOAT_EQ(dying->getHeathIndex(), 0);
}

TEST_F(ContactRules, PickUpsGiveTheirValueOnceAndNothingToADeadHero) {
    hero->setNinjaMana(100);
    Coin* mana = pickUpAt(Coin::LoaiCoin::Mana, nextPlace());
    heroTo(mana->getBody()->GetPosition());
    step();
    EXPECT_FLOAT_EQ(hero->getNinjaMana(), 1100);  // no upper limit
    EXPECT_EQ(mana->getCoinState(), Coin::CoinAction::No);
    EXPECT_EQ(timesPlayed("eatmana.mp3"), 1);

    hero->setNinjaHeath(190);
    Coin* heath = pickUpAt(Coin::LoaiCoin::Mau, nextPlace());
    heroTo(heath->getBody()->GetPosition());
    step();
    EXPECT_FLOAT_EQ(hero->getNinjaHeath(), 200);  // at most the armour's maximum
    hero->setNinjaHeath(50);
    heath = pickUpAt(Coin::LoaiCoin::Mau, nextPlace());
    heroTo(heath->getBody()->GetPosition());
    step();
    EXPECT_FLOAT_EQ(hero->getNinjaHeath(), 150);

    Coin* gold = pickUpAt(Coin::LoaiCoin::Gold, nextPlace());
    heroTo(gold->getBody()->GetPosition());
    step();
    EXPECT_EQ(level->getLabelScore()->getString(), "51");
    EXPECT_EQ(level->getMoneyInLevel(), 1);
    EXPECT_EQ(timesPlayed("coin.mp3"), 1);

    // A pick-up already taken gives nothing a second time.
    Coin* taken = pickUpAt(Coin::LoaiCoin::Gold, nextPlace());
    taken->setCoinState(Coin::CoinAction::No);
    heroTo(taken->getBody()->GetPosition());
    step();
    EXPECT_EQ(level->getMoneyInLevel(), 1);

    // A dead hero collects nothing, and the item stays in play.
    hero->setNinjaState(NinjaState::Dead);
    for (Coin::LoaiCoin kind : {Coin::LoaiCoin::Gold, Coin::LoaiCoin::Mana, Coin::LoaiCoin::Mau}) {
        Coin* item = pickUpAt(kind, nextPlace());
        heroTo(item->getBody()->GetPosition());
        step();
        EXPECT_EQ(item->getCoinState(), Coin::CoinAction::Xoay);
    }
    EXPECT_EQ(level->getMoneyInLevel(), 1);
    EXPECT_FLOAT_EQ(hero->getNinjaMana(), 1100);
}

TEST_F(ContactRules, WeaponsSkillsAndProjectilesHitWhatTheyTouch) {
    // A weapon hits the monster and is marked; it never pushes anything.
    Monster* heo = monsterAt(Name::Heo, nextPlace());
    AmKhi* weapon = weaponAt(heo->getBody()->GetPosition());
    step();
    EXPECT_TRUE(weapon->isHit);
    EXPECT_FLOAT_EQ(heo->getHeathIndex(), 22 - 20);
    EXPECT_FALSE(contactBetween(world, heo->getBody(), weapon->getBody())->IsEnabled());

    // A skill hits every monster it meets and goes on; the monster's state is left alone.
    const b2Vec2 at = nextPlace();
    Monster* first = monsterAt(Name::Nhim, at);
    Monster* second = monsterAt(Name::Heo, b2Vec2(at.x + 3, at.y));
    SpecialSkill* skill = skillAt(at);
    step();
    EXPECT_FLOAT_EQ(first->getHeathIndex(), 0);
    EXPECT_FLOAT_EQ(second->getHeathIndex(), 0);
    EXPECT_EQ(first->getMonsterStates(), Monster::MonsterStates::Run);
    EXPECT_NE(skill->getParent(), nullptr);

    // A projectile hurts the hero by its attack and is marked.
    AmKhiMonster* axe = projectileAt(nextPlace(), 30);
    heroTo(axe->getBody()->GetPosition());
    step();
    EXPECT_FLOAT_EQ(hero->getNinjaHeath(), 170);
    EXPECT_TRUE(axe->isHit);

    // A skill removes a projectile and goes on; a weapon and a projectile remove each other.
    AmKhiMonster* burnt = projectileAt(nextPlace(), 30);
    SpecialSkill* through = skillAt(burnt->getBody()->GetPosition());
    AmKhiMonster* shot = projectileAt(nextPlace(), 30);
    AmKhi* blocker = weaponAt(shot->getBody()->GetPosition());
    step();
    EXPECT_TRUE(burnt->isHit);
    EXPECT_NE(through->getParent(), nullptr);
    EXPECT_TRUE(shot->isHit);
    EXPECT_TRUE(blocker->isHit);
}

TEST_F(ContactRules, GroundLandsTheHeroAndMarkersMakeOnlyTheGroundBossesJump) {
    RefPtr<Node> ground = tagged(BodyTag::Ground);
    hero->setNinjaState(NinjaState::JumpAgain);
    hero->setJumpCount(0);
    const b2Vec2 at = nextPlace();
    boxOf(world, ground.get(), at);
    heroTo(at);
    step();
    EXPECT_EQ(hero->getNinjaState(), NinjaState::Run);
    EXPECT_EQ(hero->getJumpCount(), 2);

    struct Case {
        Name name;
        float heath;
        bool jumps;
    } cases[] = {{Name::BossCuop, 100, true}, {Name::BossTuong, 100, true}, {Name::BossCuop, 0, false},
                 {Name::BossNhen, 100, false}, {Name::Heo, 22, false}};
    std::vector<RefPtr<Node>> markers;
    for (const Case& c : cases) {
        const b2Vec2 p = nextPlace();
        Monster* m = monsterAt(c.name, p);
        m->setHeathIndex(c.heath);
        markers.emplace_back(tagged(BodyTag::EndMarker));
        boxOf(world, markers.back().get(), p);
        step();
        EXPECT_EQ(m->getIsJumping(), c.jumps) << static_cast<int>(c.name);
    }

    // Boss 1 passes through the ground and still lands on it; so do 2 and 3, others not.
    for (Name name : {Name::BossNhen, Name::BossCuop, Name::Heo}) {
        const b2Vec2 p = nextPlace();
        Monster* m = monsterAt(name, p);
        m->setIsJumping(true);
        markers.emplace_back(tagged(BodyTag::Ground));
        boxOf(world, markers.back().get(), p);
        step();
        EXPECT_EQ(m->getIsJumping(), name == Name::Heo) << static_cast<int>(name);
    }
    testenv::resetEngine();  // the world goes before the nodes its bodies point to
}
