// The frame lists shared by several characters: the coin spin and the four special-skill
// animations. Filled once, at first use, and never refreshed; since the lists hold their
// frames, the animations keep working whatever the sheets do later.
#pragma once
#include "engine/base/Ref.h"
#include "engine/base/Vector.h"
#include "engine/scene/SpriteFrame.h"

namespace engine {
class Animate;
}

class ResManager : public engine::Ref {
public:
    /// The one instance; the first call fills the lists from the loaded sheets.
    static ResManager* getInstance();

    /// Fills goldFrames.
    void setGoldFrames();
    /// Fills skill1Frames, skill0Frames, skill2Frames, then skill3Frames.
    void setSpecialSkillFrames();

    /// A new coin-spin animation, 0.1 s a frame, played once.
    engine::Animate* getGoldAnimate();
    /// A new poison animation (skill kind 0).
    engine::Animate* getSkill0Animate();
    /// A new lightning animation (skill kind 1).
    engine::Animate* getSkill1Animate();
    /// A new fire animation (skill kind 2).
    engine::Animate* getSkill2Animate();
    /// A new ice animation (skill kind 3).
    engine::Animate* getSkill3Animate();

    const engine::Vector<engine::SpriteFrame*>& getGoldFrames() const { return goldFrames; }
    const engine::Vector<engine::SpriteFrame*>& getSkill0Frames() const { return skill0Frames; }
    const engine::Vector<engine::SpriteFrame*>& getSkill1Frames() const { return skill1Frames; }
    const engine::Vector<engine::SpriteFrame*>& getSkill2Frames() const { return skill2Frames; }
    const engine::Vector<engine::SpriteFrame*>& getSkill3Frames() const { return skill3Frames; }

private:
    ResManager() = default;

    engine::Vector<engine::SpriteFrame*> goldFrames;
    engine::Vector<engine::SpriteFrame*> skill0Frames;
    engine::Vector<engine::SpriteFrame*> skill1Frames;
    engine::Vector<engine::SpriteFrame*> skill2Frames;
    engine::Vector<engine::SpriteFrame*> skill3Frames;
};
