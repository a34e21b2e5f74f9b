/*
 * Fills the frame cache with small named frames, lets ResManager collect its animation lists from
 * them, and checks the lists and the animations made from them. The lists are filled on the first
 * getInstance() call, so the frames have to be in the cache before it.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/actions/Animate.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/FrameCache.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrame.h"
#include "game/shell/ResManager.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

void add(const std::string& name) { FrameCache::instance().addFrame(name, SpriteFrame::createWithSize(name, Size(4, 4))); }

// Both ends are included: "coin_", 1, 8 adds coin_1.png to coin_8.png.
void addNumbered(const std::string& prefix, int from, int to) {
    for (int i = from; i <= to; ++i) add(prefix + std::to_string(i) + ".png");
}

class ResManagerTest : public testenv::EngineTest {};

}  // namespace

// The lists are filled once per process, so everything about them is checked in one test.
TEST_F(ResManagerTest, ListsHoldTheirFramesInOrderAndHandOutFreshAnimations) {
    Scene* scene = runScene();
    addNumbered("coin_", 1, 8);
    add("skill_poison.png");
    addNumbered("skill_poison", 1, 8);
    add("skill_lighting.png");
    addNumbered("skill_lighting", 1, 7);  // the eighth lightning frame is missing
    add("skill_fire.png");
    addNumbered("skill_fire", 1, 7);
    addNumbered("skillbang", 1, 3);
    ResManager* r = ResManager::getInstance();
    // Only the eighth lightning frame is reported. It is left out of its list, which holds 1 + 7 =
    // 8 frames, while poison has 1 + 8 = 9.
    EXPECT_EQ(warningCount(WarningKind::MissingFrame), 1);
    EXPECT_EQ(r->getGoldFrames().size(), 8u);
    EXPECT_EQ(r->getSkill0Frames().size(), 9u);
    EXPECT_EQ(r->getSkill1Frames().size(), 8u);
    EXPECT_EQ(r->getSkill2Frames().size(), 8u);
    EXPECT_EQ(r->getSkill3Frames().size(), 3u);
    EXPECT_EQ(r->getSkill0Frames().at(0)->getName(), "skill_poison.png");
    EXPECT_EQ(r->getSkill0Frames().at(8)->getName(), "skill_poison8.png");

    // Each frame lasts 0.1 s, so the duration follows the list length: 3 frames give 0.3 s.
    EXPECT_NEAR(r->getSkill3Animate()->getDuration(), 0.3, 1e-6);
    EXPECT_NEAR(r->getSkill0Animate()->getDuration(), 0.9, 1e-6);
    EXPECT_NEAR(r->getSkill2Animate()->getDuration(), 0.8, 1e-6);
    Animate* a = r->getGoldAnimate();
    // Held by a RefPtr because a frame passes before it is run, and nothing else would keep it
    // alive until then.
    RefPtr<Animate> b(r->getGoldAnimate());  // run a frame later than a
    EXPECT_NE(a, b.get());
    EXPECT_NEAR(a->getDuration(), 0.8, 1e-6);

    // Running one does not affect the other, and the frames outlive the cache.
    Sprite* s1 = Sprite::create();
    Sprite* s2 = Sprite::create();
    scene->addChild(s1);
    scene->addChild(s2);
    s1->runAction(a);
    frames(1);
    FrameCache::instance().removeAll();
    s2->runAction(b.get());
    // An action's first step counts as time 0. The first sprite took that step earlier and now
    // reaches 0.4 s, the fifth frame; the second takes it here and reaches 0.3 s, the fourth.
    frames(4, 0.1f);
    EXPECT_EQ(s1->getSpriteFrameName(), "coin_5.png");
    EXPECT_EQ(s2->getSpriteFrameName(), "coin_4.png");
}
