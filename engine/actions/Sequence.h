// Sequence: its actions one after another. The next starts in the same step in which the
// one before ends, with fresh start values and the time left over, so a call-back after a
// move runs in the frame the move reaches its target. A call-back inside that stops its
// node's actions or removes its node ends the sequence at once.
#pragma once
#include <cstddef>
#include <initializer_list>
#include <vector>

#include "engine/actions/Action.h"

namespace engine {

class Sequence : public FiniteTimeAction {
public:
    /// A sequence of the given actions (null entries skipped; autoreleased).
    static Sequence* create(std::initializer_list<FiniteTimeAction*> actions);
    /// The same from a list.
    static Sequence* createWithList(const std::vector<FiniteTimeAction*>& actions);
    ~Sequence() override;

    void startWithTarget(Node* target) override;
    void stop() override;
    void advanceTo(double elapsed) override;

protected:
    void update(float) override {}

private:
    explicit Sequence(const std::vector<FiniteTimeAction*>& actions, double duration);
    std::vector<FiniteTimeAction*> actions_;
    std::vector<double> starts_;
    std::size_t current_ = 0;
    bool currentStarted_ = false;
};

}  // namespace engine
