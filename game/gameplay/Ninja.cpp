/*
 * Builds the hero from the stored selections, gives him a round Box2D body and turns his state
 * into animation, sound, dust and velocity. The initialiser reads the store, sets the stats, makes
 * the body if there is a world, then fills the frame lists that every animation draws on.
 * Afterwards jump() and setNinjaState() only mark a state; update() notices that it differs from
 * the last one and hands it to PlayAction(), which starts the matching animation. PlayAction() and
 * onGround() may also be called directly and act at once. Dead is final for PlayAction(), jump()
 * and onGround().
 */
#include "game/gameplay/Ninja.h"

#include <algorithm>
#include <cstdint>

#include "engine/actions/RepeatForever.h"
#include "engine/base/Log.h"
#include "engine/scene/Animation.h"
#include "engine/scene/FrameCache.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/services/KeyValueStore.h"
#include "game/gameplay/BodyTag.h"
#include "game/gameplay/NodeBody.h"
#include "game/shell/SoundManager.h"

// Set to 0.1 by each hero's initialisation and lowered by dt in each update. The countdown does
// not stop at zero, so the value goes negative until something sets it again.
float time_to_fire = 0;

namespace {

// The hero being made: the factory sets it, the initialiser works through it.
Ninja* _ninja = nullptr;

constexpr float kPixelsPerMetre = 32.0f;
// Bounds the frame lists and skin(). The limit of 3 for the stored armour in initWithWorld is
// written out separately and has to change together with this number.
constexpr int kSkins = 4;

engine::KeyValueStore& store() { return engine::KeyValueStore::instance(); }

// A stored kind in use outside 0..last has no skin, price or picture: it is taken as 0,
// with one line saying what was wrong. In-range kinds are taken as stored.
int selectedKind(const char* key, int stored, int last) {
    // With last = 3, a stored 3 is kept, while 4 or -1 is logged and becomes 0.
    if (stored >= 0 && stored <= last) return stored;
    engine::log("loadinfo: stored %s=%d is outside 0..%d, using 0", key, stored, last);
    return 0;
}

// A name the cache does not know is skipped, so a list can come out shorter than its number range,
// or empty.
void append(engine::Vector<engine::SpriteFrame*>& list, const std::string& name) {
    if (engine::SpriteFrame* f = engine::FrameCache::instance().frame(name)) list.pushBack(f);
}

// Appends the frames format names for every number from..to; the format's first %d is
// the skin's number in the names (armour + 1) when skinNumber is given.
void appendNumbered(engine::Vector<engine::SpriteFrame*>& list, const char* format, int from, int to,
                    int skinNumber = 0) {
    // Both ends are included. "Ninja%dRun%d.png" with 1, 6 and skin number 3 gives Ninja3Run1.png
    // to Ninja3Run6.png. A skin number of 0 means the format has a single %d, for the frame.
    for (int i = from; i <= to; ++i)
        append(list, skinNumber ? engine::formatString(format, skinNumber, i) : engine::formatString(format, i));
}

// One pass over the frames, delay apart. Callers that need a loop wrap the result in
// RepeatForever; the death animation runs it as it is.
engine::Animate* animate(const engine::Vector<engine::SpriteFrame*>& frames, float delay) {
    return engine::Animate::create(engine::Animation::createWithSpriteFrames(frames, delay, 1));
}

}  // namespace

Ninja* Ninja::createWithWorld(b2World* world) {
    Ninja* hero = new Ninja();
    // Must be set before initWithWorld, which works through this pointer.
    _ninja = hero;
    // Initialisation can fail only at the sprite's own step, before a body is made, so deleting
    // the hero here leaves no body pointing at a dead node.
    if (!hero->initWithWorld(world)) {
        delete hero;
        _ninja = nullptr;
        return nullptr;
    }
    hero->autorelease();
    return hero;
}

