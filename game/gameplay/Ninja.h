// The hero. In a level he is a sprite with one Box2D body, driven by a small state
// machine in which every state starts one animation, drawn in the skin of the armour he
// wears. Made without a world (shop, pause panel, score post) he has no body and never
// touches Box2D, and serves for his pictures and the saved profile.
//
// The state has a twin, the state last played: the per-frame update plays the state when
// the two differ. So a request that only sets the state (a jump, the level's game over)
// is played at the next update, and one made through PlayAction plays at once and once
// more at the next update. Both are intended and visible (two dust puffs at a landing).
//
// The saved profile (gold and rank score with their digests, owned, equipped and upgraded
// items, level) is read and changed only through the non-virtual operations at the end;
// they work on any hero, with or without a world (NinjaProfile.cpp).
#pragma once
#include <box2d/box2d.h>

#include <string>

#include "engine/actions/Animate.h"
#include "engine/base/RefPtr.h"
#include "engine/base/Vector.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrame.h"
#include "game/gameplay/AmKhi.h"
#include "game/gameplay/SpecialSkill.h"

class Monster;

/// The throw cooldown in seconds, one value for every hero: each hero's creation sets it
/// to 0.1, each hero's update lowers it, and a throw needs it at 0 or below.
extern float time_to_fire;

class Ninja : public engine::Sprite {
public:
    /// The hero's states; Jump and JumpAgain alternate so that every jump request is a change.
    enum class NinjaState : int { Stand = 0, Walk, Run, Jump, JumpAgain, Dead, Attack, Throw };
    /// The armour kinds: skin and maximum health; kind 0 is owned from the start.
    enum class LoaiGiap : int { Giap0 = 0, Giap1, Giap2, Giap3 };

    /// A hero with a body in world, or without one when world is null; handed to the
    /// release pool, or null when initialisation fails.
    static Ninja* createWithWorld(b2World* world);
    /// Gives up the dust puff; leaves the body alone (the level destroys every body).
    ~Ninja() override;

    /// The sprite's own initialisation (the factory does not use it).
    bool init() override;
    /// Lowers the throw cooldown and plays a state that changed since the last update.
    void update(float dt) override;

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
    virtual std::string getNinjaName();
    virtual void setNinjaName(std::string name);
    virtual float getNinjaHeath();
    virtual void setNinjaHeath(float heath);
    virtual float getNinjaMana();
    virtual void setNinjaMana(float mana);
    virtual float getNinjaJumpHeight();
    virtual void setNinjaJumpHeight(float height);
    virtual int getNinjaLevel();
    virtual void setNinjaLevel(int level);
    virtual int getNinjaMap();
    virtual void setNinjaMap(int map);
    virtual int getNinjaScore();
    virtual void setNinjaScore(int score);
    virtual int getNinjaDieNumber();
    virtual void setNinjaDieNumber(int n);
    virtual int getNinjaKillBossNumber();
    virtual void setNinjaKillBossNumber(int n);
    virtual int getNinjaKillMonsterNumber();
    virtual void setNinjaKillMonsterNumber(int n);
    virtual LoaiGiap getLoaiGiap();
    virtual void setLoaiGiap(LoaiGiap kind);
    virtual SpecialSkill::LoaiSpecialSkill getLoaiSkill();
    virtual void setLoaiSkill(SpecialSkill::LoaiSpecialSkill kind);
    virtual bool getIsJumping();
    virtual void setIsJumping(bool jumping);
    virtual int getJumpCount();
    virtual void setJumpCount(int count);
    virtual AmKhi::LoaiAmKhi getLoaiAmKhi();
    virtual void setLoaiAmKhi(AmKhi::LoaiAmKhi kind);
    virtual NinjaState getNinjaState();
    virtual void setNinjaState(NinjaState state);
    virtual NinjaState getLastNinjaState();
    virtual void setLastNinjaState(NinjaState state);
    /// Reads the profile, makes the body when world is set, fills the frame lists and
    /// starts the stand loop and the update. True.
    virtual bool initWithWorld(b2World* world);

