// A boss projectile: a small looping picture with a round body that flies left at 15 m/s
// without gravity (the axes spin), hurts the hero by the attack its boss had when it was
// fired, and is gone at its first update after a touch of the hero, his weapon or his
// skill, or once it is 100 px beyond the left edge. The contact rules only mark the hit
// (hitNinja); the body is destroyed in the projectile's own update, outside the world step.
#pragma once
#include <box2d/box2d.h>

#include "engine/base/Vector.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrame.h"

class AmKhiMonster : public engine::Sprite {
public:
    /// Projectile kinds; kind k is fired by the boss with MonsterName k (and Fire also by
    /// the boss of map 7).
    enum class LoaiAmKhiMonster : int {
        BossOngSkill = 0,
        SkillBossNhen = 1,
        Riu = 2,
        Ten = 3,
        Fire = 4,
        QuaCauLua = 5,
        RiuBossDragon = 6,
    };
    /// Launch, or play the kind's frames for ever (nothing asks for the latter).
    enum class AmKhiMonsterAction : int { Xoay = 0, No = 1 };

    /// A projectile of kind with a body in world (none without one), at the node's origin;
    /// handed to the release pool, or null when initialisation fails.
    static AmKhiMonster* createWithLoaiAmKhiMonster(LoaiAmKhiMonster kind, b2World* world);
    /// Leaves the body alone: the projectile's update or the level's teardown destroys it.
    ~AmKhiMonster() override;

    /// The sprite's own initialisation (the factory does not use it).
    bool init() override;
    /// Removes the projectile once it has hit, or passed 100 px beyond the left edge.
    void update(float dt) override;

    virtual float getAttackIndex();
    virtual void setAttackIndex(float attack);
    virtual LoaiAmKhiMonster getAmKhiMonsterHienTai();
    virtual void setAmKhiMonsterHienTai(LoaiAmKhiMonster kind);
    /// Kind and world (may be null): body, tag, looping frames, update. True.
    virtual bool initWithLoaiAmKhiMonster(LoaiAmKhiMonster kind, b2World* world);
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

    /// Makes the round body (25 px) at the node's position (nothing without a world).
    void setBox2D();
    /// Xoay launches, No loops the frames, other values nothing.
    void playAction(AmKhiMonsterAction action);
    /// The launch: the axes' spin, then 15 m/s to the left; nothing without a body.
    void XoayAnimation();
    /// The kind's frames, 0.1 s each, for ever.
    void NoAnimation();
    /// Touched the hero, his weapon or his skill: marked hit, with the hit sound.
    void hitNinja();

    /// Set by a touch; the next update removes the projectile.
    bool isHit = false;

protected:
    AmKhiMonster() = default;

private:
    /// Destroys the body, when there is one, and forgets it.
    void destroyBody();
    /// The frames of the projectile's own kind (the other lists stay empty).
    const engine::Vector<engine::SpriteFrame*>& ownFrames() const;

    float attackIndex = 0;
    LoaiAmKhiMonster amKhiMonsterHienTai = LoaiAmKhiMonster::BossOngSkill;
    b2World* world = nullptr;
    b2Body* body = nullptr;
    b2BodyDef bodyDef;
    b2FixtureDef fixtureDef;
    b2CircleShape bodyShape;
    engine::Vector<engine::SpriteFrame*> kindFrames[7];
};