// Clears the shared pointer only if it still means this hero: one destroyed after its successor
// was made must not wipe the successor's entry.
Ninja::~Ninja() {
    // The world may already be gone here, so the body is not touched.
    if (_ninja == this) _ninja = nullptr;
}

bool Ninja::init() { return Sprite::init(); }

bool Ninja::initWithWorld(b2World* world) {
    if (_ninja != this) _ninja = this;  // called without the factory
    if (!Sprite::init()) return false;
    time_to_fire = 0.1f;

    const int giap = store().getIntegerForKey("NINJA_GIAP_SELECTED", 0);
    engine::log("loadinfo giap=%d", giap);
    const int amkhi = store().getIntegerForKey("NINJA_AMKHI_SELECTED", 0);
    engine::log("loadinfo amkhi=%d", amkhi);
    const int level = storedLevel();
    engine::log("loadinfo level=%d", level);
    // 1..7, or 0 after a reset of the items.
    const int map = std::clamp(store().getIntegerForKey("NINJA_MAP", 1), 0, 7);
    engine::log("loadinfo map=%d", map);
    const int skill = store().getIntegerForKey("NINJA_SKILL_SELECTED", 0);
    engine::log("loadinfo skill=%d", skill);
    const int money = _ninja->getRealGold();
    engine::log("loadinfo money=%d", money);
    const std::string name = store().getStringForKey("userNameKey", "Brightfall");

    _ninja->setNinjaName(name);
    _ninja->setNinjaScore(money);
    _ninja->setLoaiSkill(SpecialSkill::LoaiSpecialSkill(selectedKind("NINJA_SKILL_SELECTED", skill, 3)));
    _ninja->setLoaiGiap(LoaiGiap(selectedKind("NINJA_GIAP_SELECTED", giap, 3)));
    _ninja->setLoaiAmKhi(AmKhi::LoaiAmKhi(selectedKind("NINJA_AMKHI_SELECTED", amkhi, 5)));
    _ninja->setNinjaMap(map);
    _ninja->setNinjaLevel(level);
    // The health is looked up by armour, so the armour has to be set first.
    _ninja->setNinjaHeath(_ninja->getHeathIndexByArmor(_ninja->getLoaiGiap()));
    _ninja->setJumpCount(2);
    engine::log("ninja heath = %f", _ninja->getNinjaHeath());
    _ninja->setNinjaMana(0);
    _ninja->setNinjaJumpHeight(30);

    if (world) {
        _ninja->setWorld(world);
        _ninja->setBox2D();
    }
    _ninja->setTag(BodyTag::Hero);
    // The lists must be filled before the first animation, which copies nothing in later: it is
    // built from what they hold at that moment.
    _ninja->fillFrameLists();
    // Straight to the loop, not through PlayAction: state and last state stay Stand.
    _ninja->StandAnimation();
    _ninja->scheduleUpdate();
    return true;
}

// Appends without clearing, so a second call on the same hero would double every list. Stand and
// walk hold one picture each, the same one, which makes their loops look still.
void Ninja::fillFrameLists() {
    // Armour 0 first; within a skin stand, walk, run, take-off, flip, death, strike.
    append(standFrames[0], "ninja1chay1.png");
    append(walkFrames[0], "ninja1chay1.png");
    appendNumbered(runFrames[0], "ninja1chay%d.png", 1, 6);
    append(takeOffFrames[0], "Ninja1Nhay.png");
    // The flip starts with the take-off picture and goes on with five of its own, six frames in
    // all.
    append(flipFrames[0], "Ninja1Nhay.png");
    appendNumbered(flipFrames[0], "Ninja1Nhay%d.png", 1, 5);
    appendNumbered(deadFrames[0], "ninja1chet-%d.png", 1, 4);
    appendNumbered(attackFrames[0], "Ninja1Chem%d.png", 1, 11);

    for (int skin = 1; skin < kSkins; ++skin) {
        // File names count skins from 1: armour 1 uses the Ninja2 pictures.
        const int n = skin + 1;
        append(standFrames[skin], engine::formatString("Ninja%dRun1.png", n));
        append(walkFrames[skin], engine::formatString("Ninja%dRun1.png", n));
        if (skin == 1) {
            // This skin's run pictures play in the order 1, 3, 2, 5, 4, 6, so it cannot share the
            // counted loop below.
            for (int i : {1, 3, 2, 5, 4, 6}) append(runFrames[skin], engine::formatString("Ninja%dRun%d.png", n, i));
        } else {
            appendNumbered(runFrames[skin], "Ninja%dRun%d.png", 1, 6, n);
        }
        append(takeOffFrames[skin], engine::formatString("Ninja%dMove.png", n));
        append(flipFrames[skin], engine::formatString("Ninja%dMove.png", n));
        appendNumbered(flipFrames[skin], "Ninja%dMove%d.png", 1, 5, n);
        appendNumbered(deadFrames[skin], "Ninja%dDie%d.png", 1, 4, n);
        appendNumbered(attackFrames[skin], "Ninja%dChem%d.png", 1, 10, n);
    }
}

