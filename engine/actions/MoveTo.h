// Move to: position = start + (target - start) x t; the last step sets the target
// exactly. The start is the node's position when the move starts, anew on each repeat.
#pragma once
#include "engine/actions/Action.h"
#include "engine/base/Geometry.h"

namespace engine {

class MoveTo : public FiniteTimeAction {
public:
    /// A move to position over seconds (autoreleased).
    static MoveTo* create(float seconds, const Vec2& position);
    void startWithTarget(Node* target) override;

protected:
    void update(float t) override;

private:
    MoveTo(float seconds, const Vec2& position) : FiniteTimeAction(seconds), end_(position) {}
    Vec2 start_, end_;
};

}  // namespace engine
