/*
 * Checks when actions start, step and end on nodes of a running scene, counted in single frames.
 * An action does nothing when it is handed to a node; its first step uses no time, which is why
 * many tests run one frame before they measure. The other tests cover what happens when a
 * call-back removes its node, stops the actions or starts new ones, and in which order nodes are
 * stepped. Frames without a given length last 1/60 second.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/actions/Blink.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/CallFuncN.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/MoveBy.h"
#include "engine/actions/MoveTo.h"
#include "engine/actions/RemoveSelf.h"
#include "engine/actions/Repeat.h"
#include "engine/actions/RepeatForever.h"
#include "engine/actions/RotateBy.h"
#include "engine/actions/Sequence.h"
#include "engine/base/RefPtr.h"
#include "engine/core/Director.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

class ActionTest : public testenv::EngineTest {
protected:
    // Each test gets an empty node that is already on the running scene, since actions of a node
    // off the stage do not step.
    void SetUp() override {
        EngineTest::SetUp();
        scene = runScene();
        node = Node::create();
        scene->addChild(node);
    }
    uint64_t frameNo() const { return Director::getInstance()->getTotalFrames(); }
    Scene* scene = nullptr;
    Node* node = nullptr;
};

}  // namespace

TEST_F(ActionTest, RunActionChangesNothingUntilTheFirstStepWhichUsesElapsedZero) {
    node->setPosition(0, 0);
    node->runAction(MoveBy::create(1.0f, Vec2(60, 0)));
    EXPECT_EQ(node->getPositionX(), 0);
    frames(1);
    EXPECT_EQ(node->getPositionX(), 0);  // first step: elapsed 0
    frames(1);
    // One frame is 1/60 of the one-second move, so 60 points become 1.
    EXPECT_NEAR(node->getPositionX(), 1.0f, 1e-4);
}

TEST_F(ActionTest, ADelayedCallBackRunsSixtyFramesAfterItsFirstStep) {
    // The action takes its first step in the next frame, hence the + 1. The call-back then runs 60
    // frames later, and the 70 frames run below leave room to spare.
    uint64_t firstStep = frameNo() + 1, ran = 0;
    node->runAction(Sequence::create({DelayTime::create(1.0f), CallFunc::create([&] { ran = frameNo(); })}));
    frames(70);
    EXPECT_EQ(ran - firstStep, 60u);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionTest, AnActionRunFromACallBackStartsInTheNextFrame) {
    uint64_t ranInner = 0, started = 0;
    node->runAction(CallFunc::create([&] {
        started = frameNo();
        node->runAction(CallFunc::create([&] { ranInner = frameNo(); }));
    }));
    frames(3);
    EXPECT_EQ(ranInner, started + 1);
}

TEST_F(ActionTest, ACallBackAfterAMoveRunsInTheFrameTheMoveArrives) {
    node->setPosition(0, 0);
    bool atTarget = false;
    node->runAction(Sequence::create({MoveTo::create(0.5f, Vec2(100, 50)), CallFunc::create([&] {
                                          atTarget = node->getPosition() == Vec2(100, 50);
                                      })}));
    frames(31);  // first step + 30 steps of 1/60 reach 0.5 s
    EXPECT_TRUE(atTarget);
    EXPECT_EQ(node->getPosition(), Vec2(100, 50));
}

// Each round moves on from where the last one ended. A frame of 0.25 seconds covers two rounds of
// 0.1 and half of the third: 10 + 10 + 5 = 25. The next 0.06 goes past the total of 0.3, and the
// node stops at exactly 30.
TEST_F(ActionTest, RepeatTakesFreshStartValuesAndEndsAfterExactlyNTimesItsDuration) {
    node->setPosition(0, 0);
    node->runAction(Repeat::create(MoveBy::create(0.1f, Vec2(10, 0)), 3));
    frames(1);
    frames(1, 0.25f);  // leftover carried across restarts
    EXPECT_NEAR(node->getPositionX(), 25.0f, 1e-3);
    frames(1, 0.06f);
    EXPECT_NEAR(node->getPositionX(), 30.0f, 1e-3);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionTest, RepeatForeverTurnsFourHundredDegreesPerSecondAndNeverEnds) {
    node->runAction(RepeatForever::create(RotateBy::create(0.5f, 200)));
    frames(1);
    frames(60);
    EXPECT_NEAR(node->getRotation(), 400.0f, 0.5f);
    // 3.3 seconds is more than six rounds of 0.5 seconds in a single step, and the action must
    // still be running afterwards.
    frames(1, 3.3f);  // a long frame wraps instead of looping
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
}

TEST_F(ActionTest, BlinkRestoresVisibilityWhenItEndsAndWhenStopped) {
    struct Case {
        bool stopEarly;
        bool visibleAtStart;
    } cases[] = {{false, true}, {true, true}, {false, false}, {true, false}};
    for (const Case& c : cases) {
        node->setVisible(c.visibleAtStart);
        node->runAction(Blink::create(1.0f, 5));
        frames(1);
        // Seven frames stop the blink well before its end. Sixty-one are one more than the full
        // second needs, so that rounding cannot leave it unfinished.
        frames(c.stopEarly ? 7 : 61);
        if (c.stopEarly) node->stopAllActions();
        EXPECT_EQ(node->isVisible(), c.visibleAtStart) << "stopEarly=" << c.stopEarly;
        EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    }
}

// Removing the node from inside its own sequence must keep the second call-back from running.
TEST_F(ActionTest, ACallBackThatRemovesItsNodeEndsTheSequence) {
    int after = 0;
    long before = Node::liveNodeCount();
    node->runAction(Sequence::create({CallFuncN::create([](Node* n) { n->removeFromParent(); }),
                                      CallFunc::create([&] { ++after; })}));
    auto* other = Node::create();
    scene->addChild(other);
    other->runAction(Sequence::create({DelayTime::create(0.1f), RemoveSelf::create()}));
    frames(20);
    EXPECT_EQ(after, 0);
    EXPECT_EQ(scene->getChildrenCount(), 0u);
    // The count was taken while the first node lived and before the other was made. Both are gone
    // now, so it is one lower; a higher number would mean that an action still holds a node.
    EXPECT_EQ(Node::liveNodeCount(), before - 1);
}

// Stopping covers the sequence that is running the call-back, so its next part is dropped. The
// action started after the stop is not covered and runs once.
TEST_F(ActionTest, StopAllActionsInsideACallBackKeepsActionsRunLaterInIt) {
    int later = 0, rest = 0;
    node->runAction(RepeatForever::create(RotateBy::create(1.0f, 90)));
    node->runAction(Sequence::create({CallFunc::create([&] {
                                          node->stopAllActions();
                                          node->runAction(CallFunc::create([&] { ++later; }));
                                      }),
                                      CallFunc::create([&] { ++rest; })}));
    frames(3);
    EXPECT_EQ(rest, 0);
    EXPECT_EQ(later, 1);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

// Order goes by node, not by action. The second action of b joins the list b already has, so it
// runs before that of a, although a was started earlier.
TEST_F(ActionTest, NodesStepInTheOrderTheyGotTheirFirstRunningAction) {
    std::vector<std::string> order;
    auto* a = Node::create();
    auto* b = Node::create();
    scene->addChild(a);
    scene->addChild(b);
    auto tick = [&](const char* name) {
        // The delay of zero makes each round take no time, and the test expects one entry from
        // each action per frame.
        return RepeatForever::create(Sequence::create({DelayTime::create(0), CallFunc::create([&order, name] {
                                                           order.push_back(name);
                                                       })}));
    };
    b->runAction(tick("b"));
    a->runAction(tick("a"));
    b->runAction(tick("b2"));
    frames(1);
    EXPECT_EQ(order, (std::vector<std::string>{"b", "b2", "a"}));
    order.clear();
    b->stopAllActions();
    b->runAction(tick("b"));  // its list emptied: it goes to the back
    frames(1);
    EXPECT_EQ(order, (std::vector<std::string>{"a", "b"}));
}

TEST_F(ActionTest, OneActionCannotRunOnTwoNodes) {
    auto* other = Node::create();
    scene->addChild(other);
    auto* move = MoveBy::create(1, Vec2(10, 0));
    node->runAction(move);
    other->runAction(move);
    // The second node is refused with a warning and gets no action; the move stays with the first
    // node.
    EXPECT_EQ(warningCount(WarningKind::ActionRunning), 1);
    EXPECT_EQ(other->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionTest, ActionsOfANodeOffStageOrPausedWaitForIt) {
    // Held by a reference because no parent keeps this node alive during the five frames before it
    // joins the scene.
    RefPtr<Node> loose(Node::create());
    int ran = 0;
    loose->runAction(CallFunc::create([&] { ++ran; }));
    node->runAction(CallFunc::create([&] { ++ran; }));
    node->pause();
    frames(5);
    EXPECT_EQ(ran, 0);
    scene->addChild(loose.get());
    node->resume();
    frames(1);
    // Both waiting call-backs run in the first frame after the node joins the scene or is resumed;
    // neither was lost or run early.
    EXPECT_EQ(ran, 2);
}