void Ninja::setBox2D() {
    // Without a world there is nothing to build in, and an existing body is kept, so a repeated
    // call never makes a second one.
    if (!world || body) return;
    bodyShape.m_p.Set(0, 0);
    // 50 pixels are 1.5625 m.
    bodyShape.m_radius = 50.0f / kPixelsPerMetre;

    // Points at the member, not at a local, so the definition stays usable for as long as the hero
    // lives.
    fixtureDef.shape = &bodyShape;
    fixtureDef.density = 1;
    fixtureDef.friction = 0;
    fixtureDef.restitution = 0;
    fixtureDef.isSensor = false;

    bodyDef.type = b2_dynamicBody;
    // Contacts cannot tip the body over.
    bodyDef.fixedRotation = true;

    b2Body* made = createNodeBody(world, this, bodyDef, fixtureDef, "Ninja");
    if (!made) return;
    // With the world's gravity of 10 m/s2 the hero falls at 100 m/s2.
    made->SetGravityScale(10);
    // Continuous collision against other moving bodies too, so that a fast fall does not skip
    // through them between two steps.
    made->SetBullet(true);
    setBody(made);
}

// Moves the body only, not the node; x = 320 pixels becomes 10 m. Box2D forbids moving a body
// during a step, so a call made then is dropped, not postponed.
void Ninja::setTransform(const engine::Vec2& position) {
    if (!body) return;
    if (world && world->IsLocked()) return;
    body->SetTransform(b2Vec2(position.x / kPixelsPerMetre, position.y / kPixelsPerMetre), 0);
}

void Ninja::update(float dt) {
    time_to_fire -= dt;
    if (lastNinjaState != ninjaState) {
        lastNinjaState = ninjaState;
        PlayAction(ninjaState);
    }
}

void Ninja::PlayAction(NinjaState state) {
    // Also keeps the death from playing twice: after a direct PlayAction(Dead) the next update
    // still sees a changed state and calls again, and that call ends here.
    if (ninjaState == NinjaState::Dead) return;
    ninjaState = state;  // the last state is left behind on purpose: the next update replays
    switch (state) {
        case NinjaState::Stand:
            stopAllActions();
            StandAnimation();
            break;
        case NinjaState::Walk:
            stopAllActions();
            WalkAnimation();
            break;
        case NinjaState::Run:
            stopAllActions();
            RunAnimation();
            break;
        case NinjaState::Jump:
        case NinjaState::JumpAgain:
            // With no jump left the running animation goes on untouched.
            if (jumpCount > 0) {
                stopAllActions();
                JumpAnimation();
            }
            break;
        case NinjaState::Dead:
            stopAllActions();
            DeadAnimation();
            break;
        case NinjaState::Attack:
            stopAllActions();
            AttackAnimation1();
            break;
        case NinjaState::Throw:
            AttackAnimation2();  // the run loop goes on under the throw
            break;
    }
}

