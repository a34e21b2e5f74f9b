#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiTest.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListener.h"
#include "engine/ui/Slider.h"

using namespace engine;

namespace {

class SliderTest : public uitest::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        addFrame("bar.png", 100, 10);
        addFrame("fill.png", 80, 6);
        addFrame("fill_turned.png", 80, 6, true);
        addFrame("ball.png", 12, 12);
        addFrame("ball_down.png", 14, 14);
    }
    // A 100 x 10 bar centred at (480, 320), with an 80 x 6 progress picture and a ball.
    Slider* slider(const std::string& progress = "fill.png") {
        Slider* s = Slider::create("bar.png", progress);
        s->loadBallPictures("ball.png", "ball_down.png", "ball.png");
        s->setPosition(480, 320);
        scene->addChild(s);
        return s;
    }
};

}  // namespace

TEST_F(SliderTest, ThePercentIsClampedToZeroToAHundred) {
    Slider* s = slider();
    EXPECT_EQ(s->getContentSize(), Size(100, 10));  // the bar's
    EXPECT_EQ(s->getAnchorPoint(), Vec2(0.5f, 0.5f));
    struct Case {
        int asked, kept;
    } cases[] = {{1100, 100}, {-37, 0}, {99, 99}, {0, 0}, {100, 100}};
    for (const Case& c : cases) {
        s->setPercent(c.asked);
        EXPECT_EQ(s->getPercent(), c.kept) << c.asked;
    }
}

TEST_F(SliderTest, TheProgressPictureIsDrawnCutAtThePercentAndTheBallSitsOnTheCut) {
    struct Case {
        const char* progress;
        int percent;
        Rect textureRect;  // the part of the progress picture's texture drawn
    } cases[] = {
        {"fill.png", 25, Rect(0, 0, 20, 6)},
        {"fill.png", 100, Rect(0, 0, 80, 6)},
        // Stored turned a quarter: the picture's left part is the top rows of its 6 x 80 area.
        {"fill_turned.png", 50, Rect(0, 0, 6, 40)},
    };
    for (const Case& c : cases) {
        Slider* s = slider(c.progress);
        s->setPercent(c.percent);
        uitest::ClipRecorder r;
        draw(r);
        ASSERT_EQ(r.quads.size(), 3u) << c.progress;  // bar, progress, ball
        const float shown = 80.0f * float(c.percent) / 100.0f;
        EXPECT_EQ(r.quads[0].quad.size, Size(100, 10));
        // The progress sits centred on the bar: its left edge 10 px in, 2 px up.
        EXPECT_EQ(r.quads[1].quad.origin, Vec2(10, 2)) << c.progress;
        EXPECT_EQ(r.quads[1].quad.size, Size(shown, 6)) << c.progress;
        EXPECT_EQ(r.quads[1].quad.textureRect, c.textureRect) << c.progress;
        EXPECT_EQ(r.quads[2].centre(), Vec2(430 + 10 + shown, 320)) << c.progress;
        s->removeFromParent();
    }
    Slider* empty = slider();
    empty->setPercent(0);
    uitest::ClipRecorder r;
    draw(r);
    EXPECT_EQ(r.quads.size(), 2u);  // no progress at 0 percent
}

TEST_F(SliderTest, ASliderTakesNoTouchUntilMadeDraggable) {
    Node* controller = Node::create();
    scene->addChild(controller, -1);
    auto* l = EventListenerTouchAllAtOnce::create();
    l->onTouchesBegan = [this](const std::vector<Touch*>&, Event*) { log.push_back("throw"); };
    EventDispatcher::instance().addEventListenerWithSceneGraphPriority(l, controller);
    Slider* s = slider();
    s->setPercent(100);
    tap(Vec2(480, 320));
    EXPECT_EQ(log, (std::vector<std::string>{"throw"}));  // the boss bar never eats a throw
    EXPECT_EQ(s->getPercent(), 100);

    log.clear();
    std::vector<int> heard;
    s->setTouchEnabled(true);
    s->setPercentCallback([&heard](Slider*, int percent) { heard.push_back(percent); });
    touch(0, TouchPhase::Began, Vec2(440 + 20, 320));  // a quarter along the progress picture
    EXPECT_EQ(s->getShownBallPictureName(), "ball_down.png");
    touch(0, TouchPhase::Moved, Vec2(700, 321));  // past the end: clamped
    touch(0, TouchPhase::Ended, Vec2(700, 321));
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(heard, (std::vector<int>{25, 100}));
    EXPECT_EQ(s->getShownBallPictureName(), "ball.png");
}
