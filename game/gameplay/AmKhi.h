// The thrown weapon: a small picture that flies right in a straight line, hurts the
// monster it strikes and is gone at its next update. With the level's world it has a
// body (tag BodyTag::HeroWeapon on the node, the node as the body's user data); without
// one (the shop's try-out) it is a picture only and never touches Box2D.
//
// A hit is only marked from the contact call-back (hitMonster); the weapon removes itself
// and destroys its body in its own update, outside the world step.
#pragma once
#include <box2d/box2d.h>

#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrame.h"  // Sprite holds its frame and texture by RefPtr

class AmKhi : public engine::Sprite {
public:
    /// The weapon kinds; kind 0 is owned from the start, only kind 5 takes stars.
    enum class LoaiAmKhi : int { PhiTieu0 = 0, PhiTieu1, PhiTieu2, PhiTieu3, PhiTieu4, PhiTieu5 };
    /// What playAction does: launch, or nothing.
    enum class AmKhiAction : int { Xoay = 0, No = 1 };

    /// A weapon of kind with a body in world (null: none) and the weapon stars (kind 5
    /// only); handed to the release pool, or null when initialisation fails.
    static AmKhi* createWithLoaiAmKhi(LoaiAmKhi kind, b2World* world, int stars);
    /// Leaves the body alone: the weapon's update or the level's teardown destroys it.
    ~AmKhi() override;

    /// The sprite's own initialisation (the factory does not use it).
    bool init() override;
    /// Removes the weapon once it has hit something or passed the right edge.
    void update(float dt) override;

    virtual LoaiAmKhi getAmKhiHienTai();
    virtual void setAmKhiHienTai(LoaiAmKhi kind);
    virtual float getAttackIndex();
    virtual void setAttackIndex(float attack);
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
    /// Kind, world (may be null) and stars: body, tag, attack, picture, update. True.
    virtual bool initWithLoaiAmKhi(LoaiAmKhi kind, b2World* world, int stars);

    /// Makes the body in the weapon's world at the node's position (nothing without a world).
    void setBox2D();
    /// Xoay launches, No does nothing, any other value nothing.
    void playAction(AmKhiAction action);
    /// The launch: a spin (every kind but 0) and 50 m/s to the right; nothing without a body.
    void XoayAnimation();
    /// Does nothing.
    void NoAnimation();
    /// Marks the weapon hit (contact call-back); it removes itself at its next update.
    void hitMonster();

    /// Set once the weapon has struck a monster or a boss projectile.
    bool isHit = false;

protected:
    AmKhi() = default;

private:
    /// Destroys the body, when there is one, and forgets it.
    void destroyBody();

    LoaiAmKhi amKhiHienTai = LoaiAmKhi::PhiTieu0;
    float attackIndex = 0;
    b2World* world = nullptr;
    b2Body* body = nullptr;
    b2BodyDef bodyDef;
    b2FixtureDef fixtureDef;
    b2CircleShape bodyShape;
};
