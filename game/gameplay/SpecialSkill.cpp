/*
 * Builds a sprite whose attack, frames and sound depend on its kind, gives it a circular body when
 * there is a world, and carries out requested actions. setSpecialSkillState merely records a
 * request; update compares it with the last one played and calls playAction on a difference. Both
 * states start as Xoay, so a fresh skill is launched by a direct call to playAction or
 * XoayAnimation, not by update.
 */
#include "game/gameplay/SpecialSkill.h"

#include <cstdint>

#include "engine/actions/Animate.h"
#include "engine/actions/MoveTo.h"
#include "engine/actions/RemoveSelf.h"
#include "engine/actions/RepeatForever.h"
#include "engine/actions/Sequence.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "game/gameplay/BodyTag.h"
#include "game/gameplay/NodeBody.h"
#include "game/shell/ResManager.h"
#include "game/shell/SoundManager.h"

namespace {

// The skill being made: the factory sets it, the initialiser works through it.
SpecialSkill* _specialSkill = nullptr;

constexpr float kPixelsPerMetre = 32.0f;

}  // namespace

SpecialSkill* SpecialSkill::createWithLoaiSkill(LoaiSpecialSkill kind, b2World* world, int stars) {
    SpecialSkill* skill = new SpecialSkill();
    _specialSkill = skill;
    if (!skill->initWithLoaiSkill(kind, world, stars)) {
        delete skill;
        _specialSkill = nullptr;
        return nullptr;
    }
    skill->autorelease();
    return skill;
}

// Compares before clearing, because the pointer may by now name a newer skill.
SpecialSkill::~SpecialSkill() {
    // The world may already be gone here, so the body is not touched.
    if (_specialSkill == this) _specialSkill = nullptr;
}

bool SpecialSkill::init() { return Sprite::init(); }

bool SpecialSkill::initWithLoaiSkill(LoaiSpecialSkill kind, b2World* world, int stars) {
    if (_specialSkill != this) _specialSkill = this;  // called without the factory
    if (!Sprite::init()) return false;
    _specialSkill->setSpecialSkillHienTai(kind);
    _specialSkill->setWorld(world);
    // The world has to be stored first, since setBox2D returns without one. The body takes the
    // node's position as it stands at this moment.
    if (world) _specialSkill->setBox2D();
    _specialSkill->setTag(BodyTag::Skill);

    ResManager* res = ResManager::getInstance();
    switch (_specialSkill->getSpecialSkillHienTai()) {
        case LoaiSpecialSkill::Poison:
            _specialSkill->setAttackIndex(50);
            _specialSkill->runAction(res->getSkill0Animate());
            SoundManager::skill1();
            break;
        case LoaiSpecialSkill::Lightning:
            _specialSkill->setAttackIndex(60);
            _specialSkill->runAction(res->getSkill1Animate());
            SoundManager::skill3();
            break;
        case LoaiSpecialSkill::Fire:
            _specialSkill->setAttackIndex(70);
            _specialSkill->runAction(res->getSkill2Animate());
            SoundManager::skill3();
            break;
        case LoaiSpecialSkill::Ice:
            // Two stars give 80 + 20 = 100.
            _specialSkill->setAttackIndex(static_cast<float>(80 + 10 * stars));
            // This kind is wrapped in an endless repeat here, while the others run the action from
            // ResManager as it comes.
            _specialSkill->runAction(engine::RepeatForever::create(res->getSkill3Animate()));
            SoundManager::skill4();
            break;
        default:
            // A value outside the four kinds still initialises, with no attack, animation or
            // sound.
            _specialSkill->setAttackIndex(0);
            break;
    }
    _specialSkill->scheduleUpdate();
    return true;
}

void SpecialSkill::setBox2D() {
    // A skill that already has a body keeps it, so a second call cannot put two bodies in the
    // world.
    if (!world || body) return;
    bodyShape.m_p.Set(0, 0);
    // 215 pixels make a radius of about 6.72 m, centred on the body's origin.
    bodyShape.m_radius = 215.0f / kPixelsPerMetre;

    // Box2D copies the shape when the fixture is made, so changing bodyShape or the two defs later
    // does not alter a living body.
    fixtureDef.shape = &bodyShape;
    fixtureDef.density = 1;
    fixtureDef.friction = 0;
    fixtureDef.restitution = 1;

    bodyDef.type = b2_dynamicBody;
    // A dynamic body would fall under the world's gravity; with scale 0 the launched skill flies
    // level.
    bodyDef.gravityScale = 0;

    // Stays null when the world is stepping, and setBox2D can then be called again.
    body = createNodeBody(world, this, bodyDef, fixtureDef, "SpecialSkill");
}

