// Blink: n on-off cycles over the duration; visible while fmod(t, 1/n) > 1/(2n). At its
// end, and when stopped, it restores the visibility it found when it started.
#pragma once
#include "engine/actions/Action.h"

namespace engine {

class Blink : public FiniteTimeAction {
public:
    /// blinks cycles over seconds (autoreleased).
    static Blink* create(float seconds, int blinks);
    void startWithTarget(Node* target) override;
    void stop() override;

protected:
    void update(float t) override;

private:
    Blink(float seconds, int blinks) : FiniteTimeAction(seconds), blinks_(blinks < 1 ? 1 : blinks) {}
    int blinks_;
    bool originalVisible_ = true;
};

}  // namespace engine
