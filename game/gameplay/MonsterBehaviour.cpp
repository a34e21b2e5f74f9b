// What a monster does in play: its update, a flier's zig-zag, scripted moves, hits and
// their splash, and the run, attack, death and freeze animations.
#include <algorithm>

#include "engine/actions/Animate.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/CallFuncN.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/RemoveSelf.h"
#include "engine/actions/RepeatForever.h"
#include "engine/actions/Sequence.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/scene/Animation.h"
#include "engine/scene/Component.h"
#include "engine/scene/FrameCache.h"
#include "engine/ui/Slider.h"
#include "game/gameplay/Monster.h"
#include "game/gameplay/SpecialSkill.h"
#include "game/shell/SoundManager.h"

namespace {

constexpr float kPixelsPerMetre = 32.0f;
constexpr float kScrollSpeed = 12.0f;
constexpr int kHurtSplashTag = 123;
constexpr int kIceTag = 124;

using Name = Monster::MonsterName;

engine::Animate* animate(const engine::Vector<engine::SpriteFrame*>& frames, float delay) {
    return engine::Animate::create(engine::Animation::createWithSpriteFrames(frames, delay, 1));
}

// The name's own death sound, played after the common one; most names have one.
void playDeathSound(Name name) {
    switch (name) {
        case Name::BossOng:
        case Name::Ong: SoundManager::ongbay(); break;
        case Name::BossCuop:
        case Name::BossTuong:
        case Name::Gau:
        case Name::Cuop:
        case Name::CaiNguc: SoundManager::tuongcuopdie(); break;
        case Name::Dragon: SoundManager::dragondie(); break;
        case Name::BossCao: SoundManager::bosscaodie(); break;
        case Name::BossDragon: SoundManager::bossmandeath(); break;
        case Name::Nhim:
        case Name::Nhen:
        case Name::Rat: SoundManager::aMouse(); break;
        case Name::Ho: SoundManager::tigerdie(); break;
        case Name::Linh:
        case Name::Quan:
        case Name::QuanVan: SoundManager::bossmanhurt(); break;
        case Name::Heo: SoundManager::londie(); break;
        case Name::CungNu: SoundManager::bosscaohurt(); break;
        default: break;  // BossNhen, Soi, Snake, Doi, Cu, DaiBang, PhuongHoangLua, RongCon
    }
}

}  // namespace

// The order matters: the controller and the scripted move act first, then leaving the screen,
// death and a new animation are checked in that sequence, so a monster out of health dies whatever
// state it was about to show. The two early returns keep a pooled or dying monster from starting
// another animation.
void Monster::update(float dt) {
    controller = nullptr;
    switch (monsterKind) {
        case MonsterKind::Boss: controller = getComponent("BossController"); break;
        case MonsterKind::Run: controller = getComponent("RunMonsterController"); break;
        case MonsterKind::Fly: updateFlyMonster(dt); break;
    }
    if (controller) controller->update(dt);

    if (moveState == MoveState::Moving) {
        // A last step that would pass the target (a long frame at the end) stops on it.
        const float share = moveTimeLeft > 0 ? std::min(1.0f, dt / moveTimeLeft) : 1.0f;
        // Taking dt over the time left as the share of the distance left gives an even speed: 100
        // px with 1 s to go and dt 0.25 moves 25 px, then 0.25 / 0.75 of the remaining 75 px is 25
        // again.
        const engine::Vec2 next(movePosition.x + (moveTarget.x - movePosition.x) * share,
                                movePosition.y + (moveTarget.y - movePosition.y) * share);
        moveTimeLeft -= dt;
        setTransform(next);
        // Arrived when the 1 x 1 square at the position meets the 5 x 5 square at the target.
        const int x = static_cast<int>(next.x), y = static_cast<int>(next.y);
        // Truncated to whole pixels, a target x of 100 counts as reached from 99 to 105, so a move
        // may end a few pixels off its target.
        const int tx = static_cast<int>(moveTarget.x), ty = static_cast<int>(moveTarget.y);
        const bool arrived = tx - 1 <= x && x <= tx + 5 && ty - 1 <= y && y <= ty + 5;
        if (arrived || moveTimeLeft <= 0) moveState = MoveState::Idle;
    }

    if (getPositionX() < 0 && monsterKind != MonsterKind::Boss) {
        returnToPool();
        return;
    }
    if (heathIndex <= 0) {
        startDying();
        return;
    }
    // An animation starts once per change of state; setting the same state again does not restart
    // it.
    if (monsterStates == lastMonsterStates) return;
    lastMonsterStates = monsterStates;
    switch (monsterStates) {
        case MonsterStates::Attack: playAttackAnimation(); break;
        case MonsterStates::Run: playRunAnimation(); break;
        case MonsterStates::Freeze: playFreezeEffect(); break;
        case MonsterStates::Die: startDying(); break;
    }
}

