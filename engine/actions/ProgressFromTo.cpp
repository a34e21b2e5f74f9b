/*
 * Moves a progress bar's percentage in a straight line between two values; on a target that is not
 * a ProgressTimer it does nothing.
 */
#include "engine/actions/ProgressFromTo.h"

#include "engine/scene/ProgressTimer.h"

namespace engine {

ProgressFromTo* ProgressFromTo::create(float seconds, float fromPercentage, float toPercentage) {
    auto* a = new ProgressFromTo(seconds, fromPercentage, toPercentage);
    a->autorelease();
    return a;
}

void ProgressFromTo::update(float t) {
    if (auto* bar = dynamic_cast<ProgressTimer*>(target_)) bar->setPercentage(from_ + (to_ - from_) * t);
}

}  // namespace engine
