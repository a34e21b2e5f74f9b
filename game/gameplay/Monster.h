// Every enemy of a level, the twenty ordinary monsters and the seven bosses: a sprite with
// one Box2D body, its stats from the per-monster tables and a small state machine whose
// state has a twin (the state last acted on). The per-frame update steps the monster's
// controller component (walkers and bosses) or its own zig-zag flight (fliers), plays a
// state that changed, starts the death once the health is gone, and hands the monster
// back to the level's pool when it leaves play.
//
// Monsters are pooled: one that scrolls out at the left or has finished dying is taken
// off the layer, hidden, its body made inactive and isSelected cleared; reset() brings it
// back. A boss never goes back to the pool. The body is never destroyed by the monster:
// the level's teardown destroys every body of its world.
//
// Hits and jumps come from the contact call-backs, inside the world step: they only change
// numbers, states, velocities and child nodes. Bodies are moved, switched on or off only
// from the update, from action call-backs and from the level's own calls, outside the step.
//
// Creation and catalogue: Monster.cpp and MonsterCatalogue.cpp; behaviour:
// MonsterBehaviour.cpp; death and drops: MonsterDrops.cpp; a boss's attack end:
// MonsterAttack.cpp.
#pragma once
#include <box2d/box2d.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Vector.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrame.h"  // Sprite holds its frame and texture by RefPtr

namespace engine {
class Component;
class Slider;
}  // namespace engine
class SpecialSkill;

/// The number of monster names; every per-monster table has this many rows.
constexpr int kMonsterNameCount = 27;

/// Kind markers of MonsterKindArr: a numbering of their own (FLY is kind 0, RUN kind 2).
extern const int BOSS;
extern const int FLY;
extern const int RUN;
/// One kind marker per monster name.
extern const int MonsterKindArr[kMonsterNameCount];
/// Damage of a touch on the hero, and of a boss's projectiles.
extern const float AttackIndex[kMonsterNameCount];
/// Copied into the monster; no operation uses it.
extern const float DefenceIndex[kMonsterNameCount];
/// Full health.
extern const float HeathIndex[kMonsterNameCount];
/// Metres per second on top of the world's scroll speed of 12 m/s.
extern const float SpeedIndex[kMonsterNameCount];
/// The base of a boss's shower of gold.
extern const float ScoreIndex[kMonsterNameCount];
/// Per name: the move, attack and death frame lists, each a "#"-joined list of frame names.
extern const std::string MonsterFrameName[kMonsterNameCount][3];

class Monster : public engine::Sprite {
public:
    /// The identity of a monster; 0..6 are the bosses of maps 1..7.
    enum class MonsterName : int {
        BossOng = 0,
        BossNhen,
        BossCuop,
        BossTuong,
        Dragon,
        BossCao,
        BossDragon,
        Nhim,
        Ho,
        Gau,
        Nhen,
        Linh,
        Heo,
        Soi,
        Cuop,
        Quan,
        Rat,
        Snake,
        Ong,
        Doi,
        CungNu,
        CaiNguc,
        QuanVan,
        Cu,
        DaiBang,
        PhuongHoangLua,
        RongCon,
    };
    /// A flier steers itself, a boss is moved by its controller, a walker by the run controller.
    enum class MonsterKind : int { Fly = 0, Boss = 1, Run = 2 };
    /// Freeze is handled but nothing enters it.
    enum class MonsterStates : int { Run = 0, Attack = 1, Die = 2, Freeze = 3 };
    /// Moving while a scripted move (b2MoveTo) runs.
    enum class MoveState : int { Idle = 0, Moving = 1 };

    /// A new monster of name with a body in world, level difference = hero level minus
    /// map; handed to the release pool, or null when initialisation fails.
    static Monster* createMonsterWithName(MonsterName name, b2World* world, int levelDifference);
    /// The hero's level minus the map's, worked out in 64 bits and kept within int.
    static int levelDifference(int64_t heroLevel, int64_t map);
    /// Leaves the body alone: the level's teardown destroys every body.
    ~Monster() override;

    /// The sprite's own initialisation (the factory does not use it).
    bool init() override;
    /// Controller or flight, scripted move, return to the pool, death, then a changed state.
    void update(float dt) override;

    virtual bool getIsJumping();
    virtual void setIsJumping(bool jumping);
    virtual bool getIsSelected();
    virtual void setIsSelected(bool selected);
    virtual float getAttackIndex();
    virtual void setAttackIndex(float attack);
    virtual float getDefenceIndex();
    virtual void setDefenceIndex(float defence);
    virtual float getHeathIndex();
    virtual void setHeathIndex(float heath);
    virtual float getSpeedIndex();
    virtual void setSpeedIndex(float speed);
    virtual float getScoreIndex();
    virtual void setScoreIndex(float score);
    virtual float getChenhLech();
    virtual void setChenhLech(float difference);
    virtual MonsterName getMonsterName();
    virtual void setMonsterName(MonsterName name);
    virtual MonsterKind getMonsterKind();
    virtual void setMonsterKind(MonsterKind kind);
    virtual MonsterStates getMonsterStates();
    virtual void setMonsterStates(MonsterStates state);
    virtual MonsterStates getLastMonsterStates();
    virtual void setLastMonsterStates(MonsterStates state);
    /// The boss's health bar (a child of the monster), null for every other monster.
    virtual engine::Slider* getHeathSlider();
    virtual void setHeathSlider(engine::Slider* slider);
    /// The size of the first move frame, taken at creation.
    virtual engine::Size getMonsterSize();
    virtual void setMonsterSize(engine::Size size);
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
    virtual MoveState getMoveState();
    virtual void setMoveState(MoveState state);
    /// Stats, kind, pictures, boss bar, body and update for name. True.
    virtual bool initMonster(MonsterName name, b2World* world, int levelDifference);

