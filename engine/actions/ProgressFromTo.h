// Progress from-to: a progress bar's percentage = from + (to - from) x t.
#pragma once
#include "engine/actions/Action.h"

namespace engine {

class ProgressFromTo : public FiniteTimeAction {
public:
    /// A fill from one percentage to another over seconds (autoreleased).
    static ProgressFromTo* create(float seconds, float fromPercentage, float toPercentage);

protected:
    void update(float t) override;

private:
    ProgressFromTo(float seconds, float from, float to) : FiniteTimeAction(seconds), from_(from), to_(to) {}
    float from_, to_;
};

}  // namespace engine
