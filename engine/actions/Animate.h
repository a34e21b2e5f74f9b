// Animate: plays a frame animation on a sprite. Frame i shows during
// [i x delay, (i + 1) x delay); the sprite's frame is set only when the index changes, the
// first time at the first step (so running it changes nothing until then). At the end the
// last frame stays. An empty animation ends at its first step and changes nothing.
#pragma once
#include "engine/actions/Action.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/Animation.h"

namespace engine {

class Animate : public FiniteTimeAction {
public:
    /// An action playing animation (autoreleased; null when animation is null).
    static Animate* create(Animation* animation);
    void startWithTarget(Node* target) override;
    void advanceTo(double elapsed) override;
    Animation* getAnimation() const { return animation_.get(); }

protected:
    void update(float) override {}

private:
    explicit Animate(Animation* animation);
    RefPtr<Animation> animation_;
    long lastIndex_ = -1;
};

}  // namespace engine
