#include "game/gameplay/Coin.h"

#include <cstdint>

#include "engine/actions/Animate.h"
#include "engine/actions/MoveTo.h"
#include "engine/actions/RemoveSelf.h"
#include "engine/actions/RepeatForever.h"
#include "engine/actions/Sequence.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/scene/FrameCache.h"
#include "game/gameplay/BodyTag.h"
#include "game/gameplay/NodeBody.h"
#include "game/shell/ResManager.h"

namespace {

// The pick-up being made: the factory sets it, the initialiser works through it.
Coin* _coin = nullptr;

constexpr float kPixelsPerMetre = 32.0f;
// The item pictures carry this tag, so that they can be told from anything added later.
constexpr int kPictureTag = 99;

engine::Size frameSize(const char* name) {
    engine::SpriteFrame* frame = engine::FrameCache::instance().frame(name);
    return frame ? frame->getOriginalSize() : engine::Size();
}

}  // namespace

Coin* Coin::createCoin(LoaiCoin kind, b2World* world) {
    Coin* coin = new Coin();
    _coin = coin;
    if (!coin->initWithLoaiCoin(kind, world)) {
        delete coin;
        _coin = nullptr;
        return nullptr;
    }
    coin->autorelease();
    return coin;
}

Coin::~Coin() {
    // The world may already be gone here (the level destroys every body when it is left),
    // so the body is not touched.
    if (_coin == this) _coin = nullptr;
}

bool Coin::init() { return true; }

bool Coin::initWithLoaiCoin(LoaiCoin kind, b2World* world) {
    if (_coin != this) _coin = this;  // called without the factory
    if (!Sprite::init()) return false;
    _coin->setCoinHienTai(kind);
    _coin->setWorld(world);

    switch (kind) {
        case LoaiCoin::Mau:
            _coin->setTag(BodyTag::Health);
            _coin->setCoinValue(100);
            _coin->setScale(0.7f);
            _coin->addChild(engine::Sprite::createWithSpriteFrameName("Mau.png"), 0, kPictureTag);
            break;
        case LoaiCoin::Mana:
            _coin->setTag(BodyTag::Mana);
            _coin->setCoinValue(1000);
            _coin->setScale(0.7f);
            _coin->addChild(engine::Sprite::createWithSpriteFrameName("Mana.png"), 0, kPictureTag);
            break;
        case LoaiCoin::Gold:
            _coin->setTag(BodyTag::Gold);
            _coin->setCoinValue(1);
            _coin->runAction(engine::RepeatForever::create(ResManager::getInstance()->getGoldAnimate()));
            break;
    }

    _coin->setBox2D();  // at the node's origin: the dropping monster moves the body
    // Both states are Xoay here, so nothing plays until the dropping monster sets them.
    _coin->scheduleUpdate();
    return true;
}

void Coin::setBox2D() {
    if (!world || body) return;
    bodyShape.m_p.Set(0, 0);
    bodyShape.m_radius = 15.0f / kPixelsPerMetre;

    fixtureDef.shape = &bodyShape;
    fixtureDef.density = 10;
    fixtureDef.friction = 0.3f;
    fixtureDef.restitution = 0.3f;

    bodyDef.type = b2_dynamicBody;
    bodyDef.gravityScale = 2;

    body = createNodeBody(world, this, bodyDef, fixtureDef, "Coin");
}

void Coin::update(float) {
    if (coinState != lastCoinState) {
        playAction(coinState);
        lastCoinState = coinState;
    } else if (coinState == CoinAction::No && !flying) {
        // Collected in the step before its first update: the dropping monster had left the
        // last state at No, so there is no change to play, but it was credited all the same.
        NoAnimation();
    }
    if (getPositionY() < 0 || getPositionX() < 0) {
        destroyBody();
        removeFromParent();
    }
}

void Coin::playAction(CoinAction action) {
    switch (action) {
        case CoinAction::Xoay: XoayAnimation(); break;
        case CoinAction::No: NoAnimation(); break;
        default: break;
    }
}

void Coin::XoayAnimation() {
    if (body) body->SetLinearVelocity(b2Vec2(-12, 2));
}

void Coin::NoAnimation() {
    // From here on the contact rules no longer see the pick-up, and the world's sync no
    // longer moves it: the flight alone does.
    destroyBody();
    flying = true;
    runAction(engine::Sequence::create({engine::MoveTo::create(1.0f, flightTarget(coinHienTai)),
                                        engine::RemoveSelf::create()}));
}

engine::Vec2 Coin::flightTarget(LoaiCoin kind) {
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    switch (kind) {
        case LoaiCoin::Mana: {
            // The centre of the mana bar, a little lower.
            const engine::Size bar = frameSize("SkillDacBietbg.png");
            return engine::Vec2(win.width - bar.width / 2 - 30, bar.height / 2 + 60);
        }
        case LoaiCoin::Gold:
            return engine::Vec2(295, 512);  // the gold counter
        case LoaiCoin::Mau:
        default:
            // The left end of the health bar.
            return engine::Vec2(70 - 40, win.height - frameSize("ThanhMau3.png").height);
    }
}

void Coin::destroyBody() { destroyNodeBody(world, body); }

Coin::LoaiCoin Coin::getCoinHienTai() { return coinHienTai; }
void Coin::setCoinHienTai(LoaiCoin kind) { coinHienTai = kind; }
Coin::CoinAction Coin::getCoinState() { return coinState; }
void Coin::setCoinState(CoinAction state) { coinState = state; }
Coin::CoinAction Coin::getLastCoinState() { return lastCoinState; }
void Coin::setLastCoinState(CoinAction state) { lastCoinState = state; }
float Coin::getCoinValue() { return coinValue; }
void Coin::setCoinValue(float value) { coinValue = value; }
b2World* Coin::getWorld() { return world; }
void Coin::setWorld(b2World* w) { world = w; }
b2Body* Coin::getBody() { return body; }
void Coin::setBody(b2Body* b) { body = b; }
b2BodyDef Coin::getBodyDef() { return bodyDef; }
void Coin::setBodyDef(b2BodyDef def) { bodyDef = def; }
b2FixtureDef Coin::getFixtureDef() { return fixtureDef; }
void Coin::setFixtureDef(b2FixtureDef def) { fixtureDef = def; }
b2CircleShape Coin::getBodyShape() { return bodyShape; }
void Coin::setBodyShape(b2CircleShape shape) { bodyShape = shape; }
