// Delay: does nothing for its duration (the first half of a delayed call-back).
#pragma once
#include "engine/actions/Action.h"

namespace engine {

class DelayTime : public FiniteTimeAction {
public:
    /// A delay of seconds (autoreleased).
    static DelayTime* create(float seconds);

protected:
    void update(float) override {}

private:
    explicit DelayTime(float seconds) : FiniteTimeAction(seconds) {}
};

}  // namespace engine
