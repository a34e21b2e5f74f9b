/*
 * Prepares and clears the engine around a screen test and gives it short ways to show a scene and
 * send input. SetUp swaps in an empty store and recorders and loads the shared picture data;
 * TearDown empties the caches and settings that would otherwise outlive the test. Input is
 * dispatched at once, without running a frame, so a test must run frames itself to see a scene
 * switch.
 */
#include "ScreenFixture.h"

#include "engine/base/Random.h"
#include "engine/core/Director.h"
#include "engine/input/EventDispatcher.h"
#include "engine/io/AssetLocator.h"
#include "engine/scene/FrameCache.h"
#include "engine/scene/Scene.h"
#include "engine/scene/TextureCache.h"
#include "engine/services/KeyValueStore.h"
#include "engine/services/MemoryKeyValueStore.h"
#include "game/frontend/ScoreServiceClient.h"
#include "game/shell/PlistManager.h"
#include "support/TestEnvironment.h"

namespace screentest {

void ScreenTest::SetUp() {
    EngineTest::SetUp();
    engine::KeyValueStore::setInstance(std::make_unique<engine::MemoryKeyValueStore>());
    auto& files = engine::AssetLocator::instance();
    files.reset();
    files.setRoot(testenv::assetDir());
    // Runs before the search paths below are added, while the game data is loaded after them.
    PlistManager::getInstance()->loadDataLoading();
    for (const char* path : {"Resources", "fonts", "sound", "Map", "map1", "map2", "map3", "map4", "map5"})
        files.addSearchPath(path);
    PlistManager::getInstance()->loadDataGame();
    http = std::make_unique<engine::RecordingHttpTransport>();
    device = std::make_unique<engine::RecordingDeviceServices>();
    // A fixed host and salt make addresses and tokens predictable.
    ScoreServiceClient::overrideSettings("scores.test", "abcdefg");
    LoadScene::clearSceneCreators();
}

void ScreenTest::TearDown() {
    // The base goes first, while the recorders, caches and asset paths still exist.
    EngineTest::TearDown();
    LoadScene::clearSceneCreators();
    ScoreServiceClient::restoreBuildSettings();
    // An empty function removes any random source that a test has put in.
    engine::setRandomIntSource({});
    device.reset();
    http.reset();
    engine::FrameCache::instance().removeAll();
    engine::TextureCache::instance().removeAllTextures();
    engine::AssetLocator::instance().reset();
}

void ScreenTest::show(engine::Scene* scene) {
    auto* director = engine::Director::getInstance();
    // The first scene of a test has nothing to replace and must be started instead.
    if (director->getRunningScene())
        director->replaceScene(scene);
    else
        director->runWithScene(scene);
    frames(1);
}

LoadScene* ScreenTest::pendingLoader() {
    engine::Scene* s = engine::Director::getInstance()->getPendingScene();
    // The cast also gives null when the tag belongs to a layer of another type.
    return s ? dynamic_cast<LoadScene*>(s->getChildByTag(LoadScene::LOAD_LAYER_TAG)) : nullptr;
}

void ScreenTest::pressKey(engine::KeyCode code) {
    engine::EventDispatcher::instance().dispatchKey(code, true);
    engine::EventDispatcher::instance().dispatchKey(code, false);
}

void ScreenTest::tap(const engine::Vec2& point) {
    // Both phases carry touch id 0, so they count as one finger.
    engine::EventDispatcher::instance().dispatchTouch(0, engine::TouchPhase::Began, point);
    engine::EventDispatcher::instance().dispatchTouch(0, engine::TouchPhase::Ended, point);
}

}  // namespace screentest
