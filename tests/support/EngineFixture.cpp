/*
 * Gives each test an engine without leftovers by resetting the singletons both before and after
 * it, then moves time on only through the frames the test asks for.
 */
#include "support/EngineFixture.h"

#include <limits>

#include "engine/base/AutoreleasePool.h"
#include "engine/core/ActionManager.h"
#include "engine/core/Director.h"
#include "engine/core/Scheduler.h"
#include "engine/core/View.h"
#include "engine/input/EventDispatcher.h"
#include "engine/scene/TextureCache.h"

namespace testenv {

void resetEngine() {
    engine::Director::getInstance()->reset();
    engine::EventDispatcher::instance().reset();
    engine::ActionManager::instance().reset();
    engine::Scheduler::instance().reset();
    engine::AutoreleasePool::instance().drain();
    // Cleared after the resets and the drain, so that warnings raised while old nodes go away do
    // not count against the next test.
    engine::resetWarningCounts();
    // Frames here run on the test's clock: how long one really took must change nothing.
    engine::TextureCache::instance().setBusyFrameMs(std::numeric_limits<double>::infinity());
}

void EngineTest::SetUp() {
    resetEngine();
    engine::Director::getInstance()->setView(engine::View::createHeadless("test"));
}

void EngineTest::TearDown() { resetEngine(); }

void EngineTest::frames(int n, float dt) {
    for (int i = 0; i < n; ++i) engine::Director::getInstance()->frame(dt);
}

engine::Scene* EngineTest::runScene() {
    auto* scene = engine::Scene::create();
    engine::Director::getInstance()->runWithScene(scene);
    // The zero-length frame lets the scene enter without advancing actions or timers.
    engine::Director::getInstance()->frame(0);
    return scene;
}

}  // namespace testenv