// Removes the controllers and the update, so nothing steers the flung body and the death starts
// only once. From here finishAction, at the end of the animation, decides what becomes of the
// monster.
void Monster::startDying() {
    removeAllComponents();
    controller = nullptr;
    unscheduleUpdate();
    playDeathAnimation();
}

// Members are still used after removeFromParent, so an owner other than the parent has to keep the
// monster alive.
void Monster::returnToPool() {
    removeFromParent();
    setBodyEnabled(false);
    setVisible(false);
    isSelected = false;
    unscheduleUpdate();
}

// The scene node moves in every case; the body follows only while the monster is not dying and the
// world is not stepping, because Box2D refuses SetTransform in a locked world. A point at x 320
// puts the body at 10 m, and its angle goes back to 0.
void Monster::setTransform(const engine::Vec2& point) {
    movePosition = point;
    lastTransform = point;
    if (body && monsterStates != MonsterStates::Die) {
        if (world && world->IsLocked())
            engine::log("Monster %d: body not moved inside the world step", static_cast<int>(monsterName));
        else
            body->SetTransform(b2Vec2(point.x / kPixelsPerMetre, point.y / kPixelsPerMetre), 0);
    }
    setPosition(point);
}

// An order given during a move is dropped, not queued. With a duration of 0 the next update goes
// to the target in one step.
void Monster::b2MoveTo(float duration, const engine::Vec2& target) {
    if (moveState == MoveState::Moving) return;
    moveTimeLeft = duration;
    moveTarget = target;
    moveOffset = engine::Vec2(target.x - getPositionX(), target.y - getPositionY());
    moveState = MoveState::Moving;
}

void Monster::updateFlyMonster(float dt) {
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    // Off screen to the right it keeps the ground's velocity from its creation.
    if (!isSelected || getPositionX() >= win.width) return;
    flyTimer -= dt;
    if (!body) return;
    // A speedIndex of 6 gives -18 m/s, that is 576 px per second to the left.
    const float vx = -kScrollSpeed - speedIndex;
    const float vy = body->GetLinearVelocity().y;
    body->SetLinearVelocity(b2Vec2(vx, vy));
    if (isFlyingUp) {
        // In a window 640 high the turn down comes above 590, and the 0.7 s then set is the
        // shortest time before the flier may turn up again.
        if (getPositionY() > win.height - 50 && flyTimer <= 0) {
            body->SetLinearVelocity(b2Vec2(vx, -20));
            isFlyingUp = false;
            flyTimer = 0.7f;
        }
    } else if (vy <= 0 && flyTimer <= 0) {
        flyTimer = 0.7f;
        body->SetLinearVelocity(b2Vec2(vx, 10));
        isFlyingUp = true;
    }
}

void Monster::hitNinja() {
    if (monsterStates != MonsterStates::Die) monsterStates = MonsterStates::Attack;
}

void Monster::hitMonster(float damage) {
    hurt();
    SoundManager::monsterDead();
    // The cast drops the fraction: 41 less 15.5 leaves 25.
    int heath = static_cast<int>(heathIndex - damage);
    if (heath < 0) heath = 0;
    heathIndex = static_cast<float>(heath);
    // A share of the table's health for this name: 25 of 41 is 60.97, shown as 60.
    int percent = static_cast<int>(heathIndex * 100 / HeathIndex[static_cast<int>(monsterName)]);
    if (percent < 0) percent = 0;
    setHeathSlider(percent);
    if (heathIndex <= 0) monsterStates = MonsterStates::Die;  // defence plays no part
}

