/*
 * Plays a list of actions on one timeline, where each action has a fixed start time and sees only
 * its own local time. The caller passes the total elapsed time; the loop finishes the actions that
 * time has passed and leaves the one it falls in running. The sequence holds a reference to each
 * action from construction to destruction.
 */
#include "engine/actions/Sequence.h"

#include <algorithm>

namespace engine {

Sequence* Sequence::create(std::initializer_list<FiniteTimeAction*> actions) {
    return createWithList(std::vector<FiniteTimeAction*>(actions));
}

Sequence* Sequence::createWithList(const std::vector<FiniteTimeAction*>& actions) {
    std::vector<FiniteTimeAction*> kept;
    double total = 0;
    for (FiniteTimeAction* a : actions)
        if (a) {
            kept.push_back(a);
            total += a->getDuration();
        }
    auto* s = new Sequence(kept, total);
    s->autorelease();
    return s;
}

Sequence::Sequence(const std::vector<FiniteTimeAction*>& actions, double duration)
    : FiniteTimeAction(duration), actions_(actions) {
    // Start times are running sums: durations 1, 2 and 3 give starts 0, 1 and 3.
    double t = 0;
    for (FiniteTimeAction* a : actions_) {
        a->retain();
        starts_.push_back(t);
        t += a->getDuration();
    }
}

Sequence::~Sequence() {
    for (FiniteTimeAction* a : actions_) a->release();
}

void Sequence::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    current_ = 0;
    currentStarted_ = false;
}

void Sequence::stop() {
    // Only the action now running is stopped; the index is past the end once all have finished.
    if (currentStarted_ && current_ < actions_.size()) {
        currentStarted_ = false;
        actions_[current_]->stop();
    }
    FiniteTimeAction::stop();
}

void Sequence::advanceTo(double elapsed) {
    firstTick_ = false;
    elapsed_ = elapsed;
    retain();  // a call-back may stop this sequence and drop the last reference
    while (current_ < actions_.size() && target_) {
        FiniteTimeAction* a = actions_[current_];
        if (!currentStarted_) {
            currentStarted_ = true;
            a->startWithTarget(target_);
        }
        double local = elapsed - starts_[current_];
        double d = a->getDuration();
        // With durations 1 and 2, elapsed 1.5 gives the first action its full 1, then the second
        // 0.5. A zero-length action never enters this branch, so it finishes in the pass that
        // starts it.
        if (local < d) {
            a->advanceTo(local);
            break;
        }
        a->advanceTo(std::min(local, d));
        if (!target_ || !currentStarted_) break;  // stopped from inside the step
        // Cleared before the call, so a stop() of the sequence from inside a->stop() does not stop
        // the action twice.
        currentStarted_ = false;
        a->stop();
        ++current_;
    }
    release();
}

}  // namespace engine
