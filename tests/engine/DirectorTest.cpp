/*
 * Checks when the director switches scenes, in what order scenes, components and hooks are told,
 * and who holds the references meanwhile. The tests step frames by hand, because a requested
 * replacement takes effect only during a frame. Scenes and components append lines to the shared
 * g_log, which the fixture empties before a test and which tests empty again just before the step
 * they examine, so the expected list holds that step alone.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/actions/CallFunc.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/core/Director.h"
#include "engine/scene/Component.h"
#include "engine/scene/Layer.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

std::vector<std::string> g_log;

// A scene that writes its lifecycle calls and its destruction to g_log.
class LoggingScene : public Scene {
public:
    // The new scene's only reference is already promised to the pool, so it dies at the next drain
    // unless something retains it first.
    static LoggingScene* make(const std::string& name) {
        auto* s = new LoggingScene(name);
        s->init();
        s->autorelease();
        return s;
    }
    ~LoggingScene() override { g_log.push_back(name_ + " destroyed"); }
    void onEnter() override {
        // The base call comes first and passes the event on to components and children, so their
        // lines stand before the scene's own line in the log.
        Scene::onEnter();
        g_log.push_back(name_ + " enter (running=" +
                        (Director::getInstance()->getRunningScene() == this ? "self" : "other") + ")");
    }
    void onEnterTransitionDidFinish() override {
        Scene::onEnterTransitionDidFinish();
        g_log.push_back(name_ + " entered");
    }
    void onExitTransitionDidStart() override {
        Scene::onExitTransitionDidStart();
        g_log.push_back(name_ + " exit starts");
    }
    void onExit() override {
        Scene::onExit();
        g_log.push_back(name_ + " exit");
    }
    void cleanup() override {
        Scene::cleanup();
        g_log.push_back(name_ + " cleanup");
    }

private:
    explicit LoggingScene(std::string name) : name_(std::move(name)) {}
    std::string name_;
};

// Exists to show that the engine notices an override that skips the base class, and reports it as
// a warning.
class ForgetfulNode : public Node {
public:
    static ForgetfulNode* make() {
        auto* n = new ForgetfulNode();
        n->autorelease();
        return n;
    }
    void onEnter() override {}  // forgets the base call
};

class DirectorTest : public testenv::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        g_log.clear();
    }
    Director* d = Director::getInstance();
};

}  // namespace

TEST_F(DirectorTest, ReplacementWaitsForTheSwitchStepAndTheOldSceneGoesFirst) {
    d->runWithScene(LoggingScene::make("A"));
    frames(1);
    Scene* a = d->getRunningScene();
    // The request is made from an action, in the middle of a frame, and the same frame still
    // carries out the switch. The old scene is fully destroyed before the new one enters, so
    // nothing in the new scene's onEnter may rely on the old scene.
    a->runAction(CallFunc::create([this] { d->replaceScene(LoggingScene::make("B")); }));
    g_log.clear();
    frames(1);
    EXPECT_EQ(g_log, (std::vector<std::string>{"A exit starts", "A exit", "A cleanup", "A destroyed",
                                               "B enter (running=self)", "B entered"}));
}

TEST_F(DirectorTest, TheLastRequestWinsAndTheEarlierPendingSceneNeverEnters) {
    d->runWithScene(LoggingScene::make("A"));
    frames(1);
    d->replaceScene(LoggingScene::make("B"));
    d->replaceScene(LoggingScene::make("C"));
    d->replaceScene(nullptr);  // refused, C stays pending
    EXPECT_EQ(warningCount(WarningKind::RefusedReplace), 1);
    g_log.clear();
    frames(1);
    // B is dropped by the director at once and freed by the frame's drain, never entered.
    EXPECT_EQ(g_log, (std::vector<std::string>{"A exit starts", "A exit", "A cleanup", "A destroyed",
                                               "C enter (running=self)", "C entered", "B destroyed"}));
    // There is no scene underneath to return to, so the pop is refused and counted.
    d->popScene();
    EXPECT_EQ(warningCount(WarningKind::RefusedPop), 1);
}

TEST_F(DirectorTest, ReferenceCountsOfABuiltSceneFollowTheHandOver) {
    d->runWithScene(Scene::create());
    frames(1);
    // The count starts at one, owed to the pool. The holder's retain makes two, the drain takes
    // one away, the director's pending reference makes two again, and the holder's release leaves
    // one. Going from pending to running does not change it, so at the end the director alone
    // keeps the scene alive.
    Scene* built = Scene::create();
    built->retain();  // the holder's reference, as a loading screen keeps
    EXPECT_EQ(built->getReferenceCount(), 2u);
    AutoreleasePool::instance().drain();
    EXPECT_EQ(built->getReferenceCount(), 1u);
    d->replaceScene(built);
    EXPECT_EQ(built->getReferenceCount(), 2u);
    built->release();
    frames(1);
    EXPECT_EQ(built->getReferenceCount(), 1u);
    EXPECT_EQ(d->getRunningScene(), built);
}

TEST_F(DirectorTest, AStoppedLoopDoesNothingAndTheFirstFrameAfterRestartHasDtZero) {
    d->runWithScene(Scene::create());
    frames(1);
    Node* n = Node::create();
    d->getRunningScene()->addChild(n);
    std::vector<float> dts;
    // An interval of zero means a call in each running frame, so the size of dts also tells how
    // many frames really ran.
    n->schedule([&](float) { dts.push_back(d->getDeltaTime()); }, 0, "every");
    uint64_t before = d->getTotalFrames();
    d->stopAnimation();
    frames(5, 3.0f);
    EXPECT_EQ(d->getTotalFrames(), before);
    d->startAnimation();
    // After a restart the time step is forced to zero, whatever the clock says, so that animations
    // do not jump by the length of the pause.
    frames(1, 120.0f);
    frames(1, 0.02f);
    ASSERT_EQ(dts.size(), 2u);
    EXPECT_EQ(dts[0], 0.0f);  // not the 120 s spent stopped
    EXPECT_FLOAT_EQ(dts[1], 0.02f);
    EXPECT_EQ(d->getDeltaTime(), 0.02f);
}

TEST_F(DirectorTest, LifecycleReachesComponentsThenChildrenAndAMissedBaseCallIsReported) {
    struct Probe : Component {
        void onEnter() override { g_log.push_back("component enter"); }
        void onExit() override { g_log.push_back("component exit"); }
        void onRemove() override { g_log.push_back("component removed"); }
    };
    auto* scene = LoggingScene::make("S");
    auto* layer = Layer::create();
    auto* probe = new Probe();
    layer->addComponent(probe);
    // The layer holds its own reference by now, so the one from new is given up.
    probe->release();
    scene->addChild(layer);
    scene->addChild(ForgetfulNode::make());
    d->runWithScene(scene);
    frames(1);
    // The forgetful node leaves no line here; it shows up only in the warning count below.
    EXPECT_EQ(g_log, (std::vector<std::string>{"component enter", "S enter (running=self)", "S entered"}));
    EXPECT_EQ(warningCount(WarningKind::Other), 1);
    g_log.clear();
    // The layer is still running when it is removed, so its component hears the exit before the
    // removal.
    layer->removeFromParent();
    EXPECT_EQ(g_log, (std::vector<std::string>{"component exit", "component removed"}));
}

TEST_F(DirectorTest, ShutdownExitsAndReleasesTheRunningSceneAndRunsTheFrameEndHooks) {
    int hooks = 0;
    d->addFrameEndHook([&] { ++hooks; });
    d->runWithScene(LoggingScene::make("A"));
    frames(1);
    EXPECT_EQ(hooks, 1);
    g_log.clear();
    // Shutdown runs the hooks once more without a frame, which takes the counter from one to two.
    d->shutdown();
    EXPECT_EQ(g_log, (std::vector<std::string>{"A exit starts", "A exit", "A cleanup", "A destroyed"}));
    EXPECT_EQ(hooks, 2);
    EXPECT_EQ(d->getRunningScene(), nullptr);
}
