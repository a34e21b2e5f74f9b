/*
 * Turns Box2D contacts into game rules. PreSolve and BeginContact find the scene nodes behind the
 * two fixtures and go by their tags: the first decides, step after step, whether the pair pushes
 * apart, the second applies the rule for that pair to the characters sorted into Roles. A rule
 * calls methods of the hero, monster, pick-up or missile, which change health, state or marks. The
 * world is locked at that time, so bodies must not be created, destroyed or moved from here.
 */
#include "game/gameplay/MyContactListener.h"

#include "engine/scene/Node.h"
#include "game/gameplay/AmKhi.h"
#include "game/gameplay/AmKhiMonster.h"
#include "game/gameplay/BodyTag.h"
#include "game/gameplay/Coin.h"
#include "game/gameplay/GameScene.h"
#include "game/gameplay/Monster.h"
#include "game/gameplay/Ninja.h"
#include "game/gameplay/SpecialSkill.h"
#include "game/shell/SoundManager.h"

MyContactListener myContactListenerInstance;

namespace {

using Name = Monster::MonsterName;

// The pointer must have been stored as an engine::Node*, because reinterpret_cast does not adjust
// an address taken from a derived class.
engine::Node* nodeOf(b2Fixture* fixture) {
    return reinterpret_cast<engine::Node*>(fixture->GetBody()->GetUserData().pointer);
}

// A body without a node is untagged.
int tagOf(engine::Node* node) { return node ? node->getTag() : -1; }

// The characters a contact involves, sorted by their tags. A node whose class does not
// match its tag fills no role, so its rule does nothing.
struct Roles {
    Ninja* hero = nullptr;
    Monster* monster = nullptr;
    Coin* pickUp = nullptr;
    AmKhi* weapon = nullptr;
    AmKhiMonster* projectile = nullptr;
    SpecialSkill* skill = nullptr;

    // Contacts come in either order, so both nodes go through here; of two with the same role the
    // second one stays.
    void fill(engine::Node* node) {
        switch (tagOf(node)) {
            case BodyTag::Hero: hero = dynamic_cast<Ninja*>(node); break;
            case BodyTag::Monster: monster = dynamic_cast<Monster*>(node); break;
            case BodyTag::Gold:
            case BodyTag::Mana:
            case BodyTag::Health: pickUp = dynamic_cast<Coin*>(node); break;
            case BodyTag::HeroWeapon: weapon = dynamic_cast<AmKhi*>(node); break;
            case BodyTag::MonsterWeapon: projectile = dynamic_cast<AmKhiMonster*>(node); break;
            case BodyTag::Skill: skill = dynamic_cast<SpecialSkill*>(node); break;
            default: break;
        }
    }
};

// The bosses that fly through the ground.
bool passesThroughGround(Name name) {
    // These get no support from the ground; the other monsters, BossCuop and BossTuong included,
    // are held up by it.
    return name == Name::BossOng || name == Name::BossNhen || name == Name::Dragon || name == Name::BossCao ||
           name == Name::BossDragon;
}

// What the strike does to a monster it touches, by the hero's special-skill kind (no stars).
float strikeDamage(SpecialSkill::LoaiSpecialSkill kind) {
    switch (kind) {
        case SpecialSkill::LoaiSpecialSkill::Lightning: return 60;
        case SpecialSkill::LoaiSpecialSkill::Fire: return 70;
        case SpecialSkill::LoaiSpecialSkill::Ice: return 80;
        default: return 50;
    }
}

// A pick-up the hero can take: he is alive and it is not taken yet.
bool canTake(Ninja* hero, Coin* item) {
    // Taking sets the coin to No at once, so a second touch before it is gone pays nothing.
    return hero->getNinjaState() != Ninja::NinjaState::Dead && item->getCoinState() != Coin::CoinAction::No;
}

}  // namespace

MyContactListener::~MyContactListener() = default;

// Box2D turns a contact back on before each step, so the choice has to be made again every time.
// The special cases come first because the last line would decide them otherwise: it would switch
// off coin against coin and switch on a flying boss or a weapon against the ground.
void MyContactListener::PreSolve(b2Contact* contact, const b2Manifold*) {
    engine::Node* nodeA = nodeOf(contact->GetFixtureA());
    engine::Node* nodeB = nodeOf(contact->GetFixtureB());
    const int a = tagOf(nodeA), b = tagOf(nodeB);
    if (a == BodyTag::Gold && b == BodyTag::Gold) {
        contact->SetEnabled(true);
        return;
    }
    if ((a == BodyTag::Ground && b == BodyTag::Monster) || (a == BodyTag::Monster && b == BodyTag::Ground)) {
        auto* monster = dynamic_cast<Monster*>(a == BodyTag::Monster ? nodeA : nodeB);
        if (monster && passesThroughGround(monster->getMonsterName())) {
            contact->SetEnabled(false);
            return;
        }
    }
    auto flies = [](int t) { return t == BodyTag::HeroWeapon || t == BodyTag::MonsterWeapon || t == BodyTag::Skill; };
    if (flies(a) || flies(b)) {
        contact->SetEnabled(false);
        return;
    }
    // Only the ground pushes back, and never against more ground.
    contact->SetEnabled((a == BodyTag::Ground) != (b == BodyTag::Ground));
}

