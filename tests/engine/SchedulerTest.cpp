/*
 * Pins down when scheduled updates and timers run within a frame. Tickers append their names to a
 * shared list as they are updated, and the tests step frames and compare that list with the
 * expected order. An update can carry one extra piece of work, which lets a test schedule or
 * remove nodes in the middle of a pass. Timers are checked by how often they fire for given frame
 * lengths.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/actions/CallFunc.h"
#include "engine/core/Director.h"
#include "engine/scene/Node.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

// Shared by the tickers of a test. SetUp empties it, so entries from an earlier test cannot leak
// into the order being checked.
std::vector<std::string> g_calls;

// Records its name on every update; can run one extra piece of work once.
class Ticker : public Node {
public:
    static Ticker* make(const std::string& name) {
        auto* t = new Ticker(name);
        t->autorelease();
        return t;
    }
    void update(float dt) override {
        g_calls.push_back(name_ + ":" + std::to_string(dt));
        if (onUpdate) {
            // Copied and cleared before the call, so the work runs once and may set a new onUpdate
            // for the next frame without having it wiped afterwards.
            auto fn = onUpdate;
            onUpdate = nullptr;
            fn(this);
        }
    }
    std::function<void(Ticker*)> onUpdate;

private:
    explicit Ticker(std::string name) : name_(std::move(name)) {}
    std::string name_;
};

class SchedulerTest : public testenv::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        g_calls.clear();
        scene = runScene();
    }
    Ticker* add(const std::string& name) {
        auto* t = Ticker::make(name);
        scene->addChild(t);
        return t;
    }
    // Cuts the entries at the colon, so "b:0.016667" becomes "b" and order can be compared without
    // the frame time.
    std::vector<std::string> names() const {
        std::vector<std::string> out;
        for (auto& c : g_calls) out.push_back(c.substr(0, c.find(':')));
        return out;
    }
    Scene* scene = nullptr;
};

}  // namespace

TEST_F(SchedulerTest, UpdatesRunInSchedulingOrderAndKeepTheirPlaceUntilUnscheduled) {
    auto* a = add("a");
    auto* b = add("b");
    auto* c = add("c");
    b->scheduleUpdate();
    a->scheduleUpdate();
    c->scheduleUpdate();
    a->scheduleUpdate();  // already scheduled: keeps its place
    frames(1);
    EXPECT_EQ(names(), (std::vector<std::string>{"b", "a", "c"}));
    g_calls.clear();
    b->unscheduleUpdate();
    b->scheduleUpdate();  // goes to the back
    // c is already scheduled, so it keeps its place and the priority of -1 does not move it ahead
    // of a.
    c->scheduleUpdateWithPriority(-1);
    frames(1);
    EXPECT_EQ(names(), (std::vector<std::string>{"a", "c", "b"}));
}

TEST_F(SchedulerTest, AnUpdateScheduledDuringThePassFirstRunsNextFrame) {
    auto* a = add("a");
    auto* late = add("late");
    a->scheduleUpdate();
    a->onUpdate = [late](Ticker*) { late->scheduleUpdate(); };
    frames(1);
    EXPECT_EQ(names(), (std::vector<std::string>{"a"}));
    frames(1);
    EXPECT_EQ(names(), (std::vector<std::string>{"a", "a", "late"}));
}

// Actions are stepped before the update pass, so a node scheduled from one still gets its update
// in the same frame.
TEST_F(SchedulerTest, AnUpdateScheduledInAnActionCallBackRunsInThatFramesPass) {
    auto* a = add("a");
    a->runAction(CallFunc::create([a] { a->scheduleUpdate(); }));
    frames(1);
    EXPECT_EQ(names(), (std::vector<std::string>{"a"}));
}

TEST_F(SchedulerTest, NodesOffStageOrPausedAreHeldAndKeepTheirPlace) {
    auto* offStage = Ticker::make("off");
    // The node has no parent yet, and without this reference it would be freed when the
    // autorelease pool is drained during the frames below.
    offStage->retain();
    offStage->scheduleUpdate();
    auto* p = add("p");
    p->scheduleUpdate();
    p->pause();
    frames(3);
    EXPECT_TRUE(g_calls.empty());
    scene->addChild(offStage);
    p->resume();
    frames(1);
    // "off" was scheduled first and so runs first, although it joined the scene after "p".
    EXPECT_EQ(names(), (std::vector<std::string>{"off", "p"}));
    offStage->release();
}

TEST_F(SchedulerTest, RemovingNodesFromInsideUpdatesIsSafeAndSkipsTheirPendingWork) {
    auto* a = add("a");
    auto* b = add("b");
    a->scheduleUpdate();
    b->scheduleUpdate();
    a->onUpdate = [b](Ticker* self) {
        b->removeFromParent();     // not yet run this pass: skipped
        self->removeFromParent();  // freed only after this update returns
    };
    frames(2);
    EXPECT_EQ(names(), (std::vector<std::string>{"a"}));
    EXPECT_EQ(scene->getChildrenCount(), 0u);
}

TEST_F(SchedulerTest, TimerFiresEverySixthFrameAtSixtyHertzAndNotInItsFirstFrame) {
    auto* n = add("n");
    std::vector<uint64_t> fired;
    std::vector<float> given;
    n->schedule([&](float dt) {
        fired.push_back(Director::getInstance()->getTotalFrames());
        given.push_back(dt);
    }, 0.1f, "tick");
    uint64_t start = Director::getInstance()->getTotalFrames();
    frames(60);
    // 60 frames make one second, and a 0.1 s interval takes six frames, so ten firings are
    // expected at offsets 6, 12 and so on up to 60.
    ASSERT_EQ(fired.size(), 10u);
    for (size_t i = 0; i < fired.size(); ++i) {
        EXPECT_EQ(fired[i] - start, 6 * (i + 1));
        EXPECT_FLOAT_EQ(given[i], 0.1f);
    }
}

TEST_F(SchedulerTest, ALongFrameFiresATimerOnceAndPausedTimeDoesNotCount) {
    auto* n = add("n");
    int count = 0;
    n->schedule([&](float) { ++count; }, 0.1f, "tick");
    frames(1);  // the frame it was scheduled in does not count
    // Two seconds cover twenty intervals, yet the timer fires once and does not catch up on the
    // rest.
    frames(1, 2.0f);
    EXPECT_EQ(count, 1);
    frames(1, 0.05f);
    EXPECT_EQ(count, 1);  // the sum was reset after the long frame
    n->pause();
    frames(10, 0.1f);
    EXPECT_EQ(count, 1);
    n->resume();
    // The 0.05 s gathered before the pause is kept, so another 0.05 s reaches 0.1 and fires the
    // timer.
    frames(1, 0.05f);
    EXPECT_EQ(count, 2);
}

TEST_F(SchedulerTest, ScheduleOnceRunsOnceAndUnscheduleStopsATimer) {
    auto* n = add("n");
    int once = 0, repeated = 0;
    n->scheduleOnce([&](float) { ++once; }, 0.5f, "once");
    n->schedule([&](float) {
        // The timer stops itself from inside its own callback. Left alone, it would go on firing
        // through the two seconds that follow.
        if (++repeated == 2) n->unschedule("rep");
    }, 0.1f, "rep");
    frames(120);
    EXPECT_EQ(once, 1);
    EXPECT_EQ(repeated, 2);
    EXPECT_FALSE(n->isScheduled("once"));
    EXPECT_FALSE(n->isScheduled("rep"));
}
