#include "game/gameplay/Monster.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <sstream>

#include "engine/actions/Animate.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/scene/Animation.h"
#include "engine/scene/Component.h"
#include "engine/scene/FrameCache.h"
#include "engine/ui/Slider.h"
#include "game/gameplay/BodyTag.h"
#include "game/gameplay/NodeBody.h"

namespace {

// The monster being made: the factory sets it, the initialiser works through it.
Monster* _monster = nullptr;

constexpr float kPixelsPerMetre = 32.0f;
constexpr float kScrollSpeed = 12.0f;  // m/s, the ground's speed to the left
constexpr int kHurtSplashTag = 123;
constexpr int kBossBarTag = 1;

using Name = Monster::MonsterName;

int row(Name name) { return static_cast<int>(name); }

bool validName(Name name) { return row(name) >= 0 && row(name) < kMonsterNameCount; }

// The box height as a share of the first move frame's height.
float heightFactor(Name name) {
    switch (name) {
        case Name::Ho:
        case Name::RongCon:
        case Name::Doi:
        case Name::PhuongHoangLua:
        case Name::BossDragon: return 0.6f;
        case Name::Dragon: return 0.4f;
        default: return 0.8f;
    }
}

float gravityScale(Name name) {
    switch (name) {
        case Name::BossNhen:
        case Name::BossCao:
        case Name::BossOng:
        case Name::Dragon: return 0;
        case Name::BossCuop:
        case Name::BossTuong: return 2;
        default: return 30;  // fliers are set to 0 after the body is made
    }
}

}  // namespace

int Monster::levelDifference(int64_t heroLevel, int64_t map) {
    return static_cast<int>(std::clamp<int64_t>(heroLevel - map, INT_MIN, INT_MAX));
}

Monster* Monster::createMonsterWithName(MonsterName name, b2World* world, int levelDifference) {
    Monster* monster = new Monster();
    _monster = monster;
    if (!monster->initMonster(name, world, levelDifference)) {
        delete monster;
        _monster = nullptr;
        return nullptr;
    }
    monster->autorelease();
    return monster;
}

Monster::~Monster() {
    // The world may already be gone here, so the body is not touched.
    if (_monster == this) _monster = nullptr;
}

bool Monster::init() { return Sprite::init(); }

bool Monster::initMonster(MonsterName name, b2World* w, int levelDifference) {
    if (_monster != this) _monster = this;  // called without the factory
    if (!Sprite::init()) return false;
    if (!validName(name)) {
        // No table row to read: refused rather than read past the tables.
        engine::log("Monster: no monster has the name %d", row(name));
        return false;
    }
    isFlyingUp = false;
    flyTimer = 0;

    _monster->setIsJumping(false);
    _monster->setIsSelected(true);
    _monster->setChenhLech(static_cast<float>(levelDifference));
    _monster->setMonsterName(name);
    _monster->setHeathIndex(HeathIndex[row(name)]);
    _monster->setAttackIndex(AttackIndex[row(name)]);
    _monster->setDefenceIndex(DefenceIndex[row(name)]);
    _monster->setScoreIndex(ScoreIndex[row(name)]);
    _monster->setSpeedIndex(SpeedIndex[row(name)]);
    _monster->setMonsterKind(_monster->getMonsterKindArr());
    _monster->setMoveState(MoveState::Idle);
    _monster->setTag(BodyTag::Monster);

    switch (name) {
        case Name::BossCuop:
        case Name::BossCao:
        case Name::Rat:
        case Name::Snake: _monster->setScaleX(-1); break;
        case Name::PhuongHoangLua: _monster->setScale(0.8f); break;
        default: break;
    }

    if (name == Name::Nhen) {
        // The spider's thread reaches from its centre far upwards.
        engine::Size body;
        if (engine::SpriteFrame* f = engine::FrameCache::instance().frame("nhendi1.png")) body = f->getOriginalSize();
        engine::Sprite* thread = engine::Sprite::createWithSpriteFrameName("to-nhen.png");
        thread->setAnchorPoint(engine::Vec2(0.5f, 0));
        thread->setPosition(body.width / 2, body.height / 2);
        thread->setScaleY(15);
        _monster->addChild(thread, 9);
    }

    // The move frames shown once, so that the monster has a picture until its move loop starts.
    engine::Vector<engine::SpriteFrame*> moveFrames = framesOf(0);
    engine::Size firstFrame;
    if (!moveFrames.empty()) firstFrame = moveFrames.at(0)->getOriginalSize();
    _monster->setMonsterSize(firstFrame);
    _monster->runAction(engine::Animate::create(engine::Animation::createWithSpriteFrames(moveFrames, 0.1f, 1)));

    if (_monster->getMonsterKind() == MonsterKind::Boss) {
        engine::Slider* bar = engine::Slider::create("MauBoss1.png", "MauBoss2.png");
        bar->loadBallPictures("nut.png", "nut.png", "nut.png");
        bar->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        // Centred on the top edge, in whole pixels as the game places it.
        bar->setPosition(static_cast<float>(static_cast<int>(firstFrame.width) / 2),
                         static_cast<float>(static_cast<int>(firstFrame.height)));
        bar->setPercent(100);
        // Mirrored back under a mirrored boss, so that it fills the right way.
        if (name == Name::BossCao || name == Name::BossCuop) bar->setScaleX(-1);
        _monster->addChild(bar, 0, kBossBarTag);
        _monster->setHeathSlider(bar);
    }

    _monster->setWorld(w);
    _monster->setupBox2D();

    if (_monster->getMonsterKind() == MonsterKind::Fly) {
        // Drawn whether or not there is a body, so the draws keep their order.
        const long r = engine::systemRand() % 100;
        if (body) {
            body->SetTransform(b2Vec2(body->GetPosition().x, static_cast<float>(r + 350) / kPixelsPerMetre), 0);
            body->SetGravityScale(0);
            body->SetLinearVelocity(b2Vec2(-kScrollSpeed, 0));
        }
    }

    // The last state keeps Run from the allocation: nothing plays until the spawner starts it.
    _monster->setMonsterStates(MonsterStates::Run);
    _monster->scheduleUpdate();
    return true;
}