    // --- catalogue and creation (Monster.cpp) ---
    /// Makes the body from monsterSize at the node's position (nothing without a world).
    void setupBox2D();
    /// The kind of the monster's name, from its marker in MonsterKindArr.
    MonsterKind getMonsterKindArr();
    /// The pieces of text between the delimiters: adjacent delimiters give an empty piece,
    /// a delimiter at the very end none, an empty text no piece at all.
    static std::vector<std::string> split(const std::string& text, char delimiter);
    /// The same pieces appended to list, which is returned.
    static std::vector<std::string>& split(const std::string& text, char delimiter, std::vector<std::string>& list);
    /// Puts an idle pooled monster back into play; the pool has already made its body
    /// active, the node visible and isSelected true.
    void reset();

    // --- behaviour (MonsterBehaviour.cpp) ---
    /// Places the monster at point (pixels): the node always, the body (at point / 32,
    /// angle 0) unless the monster is dying.
    void setTransform(const engine::Vec2& point);
    /// A straight timed move to target (pixels) over duration seconds; ignored while one runs.
    void b2MoveTo(float duration, const engine::Vec2& target);
    /// A flier's zig-zag towards the hero; called by the update.
    void updateFlyMonster(float dt);
    /// The monster touched the hero: it attacks, unless it is dying.
    void hitNinja();
    /// damage from a thrown weapon or the hero's strike: splash, sound, health, bar, and
    /// Die once the health is gone.
    void hitMonster(float damage);
    /// The skill's attack as damage; the state is left to the next update.
    void hitSkill(SpecialSkill* skill);
    /// Shows percent on the boss bar; nothing without a bar.
    void setHeathSlider(int percent);
    /// The hurt splash at the monster's centre; every hit makes its own.
    void hurt();
    /// Makes the body active, then the move frames for ever.
    void playRunAnimation();
    /// The attack frames once, then the attack end (run again; a boss fires).
    void playAttackAnimation();
    /// Death sounds, Die, the fling, the death frames once, then finishAction.
    void playDeathAnimation();
    /// The frozen state's ice and 0.5 s pause (nothing enters that state).
    void playFreezeEffect();
    /// Starts a jump unless one is under way.
    void jump();
    /// The jump itself: 15 m/s straight up.
    void playJumpEffect();
    /// Ends a jump under way: the body stops.
    void onGround();

    // --- end of death (MonsterDrops.cpp) ---
    /// Once the death frames have played: a boss's shower of gold, or one pick-up and the
    /// return to the pool. Nothing unless the monster is dying.
    void finishAction();

    // --- attack end (MonsterAttack.cpp) ---
    /// Run when monster's attack frames end: its run frames again and, for a boss, its
    /// projectiles in front of it.
    static void finishAttackAction(engine::Node* monster);

protected:
    Monster() = default;

private:
    /// The frames of one of the name's lists (0 move, 1 attack, 2 death), looked up anew.
    engine::Vector<engine::SpriteFrame*> framesOf(int list);
    /// Takes the monster out of play and keeps it for the pool.
    void returnToPool();
    /// Components off, update off, death animation.
    void startDying();
    /// The body's velocity, when there is a body.
    void setVelocity(float vx, float vy);
    /// Switches the body on or off, when there is a body and the world is not stepping.
    void setBodyEnabled(bool enabled);
    /// A pick-up of kind (Coin::LoaiCoin as int) on the parent with its body at position (pixels).
    void dropCoin(int kind, const engine::Vec2& position);

    bool isJumping = false;
    bool isSelected = false;
    float attackIndex = 0;
    float defenceIndex = 0;
    float heathIndex = 0;
    float speedIndex = 0;
    float scoreIndex = 0;
    float chenhLech = 0;
    MonsterName monsterName = MonsterName::BossOng;
    MonsterKind monsterKind = MonsterKind::Fly;
    MonsterStates monsterStates = MonsterStates::Run;
    MonsterStates lastMonsterStates = MonsterStates::Run;
    engine::Slider* heathSlider = nullptr;  // a child: the node tree holds it
    engine::Size monsterSize;
    b2World* world = nullptr;
    b2Body* body = nullptr;
    b2BodyDef bodyDef;
    b2FixtureDef fixtureDef;
    b2CircleShape bodyShape;  // kept as the game has it; the fixture is boxShape
    MoveState moveState = MoveState::Idle;
    engine::Vec2 moveTarget;
    engine::Vec2 movePosition;
    engine::Vec2 lastTransform;  // a second copy of movePosition, never read
    engine::Vec2 moveOffset;     // target minus position at a move's start, never read
    float moveTimeLeft = 0;
    engine::Component* controller = nullptr;  // found anew every frame; owned by the monster
    float flyTimer = 0;
    bool isFlyingUp = false;
    b2PolygonShape boxShape;  // the fixture's shape, so fixtureDef never points at a dead one
};
