/*
 * Drives buttons with simulated touches and compares the strings their callbacks leave in the
 * fixture's shared log with the expected series. Each test builds nodes under the fixture's scene,
 * sends touches through tap, drag or touch, then reads the log, the shown picture's name or the
 * quads recorded by a draw. Buttons and the listener behind them write to the same log, so it
 * shows both who received a touch and in which order. Tests that loop over touch cases clear it
 * before each tap.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "UiTest.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListener.h"
#include "engine/io/Image.h"
#include "engine/ui/Button.h"
#include "support/SheetWriter.h"
#include "support/TestEnvironment.h"

using namespace engine;

namespace {

// The switch has no default label, so a compiler that checks enum switches can point out a phase
// added later; the last return covers a value outside the four.
const char* phaseName(Widget::TouchEventType t) {
    switch (t) {
        case Widget::TouchEventType::Began: return "began";
        case Widget::TouchEventType::Moved: return "moved";
        case Widget::TouchEventType::Ended: return "ended";
        case Widget::TouchEventType::Cancelled: return "cancelled";
    }
    return "?";
}

class ButtonTest : public uitest::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        addFrame("btn.png", 40, 20);
        // The pressed picture is 4 px larger each way, so a drawn quad tells it from the normal
        // one by size. The disabled picture has the normal size and can be told apart by name
        // only.
        addFrame("btn_down.png", 44, 24);
        addFrame("btn_off.png", 40, 20);
        addFrame("big.png", 64, 64);
    }
    // A 40 x 20 button centred at (100, 100) on parent, logging "<name> <phase>".
    Button* button(Node* parent, const std::string& name = "b") {
        Button* b = Button::create("btn.png");
        b->setPosition(100, 100);
        // The name is captured by value because the callback runs long after this function has
        // returned. Tests that need other behaviour replace this callback on the returned button.
        b->setTouchCallback([this, name](Widget*, Widget::TouchEventType t) { log.push_back(name + " " + phaseName(t)); });
        parent->addChild(b);
        return b;
    }
    // An all-at-once listener on a node behind everything, logging "behind <phase>".
    void listenerBehind() {
        Node* n = Node::create();
        // The order of -10 puts the node below buttons added at the default order, so a button is
        // offered the touch first and this listener hears what no button claimed.
        scene->addChild(n, -10);
        auto* l = EventListenerTouchAllAtOnce::create();
        l->onTouchesBegan = [this](const std::vector<Touch*>&, Event*) { log.push_back("behind began"); };
        l->onTouchesEnded = [this](const std::vector<Touch*>&, Event*) { log.push_back("behind ended"); };
        EventDispatcher::instance().addEventListenerWithSceneGraphPriority(l, n);
    }
};

}  // namespace

TEST_F(ButtonTest, BeganComesOnlyInsideTheRectangleInTheButtonsNodeSpace) {
    // Under a parent moved by (50, 0) and a scale of 2 the 40 x 20 button spans
    // x 110..190 and y 80..120 in design space; the edges belong to it.
    Node* parent = Node::create();
    parent->setPosition(50, 0);
    scene->addChild(parent);
    Button* b = button(parent);
    // The parent's shift moves the centre to (150, 100). Half of the doubled size is 40 by 20,
    // which gives 150 - 40 = 110 to 190 across and 100 - 20 = 80 to 120 up.
    b->setScale(2);
    struct Case {
        Vec2 at;
        // The first refused points lie 1 px outside. The last, (100, 100), is the button's
        // position inside its parent; it would hit if the parent's shift were ignored, as the span
        // would then be x 60..140.
        bool claimed;
    } cases[] = {{{150, 100}, true}, {{110, 80}, true},  {{190, 120}, true},
                 {{109, 100}, false}, {{150, 121}, false}, {{100, 100}, false}};
    for (const Case& c : cases) {
        log.clear();
        tap(c.at);
        EXPECT_EQ(!log.empty(), c.claimed) << c.at.x << "," << c.at.y;
    }
}

TEST_F(ButtonTest, ADisabledHiddenOrUntouchableButtonTakesNoTouchAndLetsItThrough) {
    struct Case {
        const char* name;
        // Takes both nodes because the last case hides the button's grandparent and leaves the
        // button itself untouched.
        std::function<void(Button*, Node*)> spoil;
    } cases[] = {
        {"disabled", [](Button* b, Node*) { b->setEnabled(false); }},
        {"touch disabled", [](Button* b, Node*) { b->setTouchEnabled(false); }},
        {"hidden", [](Button* b, Node*) { b->setVisible(false); }},
        {"hidden ancestor", [](Button*, Node* grandParent) { grandParent->setVisible(false); }},
    };
    listenerBehind();
    for (const Case& c : cases) {
        Node* grandParent = Node::create();
        Node* parent = Node::create();
        grandParent->addChild(parent);
        scene->addChild(grandParent);
        Button* b = button(parent);
        c.spoil(b, grandParent);
        log.clear();
        tap(Vec2(100, 100));
        // Comparing the whole log checks two things at once: the button stayed silent, and the
        // touch still reached the listener behind it.
        EXPECT_EQ(log, (std::vector<std::string>{"behind began", "behind ended"})) << c.name;
        // Takes the whole branch out, so the next case has just its own button at (100, 100).
        grandParent->removeFromParent();
    }
}

TEST_F(ButtonTest, AClaimSwallowsTheTouchBeforeAnAllAtOnceListenerBehind) {
    listenerBehind();
    button(scene);
    Button* mute = Button::create("btn.png");  // display-only: no call-back, still swallows
    mute->setPosition(300, 100);
    scene->addChild(mute);
    tap(Vec2(100, 100));
    tap(Vec2(300, 100));
    // Covers both taps: the second adds nothing, neither from the button without a callback nor
    // from the listener behind it.
    EXPECT_EQ(log, (std::vector<std::string>{"b began", "b ended"}));
    // This tap misses both buttons. It shows that the listener does work, so its silence before
    // came from the claims.
    tap(Vec2(500, 100));
    EXPECT_EQ(log.back(), "behind ended");
}

TEST_F(ButtonTest, ReleaseInsideEndsAndReleaseOutsideOrASystemCancelCancels) {
    button(scene);
    drag(Vec2(100, 100), Vec2(300, 100), 1);  // dragged off
    // The same drag again gives the same three entries, so a cancelled series leaves nothing
    // behind that changes the next one.
    drag(Vec2(100, 100), Vec2(300, 100), 1);
    touch(0, TouchPhase::Began, Vec2(90, 95));
    // Leaving the rectangle reports a move, not a cancel. The outcome is settled by where the
    // finger is at release, so coming back before that still gives "ended".
    touch(0, TouchPhase::Moved, Vec2(300, 100));  // off and back on again
    touch(0, TouchPhase::Moved, Vec2(110, 105));
    touch(0, TouchPhase::Ended, Vec2(110, 105));
    touch(0, TouchPhase::Began, Vec2(100, 100));
    // The point is inside the button, so this "cancelled" comes from the phase itself and not from
    // the position.
    touch(0, TouchPhase::Cancelled, Vec2(100, 100));
    EXPECT_EQ(log, (std::vector<std::string>{"b began", "b moved", "b cancelled", "b began", "b moved",
                                             "b cancelled", "b began", "b moved", "b moved", "b ended", "b began",
                                             "b cancelled"}));
}

TEST_F(ButtonTest, VisibilityIsCheckedAtBeganOnly) {
    Button* b = button(scene);
    b->setTouchCallback([this](Widget* sender, Widget::TouchEventType t) {
        log.push_back(phaseName(t));
        if (t == Widget::TouchEventType::Began) sender->setVisible(false);  // the shop's buy button does this
    });
    // The end point is still within x 80..120, so the release counts as inside. The button was
    // hidden at Began, yet the claim stands and the series runs to its end.
    drag(Vec2(100, 100), Vec2(105, 100), 1);
    EXPECT_EQ(log, (std::vector<std::string>{"began", "moved", "ended"}));
    log.clear();
    tap(Vec2(100, 100));  // hidden now: nothing more
    EXPECT_TRUE(log.empty());
}

TEST_F(ButtonTest, EveryTouchIsSeparateTwoFingersGiveTwoSeries) {
    button(scene, "left");
    Button* right = button(scene, "right");
    // The helper places both buttons at (100, 100), so this one must move away before the first
    // touch, or the two would overlap.
    right->setPosition(300, 100);
    touch(0, TouchPhase::Began, Vec2(100, 100));
    // A second finger on a button that is already held starts a series of its own instead of being
    // ignored or merged with the first.
    touch(1, TouchPhase::Began, Vec2(95, 100));
    touch(2, TouchPhase::Began, Vec2(300, 100));
    // The fingers lift in another order than they went down, so the series can't depend on
    // last-in, first-out handling.
    touch(1, TouchPhase::Ended, Vec2(95, 100));
    touch(0, TouchPhase::Ended, Vec2(100, 100));
    touch(2, TouchPhase::Ended, Vec2(300, 100));
    EXPECT_EQ(log, (std::vector<std::string>{"left began", "left began", "right began", "left ended", "left ended",
                                             "right ended"}));
}

TEST_F(ButtonTest, AButtonMayRemoveItselfOrHandOverTheSceneFromItsCallBack) {
    // Must be read before the button exists. The same count after the touches shows that the
    // button was really destroyed and not just detached.
    const long before = Node::liveNodeCount();
    Button* b = button(scene);
    b->setTouchCallback([this](Widget* sender, Widget::TouchEventType t) {
        log.push_back(phaseName(t));
        sender->removeFromParent();  // the last reference but the engine's hold
        sender->setScale(1.2f);      // still alive until the call returns
    });
    touch(0, TouchPhase::Began, Vec2(100, 100));
    touch(0, TouchPhase::Ended, Vec2(100, 100));  // its claimer has gone: dropped
    EXPECT_EQ(log, (std::vector<std::string>{"began"}));
    EXPECT_EQ(Node::liveNodeCount(), before);

    Button* next = button(scene);
    next->setTouchCallback([](Widget* sender, Widget::TouchEventType t) {
        // Acts at the end of the tap only, so that the button is still in the scene when the touch
        // is released.
        if (t != Widget::TouchEventType::Ended) return;
        Director::getInstance()->replaceScene(Scene::create());
        // The parent is the scene being replaced. Emptying it drops the button while its own
        // callback is running, the same situation as above but during a change of scene.
        sender->getParent()->removeAllChildren();
    });
    tap(Vec2(100, 100));
    // Gives the director frames in which to carry out the replacement before the running scene is
    // read.
    frames(2);
    EXPECT_NE(Director::getInstance()->getRunningScene(), scene);
    // The fixture's pointer must follow the change, or later use of it would still refer to the
    // replaced scene.
    scene = Director::getInstance()->getRunningScene();
}

TEST_F(ButtonTest, TheContentSizeFollowsTheNormalPictureAndEmptyNamesAreNeverLookedUp) {
    Button* b = Button::create("btn.png", "", "");
    scene->addChild(b);
    EXPECT_EQ(b->getContentSize(), Size(40, 20));
    b->loadNormalPicture("big.png");
    EXPECT_EQ(b->getContentSize(), Size(64, 64));
    b->loadNormalPicture("");
    EXPECT_EQ(b->getContentSize(), Size(0, 0));
    // Three empty names have been passed by now, two at creation and one just above. They count as
    // "no picture", so none of them warns.
    EXPECT_EQ(warningCountTotal(), 0);
    // A name that is given but unknown is looked up: it leaves the size at zero like an empty one,
    // but adds a warning.
    b->loadNormalPicture("no_such.png");
    EXPECT_EQ(b->getContentSize(), Size(0, 0));
    EXPECT_EQ(warningCount(WarningKind::MissingFrame), 1);
}

TEST_F(ButtonTest, EachStateShowsItsPictureOrElseTheNormalOne) {
    Button* b = button(scene);
    b->loadPictures("btn.png", "btn_down.png", "btn_off.png");
    EXPECT_EQ(b->getShownPictureName(), "btn.png");
    touch(0, TouchPhase::Began, Vec2(100, 100));
    EXPECT_EQ(b->getShownPictureName(), "btn_down.png");
    // The bigger pressed picture is centred on the button and keeps its own size.
    uitest::ClipRecorder r;
    draw(r);
    ASSERT_EQ(r.quads.size(), 1u);
    EXPECT_EQ(r.quads[0].quad.size, Size(44, 24));
    // The 44 x 24 picture shares its centre with the 40 x 20 button, so it reaches 2 px beyond
    // each edge.
    EXPECT_EQ(r.quads[0].centre(), Vec2(100, 100));
    touch(0, TouchPhase::Moved, Vec2(300, 100));
    EXPECT_EQ(b->getShownPictureName(), "btn.png");  // dragged off: not pressed-looking
    touch(0, TouchPhase::Ended, Vec2(300, 100));
    b->setEnabled(false);
    EXPECT_EQ(b->getShownPictureName(), "btn_off.png");

    // Loaded while the button is disabled, so the fallback to the normal picture must show at
    // once, without another change of state.
    b->loadPictures("btn.png", "", "");
    EXPECT_EQ(b->getShownPictureName(), "btn.png");
    b->setEnabled(true);
    touch(0, TouchPhase::Began, Vec2(100, 100));
    EXPECT_EQ(b->getShownPictureName(), "btn.png");
    // Checked with the finger still down, so pressing changes neither the size nor the scale.
    EXPECT_EQ(b->getContentSize(), Size(40, 20));  // no automatic zoom
    EXPECT_EQ(b->getScale(), 1.0f);
}

TEST_F(ButtonTest, PicturesCanComeFromImageFiles) {
    const std::string file = testenv::makeTempDir("button") + "/ok.png";
    // An assertion and not an expectation, since nothing below means anything without the file.
    ASSERT_TRUE(writePng(file, testenv::patternImage(30, 12)));
    Button* b = Button::create(file, "", "", PictureSource::File);
    scene->addChild(b);
    EXPECT_EQ(b->getContentSize(), Size(30, 12));
    uitest::ClipRecorder r;
    draw(r);
    ASSERT_EQ(r.quads.size(), 1u);
    // The rectangle starts at (0, 0) and has the picture's full size, so the whole image is drawn.
    EXPECT_EQ(r.quads[0].quad.textureRect, Rect(0, 0, 30, 12));
}
