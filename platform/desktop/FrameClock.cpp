/*
 * Turns successive times into clamped steps: 10.0 then 10.4 gives 0.25.
 */
#include "platform/desktop/FrameClock.h"

#include <algorithm>

float FrameClock::tick(double now) {
    double dt = started_ && !skipNext_ ? std::clamp(now - last_, 0.0, kMaxStep) : 0.0;
    started_ = true;
    skipNext_ = false;
    last_ = now;
    return float(dt);
}
