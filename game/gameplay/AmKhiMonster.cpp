/*
 * Makes the boss projectiles and runs them from launch to removal. The initialiser stores the kind
 * and world first, because setBox2D and ownFrames read them back from the fields, then makes the
 * body, collects the kind's frames and starts the looping picture. Launching only gives the body
 * its motion. A contact sets the hit flag, and update, which also watches the left edge, is where
 * body and node are taken away together.
 */
#include "game/gameplay/AmKhiMonster.h"

#include <cstdint>
#include <vector>

#include "engine/actions/Animate.h"
#include "engine/actions/RepeatForever.h"
#include "engine/base/Log.h"
#include "engine/scene/Animation.h"
#include "engine/scene/FrameCache.h"
#include "game/gameplay/BodyTag.h"
#include "game/gameplay/NodeBody.h"
#include "game/shell/SoundManager.h"

namespace {

// The projectile being made: the factory sets it, the initialiser works through it.
AmKhiMonster* _amKhiMonster = nullptr;

constexpr float kPixelsPerMetre = 32.0f;
// Both the name table here and kindFrames in the class have this many entries; a new kind has to
// extend all three and the enumeration.
constexpr int kKinds = 7;

// The frames of each kind, in the order of LoaiAmKhiMonster.
const std::vector<const char*> kKindFrameNames[kKinds] = {
    {"bossongskill1.png", "bossongskill2.png", "bossongskill3.png", "bossongskill4.png"},
    {"skillbossnhen1.png", "skillbossnhen2.png", "skillbossnhen3.png", "skillbossnhen4.png"},
    {"rui-1.png"},
    {"ten1.png", "ten2.png"},
    {"fire1.png", "fire2.png"},
    {"QuaCauLua1.png", "QuaCauLua2.png", "QuaCauLua3.png"},
    {"riubossdragon.png"},
};

int indexOf(AmKhiMonster::LoaiAmKhiMonster kind) { return static_cast<int>(kind); }

// Guards every index into the name table and kindFrames, since a kind cast from a number may lie
// outside 0..6.
bool validKind(AmKhiMonster::LoaiAmKhiMonster kind) { return indexOf(kind) >= 0 && indexOf(kind) < kKinds; }

// Each frame shows for 0.1 s, so the three fireball frames make a round of 0.3 s.
engine::RepeatForever* loop(const engine::Vector<engine::SpriteFrame*>& frames) {
    return engine::RepeatForever::create(
        engine::Animate::create(engine::Animation::createWithSpriteFrames(frames, 0.1f, 1)));
}

}  // namespace

AmKhiMonster* AmKhiMonster::createWithLoaiAmKhiMonster(LoaiAmKhiMonster kind, b2World* world) {
    AmKhiMonster* projectile = new AmKhiMonster();
    // Set before the initialiser runs, which reaches the new object through this pointer.
    _amKhiMonster = projectile;
    if (!projectile->initWithLoaiAmKhiMonster(kind, world)) {
        delete projectile;
        _amKhiMonster = nullptr;
        return nullptr;
    }
    projectile->autorelease();
    return projectile;
}

AmKhiMonster::~AmKhiMonster() {
    // The world may already be gone here, so the body is not touched.
    if (_amKhiMonster == this) _amKhiMonster = nullptr;
}

bool AmKhiMonster::init() { return Sprite::init(); }

bool AmKhiMonster::initWithLoaiAmKhiMonster(LoaiAmKhiMonster kind, b2World* w) {
    if (_amKhiMonster != this) _amKhiMonster = this;  // called without the factory
    if (!Sprite::init()) return false;
    _amKhiMonster->setAmKhiMonsterHienTai(kind);
    _amKhiMonster->setWorld(w);
    // No test for a world is needed here; setBox2D returns at once without one.
    _amKhiMonster->setBox2D();
    _amKhiMonster->setTag(BodyTag::MonsterWeapon);

    if (validKind(kind)) {
        // A name for which the cache gives no frame is skipped, so the list may be shorter than
        // the table's row.
        for (const char* name : kKindFrameNames[indexOf(kind)])
            if (engine::SpriteFrame* f = engine::FrameCache::instance().frame(name))
                kindFrames[indexOf(kind)].pushBack(f);
    } else {
        engine::log("AmKhiMonster: no projectile has the kind %d", indexOf(kind));
    }
    // Mirrors the picture so that it faces its flight to the left; the round body is the same
    // either way.
    if (kind == LoaiAmKhiMonster::BossOngSkill) _amKhiMonster->setScaleX(-1);  // drawn flying right
    _amKhiMonster->runAction(loop(ownFrames()));

    // Cleared before updates start, or the first update would remove the projectile at once.
    isHit = false;
    _amKhiMonster->scheduleUpdate();
    return true;
}

