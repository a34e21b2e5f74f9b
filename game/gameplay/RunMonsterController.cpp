/*
 * Steers a walker by overwriting its body's linear velocity, first in onEnter and then in update.
 * The owner is cast once, in onEnter, so update does nothing before that or when the owner is no
 * Monster.
 */
#include "game/gameplay/RunMonsterController.h"

#include "engine/core/Director.h"
#include "game/gameplay/Monster.h"

namespace {
constexpr float kScrollSpeed = 12.0f;  // m/s, the ground's
}

RunMonsterController* RunMonsterController::create() {
    auto* c = new RunMonsterController();
    if (!c->init()) {
        delete c;
        return nullptr;
    }
    c->autorelease();
    return c;
}

RunMonsterController::RunMonsterController() { setName("RunMonsterController"); }

RunMonsterController::~RunMonsterController() = default;

bool RunMonsterController::init() { return Component::init(); }

void RunMonsterController::onEnter() {
    Component::onEnter();
    monster = dynamic_cast<Monster*>(getOwner());
    if (monster && monster->getBody()) monster->getBody()->SetLinearVelocity(b2Vec2(-kScrollSpeed, 0));
}

void RunMonsterController::update(float) {
    if (!monster || !monster->getBody()) return;
    // A speed index of 10 gives -(7 + 12) = -19 m/s. At the right edge or beyond it, the velocity
    // is left as it was.
    if (monster->getPositionX() < engine::Director::getInstance()->getWinSize().width)
        monster->getBody()->SetLinearVelocity(b2Vec2(-(monster->getSpeedIndex() * 0.7f + kScrollSpeed), 0));
}
