// What the hero does in his two attack states, what hits do to him, and the shop's three
// try-outs. The strike and the throw make projectiles with bodies, so they need the
// level's world and a parent to add them to; without either they do nothing, since a
// projectile that cannot fly would hang where it was made. The try-outs are pictures
// moved by actions and never touch Box2D. The damage calls come from the contact rules
// inside the world step: they only change health, add the splash and request a state.
#include <algorithm>

#include "engine/actions/Animate.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/MoveTo.h"
#include "engine/actions/RemoveSelf.h"
#include "engine/actions/RepeatForever.h"
#include "engine/actions/RotateBy.h"
#include "engine/actions/Sequence.h"
#include "engine/base/Log.h"
#include "engine/scene/Animation.h"
#include "engine/scene/FrameCache.h"
#include "game/gameplay/Monster.h"
#include "game/gameplay/Ninja.h"
#include "game/shell/SoundManager.h"

namespace {

constexpr float kPixelsPerMetre = 32.0f;
constexpr float kStrikeFrameDelay = 0.05f;
constexpr float kReleaseDelay = 0.4f;  // into the level's strike
constexpr float kPreviewDelay = 0.5f;  // into the shop's skill try-out
constexpr float kTryOutFlight = 1.0f;
constexpr float kTryOutEndX = 1000;

using FrameList = engine::Vector<engine::SpriteFrame*>;
using Kind = SpecialSkill::LoaiSpecialSkill;

FrameList framesNamed(const std::vector<std::string>& names) {
    FrameList list;
    for (const std::string& n : names)
        if (engine::SpriteFrame* f = engine::FrameCache::instance().frame(n)) list.pushBack(f);
    return list;
}

struct BurstRow {
    const char* first;    // the burst's first frame
    const char* pattern;  // the other four, numbered from..from + 3
    int from;
};

// By skill kind 0..3: five frames each.
const BurstRow kBursts[] = {
    {"chuongkiem_green.png", "chuongkiem_green%d.png", 1},
    {"skillbangchem1.png", "skillbangchem%d.png", 2},
    {"chuongkiem_red.png", "chuongkiem_red%d.png", 1},
    {"chuongkiem_blue.png", "chuongkiem_blue%d.png", 1},
};

// The five burst frames of a skill kind; none for a kind outside 0..3.
std::vector<std::string> burstFrameNames(Kind kind) {
    const int k = static_cast<int>(kind);
    if (k < 0 || k > 3) return {};
    const BurstRow& row = kBursts[k];
    std::vector<std::string> names{row.first};
    for (int i = row.from; i < row.from + 4; ++i) names.push_back(engine::formatString(row.pattern, i));
    return names;
}

// The burst in front of the hero (at hero), on parent; it plays once and removes itself.
void addBurst(engine::Node* parent, Kind kind, const engine::Vec2& hero) {
    const std::vector<std::string> names = burstFrameNames(kind);
    if (names.empty()) return;
    engine::Sprite* burst = engine::Sprite::createWithSpriteFrameName(names.front());
    if (!burst) return;
    burst->setPosition(hero.x + 50, hero.y + (kind == Kind::Lightning ? -10 : -20));
    parent->addChild(burst, 10);
    burst->runAction(engine::Sequence::create(
        {engine::Animate::create(engine::Animation::createWithSpriteFrames(framesNamed(names), 0.1f, 1)),
         engine::RemoveSelf::create()}));
}

// Where the skill of kind starts, from the hero's position and the width of his frame.
engine::Vec2 skillSpawnPoint(Kind kind, const engine::Vec2& hero, float width) {
    switch (kind) {
        case Kind::Lightning: return engine::Vec2(hero.x - 100, hero.y - 20);
        case Kind::Fire: return engine::Vec2(hero.x + width / 2, hero.y + 10);
        default: return engine::Vec2(hero.x + width / 2, hero.y - 20);
    }
}

// A try-out picture's way off: a straight move to x 1000 in 1 s, then gone.
engine::FiniteTimeAction* flyOff(float y) {
    return engine::Sequence::create(
        {engine::MoveTo::create(kTryOutFlight, engine::Vec2(kTryOutEndX, y)), engine::RemoveSelf::create()});
}

}  // namespace

engine::Animate* Ninja::strikeAnimation() {
    const int s = skin();
    // An armour with no skin gets an empty strike, which ends at its first step.
    const FrameList frames = s >= 0 ? attackFrames[s] : FrameList();
    return engine::Animate::create(engine::Animation::createWithSpriteFrames(frames, kStrikeFrameDelay, 1));
}

void Ninja::AttackAnimation1() {
    engine::Animate* strike = strikeAnimation();
    if (body) body->SetLinearVelocity(b2Vec2(0, 30));  // a hop
    // The release first, so that it is stepped before the strike's end in the same frame.
    runAction(engine::Sequence::create(
        {engine::DelayTime::create(kReleaseDelay), engine::CallFunc::create([this] { releaseSkill(); })}));
    runAction(engine::Sequence::create({strike, engine::CallFunc::create([this] { finishAction(); })}));
}

