/*
 * Prepares and takes down what a hero test shares: a fresh profile store, a sound recorder, the
 * hero's sheets and, on request, a Box2D world. Setup runs the engine's own setup first; teardown
 * lets the engine drop its nodes before the world goes, then detaches the recorder and the random
 * source. The queries read the recorder and the store, so they depend on setup having run.
 */
#include "HeroFixture.h"

#include <algorithm>

#include "engine/base/Random.h"
#include "engine/io/AssetLocator.h"
#include "engine/services/AudioEngine.h"
#include "engine/services/KeyValueStore.h"
#include "engine/services/MemoryKeyValueStore.h"
#include "game/shell/SoundManager.h"
#include "support/HeroSheets.h"
#include "support/GameTestSupport.h"
#include "support/TestEnvironment.h"

namespace herotest {

void HeroTest::SetUp() {
    EngineTest::SetUp();
    audio = testenv::useFreshProfileAndRecordedSound();
    testenv::loadHeroSheets();
    // The dust description ("particle_jump.plist", a 5 s puff) is found by its name.
    auto& locator = engine::AssetLocator::instance();
    const std::string dir = testenv::fixture("hero");
    const auto& paths = locator.searchPaths();
    // The locator is shared between tests, so the folder is added once.
    if (std::find(paths.begin(), paths.end(), dir) == paths.end()) locator.addSearchPath(dir);
}

void HeroTest::TearDown() {
    EngineTest::TearDown();  // the nodes go first: nothing may outlive its world's bodies
    world.reset();
    engine::AudioEngine::instance().useBackend(nullptr);
    engine::setRandomIntSource({});
}

b2World* HeroTest::makeWorld() {
    world = std::make_unique<b2World>(b2Vec2(0, -10));
    world->SetContinuousPhysics(true);
    world->SetAllowSleeping(false);
    return world.get();
}

int HeroTest::timesPlayed(const std::string& file) const {
    auto p = played();
    return int(std::count(p.begin(), p.end(), file));
}

std::string HeroTest::stored(const std::string& key) {
    for (const auto& [k, v] : engine::KeyValueStore::instance().entries())
        if (k == key) return v;
    return "<none>";
}

}  // namespace herotest
