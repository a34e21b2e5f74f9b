/*
 * Runs one inner action several times on a single clock, passing it the total time less the rounds
 * already finished. It owns a reference to inner_ for its whole life.
 */
#include "engine/actions/Repeat.h"

namespace engine {

Repeat* Repeat::create(FiniteTimeAction* action, unsigned int times) {
    if (!action) return nullptr;
    auto* r = new Repeat(action, times);
    r->autorelease();
    return r;
}

Repeat::Repeat(FiniteTimeAction* action, unsigned int times)
    : FiniteTimeAction(action->getDuration() * times), inner_(action), times_(times) {
    inner_->retain();
}

Repeat::~Repeat() { inner_->release(); }

void Repeat::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    done_ = 0;
    innerStarted_ = false;
}

void Repeat::stop() {
    if (innerStarted_) {
        innerStarted_ = false;
        inner_->stop();
    }
    FiniteTimeAction::stop();
}

void Repeat::advanceTo(double elapsed) {
    firstTick_ = false;
    elapsed_ = elapsed;
    const double d = inner_->getDuration();
    // A call-back in the inner action may drop the last outside reference; this one keeps the
    // members valid until the loop ends.
    retain();
    while (done_ < times_ && target_) {
        if (!innerStarted_) {
            innerStarted_ = true;
            inner_->startWithTarget(target_);
        }
        // With d = 2 and elapsed = 5, two rounds finish and the third gets 1.
        double local = elapsed - d * done_;
        if (d > 0 && local < d) {
            inner_->advanceTo(local);
            break;
        }
        inner_->advanceTo(d);
        // The inner step may have stopped this action, and inner_ with it.
        if (!target_ || !innerStarted_) break;
        innerStarted_ = false;
        inner_->stop();
        ++done_;
    }
    release();
}

}  // namespace engine