    // --- states and animations ---
    /// Requests state and starts what it plays; ignored once dead.
    void PlayAction(NinjaState state);
    /// A jump request: state 3 becomes 4, anything else 3; played by the next update.
    void jump();
    /// The hero has landed: Run, and two jumps again (ignored once dead).
    void onGround();
    /// Moves the body to position (pixels) divided by 32, angle 0; nothing without a body.
    void setTransform(const engine::Vec2& position);
    /// Makes the body in the hero's world at the node's position (nothing without a world).
    void setBox2D();
    /// The stand loop of the armour in use; null (nothing started) for an armour with no skin.
    engine::Animate* StandAnimation();
    /// The walk loop of the armour in use.
    engine::Animate* WalkAnimation();
    /// Stops every action, then the run loop, a new dust puff (the last one removed) and
    /// the landing sound.
    engine::Animate* RunAnimation();
    /// Uses up a jump: the take-off frame, or the flip on the last jump; hop, dust, sound.
    engine::Animate* JumpAnimation();
    /// The death sound, then the death frames once (the last one stays).
    engine::Animate* DeadAnimation();
    /// The special-skill strike, started by PlayAction(Attack) after it stopped every action.
    void AttackAnimation1();
    /// The throw, started by PlayAction(Throw) without stopping anything.
    void AttackAnimation2();
    /// Back to Run: the end of the strike and of the shop's skill try-out.
    void finishAction();

    // --- damage (NinjaAttacks.cpp; called from the contact rules, inside the world step) ---
    /// A monster touched him outside the strike: its attack off his health (no lower
    /// bound), the splash, then the hurt sound or death. Ignored once dead.
    void collisionMonster(Monster* monster);
    /// A boss projectile hit him: damage off his health, down to 0 at most; the splash
    /// with the hurt sound, or death.
    void collisionAmKhiMonster(float damage);
    /// The blood splash on the hero: three frames, then gone.
    void hurt();

    // --- the shop's try-outs, on a hero without a world: pictures only, never a body ---
    /// A weapon of kind flying off to the right from his hand.
    void fire(AmKhi::LoaiAmKhi kind);
    /// Armour kind's run loop with its dust and landing sound; the state stays as it is.
    void giap(LoaiGiap kind);
    /// The strike frames over the running loop, and 0.5 s in a skill of kind flying right.
    void skill(SpecialSkill::LoaiSpecialSkill kind);