void Monster::setupBox2D() {
    if (!world || body) return;
    float w = monsterSize.width / kPixelsPerMetre * 0.8f;
    float h = monsterSize.height / kPixelsPerMetre * heightFactor(monsterName);
    // Box2D refuses (aborts on) a degenerate box; a monster without its frames gets a small one.
    constexpr float kMinSide = 0.05f;
    if (w < kMinSide || h < kMinSide) {
        engine::log("Monster %d: move frame \"%s\" measures %.0f x %.0f, body made 32 x 32", row(monsterName),
                    split(MonsterFrameName[row(monsterName)][0], '#').front().c_str(), monsterSize.width,
                    monsterSize.height);
        w = h = 1;
    }
    const b2Vec2 corners[4] = {b2Vec2(-w / 2, -h / 2), b2Vec2(-w / 2, h / 2), b2Vec2(w / 2, h / 2),
                               b2Vec2(w / 2, -h / 2)};
    boxShape.Set(corners, 4);

    fixtureDef.shape = &boxShape;
    fixtureDef.density = 10;
    fixtureDef.friction = 0;
    fixtureDef.restitution = 0;

    bodyDef.type = b2_dynamicBody;
    bodyDef.fixedRotation = true;

    b2Body* made = createNodeBody(world, this, bodyDef, fixtureDef, "Monster");
    if (!made) return;
    made->SetGravityScale(gravityScale(monsterName));
    made->SetLinearVelocity(b2Vec2(-kScrollSpeed, 0));  // keeps pace with the scrolling ground
    setBody(made);
}

Monster::MonsterKind Monster::getMonsterKindArr() {
    const int marker = validName(monsterName) ? MonsterKindArr[row(monsterName)] : 0;
    if (marker == BOSS) return MonsterKind::Boss;
    if (marker == FLY) return MonsterKind::Fly;
    return MonsterKind::Run;
}

std::vector<std::string> Monster::split(const std::string& text, char delimiter) {
    std::vector<std::string> pieces;
    return split(text, delimiter, pieces);
}

std::vector<std::string>& Monster::split(const std::string& text, char delimiter, std::vector<std::string>& list) {
    std::istringstream in(text);
    std::string piece;
    while (std::getline(in, piece, delimiter)) list.push_back(piece);
    return list;
}

