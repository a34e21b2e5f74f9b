// Rotate by: rotation = start + degrees x t, clockwise positive.
#pragma once
#include "engine/actions/Action.h"

namespace engine {

class RotateBy : public FiniteTimeAction {
public:
    /// A turn by degrees over seconds (autoreleased).
    static RotateBy* create(float seconds, float degrees);
    void startWithTarget(Node* target) override;

protected:
    void update(float t) override;

private:
    RotateBy(float seconds, float degrees) : FiniteTimeAction(seconds), delta_(degrees) {}
    float start_ = 0, delta_;
};

}  // namespace engine
