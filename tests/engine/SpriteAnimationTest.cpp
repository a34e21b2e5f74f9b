/*
 * Covers how sprites take their picture from the frame cache and how actions change it over time.
 * The fixture registers three small frames, from which the tests build animations that run on
 * sprites in a live scene. Missing names are expected to leave a usable sprite, and the progress
 * bar test follows a timed fill from its first step to its limits.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/actions/Animate.h"
#include "engine/actions/ProgressFromTo.h"
#include "engine/actions/RepeatForever.h"
#include "engine/scene/Animation.h"
#include "engine/scene/FrameCache.h"
#include "engine/scene/ProgressTimer.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrame.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

class SpriteAnimationTest : public testenv::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        scene = runScene();
        // The widths are 10, 20 and 30, so a sprite's content size also shows which frame it is
        // displaying.
        for (int i = 1; i <= 3; ++i) {
            std::string name = "f" + std::to_string(i) + ".png";
            FrameCache::instance().addFrame(name, SpriteFrame::createWithSize(name, Size(10.0f * i, 5)));
        }
    }
    // The cache is a singleton, so the frames are removed to keep later tests from finding them.
    void TearDown() override {
        EngineTest::TearDown();
        FrameCache::instance().removeAll();
    }
    Animation* anim(float delay, unsigned loops = 1) {
        std::vector<SpriteFrame*> frames;
        for (const char* n : {"f1.png", "f2.png", "f3.png"}) frames.push_back(FrameCache::instance().findFrame(n));
        return Animation::createWithSpriteFrames(frames, delay, loops);
    }
    Scene* scene = nullptr;
};

}  // namespace

TEST_F(SpriteAnimationTest, MissingFramesGiveAnEmptySpriteAndOneWarningNeverNull) {
    Sprite* s = Sprite::createWithSpriteFrameName("nope.png");
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->getContentSize(), Size(0, 0));
    EXPECT_EQ(warningCount(WarningKind::MissingFrame), 1);
    s->setSpriteFrame("f2.png");
    s->setSpriteFrame("still-nope.png");  // keeps the current picture
    EXPECT_EQ(s->getSpriteFrameName(), "f2.png");
    EXPECT_EQ(s->getContentSize(), Size(20, 5));
    EXPECT_EQ(Sprite::create("no-such-file.png")->getContentSize(), Size(0, 0));
}

TEST_F(SpriteAnimationTest, AnAnimationShowsNothingUntilItsFirstStepThenFollowsItsFrames) {
    Sprite* s = Sprite::createWithSpriteFrameName("f3.png");
    scene->addChild(s);
    s->runAction(Animate::create(anim(0.1f)));
    EXPECT_EQ(s->getSpriteFrameName(), "f3.png");
    std::vector<std::string> shown;
    // 25 frames last about 0.42 s, which is past the 0.3 s that three frames of 0.1 s need.
    for (int i = 0; i < 25; ++i) {
        frames(1);
        // Records a name when it differs from the last one, reducing 25 samples to the sequence of
        // pictures.
        if (shown.empty() || shown.back() != s->getSpriteFrameName()) shown.push_back(s->getSpriteFrameName());
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"f1.png", "f2.png", "f3.png"}));
    EXPECT_EQ(s->getContentSize(), Size(30, 5));  // the last frame stays
    EXPECT_EQ(s->getNumberOfRunningActions(), 0u);
}

TEST_F(SpriteAnimationTest, TwoAnimationsOnOneSpriteInterleaveAndAnEmptyOneEndsAtOnce) {
    Sprite* s = Sprite::create();
    scene->addChild(s);
    s->runAction(RepeatForever::create(Animate::create(anim(0.1f))));
    s->runAction(Animate::create(Animation::createWithSpriteFrames(std::vector<SpriteFrame*>{}, 0.1f)));
    frames(1);
    // The empty animation has already ended in its first step, leaving the endless loop as the one
    // running action.
    EXPECT_EQ(s->getNumberOfRunningActions(), 1u);
    frames(36);  // 0.6 s: two laps of the loop
    EXPECT_EQ(s->getSpriteFrameName(), "f1.png");
}

TEST_F(SpriteAnimationTest, TheLoadingBarReadsZeroWhenItsFillStartsAndIsClampedAt100) {
    auto* bar = ProgressTimer::create(Sprite::createWithSpriteFrameName("f1.png"));
    scene->addChild(bar);
    EXPECT_EQ(bar->getContentSize(), Size(10, 5));
    // With the midpoint at the left edge and change along x alone, the bar grows to the right at
    // full height.
    bar->setMidpoint(Vec2(0, 0.5f));
    bar->setBarChangeRate(Vec2(1, 0));
    bar->runAction(ProgressFromTo::create(1.5f, 0, 100));
    frames(1);
    EXPECT_EQ(bar->getPercentage(), 0);
    frames(45);
    // The first frame only started the action, so 45 frames are 0.75 s of the 1.5 s fill, which is
    // half.
    EXPECT_NEAR(bar->getPercentage(), 50, 0.01);
    Rect f = bar->visibleFraction();
    EXPECT_NEAR(f.getMinX(), 0, 1e-6);
    EXPECT_NEAR(f.getMaxX(), 0.5, 1e-4);
    EXPECT_NEAR(f.size.height, 1, 1e-6);
    frames(60);
    EXPECT_EQ(bar->getPercentage(), 100);
    // Values set directly are held within 0 to 100 as well, so 1100 reads as 100 and -5 as 0.
    bar->setPercentage(1100);
    EXPECT_EQ(bar->getPercentage(), 100);
    bar->setPercentage(-5);
    EXPECT_EQ(bar->getPercentage(), 0);
}
