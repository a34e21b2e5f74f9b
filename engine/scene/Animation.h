// A frame animation: a list of sprite frames (each held), a delay per frame and a loop
// count. Null frames are skipped when it is built.
#pragma once
#include <vector>

#include "engine/base/Ref.h"
#include "engine/base/Vector.h"
#include "engine/scene/SpriteFrame.h"

namespace engine {

class Animation : public Ref {
public:
    /// An animation over frames, delay seconds a frame, played loops times (autoreleased).
    static Animation* createWithSpriteFrames(const Vector<SpriteFrame*>& frames, float delay, unsigned int loops = 1);
    /// The same from a plain list; null entries are skipped.
    static Animation* createWithSpriteFrames(const std::vector<SpriteFrame*>& frames, float delay,
                                             unsigned int loops = 1);

    const Vector<SpriteFrame*>& getFrames() const { return frames_; }
    float getDelayPerUnit() const { return delay_; }
    unsigned int getLoops() const { return loops_; }
    void setLoops(unsigned int loops) { loops_ = loops; }
    /// frames x delay x loops.
    double getDuration() const { return static_cast<double>(frames_.size()) * delay_ * loops_; }

private:
    Animation() = default;
    Vector<SpriteFrame*> frames_;
    float delay_ = 0;
    unsigned int loops_ = 1;
};

}  // namespace engine
