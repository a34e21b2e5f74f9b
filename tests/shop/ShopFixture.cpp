/*
 * Puts the real shop on an in-memory store with recorded sound and a recording host, and lets
 * tests drive it by touches. A test writes a profile with save() or setGold(), then calls open(),
 * which runs the scene and fills the shop pointer; touch() and tap() go through the event
 * dispatcher to the handlers. The profile has to be written before open() if the new shop is to
 * start from it. The results are read back from the hero's memory, the store, the scene's children
 * and the recorded effects. TearDown() clears the shared caches, locator, sound backend and random
 * source, so that nothing carries over to the next test.
 */
#include "ShopFixture.h"

#include <algorithm>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/core/Director.h"
#include "engine/input/EventDispatcher.h"
#include "engine/io/AssetLocator.h"
#include "engine/scene/FrameCache.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/TextureCache.h"
#include "engine/services/AudioEngine.h"
#include "engine/services/KeyValueStore.h"
#include "engine/services/MemoryKeyValueStore.h"
#include "engine/ui/Button.h"
#include "game/gameplay/Ninja.h"
#include "game/shell/MD5.h"
#include "game/shell/PlistManager.h"
#include "game/shell/SoundManager.h"
#include "game/shop/ShopState.h"
#include "support/GameTestSupport.h"
#include "support/TestEnvironment.h"

namespace shoptest {

namespace {

engine::KeyValueStore& store() { return engine::KeyValueStore::instance(); }

// Skips negative values, so the key stays missing and the game falls back on its own default. A 0
// is written, which is not the same as leaving the key out.
void put(const char* key, int value) {
    if (value >= 0) store().setIntegerForKey(key, value);
}

}  // namespace

void ShopTest::SetUp() {
    EngineTest::SetUp();
    audio = testenv::useFreshProfileAndRecordedSound();
    host = std::make_unique<engine::RecordingHostBridge>();
    host->addMethods(BRIGHTFALL_HOST_CLASS, {"showBanner", "hideBanner", "showInterstitital", "clickBackOnMenuScene"});

    testenv::useStandInPack();
    PlistManager::getInstance()->loadDataLoading();
    PlistManager::getInstance()->loadDataGame();
    PlistManager::getInstance()->loadDataShop();
    // Comes last, so that warnings given while the sheets load do not count against the test
    // itself.
    engine::resetWarningCounts();
}

// The base class goes first, while the caches, the assets and the sound backend are still in
// place; these are cleared after it. The shop pointer does not own its scene and is simply
// dropped.
void ShopTest::TearDown() {
    EngineTest::TearDown();
    shop = nullptr;
    host.reset();
    engine::FrameCache::instance().removeAll();
    engine::TextureCache::instance().removeAllTextures();
    engine::AssetLocator::instance().reset();
    engine::AudioEngine::instance().useBackend(nullptr);
    engine::setRandomIntSource({});
}

// Gold goes through setGold() because it needs its digest; the other fields are plain integers
// under their own keys.
void ShopTest::save(const Profile& p) {
    if (p.gold >= 0) setGold(p.gold);
    put("NINJA_AMKHI", p.maxWeapon);
    put("NINJA_GIAP", p.maxArmour);
    put("NINJA_SKILL", p.maxSkill);
    put("NINJA_AMKHI_SELECTED", p.weapon);
    put("NINJA_GIAP_SELECTED", p.armour);
    put("NINJA_SKILL_SELECTED", p.skill);
    put("NINJA_AMKHI_STAR", p.weaponStars);
    put("NINJA_GIAP_STAR", p.armourStars);
    put("NINJA_SKILL_STAR", p.skillStars);
}

// With a nonce of 0 the digest is taken over the plain decimal text, "500" for 500 gold. The three
// keys belong together: change one alone and they no longer match.
void ShopTest::setGold(int gold) {
    store().setIntegerForKey("lasdjfsjd", 0);
    store().setStringForKey("wofiwjeflks", md5(std::to_string(gold)));
    store().setIntegerForKey("NINJA_MONEY", gold);
}

void ShopTest::setLanguage(int language) { store().setIntegerForKey("CurrentLanguage", language); }

ShopScene* ShopTest::open() {
    engine::Scene* scene = ShopScene::createScene();
    auto* director = engine::Director::getInstance();
    if (director->getRunningScene()) director->replaceScene(scene);
    else director->runWithScene(scene);
    // Runs a frame before the shop is looked up, so that the director can bring in the new scene.
    frames(1, 0);
    // The shop is expected as the first child of its scene; otherwise the result is null. Pointers
    // to buttons or labels of the previous shop must not be used after this.
    shop = scene->getChildrenCount() ? dynamic_cast<ShopScene*>(scene->getChildren()[0]) : nullptr;
    return shop;
}

// Began takes a new id and the later phases reuse it, so a touch has to start with Began and two
// touches cannot overlap. The centre is worked out again at each phase, because a handler may have
// scaled the node in between.
void ShopTest::touch(engine::Node* node, engine::TouchPhase phase) {
    if (phase == engine::TouchPhase::Began) ++nextTouchId_;
    const engine::Size size = node->getContentSize();
    const engine::Vec2 centre = node->convertToWorldSpace(engine::Vec2(size.width / 2, size.height / 2));
    engine::EventDispatcher::instance().dispatchTouch(nextTouchId_, phase, centre);
}

void ShopTest::tap(engine::Node* node) {
    touch(node, engine::TouchPhase::Began);
    touch(node, engine::TouchPhase::Ended);
}

// Reads the hero that the shop created, so a shop must have been opened first. A later setGold()
// does not show here by itself.
int ShopTest::gold() { return shop::ninja_shop->getNinjaScore(); }

std::string ShopTest::picture(engine::Button* button) { return button->getNormalPictureName(); }

// Looks at direct children only and keeps their order. The search from position 0 matches the
// start of the name, so "effect_up" finds each frame of that animation.
std::vector<engine::Sprite*> ShopTest::childrenShowing(engine::Node* node, const std::string& prefix) {
    std::vector<engine::Sprite*> found;
    for (engine::Node* child : node->getChildren())
        if (auto* sprite = dynamic_cast<engine::Sprite*>(child))
            if (sprite->getSpriteFrameName().rfind(prefix, 0) == 0) found.push_back(sprite);
    return found;
}

int ShopTest::timesPlayed(const std::string& file) const {
    // One local copy, so that both iterators below belong to the same list.
    auto played = audio->playedEffects();
    return int(std::count(played.begin(), played.end(), file));
}

bool ShopTest::helpStored() { return store().getBoolForKey("ShowHelp", false); }

}  // namespace shoptest
