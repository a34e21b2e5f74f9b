// The special-skill projectile: a huge circular effect that flies right slowly, hurts
// every monster it meets and goes on, and removes itself beyond 1.3 screen widths. With
// the level's world it has a body (tag BodyTag::Skill on the node); without one (the
// shop's preview) it is a picture only and never touches Box2D. Every skill made plays
// its kind's sound, the shop's previews included.
#pragma once
#include <box2d/box2d.h>

#include "engine/base/Geometry.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrame.h"  // Sprite holds its frame and texture by RefPtr

class SpecialSkill : public engine::Sprite {
public:
    /// The special-skill kinds; kind 0 is owned from the start, only kind 3 takes stars.
    enum class LoaiSpecialSkill : int { Poison = 0, Lightning = 1, Fire = 2, Ice = 3 };
    /// Launch, or leave the screen.
    enum class SpecialSkillAction : int { Xoay = 0, No = 1 };

    /// A skill of kind with a body in world (null: none) and the skill stars (kind 3
    /// only); handed to the release pool, or null when initialisation fails.
    static SpecialSkill* createWithLoaiSkill(LoaiSpecialSkill kind, b2World* world, int stars);
    /// Leaves the body alone: the skill's update or the level's teardown destroys it.
    ~SpecialSkill() override;

    /// The sprite's own initialisation (the factory does not use it).
    bool init() override;
    /// Plays a newly requested action, and removes the skill beyond 1.3 screen widths.
    void update(float dt) override;

    virtual LoaiSpecialSkill getSpecialSkillHienTai();
    virtual void setSpecialSkillHienTai(LoaiSpecialSkill kind);
    virtual float getAttackIndex();
    virtual void setAttackIndex(float attack);
    virtual SpecialSkillAction getSpecialSkillState();
    virtual void setSpecialSkillState(SpecialSkillAction action);
    virtual SpecialSkillAction getLastSpecialSkillState();
    virtual void setLastSpecialSkillState(SpecialSkillAction action);
    /// Kind, world (may be null) and stars: body, tag, attack, animation, sound, update. True.
    virtual bool initWithLoaiSkill(LoaiSpecialSkill kind, b2World* world, int stars);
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

    /// Makes the body in the skill's world at the node's position (nothing without a world).
    void setBox2D();
    /// Xoay launches, No leaves the screen, other values nothing.
    void playAction(SpecialSkillAction action);
    /// The launch: 20 m/s to the right; nothing without a body.
    void XoayAnimation();
    /// Leaves the screen: body gone, the poison frames, a 2 s flight to the top right, removed.
    void NoAnimation();
    /// A monster was touched: the skill goes on unchanged.
    void hitMonster();
    /// The size of "SkillDacBiet1.png", logged.
    engine::Size getSize();

protected:
    SpecialSkill() = default;

private:
    /// Destroys the body, when there is one, and forgets it.
    void destroyBody();

    LoaiSpecialSkill specialSkillHienTai = LoaiSpecialSkill::Poison;
    float attackIndex = 0;
    SpecialSkillAction specialSkillState = SpecialSkillAction::Xoay;
    SpecialSkillAction lastSpecialSkillState = SpecialSkillAction::Xoay;
    b2World* world = nullptr;
    b2Body* body = nullptr;
    b2BodyDef bodyDef;
    b2FixtureDef fixtureDef;
    b2CircleShape bodyShape;
};