void Ninja::jump() {
    if (ninjaState == NinjaState::Dead) return;
    // Alternating the two states makes each further press a change that update() can see. From Run
    // the presses give Jump, JumpAgain, Jump; jumpCount, not the state, decides whether a jump
    // really happens.
    ninjaState = ninjaState == NinjaState::Jump ? NinjaState::JumpAgain : NinjaState::Jump;
}

void Ninja::onGround() {
    // Checked here as well as in PlayAction, otherwise a dead hero touching the ground would get
    // his jumps back.
    if (ninjaState == NinjaState::Dead) return;
    PlayAction(NinjaState::Run);
    jumpCount = 2;
}

int Ninja::skin() {
    const int k = static_cast<int>(loaiGiap);
    // The armour setter takes any value, so the range is checked here. On -1 the animation methods
    // return null before they index a frame list.
    return k >= 0 && k < kSkins ? k : -1;
}

void Ninja::startDust() {
    engine::Node* parent = getParent();
    if (!parent) return;
    engine::ParticleSystem* puff = engine::ParticleSystem::create("particle_jump.plist");
    puff->setAutoRemoveOnFinish(true);  // a jump's puff is never removed by the hero
    puff->setPosition(getPositionX() - 20, getPositionY() - 50);
    puff->setOpacity(100);
    // Added to the hero's parent, so the puff stays behind instead of moving with him. Without a
    // parent no puff is made.
    parent->addChild(puff, 10);
    dustEmitter = puff;
}

engine::Animate* Ninja::StandAnimation() {
    const int s = skin();
    if (s < 0) return nullptr;
    engine::Animate* a = animate(standFrames[s], 0.1f);
    runAction(engine::RepeatForever::create(a));
    // Returns the inner animation, not the endless loop that is running it.
    return a;
}

engine::Animate* Ninja::WalkAnimation() {
    const int s = skin();
    if (s < 0) return nullptr;
    engine::Animate* a = animate(walkFrames[s], 0.1f);
    runAction(engine::RepeatForever::create(a));
    return a;
}

engine::Animate* Ninja::RunAnimation() {
    const int s = skin();
    if (s < 0) return nullptr;
    // A direct call also replaces whatever was playing instead of running beside it.
    stopAllActions();
    engine::Animate* a = animate(runFrames[s], 0.1f);
    runAction(engine::RepeatForever::create(a));
    if (dustEmitter) dustEmitter->removeFromParent();
    startDust();
    SoundManager::ninjaGroundOn();
    return a;
}

engine::Animate* Ninja::JumpAnimation() {
    const int s = skin();
    if (s < 0) return nullptr;
    // From a full count of 2 the first jump leaves 1 and shows the take-off picture; the second
    // leaves 0 and shows the flip. Landing restores the 2.
    const int left = std::max(jumpCount - 1, 0);
    engine::log("jump count = %d", left);
    jumpCount = left;
    engine::Animate* a = left >= 1 ? animate(takeOffFrames[s], s == 0 ? 0.05f : 0.1f) : animate(flipFrames[s], 0.05f);
    runAction(engine::RepeatForever::create(a));
    // Replaces the velocity instead of adding to it, so a second jump made while falling rises as
    // far as the first. At 30 m/s against 100 m/s2 that is 0.3 s and 4.5 m, or 144 pixels.
    if (body) body->SetLinearVelocity(b2Vec2(0, 30));
    startDust();  // a jump's puff stays in the layer; only the next run loop's is removed
    SoundManager::ninjaJump();
    return a;
}

engine::Animate* Ninja::DeadAnimation() {
    const int s = skin();
    if (s < 0) return nullptr;
    SoundManager::ninjaDead();
    engine::Animate* a = animate(deadFrames[s], 0.1f);
    runAction(a);
    return a;
}

