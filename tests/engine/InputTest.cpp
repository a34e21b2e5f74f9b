/*
 * Drives the event dispatcher with queued touches and keys and checks which listeners hear them
 * and in what order. The listeners made by the fixture's helpers append a line to log, so an
 * expectation there is the exact sequence of calls. Input is queued first and delivered when
 * frames runs, so a test has to run a frame before it reads log, and can change the node tree
 * between two frames.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/core/Director.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListener.h"
#include "engine/input/Touch.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

class InputTest : public testenv::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        scene = runScene();
        log.clear();
    }
    // A one-by-one listener on node that writes "<name> <phase>" and claims when asked.
    EventListenerTouchOneByOne* oneByOne(Node* node, const std::string& name, bool claim, bool swallow) {
        auto* l = EventListenerTouchOneByOne::create();
        l->setSwallowTouches(swallow);
        // The return value decides the rest of the touch: a listener that claims also gets its
        // end, one that refuses hears no more of it. The lambdas hold this, so they must not be
        // called after the fixture is gone.
        l->onTouchBegan = [this, name, claim](Touch*, Event*) {
            log.push_back(name + " began");
            return claim;
        };
        l->onTouchMoved = [this, name](Touch*, Event*) { log.push_back(name + " moved"); };
        l->onTouchEnded = [this, name](Touch*, Event*) { log.push_back(name + " ended"); };
        EventDispatcher::instance().addEventListenerWithSceneGraphPriority(l, node);
        return l;
    }
    void allAtOnce(Node* node, const std::string& name) {
        auto* l = EventListenerTouchAllAtOnce::create();
        l->onTouchesBegan = [this, name](const std::vector<Touch*>& t, Event*) {
            log.push_back(name + " began x" + std::to_string(t.size()));
        };
        l->onTouchesEnded = [this, name](const std::vector<Touch*>&, Event*) { log.push_back(name + " ended"); };
        EventDispatcher::instance().addEventListenerWithSceneGraphPriority(l, node);
    }
    Node* child(Node* parent, int z) {
        auto* n = Node::create();
        parent->addChild(n, z);
        return n;
    }
    void tap(int id = 0) {
        EventDispatcher::instance().queueTouch(id, TouchPhase::Began, Vec2(10, 10));
        EventDispatcher::instance().queueTouch(id, TouchPhase::Ended, Vec2(10, 10));
        frames(1);
    }
    Scene* scene = nullptr;
    std::vector<std::string> log;
};

}  // namespace

// A later sibling is drawn over an earlier one with the same z, and a child with negative z is
// drawn before its parent. The draw order is thus back, behind, front, top, and touches go through
// it backwards.
TEST_F(InputTest, ListenersGoFrontToBackInReverseDrawOrder) {
    Node* back = child(scene, 0);
    Node* front = child(scene, 0);
    Node* behindParent = child(front, -1);
    Node* onTopOfFront = child(front, 1);
    oneByOne(back, "back", false, false);
    oneByOne(front, "front", false, false);
    oneByOne(behindParent, "behind", false, false);
    oneByOne(onTopOfFront, "top", false, false);
    tap();
    EXPECT_EQ(log, (std::vector<std::string>{"top began", "front began", "behind began", "back began"}));
}

TEST_F(InputTest, TheOrderIsWorkedOutOncePerFrameAndAgainWhenTheTreeChanges) {
    Node* back = child(scene, 0);
    Node* front = child(scene, 0);
    oneByOne(back, "back", false, false);
    oneByOne(front, "front", false, false);
    auto& input = EventDispatcher::instance();
    // Five taps in one frame, among unrelated nodes: one numbering of the tree.
    for (int i = 0; i < 40; ++i) child(scene, 0);
    const unsigned long before = input.orderComputations();
    for (int id = 0; id < 5; ++id) {
        input.queueTouch(id, TouchPhase::Began, Vec2(10, 10));
        input.queueTouch(id, TouchPhase::Ended, Vec2(10, 10));
    }
    frames(1);
    EXPECT_EQ(input.orderComputations() - before, 1u);
    // Two listeners times five begans is 10. Neither claims, so the five ends add nothing.
    EXPECT_EQ(log.size(), 10u);
    EXPECT_EQ(log[0], "front began");
    // The tree changes between frames, and within a frame from a listener: each next touch
    // goes in the new order.
    struct Change {
        const char* name;
        std::function<void()> change;
        std::vector<std::string> order;
    } changes[] = {
        {"back brought forward", [&] { back->setLocalZOrder(5); }, {"back began", "front began"}},
        {"front moved under a new parent in front",
         [&] {
             // held keeps front alive while it has no parent, and passing false for cleanup leaves
             // its listener registered, so front can be heard again after the move.
             RefPtr<Node> held(front);
             front->removeFromParentAndCleanup(false);
             child(scene, 9)->addChild(front);
         },
         {"front began", "back began"}},
        {"a new listener on top", [&] { oneByOne(child(front, 1), "top", false, false); },
         {"top began", "front began", "back began"}},
    };
    // The changes add up: the third case still has front under the z 9 parent and back at z 5,
    // which is why front comes before back there.
    for (const Change& c : changes) {
        SCOPED_TRACE(c.name);
        c.change();
        log.clear();
        input.queueTouch(0, TouchPhase::Began, Vec2(10, 10));
        frames(1);
        EXPECT_EQ(log, c.order);
        input.queueTouch(0, TouchPhase::Ended, Vec2(10, 10));
        frames(1);
    }
    // A listener that reorders the tree while a frame's touches are being dispatched.
    Node* middle = child(scene, 7);
    // z 7 places middle between front's z 9 parent and back at 5. Touch 1 finishes in the order it
    // started with, so back still follows middle; after the move to -1, touch 2 goes by a new
    // order and reaches middle last.
    auto* reorder = oneByOne(middle, "middle", false, false);
    reorder->onTouchBegan = [&](Touch*, Event*) {
        log.push_back("middle began");
        middle->setLocalZOrder(-1);
        return false;
    };
    log.clear();
    input.queueTouch(1, TouchPhase::Began, Vec2(10, 10));
    input.queueTouch(2, TouchPhase::Began, Vec2(10, 10));
    frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"top began", "front began", "middle began", "back began", "top began",
                                             "front began", "back began", "middle began"}));
}

TEST_F(InputTest, ASwallowingClaimStopsTheTouchForEverythingBehindAllAtOnceIncluded) {
    Node* controller = child(scene, 0);
    Node* button = child(scene, 5);
    // The controller's listener is registered first and still hears nothing: the button at z 5 is
    // in front, and its swallowing claim ends delivery for both kinds of listener.
    allAtOnce(controller, "controller");
    oneByOne(button, "button", true, true);
    oneByOne(controller, "behind", true, false);
    tap();
    EXPECT_EQ(log, (std::vector<std::string>{"button began", "button ended"}));
}

TEST_F(InputTest, NonSwallowingClaimsShareATouchAndAllAtOnceGetsIt) {
    Node* a = child(scene, 1);
    Node* b = child(scene, 0);
    oneByOne(a, "a", true, false);
    oneByOne(b, "b", true, false);
    oneByOne(b, "refuses", false, true);  // not claiming never stops a touch
    allAtOnce(scene, "all");
    tap();
    // b and refuses sit on one node and are called in the order they were added. refuses has no
    // ended line because it did not claim.
    EXPECT_EQ(log, (std::vector<std::string>{"a began", "b began", "refuses began", "all began x1", "a ended",
                                             "b ended", "all ended"}));
}

TEST_F(InputTest, ATouchWhoseClaimerWasRemovedOrPausedIsDroppedWithoutACall) {
    for (bool pauseInstead : {false, true}) {
        log.clear();
        Node* n = child(scene, 0);
        oneByOne(n, "n", true, true);
        EventDispatcher::instance().queueTouch(0, TouchPhase::Began, Vec2(1, 1));
        frames(1);
        // The claimer goes between the two frames, after Began was delivered. Ended then calls
        // nothing, and a paused node counts the same as a removed one.
        if (pauseInstead) n->pause();
        else n->removeFromParent();
        EventDispatcher::instance().queueTouch(0, TouchPhase::Ended, Vec2(1, 1));
        frames(1);
        EXPECT_EQ(log, (std::vector<std::string>{"n began"})) << "pause=" << pauseInstead;
        if (pauseInstead) n->removeFromParent();
    }
}

TEST_F(InputTest, AListenerThatRemovesItsNodeDuringBeganIsSafeAndOthersGoOn) {
    Node* front = child(scene, 1);
    Node* back = child(scene, 0);
    auto* l = EventListenerTouchOneByOne::create();
    l->onTouchBegan = [front](Touch*, Event*) {
        // The node goes, and its listener with it, while the dispatcher is still calling that
        // listener. Delivery must carry on to back.
        front->removeFromParent();
        return false;
    };
    EventDispatcher::instance().addEventListenerWithSceneGraphPriority(l, front);
    oneByOne(back, "back", true, false);
    tap();
    EXPECT_EQ(log, (std::vector<std::string>{"back began", "back ended"}));
    EXPECT_EQ(EventDispatcher::instance().listenerCount(front), 0u);
}

TEST_F(InputTest, KeysReachEveryLiveKeyListenerAndStoppedInputIsDropped) {
    std::vector<int> released;
    for (int i = 0; i < 2; ++i) {
        auto* k = EventListenerKeyboard::create();
        k->onKeyReleased = [&released](KeyCode code, Event*) { released.push_back(static_cast<int>(code)); };
        EventDispatcher::instance().addEventListenerWithSceneGraphPriority(k, child(scene, i));
    }
    EventDispatcher::instance().queueKey(KeyCode::Escape, true);
    EventDispatcher::instance().queueKey(KeyCode::Escape, false);
    frames(1);
    EXPECT_EQ(released, (std::vector<int>{6, 6}));
    // Queued while running but not yet delivered when the loop stops. This release and the one
    // queued during the stop are both discarded, so the first frame after the restart adds nothing
    // to the two entries.
    EventDispatcher::instance().queueKey(KeyCode::Backspace, false);
    Director::getInstance()->stopAnimation();
    EventDispatcher::instance().queueKey(KeyCode::Backspace, false);  // arrives while stopped
    Director::getInstance()->startAnimation();
    frames(1);
    EXPECT_EQ(released.size(), 2u);
}

TEST_F(InputTest, ListenersOfNodesOffStageHearNothing) {
    // No parent holds this node, so the RefPtr keeps it alive for the test. Its listener is
    // registered, yet gets no calls while the node is outside the running scene.
    RefPtr<Node> loose(Node::create());
    oneByOne(loose.get(), "loose", true, true);
    tap();
    EXPECT_TRUE(log.empty());
}