    // --- the saved profile (NinjaProfile.cpp) ---
    /// The gold, or 50 when its digest does not match.
    int getRealGold();
    /// Adds delta to the gold (saturating); false and nothing written when it would go below 0.
    bool updateMoney(int delta);
    /// The rank score, or 50 when its digest does not match.
    int getRealRankScore();
    /// Adds delta to the rank score (saturating) unless it would go below 0.
    void setRankScore(int delta);
    /// Buys and equips weapon kind; false (nothing charged) when not for sale or too dear.
    bool buyAmKhi(AmKhi::LoaiAmKhi kind);
    /// Buys and equips armour kind; false (nothing charged) when not for sale or too dear.
    bool buyGiap(LoaiGiap kind);
    /// Buys and equips skill kind; false (nothing charged) when not for sale or too dear.
    bool buySkill(SpecialSkill::LoaiSpecialSkill kind);
    /// Equips weapon kind, capped at the owned one.
    void selectAmKhi(AmKhi::LoaiAmKhi kind);
    /// Equips armour kind, capped at the owned one, and shows its skin.
    void selectGiap(LoaiGiap kind);
    /// Equips skill kind, capped at the owned one.
    void selectSkill(SpecialSkill::LoaiSpecialSkill kind);
    /// The highest weapon kind owned.
    int getMaxAmKhi();
    /// The highest armour kind owned.
    int getMaxGiap();
    /// The highest skill kind owned.
    int getMaxSkill();
    /// Stores the highest weapon kind owned.
    void setMaxAmKhi(int kind);
    /// Stores the highest armour kind owned.
    void setMaxGiap(int kind);
    /// Stores the highest skill kind owned.
    void setMaxSkill(int kind);
    /// The weapon stars, 0..15.
    int getStarAmKhi();
    /// The armour stars, 0..15.
    int getStarGiap();
    /// The skill stars, 0..15.
    int getStarSkill();
    /// Stores n weapon stars, clamped to 0..15.
    void setStarAmKhi(int n);
    /// Stores n armour stars, clamped to 0..15.
    void setStarGiap(int n);
    /// Stores n skill stars, clamped to 0..15.
    void setStarSkill(int n);
    /// Buys one weapon star (500); false at 15 stars or when too dear.
    bool updateStarAmKhi();
    /// Buys one armour star (500); false at 15 stars or when too dear.
    bool updateStarGiap();
    /// Buys one skill star (1000); false at 15 stars or when too dear.
    bool updateStarSkill();
    /// Stores the level reached (this hero keeps the level it has already read).
    void setLevel(int level);
    /// The level reached, read from the store while the cached one is outside 1..7.
    int getLevel();
    /// The stored level, a value outside 1..7 counted as the nearest end.
    static int storedLevel();
    /// Maximum health of armour kind: 200, 300, 400, 500 + 20 per armour star; 0 otherwise.
    float getHeathIndexByArmor(LoaiGiap kind);
    /// Weapon attack of kind without stars; 0 for another kind.
    float getAttackIndexByAmKhi(AmKhi::LoaiAmKhi kind);
    /// Writes 0 under every item key and "NINJA_MAP"; gold, rank score and level stay.
    void resetItemAndSkill();

protected:
    Ninja() = default;

private:
    /// The skin of the armour in use, or -1 when it has none.
    int skin();
    /// A new dust puff on the parent below the hero's feet (nothing without a parent).
    void startDust();
    void fillFrameLists();
    /// The strike frames of the armour in use, 0.05 s a frame, once.
    engine::Animate* strikeAnimation();
    /// 0.4 s into the strike: the burst and the special-skill projectile.
    void releaseSkill();
    /// 0.5 s into the shop's skill try-out: the burst and a picture of skill kind.
    void previewSkill(SpecialSkill::LoaiSpecialSkill kind);

    b2World* world = nullptr;
    b2Body* body = nullptr;
    b2BodyDef bodyDef;
    b2FixtureDef fixtureDef;
    b2CircleShape bodyShape;
    std::string ninjaName;
    float ninjaHeath = 0;
    float ninjaMana = 0;
    float ninjaJumpHeight = 0;
    int ninjaLevel = 0;
    int ninjaMap = 0;
    int ninjaScore = 0;
    int ninjaDieNumber = 0;
    int ninjaKillBossNumber = 0;
    int ninjaKillMonsterNumber = 0;
    LoaiGiap loaiGiap = LoaiGiap::Giap0;
    SpecialSkill::LoaiSpecialSkill loaiSkill = SpecialSkill::LoaiSpecialSkill::Poison;
    bool isJumping = false;
    int jumpCount = 0;
    AmKhi::LoaiAmKhi loaiAmKhi = AmKhi::LoaiAmKhi::PhiTieu0;
    NinjaState ninjaState = NinjaState::Stand;
    NinjaState lastNinjaState = NinjaState::Stand;

    /// The last dust puff started by a run loop or a jump (one reference held).
    engine::RefPtr<engine::Node> dustEmitter;
    /// The level once getLevel has read it; 0 until then.
    int cachedLevel = 0;

    // One list per armour skin 0..3 and animation; each holds its frames.
    using FrameList = engine::Vector<engine::SpriteFrame*>;
    FrameList standFrames[4], walkFrames[4], runFrames[4], takeOffFrames[4], flipFrames[4], deadFrames[4],
        attackFrames[4];
};
