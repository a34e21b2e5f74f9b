/*
 * Turns elapsed time into a frame index and gives the sprite a new frame only when that index
 * changes. Each start forgets the last index, so the first advance sets a frame again.
 */
#include "engine/actions/Animate.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/Sprite.h"

namespace engine {

Animate* Animate::create(Animation* animation) {
    if (!animation) return nullptr;
    auto* a = new Animate(animation);
    a->autorelease();
    return a;
}

Animate::Animate(Animation* animation) : FiniteTimeAction(animation->getDuration()), animation_(animation) {}

void Animate::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    lastIndex_ = -1;
}

void Animate::advanceTo(double elapsed) {
    firstTick_ = false;
    elapsed_ = elapsed;
    auto* sprite = dynamic_cast<Sprite*>(target_);
    const auto& frames = animation_->getFrames();
    if (!sprite || frames.empty()) return;
    const long count = static_cast<long>(frames.size());
    const long total = count * static_cast<long>(std::max(1u, animation_->getLoops()));
    double delay = animation_->getDelayPerUnit();
    // With 4 frames, 2 loops and a delay of 0.5, 2.75 s gives step 5, index 1; 4 s gives step 8,
    // clamped to 7, index 3.
    long step = delay > 0 ? static_cast<long>(std::floor(elapsed / delay)) : total - 1;
    step = std::clamp(step, 0L, total - 1);
    long index = step % count;
    if (index != lastIndex_) {
        lastIndex_ = index;
        sprite->setSpriteFrame(frames.at(static_cast<size_t>(index)));
    }
}

}  // namespace engine
