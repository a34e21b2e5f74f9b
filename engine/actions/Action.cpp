/*
 * Keeps an action's clock: starting resets it, step() adds frame time, and advanceTo() turns
 * elapsed seconds into progress for update(). Outer actions call advanceTo() directly and so
 * bypass the zero-time first tick of step().
 */
#include "engine/actions/Action.h"

#include <algorithm>

namespace engine {

void Action::startWithTarget(Node* target) {
    target_ = target;
    originalTarget_ = target;
}

void Action::stop() { target_ = nullptr; }

void FiniteTimeAction::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    elapsed_ = 0;
    firstTick_ = true;
}

float FiniteTimeAction::progressAt(double elapsed) const {
    if (duration_ <= 0) return 1.0f;
    return static_cast<float>(std::min(1.0, elapsed / duration_));
}

void FiniteTimeAction::step(float dt) {
    if (firstTick_) {
        firstTick_ = false;
        advanceTo(0);
    } else {
        advanceTo(elapsed_ + dt);
    }
}

void FiniteTimeAction::advanceTo(double elapsed) {
    firstTick_ = false;
    elapsed_ = elapsed;
    update(progressAt(elapsed));
}

// Without the firstTick_ test a zero-duration action would count as done before it ran, since 0 >=
// 0.
bool FiniteTimeAction::isDone() const { return !firstTick_ && elapsed_ >= duration_; }

void ActionInstant::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    fired_ = false;
}

void ActionInstant::advanceTo(double elapsed) {
    firstTick_ = false;
    elapsed_ = elapsed;
    if (!fired_) {
        fired_ = true;
        fire();
    }
}

}  // namespace engine
