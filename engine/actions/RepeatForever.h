// Repeat for ever: an action restarted whenever it ends, with fresh start values and the
// time left over (wrapped when a long frame leaves more than one duration). Never done.
#pragma once
#include "engine/actions/Action.h"

namespace engine {

class RepeatForever : public Action {
public:
    /// action repeated for ever (autoreleased).
    static RepeatForever* create(FiniteTimeAction* action);
    ~RepeatForever() override;

    void startWithTarget(Node* target) override;
    void stop() override;
    void step(float dt) override;
    bool isDone() const override { return false; }
    /// The repeated action.
    FiniteTimeAction* getInnerAction() const { return inner_; }

private:
    explicit RepeatForever(FiniteTimeAction* action);
    FiniteTimeAction* inner_;
    double elapsed_ = 0;
    bool firstTick_ = true;
    bool innerStarted_ = false;
};

}  // namespace engine
