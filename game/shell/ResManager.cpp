/*
 * Collects sprite frames by name from the frame cache into member lists, then builds a fresh
 * one-shot animation from a list on each request. The lists are filled inside the first
 * getInstance call, so the sheets with these frames must be loaded before it; a frame absent then
 * stays absent from its list.
 */
#include "game/shell/ResManager.h"

#include <string>

#include "engine/actions/Animate.h"
#include "engine/scene/Animation.h"
#include "engine/scene/FrameCache.h"

namespace {

// Appends the named frames; a missing one has already been reported by the cache and is
// skipped, so the list (and its animation) just gets shorter.
void append(engine::Vector<engine::SpriteFrame*>& list, const std::string& name) {
    if (engine::SpriteFrame* f = engine::FrameCache::instance().frame(name)) list.pushBack(f);
}

// Both ends are included and numbers are not padded: "coin_", 1, 8 gives coin_1.png to coin_8.png.
void appendNumbered(engine::Vector<engine::SpriteFrame*>& list, const std::string& prefix, int from, int to) {
    for (int i = from; i <= to; ++i) append(list, prefix + std::to_string(i) + ".png");
}

// Running time follows the list's length: eight coin frames last 0.8 s.
engine::Animate* animateOnce(const engine::Vector<engine::SpriteFrame*>& frames) {
    return engine::Animate::create(engine::Animation::createWithSpriteFrames(frames, 0.1f, 1));
}

}  // namespace

ResManager* ResManager::getInstance() {
    static ResManager* instance = [] {
        auto* r = new ResManager();
        r->setGoldFrames();
        r->setSpecialSkillFrames();
        return r;
    }();
    return instance;
}

// Appends without clearing, so it must run once; a second call would double the list to 16 frames.
void ResManager::setGoldFrames() { appendNumbered(goldFrames, "coin_", 1, 8); }

void ResManager::setSpecialSkillFrames() {
    // The unnumbered picture comes first, then the numbered ones, which makes nine frames here.
    append(skill1Frames, "skill_lighting.png");
    appendNumbered(skill1Frames, "skill_lighting", 1, 8);
    append(skill0Frames, "skill_poison.png");
    appendNumbered(skill0Frames, "skill_poison", 1, 8);
    append(skill2Frames, "skill_fire.png");
    appendNumbered(skill2Frames, "skill_fire", 1, 7);
    appendNumbered(skill3Frames, "skillbang", 1, 3);
}

engine::Animate* ResManager::getGoldAnimate() { return animateOnce(goldFrames); }
engine::Animate* ResManager::getSkill0Animate() { return animateOnce(skill0Frames); }
engine::Animate* ResManager::getSkill1Animate() { return animateOnce(skill1Frames); }
engine::Animate* ResManager::getSkill2Animate() { return animateOnce(skill2Frames); }
engine::Animate* ResManager::getSkill3Animate() { return animateOnce(skill3Frames); }