// Returns a reference, so an unknown kind needs a list that outlives the call: the static empty
// one.
const engine::Vector<engine::SpriteFrame*>& AmKhiMonster::ownFrames() const {
    static const engine::Vector<engine::SpriteFrame*> none;
    return validKind(amKhiMonsterHienTai) ? kindFrames[indexOf(amKhiMonsterHienTai)] : none;
}

void AmKhiMonster::setBox2D() {
    // An existing body is kept, so a repeated call neither doubles nor loses it.
    if (!world || body) return;
    bodyShape.m_p.Set(0, 0);
    // 25 px are about 0.78 m in the world.
    bodyShape.m_radius = 25.0f / kPixelsPerMetre;

    // Points into this object, so the shape must stay in place as long as the definition is used.
    fixtureDef.shape = &bodyShape;
    fixtureDef.density = 1;
    fixtureDef.friction = 0.8f;
    fixtureDef.restitution = 0.6f;

    bodyDef.type = b2_dynamicBody;
    bodyDef.gravityScale = 0;

    body = createNodeBody(world, this, bodyDef, fixtureDef, "AmKhiMonster");
}

void AmKhiMonster::playAction(AmKhiMonsterAction action) {
    switch (action) {
        case AmKhiMonsterAction::Xoay: XoayAnimation(); break;
        case AmKhiMonsterAction::No: NoAnimation(); break;
        default: break;
    }
}

void AmKhiMonster::XoayAnimation() {
    // Without a world no body was made, and the projectile stays where it was put.
    if (!body) return;
    // One step's torque: the axes keep the spin they get from it.
    if (amKhiMonsterHienTai == LoaiAmKhiMonster::Riu) body->ApplyTorque(2300, true);
    // Both axe kinds are woken by the torque; the other five kinds get no spin here.
    if (amKhiMonsterHienTai == LoaiAmKhiMonster::RiuBossDragon) body->ApplyTorque(2000, true);
    // Sets the whole velocity, so any vertical motion is dropped as well. 15 m/s are 480 px a
    // second.
    body->SetLinearVelocity(b2Vec2(-15, 0));
}

void AmKhiMonster::NoAnimation() { runAction(loop(ownFrames())); }

// Called from the contact rules, while Box2D holds the world locked; destroying the body has to
// wait for update.
void AmKhiMonster::hitNinja() {
    isHit = true;
    SoundManager::monsterDead();
}

void AmKhiMonster::destroyBody() { destroyNodeBody(world, body); }

void AmKhiMonster::update(float) {
    if (isHit) {
        // Must come before removeFromParent: that call may free the projectile, and its destructor
        // leaves the body in the world.
        destroyBody();
        unscheduleUpdate();
        removeAllComponents();
        removeFromParent();
        return;
    }
    // At exactly -100 the projectile still lives; only beyond that does it go.
    if (getPositionX() < -100) {
        destroyBody();
        removeFromParent();
    }
}

float AmKhiMonster::getAttackIndex() { return attackIndex; }
// The initialiser does not set the attack, so it stays 0 until whoever fires the projectile calls
// this.
void AmKhiMonster::setAttackIndex(float attack) { attackIndex = attack; }
AmKhiMonster::LoaiAmKhiMonster AmKhiMonster::getAmKhiMonsterHienTai() { return amKhiMonsterHienTai; }
// Only the list of the kind given at initialisation was filled, so after a change of kind
// ownFrames finds an empty list.
void AmKhiMonster::setAmKhiMonsterHienTai(LoaiAmKhiMonster kind) { amKhiMonsterHienTai = kind; }
b2World* AmKhiMonster::getWorld() { return world; }
void AmKhiMonster::setWorld(b2World* w) { world = w; }
b2Body* AmKhiMonster::getBody() { return body; }
void AmKhiMonster::setBody(b2Body* b) { body = b; }
b2BodyDef AmKhiMonster::getBodyDef() { return bodyDef; }
void AmKhiMonster::setBodyDef(b2BodyDef def) { bodyDef = def; }
b2FixtureDef AmKhiMonster::getFixtureDef() { return fixtureDef; }
void AmKhiMonster::setFixtureDef(b2FixtureDef def) { fixtureDef = def; }
b2CircleShape AmKhiMonster::getBodyShape() { return bodyShape; }
void AmKhiMonster::setBodyShape(b2CircleShape shape) { bodyShape = shape; }
