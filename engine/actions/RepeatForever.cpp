/*
 * Drives one inner action round and round for a single target. Each step adds the frame time to
 * the elapsed time, finishes the inner action when its duration is reached, restarts it and
 * carries the surplus into the new round.
 */
#include "engine/actions/RepeatForever.h"

#include <cmath>

namespace engine {

RepeatForever* RepeatForever::create(FiniteTimeAction* action) {
    if (!action) return nullptr;
    auto* r = new RepeatForever(action);
    r->autorelease();
    return r;
}

RepeatForever::RepeatForever(FiniteTimeAction* action) : inner_(action) { inner_->retain(); }

RepeatForever::~RepeatForever() { inner_->release(); }

void RepeatForever::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    elapsed_ = 0;
    firstTick_ = true;
    innerStarted_ = true;
    inner_->startWithTarget(target);
}

void RepeatForever::stop() {
    if (innerStarted_) {
        innerStarted_ = false;
        inner_->stop();
    }
    Action::stop();
}

void RepeatForever::step(float dt) {
    // The first step after a start counts as time 0, whatever dt holds.
    if (firstTick_) {
        firstTick_ = false;
        elapsed_ = 0;
    } else {
        elapsed_ += dt;
    }
    const double d = inner_->getDuration();
    // The inner action may drop the last reference to this object, so one is held until the loop
    // is left.
    retain();
    for (;;) {
        if (!target_) break;
        if (!innerStarted_) {
            innerStarted_ = true;
            inner_->startWithTarget(target_);
        }
        if (d > 0 && elapsed_ < d) {
            inner_->advanceTo(elapsed_);
            break;
        }
        inner_->advanceTo(d);
        // A stop() made from inside advanceTo has already stopped the inner action, so it must not
        // be stopped again.
        if (!target_ || !innerStarted_) break;
        innerStarted_ = false;
        inner_->stop();
        if (d <= 0) {  // an instant repeated for ever runs once per step
            elapsed_ = 0;
            innerStarted_ = true;
            inner_->startWithTarget(target_);
            break;
        }
        elapsed_ -= d;
        // With d = 1 and 3.5 elapsed, 2.5 is left and wraps to 0.5, so the next pass ends the
        // loop.
        if (elapsed_ >= d) elapsed_ = std::fmod(elapsed_, d);
    }
    release();
}

}  // namespace engine