b2World* Ninja::getWorld() { return world; }
void Ninja::setWorld(b2World* w) { world = w; }
b2Body* Ninja::getBody() { return body; }
void Ninja::setBody(b2Body* b) { body = b; }
b2BodyDef Ninja::getBodyDef() { return bodyDef; }
void Ninja::setBodyDef(b2BodyDef def) { bodyDef = def; }
// After setBox2D the copy's shape pointer still leads to this hero's bodyShape, so the copy must
// not be used once the hero is gone.
b2FixtureDef Ninja::getFixtureDef() { return fixtureDef; }
void Ninja::setFixtureDef(b2FixtureDef def) { fixtureDef = def; }
b2CircleShape Ninja::getBodyShape() { return bodyShape; }
// Box2D clones a shape when it creates a fixture, so this does not alter a body that already
// exists.
void Ninja::setBodyShape(b2CircleShape shape) { bodyShape = shape; }
std::string Ninja::getNinjaName() { return ninjaName; }
void Ninja::setNinjaName(std::string name) { ninjaName = std::move(name); }
float Ninja::getNinjaHeath() { return ninjaHeath; }
void Ninja::setNinjaHeath(float heath) { ninjaHeath = heath; }
float Ninja::getNinjaMana() { return ninjaMana; }
void Ninja::setNinjaMana(float mana) { ninjaMana = mana; }
float Ninja::getNinjaJumpHeight() { return ninjaJumpHeight; }
void Ninja::setNinjaJumpHeight(float height) { ninjaJumpHeight = height; }
int Ninja::getNinjaLevel() { return ninjaLevel; }
void Ninja::setNinjaLevel(int level) { ninjaLevel = level; }
int Ninja::getNinjaMap() { return ninjaMap; }
void Ninja::setNinjaMap(int map) { ninjaMap = map; }
int Ninja::getNinjaScore() { return ninjaScore; }
void Ninja::setNinjaScore(int score) { ninjaScore = score; }
int Ninja::getNinjaDieNumber() { return ninjaDieNumber; }
void Ninja::setNinjaDieNumber(int n) { ninjaDieNumber = n; }
int Ninja::getNinjaKillBossNumber() { return ninjaKillBossNumber; }
void Ninja::setNinjaKillBossNumber(int n) { ninjaKillBossNumber = n; }
int Ninja::getNinjaKillMonsterNumber() { return ninjaKillMonsterNumber; }
void Ninja::setNinjaKillMonsterNumber(int n) { ninjaKillMonsterNumber = n; }
Ninja::LoaiGiap Ninja::getLoaiGiap() { return loaiGiap; }
// Affects the next animation to start; the running one and the health set at initialisation stay
// as they are.
void Ninja::setLoaiGiap(LoaiGiap kind) { loaiGiap = kind; }
SpecialSkill::LoaiSpecialSkill Ninja::getLoaiSkill() { return loaiSkill; }
void Ninja::setLoaiSkill(SpecialSkill::LoaiSpecialSkill kind) { loaiSkill = kind; }
bool Ninja::getIsJumping() { return isJumping; }
void Ninja::setIsJumping(bool jumping) { isJumping = jumping; }
int Ninja::getJumpCount() { return jumpCount; }
void Ninja::setJumpCount(int count) { jumpCount = count; }
AmKhi::LoaiAmKhi Ninja::getLoaiAmKhi() { return loaiAmKhi; }
void Ninja::setLoaiAmKhi(AmKhi::LoaiAmKhi kind) { loaiAmKhi = kind; }
Ninja::NinjaState Ninja::getNinjaState() { return ninjaState; }
// Unlike jump(), does not check for Dead, and plays nothing itself.
void Ninja::setNinjaState(NinjaState state) { ninjaState = state; }
Ninja::NinjaState Ninja::getLastNinjaState() { return lastNinjaState; }
// Setting a value other than the current state makes the next update pass that state to PlayAction
// again.
void Ninja::setLastNinjaState(NinjaState state) { lastNinjaState = state; }
