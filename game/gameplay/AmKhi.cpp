/*
 * Makes the hero's thrown weapon and carries it from launch to removal. The factory notes the new
 * object in a file-wide pointer, and the initialiser sets kind and world before the body, since
 * the body is made from them, and then the attack, picture and update. After playAction has
 * launched it, the weapon is ended either by the hit flag or by its position, both looked at in
 * update.
 */
#include "game/gameplay/AmKhi.h"

#include <cstdint>

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "game/gameplay/BodyTag.h"
#include "game/gameplay/NodeBody.h"

namespace {

// The weapon being made: the factory sets it, the initialiser works through it.
AmKhi* _amkhi = nullptr;

constexpr float kPixelsPerMetre = 32.0f;

struct KindRow {
    const char* picture;
    int attack;
};

// By kind 0..5; kind 5 adds 3 per weapon star.
const KindRow kKinds[] = {
    {"phitieu1.png", 10}, {"phitieu2.png", 15}, {"phitieu3.png", 20},
    {"phitieu4.png", 25}, {"phitieu5.png", 30}, {"phitieu6.png", 35},
};

// Null for a kind outside 0..5; the initialiser then leaves the weapon with attack 0 and no
// picture.
const KindRow* rowOf(AmKhi::LoaiAmKhi kind) {
    const int k = static_cast<int>(kind);
    return k >= 0 && k < 6 ? &kKinds[k] : nullptr;
}

}  // namespace

AmKhi* AmKhi::createWithLoaiAmKhi(LoaiAmKhi kind, b2World* world, int stars) {
    AmKhi* weapon = new AmKhi();
    _amkhi = weapon;
    if (!weapon->initWithLoaiAmKhi(kind, world, stars)) {
        delete weapon;
        _amkhi = nullptr;
        return nullptr;
    }
    weapon->autorelease();
    return weapon;
}

// The pointer is cleared only when it still names this weapon, so the end of an older weapon does
// not drop a newer one.
AmKhi::~AmKhi() {
    // The world may already be gone here, so the body is not touched.
    if (_amkhi == this) _amkhi = nullptr;
}

bool AmKhi::init() { return Sprite::init(); }

bool AmKhi::initWithLoaiAmKhi(LoaiAmKhi kind, b2World* world, int stars) {
    if (_amkhi != this) _amkhi = this;  // called without the factory
    if (!Sprite::init()) return false;
    _amkhi->setAmKhiHienTai(kind);
    _amkhi->setWorld(world);
    if (world) _amkhi->setBox2D();
    _amkhi->setTag(BodyTag::HeroWeapon);

    const KindRow* row = rowOf(kind);
    int attack = row ? row->attack : 0;
    // Kind 5 with 2 stars gets 35 + 3 * 2 = 41; for the other kinds the stars are ignored.
    if (kind == LoaiAmKhi::PhiTieu5) attack += 3 * stars;
    _amkhi->setAttackIndex(static_cast<float>(attack));

    // The weapon itself stays an empty sprite, so its picture is centred on its position.
    if (row) _amkhi->addChild(engine::Sprite::createWithSpriteFrameName(row->picture));
    _amkhi->scheduleUpdate();
    return true;
}

void AmKhi::setBox2D() {
    // The body test keeps a second call from making another body and losing track of the first.
    if (!world || body) return;
    bodyShape.m_p.Set(0, 0);
    // 15 px become about 0.47 m, as Box2D works in metres.
    bodyShape.m_radius = 15.0f / kPixelsPerMetre;

    // The definition points at this weapon's own shape member, so a copy from getFixtureDef is
    // usable only while the weapon lives.
    fixtureDef.shape = &bodyShape;
    fixtureDef.density = 5;
    fixtureDef.friction = 0;
    fixtureDef.restitution = 0;

    bodyDef.type = b2_dynamicBody;
    bodyDef.fixedRotation = false;
    bodyDef.gravityScale = 0;  // flies straight

    body = createNodeBody(world, this, bodyDef, fixtureDef, "AmKhi");
}

void AmKhi::playAction(AmKhiAction action) {
    switch (action) {
        case AmKhiAction::Xoay: XoayAnimation(); break;
        case AmKhiAction::No: NoAnimation(); break;
        default: break;
    }
}

void AmKhi::XoayAnimation() {
    if (!body) return;
    if (amKhiHienTai != LoaiAmKhi::PhiTieu0) body->ApplyTorque(5000, false);
    // At 32 px per metre this is 1600 px a second.
    body->SetLinearVelocity(b2Vec2(50, 0));
}

void AmKhi::NoAnimation() {}

// Box2D locks the world during contact call-backs and no body can be destroyed then, so only the
// flag is set.
void AmKhi::hitMonster() { isHit = true; }

void AmKhi::destroyBody() { destroyNodeBody(world, body); }

void AmKhi::update(float) {
    if (isHit) {
        unscheduleUpdate();
        removeAllComponents();
        // The body goes before removeFromParent, which may free the weapon; the destructor would
        // not destroy it.
        destroyBody();
        removeFromParent();
        return;
    }
    // The limit lies 10 px inside the window: with a width of 1136 the weapon goes once x is above
    // 1126.
    const float rightEdge = engine::Director::getInstance()->getWinSize().width - 10;
    if (getPositionX() > rightEdge) {
        destroyBody();
        removeFromParent();
    }
}

AmKhi::LoaiAmKhi AmKhi::getAmKhiHienTai() { return amKhiHienTai; }
// Records the kind only; picture and attack were chosen in the initialiser and stay as they are.
void AmKhi::setAmKhiHienTai(LoaiAmKhi kind) { amKhiHienTai = kind; }
float AmKhi::getAttackIndex() { return attackIndex; }
void AmKhi::setAttackIndex(float attack) { attackIndex = attack; }
b2World* AmKhi::getWorld() { return world; }
void AmKhi::setWorld(b2World* w) { world = w; }
b2Body* AmKhi::getBody() { return body; }
void AmKhi::setBody(b2Body* b) { body = b; }
b2BodyDef AmKhi::getBodyDef() { return bodyDef; }
// Has no effect on a body already made, as Box2D reads a definition only at creation.
void AmKhi::setBodyDef(b2BodyDef def) { bodyDef = def; }
b2FixtureDef AmKhi::getFixtureDef() { return fixtureDef; }
void AmKhi::setFixtureDef(b2FixtureDef def) { fixtureDef = def; }
b2CircleShape AmKhi::getBodyShape() { return bodyShape; }
void AmKhi::setBodyShape(b2CircleShape shape) { bodyShape = shape; }