engine::Vector<engine::SpriteFrame*> Monster::framesOf(int list) {
    engine::Vector<engine::SpriteFrame*> frames;
    if (!validName(monsterName) || list < 0 || list > 2) return frames;
    for (const std::string& name : split(MonsterFrameName[row(monsterName)][list], '#'))
        if (engine::SpriteFrame* f = engine::FrameCache::instance().frame(name)) frames.pushBack(f);
    return frames;
}

void Monster::reset() {
    removeAllComponents();  // the controller of the previous life
    monsterStates = MonsterStates::Run;
    heathIndex = HeathIndex[row(monsterName)];
    setBodyEnabled(true);
    // Every splash, not only the first: splashes whose removal was cut short by the return
    // to the pool would otherwise stay frozen on the monster.
    while (engine::Node* splash = getChildByTag(kHurtSplashTag)) removeChild(splash);
    scheduleUpdate();
    setVelocity(-speedIndex, 0);
    isFlyingUp = false;
    if (body) body->SetFixedRotation(true);  // the death animation freed it
}

void Monster::setVelocity(float vx, float vy) {
    if (body) body->SetLinearVelocity(b2Vec2(vx, vy));
}

void Monster::setBodyEnabled(bool enabled) {
    if (!body) return;
    if (world && world->IsLocked()) {
        engine::log("Monster %d: body not switched inside the world step", row(monsterName));
        return;
    }
    body->SetEnabled(enabled);
}

bool Monster::getIsJumping() { return isJumping; }
void Monster::setIsJumping(bool jumping) { isJumping = jumping; }
bool Monster::getIsSelected() { return isSelected; }
void Monster::setIsSelected(bool selected) { isSelected = selected; }
float Monster::getAttackIndex() { return attackIndex; }
void Monster::setAttackIndex(float attack) { attackIndex = attack; }
float Monster::getDefenceIndex() { return defenceIndex; }
void Monster::setDefenceIndex(float defence) { defenceIndex = defence; }
float Monster::getHeathIndex() { return heathIndex; }
void Monster::setHeathIndex(float heath) { heathIndex = heath; }
float Monster::getSpeedIndex() { return speedIndex; }
void Monster::setSpeedIndex(float speed) { speedIndex = speed; }
float Monster::getScoreIndex() { return scoreIndex; }
void Monster::setScoreIndex(float score) { scoreIndex = score; }
float Monster::getChenhLech() { return chenhLech; }
void Monster::setChenhLech(float difference) { chenhLech = difference; }
Monster::MonsterName Monster::getMonsterName() { return monsterName; }
void Monster::setMonsterName(MonsterName name) { monsterName = name; }
Monster::MonsterKind Monster::getMonsterKind() { return monsterKind; }
void Monster::setMonsterKind(MonsterKind kind) { monsterKind = kind; }
Monster::MonsterStates Monster::getMonsterStates() { return monsterStates; }
void Monster::setMonsterStates(MonsterStates state) { monsterStates = state; }
Monster::MonsterStates Monster::getLastMonsterStates() { return lastMonsterStates; }
void Monster::setLastMonsterStates(MonsterStates state) { lastMonsterStates = state; }
engine::Slider* Monster::getHeathSlider() { return heathSlider; }
void Monster::setHeathSlider(engine::Slider* slider) { heathSlider = slider; }
engine::Size Monster::getMonsterSize() { return monsterSize; }
void Monster::setMonsterSize(engine::Size size) { monsterSize = size; }
b2World* Monster::getWorld() { return world; }
void Monster::setWorld(b2World* w) { world = w; }
b2Body* Monster::getBody() { return body; }
void Monster::setBody(b2Body* b) { body = b; }
b2BodyDef Monster::getBodyDef() { return bodyDef; }
void Monster::setBodyDef(b2BodyDef def) { bodyDef = def; }
b2FixtureDef Monster::getFixtureDef() { return fixtureDef; }
void Monster::setFixtureDef(b2FixtureDef def) { fixtureDef = def; }
b2CircleShape Monster::getBodyShape() { return bodyShape; }
void Monster::setBodyShape(b2CircleShape shape) { bodyShape = shape; }
Monster::MoveState Monster::getMoveState() { return moveState; }
void Monster::setMoveState(MoveState state) { moveState = state; }
