/*
 * Builds the engine state shared by the story tests, clears it away afterwards, and gives the
 * tests ways to open a conversation, send touches and read the outcome. SetUp finds the assets
 * before it loads the sheets and starts the log capture last. Touches go straight to the
 * dispatcher, so their effects can be checked without running a frame. A change of scene is read
 * from two places: the scene waiting in the director and the ordered event log.
 */
#include "StoryFixture.h"

#include "engine/core/Director.h"
#include "engine/core/View.h"
#include "engine/input/EventDispatcher.h"
#include "engine/io/AssetLocator.h"
#include "engine/scene/FrameCache.h"
#include "engine/scene/Label.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/TextureCache.h"
#include "engine/services/KeyValueStore.h"
#include "engine/services/MemoryKeyValueStore.h"
#include "engine/base/Random.h"
#include "game/shell/PlistManager.h"
#include "support/TestEnvironment.h"

namespace storytest {

void StoryTest::SetUp() {
    EngineTest::SetUp();
    engine::KeyValueStore::setInstance(std::make_unique<engine::MemoryKeyValueStore>());
    auto& locator = engine::AssetLocator::instance();
    locator.reset();
    locator.setRoot(testenv::assetDir());
    for (const char* path : {"Resources", "fonts", "sound", "Map", "map1", "map2", "map3", "map4", "map5"})
        locator.addSearchPath(path);
    // The search paths above must be in place first, because the sheets are looked up through
    // them.
    PlistManager::getInstance()->loadDataGame();
    PlistManager::getInstance()->loadDataHelp();
    host.addMethods(BRIGHTFALL_HOST_CLASS, {"showBanner", "hideBanner", "showInterstitital", "clickBackOnMenuScene"});
    LoadScene::clearSceneCreators();
    // Comes after the loading, so that each test starts with the first random draw and with no
    // warnings counted.
    engine::resetSystemRand();
    engine::resetWarningCounts();
    events.clear();
    lines = std::make_unique<engine::LogCapture>();
}

void StoryTest::TearDown() {
    EngineTest::TearDown();
    // Kept until the base class has finished, so the capture is still in place while the engine
    // shuts down.
    lines.reset();
    LoadScene::clearSceneCreators();
    engine::FrameCache::instance().removeAll();
    engine::TextureCache::instance().removeAllTextures();
    engine::AssetLocator::instance().reset();
}

engine::Layer* StoryTest::runLayer() {
    engine::Scene* scene = runScene();
    auto* layer = engine::Layer::create();
    scene->addChild(layer);
    events.clear();  // the scene's own start is no hand-over
    return layer;
}

engine::Layer* StoryTest::freshLayer() {
    // Drops the old scene along with its listeners; the new engine then needs a view of its own
    // before a scene can run.
    testenv::resetEngine();
    engine::Director::getInstance()->setView(engine::View::createHeadless("test"));
    engine::Layer* layer = runLayer();
    events.clear();
    return layer;
}

Dialogue* StoryTest::openDialog(engine::Node* layer, Dialogue::DialogType kind, int level, bool help) {
    Dialogue* box = Dialogue::createDialog(kind, level, help);
    if (!box) return nullptr;
    box->setPosition(480, 100);
    layer->addChild(box, 101);
    return box;
}

void StoryTest::tap(const engine::Vec2& p, int id) {
    auto& input = engine::EventDispatcher::instance();
    input.dispatchTouch(id, engine::TouchPhase::Began, p);
    input.dispatchTouch(id, engine::TouchPhase::Ended, p);
}

void StoryTest::setLanguage(int lang) { engine::KeyValueStore::instance().setIntegerForKey("CurrentLanguage", lang); }

LoadScene* StoryTest::pendingLoader() const {
    engine::Scene* pending = engine::Director::getInstance()->getPendingScene();
    // Null has two meanings here: no scene is waiting, or the waiting scene has no loading layer
    // under that tag.
    return pending ? dynamic_cast<LoadScene*>(pending->getChildByTag(LoadScene::LOAD_LAYER_TAG)) : nullptr;
}

std::vector<std::string> StoryTest::handOverEvents() const {
    std::vector<std::string> out;
    for (const std::string& e : events.events())
        if (e == "replaceScene" || e.rfind("host call ", 0) == 0) out.push_back(e);
    return out;
}

engine::Label* labelOf(const Dialogue* box) { return childOf<engine::Label>(box); }

engine::Sprite* frameOf(const Dialogue* box) { return spriteShowing(box, "khung-nc.png"); }

engine::Sprite* spriteShowing(const engine::Node* node, const std::string& frameName) {
    for (engine::Node* c : node->getChildren()) {
        auto* sprite = dynamic_cast<engine::Sprite*>(c);
        if (sprite && sprite->getSpriteFrameName() == frameName) return sprite;
    }
    return nullptr;
}

}  // namespace storytest