void SpecialSkill::playAction(SpecialSkillAction action) {
    switch (action) {
        case SpecialSkillAction::Xoay: XoayAnimation(); break;
        case SpecialSkillAction::No: NoAnimation(); break;
        default: break;
    }
}

void SpecialSkill::XoayAnimation() {
    if (body) body->SetLinearVelocity(b2Vec2(20, 0));
}

void SpecialSkill::NoAnimation() {
    // Outside a world step this takes the skill out of the physics before the flight starts,
    // leaving the sprite to the actions below.
    destroyBody();
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    // Every kind leaves with the poison frames.
    runAction(ResManager::getInstance()->getSkill0Animate());
    // Runs beside the frame animation. In a 960 x 640 window the target is (960, 590), and the
    // removal waits for the move to end.
    runAction(engine::Sequence::create(
        {engine::MoveTo::create(2.0f, engine::Vec2(win.width, win.height - 50)), engine::RemoveSelf::create()}));
}

void SpecialSkill::hitMonster() {}

engine::Size SpecialSkill::getSize() {
    // The probe sprite is made just to read the frame's size and is not added to the scene.
    engine::Sprite* probe = engine::Sprite::createWithSpriteFrameName("SkillDacBiet1.png");
    const engine::Size size = probe->getContentSize();
    engine::log("skill silze = %f %f", size.width, size.height);
    return size;
}

void SpecialSkill::destroyBody() { destroyNodeBody(world, body); }

void SpecialSkill::update(float) {
    // A request plays once; setting the same state again changes nothing unless the last state is
    // altered too.
    if (lastSpecialSkillState != specialSkillState) {
        playAction(specialSkillState);
        lastSpecialSkillState = specialSkillState;
    }
    // A visible width of 960 puts the edge at 1248.
    const float farEdge = 1.3f * engine::Director::getInstance()->getVisibleSize().width;
    if (getPositionX() > farEdge) {
        // The body goes before the node, because its user data points at this sprite and the
        // destructor does not destroy it. Removal may free the skill, so no member is touched
        // afterwards.
        destroyBody();
        removeFromParent();
    }
}

SpecialSkill::LoaiSpecialSkill SpecialSkill::getSpecialSkillHienTai() { return specialSkillHienTai; }
void SpecialSkill::setSpecialSkillHienTai(LoaiSpecialSkill kind) { specialSkillHienTai = kind; }
float SpecialSkill::getAttackIndex() { return attackIndex; }
void SpecialSkill::setAttackIndex(float attack) { attackIndex = attack; }
SpecialSkill::SpecialSkillAction SpecialSkill::getSpecialSkillState() { return specialSkillState; }
void SpecialSkill::setSpecialSkillState(SpecialSkillAction action) { specialSkillState = action; }
SpecialSkill::SpecialSkillAction SpecialSkill::getLastSpecialSkillState() { return lastSpecialSkillState; }
void SpecialSkill::setLastSpecialSkillState(SpecialSkillAction action) { lastSpecialSkillState = action; }
b2World* SpecialSkill::getWorld() { return world; }
void SpecialSkill::setWorld(b2World* w) { world = w; }
b2Body* SpecialSkill::getBody() { return body; }
// Swaps the pointer alone; a body held before stays in its world.
void SpecialSkill::setBody(b2Body* b) { body = b; }
b2BodyDef SpecialSkill::getBodyDef() { return bodyDef; }
void SpecialSkill::setBodyDef(b2BodyDef def) { bodyDef = def; }
b2FixtureDef SpecialSkill::getFixtureDef() { return fixtureDef; }
void SpecialSkill::setFixtureDef(b2FixtureDef def) { fixtureDef = def; }
b2CircleShape SpecialSkill::getBodyShape() { return bodyShape; }
void SpecialSkill::setBodyShape(b2CircleShape shape) { bodyShape = shape; }
