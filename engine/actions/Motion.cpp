// Move, rotate and blink: the actions that change one property of their node.
#include <cmath>

#include "engine/actions/Blink.h"
#include "engine/actions/MoveBy.h"
#include "engine/actions/MoveTo.h"
#include "engine/actions/RotateBy.h"
#include "engine/scene/Node.h"

namespace engine {

MoveTo* MoveTo::create(float seconds, const Vec2& position) {
    auto* a = new MoveTo(seconds, position);
    a->autorelease();
    return a;
}

void MoveTo::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    start_ = target->getPosition();
}

void MoveTo::update(float t) {
    if (!target_) return;
    // The end is set directly because start_ + (end_ - start_) can miss it by a rounding error.
    target_->setPosition(t >= 1.0f ? end_ : start_ + (end_ - start_) * t);
}

MoveBy* MoveBy::create(float seconds, const Vec2& delta) {
    auto* a = new MoveBy(seconds, delta);
    a->autorelease();
    return a;
}

void MoveBy::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    start_ = target->getPosition();
}

void MoveBy::update(float t) {
    // Computed from the start, not added to the current position, so rounding does not build up; a
    // position set by other code during the move is overwritten.
    if (target_) target_->setPosition(start_ + delta_ * t);
}

RotateBy* RotateBy::create(float seconds, float degrees) {
    auto* a = new RotateBy(seconds, degrees);
    a->autorelease();
    return a;
}

void RotateBy::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    start_ = target->getRotation();
}

void RotateBy::update(float t) {
    if (target_) target_->setRotation(start_ + delta_ * t);
}

Blink* Blink::create(float seconds, int blinks) {
    auto* a = new Blink(seconds, blinks);
    a->autorelease();
    return a;
}

void Blink::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    // Saved before the first update, which hides the node at t = 0.
    originalVisible_ = target->isVisible();
}

void Blink::update(float t) {
    if (!target_) return;
    // The last step ignores the cycle, since fmod at t = 1 would leave the node hidden or shown
    // depending on rounding.
    if (t >= 1.0f) {
        target_->setVisible(originalVisible_);
        return;
    }
    float slice = 1.0f / blinks_;
    // With 2 blinks a slice is 0.5: t = 0.1 hides the node, 0.3 shows it and 0.6 hides it again.
    target_->setVisible(std::fmod(t, slice) > slice / 2);
}

void Blink::stop() {
    // Must come before the base stop(), which clears target_.
    if (target_) target_->setVisible(originalVisible_);
    FiniteTimeAction::stop();
}

}  // namespace engine
