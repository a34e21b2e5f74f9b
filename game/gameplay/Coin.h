// A pick-up left by a dying monster: a gold coin, a mana item or a health item. It has a
// small body of its own, is launched up and to the left, falls, bounces and scrolls away
// with the world. The contact rules only mark it collected (setCoinState(No)); its own
// update then drops the body and flies it for 1 s to its counter on the heads-up display,
// where it removes itself. One that leaves the screen at the left or the bottom removes
// itself too. Its body is only ever touched outside the world step, and never once it is
// gone.
#pragma once
#include <box2d/box2d.h>

#include "engine/base/Geometry.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrame.h"  // Sprite holds its frame and texture by RefPtr

class Coin : public engine::Sprite {
public:
    /// The pick-up kinds: health (100), mana (1000) and gold (1).
    enum class LoaiCoin : int { Mau = 0, Mana = 1, Gold = 2 };
    /// In play (launched), or collected (flying to its counter).
    enum class CoinAction : int { Xoay = 0, No = 1 };

    /// A pick-up of kind with its body in world, at the node's origin; handed to the
    /// release pool, or null when initialisation fails. The dropping monster places the
    /// body and sets the last state to No, so that the first update launches it.
    static Coin* createCoin(LoaiCoin kind, b2World* world);
    /// Leaves the body alone: the world may already be gone.
    ~Coin() override;

    /// Only true: initWithLoaiCoin initialises the sprite itself.
    bool init() override;
    /// Plays a state that changed since the last update (a pick-up collected before its
    /// first update flies all the same), then removes it once it is below or left of the
    /// screen.
    void update(float dt) override;

    virtual LoaiCoin getCoinHienTai();
    virtual void setCoinHienTai(LoaiCoin kind);
    virtual CoinAction getCoinState();
    virtual void setCoinState(CoinAction state);
    virtual CoinAction getLastCoinState();
    virtual void setLastCoinState(CoinAction state);
    virtual float getCoinValue();
    virtual void setCoinValue(float value);
    /// Kind and world: tag, value, scale, picture, body, update. True.
    virtual bool initWithLoaiCoin(LoaiCoin kind, b2World* world);
    virtual b2World* getWorld();
    virtual void setWorld(b2World* world);
    virtual b2Body* getBody();
    virtual void setBody(b2Body* body);
    virtual b2BodyDef getBodyDef();
    virtual void setBodyDef(b2BodyDef def);
    virtual b2FixtureDef getFixtureDef();
    virtual void setFixtureDef(b2FixtureDef def);
    virtual b2CircleShape getBodyShape();
    virtual void setBodyShape(b2CircleShape shape);

    /// Makes the body in the pick-up's world at the node's position (nothing without a
    /// world, or inside the world step).
    void setBox2D();
    /// Xoay launches, No flies to the counter, other values nothing.
    void playAction(CoinAction action);
    /// The launch: (-12, 2) m/s; nothing without a body.
    void XoayAnimation();
    /// The collection: the body goes at once, then a 1 s flight to the kind's counter and
    /// the removal.
    void NoAnimation();
    /// Where a collected pick-up of kind flies: its counter on the heads-up display.
    static engine::Vec2 flightTarget(LoaiCoin kind);

protected:
    Coin() = default;

private:
    /// Destroys the body, when there is one, and forgets it.
    void destroyBody();

    LoaiCoin coinHienTai = LoaiCoin::Mau;
    CoinAction coinState = CoinAction::Xoay;
    CoinAction lastCoinState = CoinAction::Xoay;
    float coinValue = 0;
    b2World* world = nullptr;
    b2Body* body = nullptr;
    b2BodyDef bodyDef;
    b2FixtureDef fixtureDef;
    b2CircleShape bodyShape;
    /// Set once the collection flight has started.
    bool flying = false;
};
