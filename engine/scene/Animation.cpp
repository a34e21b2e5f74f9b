/*
 * Builds autoreleased animations; the Vector overload passes its underlying list to the other one,
 * so null filtering and delay clamping happen in one place.
 */
#include "engine/scene/Animation.h"

namespace engine {

Animation* Animation::createWithSpriteFrames(const Vector<SpriteFrame*>& frames, float delay, unsigned int loops) {
    return createWithSpriteFrames(frames.data(), delay, loops);
}

Animation* Animation::createWithSpriteFrames(const std::vector<SpriteFrame*>& frames, float delay,
                                             unsigned int loops) {
    auto* a = new Animation();
    for (SpriteFrame* f : frames)
        if (f) a->frames_.pushBack(f);
    // A negative delay becomes 0, which keeps getDuration from going negative.
    a->delay_ = delay < 0 ? 0 : delay;
    a->loops_ = loops;
    a->autorelease();
    return a;
}

}  // namespace engine