// Runs once when two fixtures start to touch, not for as long as they do: a monster pressed
// against the hero causes no further hits until they part and meet again.
void MyContactListener::BeginContact(b2Contact* contact) {
    engine::Node* nodeA = nodeOf(contact->GetFixtureA());
    engine::Node* nodeB = nodeOf(contact->GetFixtureB());
    const int a = tagOf(nodeA), b = tagOf(nodeB);
    auto is = [a, b](int x, int y) { return (a == x && b == y) || (a == y && b == x); };
    Roles r;
    r.fill(nodeA);
    r.fill(nodeB);

    if (is(BodyTag::Hero, BodyTag::Monster)) {
        if (!r.hero || !r.monster) return;
        // A striking hero deals damage and takes none; otherwise a dying or frozen monster neither
        // hurts him nor starts an attack.
        if (r.hero->getNinjaState() == Ninja::NinjaState::Attack) {
            r.monster->hitMonster(strikeDamage(r.hero->getLoaiSkill()));
        } else if (r.monster->getMonsterStates() != Monster::MonsterStates::Die &&
                   r.monster->getMonsterStates() != Monster::MonsterStates::Freeze) {
            r.hero->collisionMonster(r.monster);
            r.monster->hitNinja();
        }
    } else if (is(BodyTag::Hero, BodyTag::Mana)) {
        if (!r.hero || !r.pickUp || !canTake(r.hero, r.pickUp)) return;
        r.pickUp->setCoinState(Coin::CoinAction::No);
        r.hero->setNinjaMana(r.hero->getNinjaMana() + r.pickUp->getCoinValue());
        SoundManager::eatMana();
    } else if (is(BodyTag::Hero, BodyTag::Health)) {
        if (!r.hero || !r.pickUp || !canTake(r.hero, r.pickUp)) return;
        r.pickUp->setCoinState(Coin::CoinAction::No);
        // The gain stops at the full health of his armour: with a full value of 100, 90 + 20 gives
        // 100.
        const float full = r.hero->getHeathIndexByArmor(r.hero->getLoaiGiap());
        const float heath = r.hero->getNinjaHeath() + r.pickUp->getCoinValue();
        r.hero->setNinjaHeath(heath > full ? full : heath);
        SoundManager::eatMana();
    } else if (is(BodyTag::Hero, BodyTag::Gold)) {
        if (!r.hero || !r.pickUp || !canTake(r.hero, r.pickUp)) return;
        r.pickUp->setCoinState(Coin::CoinAction::No);
        GameScene::updateScoreText(r.pickUp->getCoinValue());
        SoundManager::coin();
    } else if (is(BodyTag::Monster, BodyTag::HeroWeapon)) {
        if (!r.monster || !r.weapon) return;
        // This only marks the weapon, so its attack can still be read on the next line.
        r.weapon->hitMonster();
        r.monster->hitMonster(r.weapon->getAttackIndex());
    } else if (is(BodyTag::Monster, BodyTag::Skill)) {
        if (!r.monster || !r.skill) return;
        r.skill->hitMonster();
        r.monster->hitSkill(r.skill);
    } else if (is(BodyTag::Ground, BodyTag::Hero)) {
        if (r.hero) r.hero->onGround();
    } else if (is(BodyTag::MonsterWeapon, BodyTag::Hero)) {
        if (!r.projectile || !r.hero) return;
        r.hero->collisionAmKhiMonster(r.projectile->getAttackIndex());
        r.projectile->hitNinja();
    } else if (is(BodyTag::Skill, BodyTag::MonsterWeapon)) {
        // The skill destroys the projectile and goes on.
        if (r.skill && r.projectile) r.projectile->hitNinja();
    } else if (is(BodyTag::HeroWeapon, BodyTag::MonsterWeapon)) {
        if (!r.weapon || !r.projectile) return;
        r.projectile->hitNinja();
        r.weapon->hitMonster();
    } else if (is(BodyTag::EndMarker, BodyTag::Monster)) {
        if (!r.monster) return;
        const Name name = r.monster->getMonsterName();
        // Without the health check a jump would replace the velocity of a boss flung up by its
        // death.
        if ((name == Name::BossCuop || name == Name::BossTuong) && r.monster->getHeathIndex() > 0) r.monster->jump();
    } else if (is(BodyTag::Ground, BodyTag::Monster)) {
        if (!r.monster) return;
        const Name name = r.monster->getMonsterName();
        // BeginContact also comes for contacts that PreSolve disables, so BossNhen gets this call
        // though it passes through the ground.
        if (name == Name::BossNhen || name == Name::BossCuop || name == Name::BossTuong) r.monster->onGround();
    }
}

void MyContactListener::EndContact(b2Contact*) {}
