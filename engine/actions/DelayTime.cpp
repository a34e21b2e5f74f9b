/*
 * Creates autoreleased delays; FiniteTimeAction does the time keeping.
 */
#include "engine/actions/DelayTime.h"

namespace engine {

DelayTime* DelayTime::create(float seconds) {
    auto* d = new DelayTime(seconds);
    d->autorelease();
    return d;
}

}  // namespace engine
