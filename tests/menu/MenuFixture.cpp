/*
 * Builds a fresh launch of the menu for a test and drives it by touches, keys and typed text.
 * Touches and keys are queued and handled in the frame that the same helper runs, so what they
 * cause, scene switches included, can be checked as soon as the helper returns. The finders look
 * up the live scenes again at each call, because a hand-over replaces the menu. TearDown undoes
 * the shared engine state that SetUp changed.
 */
#include "MenuFixture.h"

#include "engine/core/Director.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/TextInput.h"
#include "engine/io/AssetLocator.h"
#include "engine/scene/FrameCache.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/TextureCache.h"
#include "engine/services/AudioEngine.h"
#include "engine/services/KeyValueStore.h"
#include "engine/services/MemoryKeyValueStore.h"
#include "game/frontend/SettingLayer.h"
#include "game/shell/PlistManager.h"
#include "game/shell/SoundManager.h"
#include "support/TestEnvironment.h"

namespace menutest {

// Screen points at which the tests tap; they have to follow the menu's layout when a button moves.
const engine::Vec2 MenuTest::kPlay(700, 320);
const engine::Vec2 MenuTest::kMoreGame(700, 220);
const engine::Vec2 MenuTest::kSetting(600, 120);
const engine::Vec2 MenuTest::kHelp(700, 120);
const engine::Vec2 MenuTest::kRate(800, 120);
// The dialog (420 x 240) is centred on (480, 320): its box at (210, 140) and OK at
// (210, 80) in its own space.
const engine::Vec2 MenuTest::kNameBox(480, 340);
// The dialog's lower-left corner is (480 - 210, 320 - 120) = (270, 200). Adding (210, 80) gives
// this point, and adding (210, 140) gives the box above.
const engine::Vec2 MenuTest::kNameOk(480, 280);

void MenuTest::SetUp() {
    EngineTest::SetUp();
    engine::KeyValueStore::setInstance(std::make_unique<engine::MemoryKeyValueStore>());
    // A new launch as far as the sound functions can tell.
    checkSound = 1;
    checkMusic = 1;
    // The fixture does not own these flags, so values left by one test would carry over into the
    // next.
    isPreloadedMusic = false;
    isPreloadedSound = false;
    isReadSwitches = false;
    // Made before the audio, host and device recorders and released after them in TearDown, so it
    // is there for as long as they report events.
    events = std::make_unique<engine::EventRecorder>();
    auto recorder = std::make_unique<engine::RecordingAudioBackend>();
    // The engine takes ownership just below, so the plain pointer is kept first. It must not be
    // used once TearDown has removed the backend.
    audio = recorder.get();
    engine::AudioEngine::instance().useBackend(std::move(recorder));
    host = std::make_unique<engine::RecordingHostBridge>();
    // The spelling has to match the names the menu calls, "showInterstitital" included.
    host->addMethods(BRIGHTFALL_HOST_CLASS, {"showBanner", "hideBanner", "showInterstitital", "clickBackOnMenuScene"});
    device = std::make_unique<engine::RecordingDeviceServices>();

    auto& files = engine::AssetLocator::instance();
    files.reset();
    files.setRoot(testenv::assetDir());
    for (const char* path : {"Resources", "fonts", "sound", "Map", "map1", "map2", "map3", "map4", "map5"})
        files.addSearchPath(path);
    PlistManager::getInstance()->loadDataLoading();
    PlistManager::getInstance()->loadDataGame();
    PlistManager::getInstance()->loadDataMenu();
    // Without creators a hand-over stays at the loading layer, where tests can read its next
    // scene. A test that wants the real screen registers the creators itself.
    LoadScene::clearSceneCreators();
}

void MenuTest::TearDown() {
    // A name box may still be editing when a test ends, so typing is ended before the scenes and
    // caches go.
    engine::TextInput::instance().reset();
    EngineTest::TearDown();
    LoadScene::clearSceneCreators();
    engine::FrameCache::instance().removeAll();
    engine::TextureCache::instance().removeAllTextures();
    engine::AssetLocator::instance().reset();
    engine::AudioEngine::instance().useBackend(nullptr);
    device.reset();
    host.reset();
    events.reset();
}

MenuScene* MenuTest::showMenu() {
    auto* director = engine::Director::getInstance();
    engine::Scene* scene = MenuScene::createScene();
    // A test may call this again after a hand-over, when the loading scene is the one to replace.
    if (director->getRunningScene()) director->replaceScene(scene);
    else director->runWithScene(scene);
    frames(1, 0);
    return menu();
}

// Null once a hand-over has switched scenes, which tests use as the sign that the menu has left.
MenuScene* MenuTest::menu() const {
    engine::Scene* s = engine::Director::getInstance()->getRunningScene();
    return s ? dynamic_cast<MenuScene*>(s->getChildByTag(MenuScene::MENU_LAYER_TAG)) : nullptr;
}

LoadScene* MenuTest::loader() const {
    auto* director = engine::Director::getInstance();
    // The pending scene comes first, so a hand-over is found both before and after the switch.
    engine::Scene* s = director->getPendingScene() ? director->getPendingScene() : director->getRunningScene();
    return s ? dynamic_cast<LoadScene*>(s->getChildByTag(LoadScene::LOAD_LAYER_TAG)) : nullptr;
}

SettingLayer* MenuTest::overlay() const {
    // The overlay is a child of the scene, beside the menu layer, and the scene pointer is null
    // when no menu is alive.
    if (!MenuScene::scene) return nullptr;
    for (engine::Node* child : MenuScene::scene->getChildren())
        if (auto* layer = dynamic_cast<SettingLayer*>(child)) return layer;
    return nullptr;
}

int MenuTest::dialogCount() const {
    int n = 0;
    // Dialogs are known by their picture, and just direct children of the menu layer are looked
    // at.
    if (MenuScene* m = menu())
        for (engine::Node* child : m->getChildren())
            if (auto* s = dynamic_cast<engine::Sprite*>(child); s && s->getSpriteFrameName() == "NAME3.png") ++n;
    return n;
}

void MenuTest::touch(engine::TouchPhase phase, const engine::Vec2& at, int id) {
    engine::EventDispatcher::instance().queueTouch(id, phase, at);
    frames(1);
}

// Takes two frames; a button acts in the second, when the touch ends.
void MenuTest::tap(const engine::Vec2& at) {
    touch(engine::TouchPhase::Began, at);
    touch(engine::TouchPhase::Ended, at);
}

void MenuTest::key(engine::KeyCode code, bool pressed) {
    engine::EventDispatcher::instance().queueKey(code, pressed);
    frames(1);
}

// Goes straight to the text input and runs no frame, so a box must already be editing.
void MenuTest::type(const std::string& text) { engine::TextInput::instance().insertText(text); }

std::string MenuTest::stored(const std::string& key) {
    // Going through the entries tells a key that was not written from one that holds empty text.
    for (const auto& [k, v] : engine::KeyValueStore::instance().entries())
        if (k == key) return v;
    return "<none>";
}

}  // namespace menutest
