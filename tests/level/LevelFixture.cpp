/*
 * Prepares and clears away the engine state around each level test and drives a running level
 * frame by frame. SetUp loads the sheets shared by all maps; startLevel then adds the map's
 * monster sheets, runs the scene and keeps the level pointer the tests use. restart drops that
 * level so that one test can run several in turn. Input is only queued, so tap and run advance the
 * engine through frames.
 */
#include "LevelFixture.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/base/Random.h"
#include "engine/core/Director.h"
#include "engine/core/View.h"
#include "engine/input/EventDispatcher.h"
#include "engine/io/AssetLocator.h"
#include "engine/scene/FrameCache.h"
#include "engine/scene/Scene.h"
#include "engine/scene/TextureCache.h"
#include "engine/services/AudioEngine.h"
#include "engine/services/KeyValueStore.h"
#include "engine/services/MemoryKeyValueStore.h"
#include "game/gameplay/Ninja.h"
#include "game/shell/PlistManager.h"
#include "game/shell/SoundManager.h"
#include "support/GameTestSupport.h"
#include "support/TestEnvironment.h"

namespace leveltest {

void LevelTest::SetUp() {
    EngineTest::SetUp();
    audio = testenv::useFreshProfileAndRecordedSound();
    testenv::useStandInPack();
    engine::resetSystemRand();
    engine::seedRandomInt(7);
    PlistManager::getInstance()->loadDataLoading();  // as the launch does: the hand-overs show it
    PlistManager::getInstance()->loadDataGame();
}

void LevelTest::TearDown() {
    EngineTest::TearDown();  // the level leaves the stage here and destroys its world
    // The recorder may be detached only now, because a level that leaves still stops its music and
    // effects through it.
    engine::AudioEngine::instance().useBackend(nullptr);
    engine::FrameCache::instance().removeAll();
    engine::TextureCache::instance().removeAllTextures();
    engine::AssetLocator::instance().reset();
    engine::setRandomIntSource({});
}

GameScene* LevelTest::startLevel(int map) {
    // Comes before createScene, so that the monsters' frames are there when the level is built.
    PlistManager::getInstance()->loadDataQuai(map);
    engine::Scene* scene = GameScene::createScene(map);
    engine::Director::getInstance()->runWithScene(scene);
    // A frame of length 0 lets the scene enter without moving anything or using up tick time.
    engine::Director::getInstance()->frame(0);
    level = dynamic_cast<GameScene*>(scene->getChildByTag(GameScene::kLayerTag));
    return level;
}

void LevelTest::keepHeroAfloat() {
    b2Body* body = GameScene::getNinja()->getBody();
    body->SetGravityScale(0);
    for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) f->SetSensor(true);  // nothing shoves him
    // Bodies are placed in metres at 32 pixels each, so this is (6.25, 12.5).
    body->SetTransform(b2Vec2(200.0f / 32, 400.0f / 32), 0);
    body->SetLinearVelocity(b2Vec2(0, 0));
}

void LevelTest::restart() {
    testenv::resetEngine();
    engine::Director::getInstance()->setView(engine::View::createHeadless("test"));
    // The old level is gone with the engine, so the pointer must not outlive it.
    level = nullptr;
}

void LevelTest::tap(const engine::Vec2& p, int id) {
    engine::EventDispatcher::instance().queueTouch(id, engine::TouchPhase::Began, p);
    frames(1);
    engine::EventDispatcher::instance().queueTouch(id, engine::TouchPhase::Ended, p);
    frames(1);
}

int LevelTest::timesPlayed(const std::string& file) const {
    auto p = audio->playedEffects();
    return int(std::count(p.begin(), p.end(), file));
}

std::string LevelTest::stored(const std::string& key) {
    for (const auto& [k, v] : engine::KeyValueStore::instance().entries())
        if (k == key) return v;
    return "<none>";
}

// Rounds instead of truncating, so a product just under a whole number does not lose a frame.
void LevelTest::run(float seconds) { frames(int(std::lround(seconds * 60))); }

}  // namespace leveltest