// The same sum as in hitMonster with the skill's own attack; a null skill still makes the sound
// and the splash but counts as 0 damage.
void Monster::hitSkill(SpecialSkill* skill) {
    SoundManager::monsterDead();
    hurt();
    const float damage = skill ? skill->getAttackIndex() : 0;
    int heath = static_cast<int>(heathIndex - damage);
    if (heath < 0) heath = 0;
    heathIndex = static_cast<float>(heath);
    int percent = static_cast<int>(heathIndex * 100 / HeathIndex[static_cast<int>(monsterName)]);
    if (percent < 0) percent = 0;
    setHeathSlider(percent);
    // The state is left alone: the next update sees the health and starts the death.
}

void Monster::setHeathSlider(int percent) {
    if (heathSlider) heathSlider->setPercent(percent);
}

// Pictures missing from the frame cache are left out of the burst, which lasts 0.06 s with all
// three and then removes itself. It runs its own action as a child, so stopAllActions on the
// monster does not cut it short.
void Monster::hurt() {
    engine::Vector<engine::SpriteFrame*> frames;
    for (const char* name : {"NinjaMau1.png", "NinjaMau2.png", "NinjaMau3.png"})
        if (engine::SpriteFrame* f = engine::FrameCache::instance().frame(name)) frames.pushBack(f);
    engine::Sprite* splash = engine::Sprite::createWithSpriteFrameName("NinjaMau1.png");
    splash->setPosition(monsterSize.width / 2, monsterSize.height / 2);
    addChild(splash, 2, kHurtSplashTag);
    splash->runAction(engine::Sequence::create({animate(frames, 0.02f), engine::RemoveSelf::create()}));
}

void Monster::playRunAnimation() {
    setBodyEnabled(true);
    stopAllActions();
    runAction(engine::RepeatForever::create(animate(framesOf(0), 0.1f)));
}

void Monster::playAttackAnimation() {
    engine::log("MonsterName = %d", static_cast<int>(monsterName));
    stopAllActions();
    runAction(engine::Sequence::create({animate(framesOf(1), 0.1f), engine::CallFuncN::create(finishAttackAction)}));
}

// The state must be Die before the frames end, since finishAction returns at once in any other
// state.
void Monster::playDeathAnimation() {
    SoundManager::monsterDead();
    playDeathSound(monsterName);
    monsterStates = MonsterStates::Die;
    setVelocity(15, 15);  // flung up and to the right
    stopAllActions();
    runAction(engine::Sequence::create({animate(framesOf(2), 0.1f), engine::CallFunc::create([this] { finishAction(); })}));
    if (body) body->SetFixedRotation(false);  // so that the flung body may tumble
}

// The pause holds update too, so a hit taken in the ice lowers the health and may set the state,
// but the death starts at the first update after resume.
void Monster::playFreezeEffect() {
    pause();
    engine::Sprite* ice = engine::Sprite::createWithSpriteFrameName("skillbang2.png");
    ice->setOpacity(200);
    ice->setPosition(monsterSize.width / 2, monsterSize.height / 2);
    addChild(ice, 10, kIceTag);
    // The thaw runs on the ice, since the paused monster holds its own actions. A monster
    // that died while frozen is resumed too, so that it can finish dying.
    ice->runAction(engine::Sequence::create({engine::DelayTime::create(0.5f), engine::CallFunc::create([this] {
                                                 resume();
                                                 if (monsterStates != MonsterStates::Die)
                                                     monsterStates = MonsterStates::Run;
                                             }),
                                             engine::RemoveSelf::create()}));
}

// One jump at a time: isJumping holds back further calls until onGround clears it.
void Monster::jump() {
    if (!isJumping) playJumpEffect();
}

void Monster::playJumpEffect() {
    isJumping = true;
    setVelocity(0, 15);
}

// A ground touch outside a jump must not stop the monster, so the velocity is cleared only on the
// landing that ends one.
void Monster::onGround() {
    if (!isJumping) return;
    isJumping = false;
    setVelocity(0, 0);
}
