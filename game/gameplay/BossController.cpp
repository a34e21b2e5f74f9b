#include "game/gameplay/BossController.h"

#include <cmath>

#include "engine/base/Random.h"
#include "engine/core/Director.h"
#include "game/gameplay/Monster.h"

namespace {
constexpr float kLegSeconds = 3.0f;  // each leg of the flying loop
constexpr float kGroundBossSpeed = 5.0f;
}  // namespace

BossController* BossController::create() {
    auto* c = new BossController();
    if (!c->init()) {
        delete c;
        return nullptr;
    }
    c->autorelease();
    return c;
}

BossController::BossController() { setName("BossController"); }

BossController::~BossController() = default;

bool BossController::init() { return Component::init(); }

float BossController::randFloat(float a, float b) {
    // In double, so that the largest draws stay below b; the float that holds the result
    // can still round up to b, and then it takes the float just below b.
    const double r = (double(b) - double(a)) * (double(engine::systemRand()) / 2147483648.0) + double(a);
    const float result = static_cast<float>(r);
    return result < b || !(a < b) ? result : std::nextafter(b, a);
}

void BossController::onEnter() {
    Component::onEnter();
    monster = dynamic_cast<Monster*>(getOwner());
    startPosition = engine::Vec2(1000, 250);
    waypointIndex = 0;
    if (monster) monster->setTransform(startPosition);
    waypoints = {engine::Vec2(500, 150), engine::Vec2(600, 550), engine::Vec2(700, 250)};
    // The first attack comes after the same 1 to 2 s as every later one.
    attackTimer = randFloat(1, 2);
}

void BossController::update(float dt) {
    // The monster is null when the owner is not a Monster.
    if (!monster || monster->getMonsterStates() == Monster::MonsterStates::Die) return;
    if (monster->getMoveState() == Monster::MoveState::Idle) {
        const Monster::MonsterName name = monster->getMonsterName();
        if (name != Monster::MonsterName::BossCuop && name != Monster::MonsterName::BossTuong) {
            monster->b2MoveTo(kLegSeconds, waypoints[static_cast<size_t>(waypointIndex)]);
            // The index moves on as soon as a leg is ordered, so it names the leg to come: 0, 1,
            // 2, then 0 again.
            waypointIndex = (waypointIndex + 1) % static_cast<int>(waypoints.size());
        } else {
            const float width = engine::Director::getInstance()->getWinSize().width;
            if (monster->getPositionY() < 0) monster->setTransform(engine::Vec2(width + 200, 400));
            if (b2Body* body = monster->getBody()) {
                // Between the two limits the velocity is left alone, so the boss keeps its
                // direction until it reaches the other one. With a width of 960 it turns right
                // below 580 and left above 860.
                if (monster->getPositionX() < width / 2 + 100)
                    body->SetLinearVelocity(b2Vec2(kGroundBossSpeed, 0));
                else if (monster->getPositionX() > width - 100)
                    body->SetLinearVelocity(b2Vec2(-kGroundBossSpeed, 0));
            }
        }
    }
    attackTimer -= dt;
    if (attackTimer <= 0) {
        attack();
        attackTimer = randFloat(1, 2);
    }
}

void BossController::attack() {
    if (monster) monster->playAttackAnimation();
}