void Ninja::releaseSkill() {
    engine::Node* parent = getParent();
    if (!world || !parent) return;
    const Kind kind = getLoaiSkill();
    SpecialSkill* projectile = SpecialSkill::createWithLoaiSkill(kind, world, getStarSkill());
    if (!projectile || !projectile->getBody()) return;
    const engine::Vec2 hero = getPosition();
    addBurst(parent, kind, hero);
    // The node follows its body at the level's next sync.
    const engine::Vec2 spawn = skillSpawnPoint(kind, hero, getContentSize().width);
    projectile->getBody()->SetTransform(b2Vec2(spawn.x / kPixelsPerMetre, spawn.y / kPixelsPerMetre), 0);
    parent->addChild(projectile, 10);
    projectile->playAction(SpecialSkill::SpecialSkillAction::Xoay);
}

void Ninja::finishAction() { PlayAction(NinjaState::Run); }

void Ninja::AttackAnimation2() {
    // Within the cooldown nothing at all happens, and the cooldown is not reset.
    if (time_to_fire > 0) return;
    engine::Node* parent = getParent();
    if (!world || !parent) return;
    AmKhi* weapon = AmKhi::createWithLoaiAmKhi(getLoaiAmKhi(), world, getStarAmKhi());
    if (!weapon || !weapon->getBody()) return;
    const engine::Vec2 hand(getPositionX() + getContentSize().width / 2, getPositionY());
    weapon->setPosition(hand);
    b2Body* b = weapon->getBody();
    b->SetBullet(true);
    b->SetTransform(b2Vec2(hand.x / kPixelsPerMetre, hand.y / kPixelsPerMetre), 0);
    parent->addChild(weapon, 10);
    weapon->playAction(AmKhi::AmKhiAction::Xoay);
    SoundManager::fire();
    time_to_fire = 0.1f;
}

void Ninja::collisionMonster(Monster* monster) {
    if (!monster || ninjaState == NinjaState::Dead) return;
    hurt();
    // No lower bound here: a strong monster can leave him below 0.
    ninjaHeath -= monster->getAttackIndex();
    if (ninjaHeath > 0)
        SoundManager::ninjaHurt();
    else
        PlayAction(NinjaState::Dead);
}

void Ninja::collisionAmKhiMonster(float damage) {
    // Also on a dead hero: his health only ever stays at 0 or above.
    ninjaHeath = std::max(ninjaHeath - damage, 0.0f);
    if (ninjaHeath > 0) {
        SoundManager::ninjaHurt();
        hurt();
    } else if (ninjaState != NinjaState::Dead) {
        hurt();
        PlayAction(NinjaState::Dead);
    }
}

void Ninja::hurt() {
    engine::Sprite* splash = engine::Sprite::createWithSpriteFrameName("NinjaMau1.png");
    if (!splash) return;
    splash->setScaleX(-1);
    splash->setPosition(70, 70);
    // A child of the hero, so that stopping his actions leaves it running.
    addChild(splash, 2);
    splash->runAction(engine::Sequence::create(
        {engine::Animate::create(engine::Animation::createWithSpriteFrames(
             framesNamed({"NinjaMau1.png", "NinjaMau2.png", "NinjaMau3.png"}), 0.1f, 1)),
         engine::RemoveSelf::create()}));
}

void Ninja::fire(AmKhi::LoaiAmKhi kind) {
    engine::Node* parent = getParent();
    if (!parent) return;
    AmKhi* weapon = AmKhi::createWithLoaiAmKhi(kind, nullptr, 0);
    if (!weapon) return;
    const engine::Vec2 hand(getPositionX() + getContentSize().width / 2, getPositionY());
    weapon->setPosition(hand);
    parent->addChild(weapon, 10);
    if (kind != AmKhi::LoaiAmKhi::PhiTieu0)
        weapon->runAction(engine::RepeatForever::create(engine::RotateBy::create(0.5f, 200)));
    // The weapon's own update removes it at x 950, a little before the move ends.
    weapon->runAction(flyOff(hand.y));
}

void Ninja::giap(LoaiGiap kind) {
    stopAllActions();
    if (dustEmitter) dustEmitter->removeFromParent();
    const int k = static_cast<int>(kind);
    if (k < 0 || k >= 4) return;
    // Armour kind's skin, not the one in use, until his next animation.
    runAction(engine::RepeatForever::create(
        engine::Animate::create(engine::Animation::createWithSpriteFrames(runFrames[k], 0.1f, 1))));
    startDust();
    SoundManager::ninjaGroundOn();
}

void Ninja::skill(SpecialSkill::LoaiSpecialSkill kind) {
    engine::Animate* strike = strikeAnimation();
    // Over the running loop and without a hop. The preview is run first, so that it is
    // still made when the strike ends in the same frame (both 0.5 s for armours 1..3).
    runAction(engine::Sequence::create(
        {engine::DelayTime::create(kPreviewDelay), engine::CallFunc::create([this, kind] { previewSkill(kind); })}));
    runAction(engine::Sequence::create({strike, engine::CallFunc::create([this] { finishAction(); })}));
}

void Ninja::previewSkill(SpecialSkill::LoaiSpecialSkill kind) {
    engine::Node* parent = getParent();
    if (!parent) return;
    SpecialSkill* picture = SpecialSkill::createWithLoaiSkill(kind, nullptr, 0);
    if (!picture) return;
    const engine::Vec2 hero = getPosition();
    addBurst(parent, kind, hero);
    const engine::Vec2 spawn = skillSpawnPoint(kind, hero, getContentSize().width);
    picture->setPosition(spawn);
    parent->addChild(picture, 10);
    picture->runAction(flyOff(spawn.y));
}
