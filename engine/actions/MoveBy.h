// Move by: position = start + delta x t.
#pragma once
#include "engine/actions/Action.h"
#include "engine/base/Geometry.h"

namespace engine {

class MoveBy : public FiniteTimeAction {
public:
    /// A move by delta over seconds (autoreleased).
    static MoveBy* create(float seconds, const Vec2& delta);
    void startWithTarget(Node* target) override;

protected:
    void update(float t) override;

private:
    MoveBy(float seconds, const Vec2& delta) : FiniteTimeAction(seconds), delta_(delta) {}
    Vec2 start_, delta_;
};

}  // namespace engine
