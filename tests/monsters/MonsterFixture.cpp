/*
 * Builds and clears the surroundings shared by the monster tests. SetUp must run first, as it
 * provides the scene and the sound recorder the helpers use. spawn ties the helpers together: it
 * finds the map for a name, loads its sheets, gets the world, then creates, keeps and places the
 * monster. TearDown lets go in the order nodes, pool, world, so no monster is left when the bodies
 * vanish.
 */
#include "MonsterFixture.h"

#include "engine/base/Random.h"
#include "engine/io/AssetLocator.h"
#include "engine/scene/FrameCache.h"
#include "engine/scene/TextureCache.h"
#include "engine/services/AudioEngine.h"
#include "engine/services/KeyValueStore.h"
#include "engine/services/MemoryKeyValueStore.h"
#include "game/shell/PlistManager.h"
#include "game/shell/SoundManager.h"
#include "support/GameTestSupport.h"
#include "support/TestEnvironment.h"

namespace montest {

int mapOf(Name name) {
    const int n = static_cast<int>(name);
    // The first seven names are the bosses, numbered from 0, so boss 0 belongs to map 1 and boss 6
    // to map 7.
    if (n <= 6) return n + 1;
    switch (name) {
        case Name::Heo: case Name::Nhim: case Name::Ong: return 1;
        case Name::Ho: case Name::Gau: case Name::Nhen: return 2;
        case Name::Linh: case Name::Soi: case Name::Cuop: case Name::DaiBang: return 3;
        case Name::Quan: case Name::QuanVan: case Name::Cu: return 4;
        case Name::Rat: case Name::Snake: case Name::Doi: case Name::RongCon: return 5;
        case Name::CungNu: case Name::PhuongHoangLua: return 6;
        default: return 7;  // CaiNguc
    }
}

void MonsterTest::SetUp() {
    EngineTest::SetUp();
    audio = testenv::useFreshProfileAndRecordedSound();

    testenv::useStandInPack();
    PlistManager::getInstance()->loadDataGame();
    engine::resetSystemRand();
    scene = runScene();
    // Comes last so that warnings raised while loading do not count against a test.
    engine::resetWarningCounts();
}

void MonsterTest::TearDown() {
    EngineTest::TearDown();  // the nodes go first: nothing may outlive its world's bodies
    pool.clear();
    world.reset();
    engine::AudioEngine::instance().useBackend(nullptr);
    engine::FrameCache::instance().removeAll();
    engine::TextureCache::instance().removeAllTextures();
    engine::AssetLocator::instance().reset();
    engine::resetSystemRand();
}

void MonsterTest::loadMap(int map) {
    if (map == loadedMap) return;
    PlistManager::getInstance()->loadDataQuai(map);
    loadedMap = map;
}

b2World* MonsterTest::makeWorld(bool stepped) {
    // The first call decides about stepping: after makeWorld(false), the plain makeWorld() inside
    // spawn returns the same unstepped world.
    if (world) return world.get();
    world = std::make_unique<b2World>(b2Vec2(0, -10));
    world->SetContinuousPhysics(true);
    world->SetAllowSleeping(false);
    if (stepped) scene->addChild(WorldStepper::create(world.get()));
    return world.get();
}

Monster* MonsterTest::spawn(Name name, engine::Vec2 point, int levelDifference) {
    loadMap(mapOf(name));
    Monster* m = Monster::createMonsterWithName(name, makeWorld(), levelDifference);
    pool.emplace_back(m);
    scene->addChild(m, 10);
    m->setTransform(point);
    return m;
}

std::string MonsterTest::fileOf(unsigned int (*sound)()) {
    const size_t before = audio->playedEffects().size();
    sound();
    std::string file = audio->playedEffects().at(before);
    return file;
}

int MonsterTest::bodyCount() const { return world ? world->GetBodyCount() : 0; }

}  // namespace montest
