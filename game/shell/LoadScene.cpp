/*
 * Carries the game from one screen to the next behind a progress bar. handOver and runAtLaunch
 * make a scene with a loading layer, set its kinds and level, and give it to the director. From
 * then on update drives the work: it reads the bar's percentage and loads sheets, builds the next
 * screen and swaps it in, in that order and once each per layer. Screens come from functions
 * registered by kind, so a kind must be registered before the bar reaches the build step.
 */
#include "game/shell/LoadScene.h"

#include <map>

#include "engine/actions/ProgressFromTo.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/core/Director.h"
#include "engine/scene/ProgressTimer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/TextureCache.h"
#include "game/shell/PlistManager.h"

namespace {

// As a function-local static the map is constructed on first use, so a registration made during
// static initialisation of another source file still finds it ready.
std::map<int, LoadScene::SceneCreator>& creators() {
    static std::map<int, LoadScene::SceneCreator> c;
    return c;
}

// Gives null for a null scene and also for a scene whose layer failed to initialise, because
// createScene returns such a scene without the layer. Both hand-over functions use this to give up
// before the director is touched.
LoadScene* loadingLayerOf(engine::Scene* scene) {
    return scene ? dynamic_cast<LoadScene*>(scene->getChildByTag(LoadScene::LOAD_LAYER_TAG)) : nullptr;
}

}  // namespace

engine::Scene* LoadScene::createScene() {
    auto* scene = engine::Scene::create();
    if (LoadScene* layer = LoadScene::create()) {
        layer->setTag(LOAD_LAYER_TAG);
        scene->addChild(layer);
    }
    return scene;
}

LoadScene* LoadScene::create() {
    auto* layer = new LoadScene();
    if (layer->init()) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

LoadScene::~LoadScene() {
    // Balances the retain in createNextScene; builtScene stays null when no screen was built.
    if (builtScene) builtScene->release();
}

bool LoadScene::handOver(SceneType next, SceneType current, int level) {
    auto* director = engine::Director::getInstance();
    if (director->getPendingScene()) {
        engine::log("hand-over to kind %d refused: another is pending", static_cast<int>(next));
        return false;
    }
    engine::Scene* scene = createScene();
    LoadScene* layer = loadingLayerOf(scene);
    if (!layer) return false;
    layer->setNextScene(next);
    // The level is passed on for Game only, so the argument of another kind never reaches the
    // range check or its log line.
    if (next == SceneType::Game) layer->setGameLevel(level);
    layer->setCurrentScene(current);
    director->replaceScene(scene);
    return true;
}

bool LoadScene::runAtLaunch(SceneType next, SceneType current, int level) {
    engine::Scene* scene = createScene();
    LoadScene* layer = loadingLayerOf(scene);
    if (!layer) return false;
    layer->setNextScene(next);
    if (next == SceneType::Game) layer->setGameLevel(level);
    layer->setCurrentScene(current);
    engine::Director::getInstance()->runWithScene(scene);
    return true;
}

void LoadScene::registerSceneCreator(SceneType kind, SceneCreator creator) {
    creators()[static_cast<int>(kind)] = std::move(creator);
}

void LoadScene::clearSceneCreators() { creators().clear(); }

bool LoadScene::init() {
    if (!engine::Layer::init()) return false;
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    const float x = visible.width / 2;

    auto* background = engine::Sprite::createWithSpriteFrameName("loading_bg.png");
    background->setPosition(x, 320);
    addChild(background, 0);

    auto* picture = engine::Sprite::createWithSpriteFrameName("loading_img1.png");
    picture->setPosition(x, 320);
    addChild(picture, 0);

    progressBar = engine::ProgressTimer::create(engine::Sprite::createWithSpriteFrameName("loading_img2.png"));
    progressBar->setType(engine::ProgressTimer::Type::Bar);
    // The midpoint at the left edge and a change rate of 1 across and 0 down make the bar grow
    // from left to right at full height.
    progressBar->setMidpoint(engine::Vec2(0, 0.5f));
    progressBar->setBarChangeRate(engine::Vec2(1, 0));
    progressBar->setPosition(x, 250);
    addChild(progressBar, 0);

    // The random start point also shifts the build step, which comes 20 points later. With 35,
    // sheets load once the bar is past 35, about 0.53 s into its 1.5 s, and the screen is built
    // past 55.
    threshold = engine::randomInt(20, 50);
    scheduleUpdate();
    engine::log("Man loading scene");
    return true;
}

void LoadScene::onEnterTransitionDidFinish() {
    engine::Layer::onEnterTransitionDidFinish();
    PlistManager::getInstance()->loadDataGame();
    progressBar->runAction(engine::ProgressFromTo::create(1.5f, 0, 100));
}

void LoadScene::update(float) {
    const float p = progressBar->getPercentage();
    // Each flag is set before its step runs, so a step that fails is not tried again on the next
    // frame. The tests are separate ifs: when a slow frame takes the bar from 10 straight to 100,
    // loading and building still run in order within one call.
    if (p > static_cast<float>(threshold) && !isLoaded) {
        isLoaded = true;
        loadData();
    }
    if (p > static_cast<float>(threshold + 20) && !isCreated) {
        isCreated = true;
        createNextScene();
    }
    // The next screen is shown only once the pictures loaded for it are decoded and sent
    // to the renderer; on a machine slower than the bar the loading screen stays, drawing.
    if (p >= 99 && !isReplaced && engine::TextureCache::instance().loadsReady()) {
        isReplaced = true;
        replaceNextScene();
    }
}

void LoadScene::setGameLevel(int level) {
    if (level < 1 || level > 7) {
        engine::log("setGameLevel %d is not a level; level %d kept", level, gameLevel);
        return;
    }
    gameLevel = level;
}

void LoadScene::loadData() {
    auto* plists = PlistManager::getInstance();
    switch (nextScene) {
        case SceneType::Menu: plists->loadDataMenu(); break;
        case SceneType::Shop: plists->loadDataShop(); break;
        case SceneType::Map: plists->loadDataMap(); break;
        // loadDataQuai drops the monster sheets of every level before it loads, so going from
        // level 2 to level 3 needs no separate removal.
        case SceneType::Game: plists->loadDataQuai(gameLevel); break;
        case SceneType::Help: plists->loadDataHelp(); break;
        case SceneType::HighScore: plists->loadDataHighScore(); break;
        case SceneType::Startup: break;
    }
    // Leaving a kind for the same kind would unload what was just loaded.
    if (currentScene != nextScene) removeData();
}

void LoadScene::removeData() {
    auto* plists = PlistManager::getInstance();
    switch (currentScene) {
        case SceneType::Menu: plists->removeDataMenu(); break;
        case SceneType::Shop: plists->removeDataShop(); break;
        case SceneType::Map: plists->removeDataMap(); break;
        case SceneType::Game: plists->removeDataQuai(); break;
        case SceneType::Help: plists->removeDataHelp(); break;
        case SceneType::HighScore: plists->removeDataHighScore(); break;
        case SceneType::Startup: break;
    }
}

void LoadScene::createNextScene() {
    auto it = creators().find(static_cast<int>(nextScene));
    engine::Scene* scene = nullptr;
    // An entry may exist yet hold an empty function, and calling that would throw, hence the
    // second test. Kinds other than Game receive level 0.
    if (it != creators().end() && it->second) scene = it->second(nextScene == SceneType::Game ? gameLevel : 0);
    if (!scene) {
        // Replacing the running scene with nothing would leave a blank game; stay here.
        engine::log("no scene for kind %d", static_cast<int>(nextScene));
        return;
    }
    builtScene = scene;
    // The screen is not yet attached to anything and must survive the frames until the bar is
    // full, so this layer holds its own reference.
    builtScene->retain();
}

void LoadScene::replaceNextScene() {
    // Without a built screen the loading screen simply stays up.
    if (!builtScene) return;
    engine::log("nSc count %d", static_cast<int>(builtScene->getReferenceCount()));
    engine::Director::getInstance()->replaceScene(builtScene);
    engine::log("nSc count %d", static_cast<int>(builtScene->getReferenceCount()));
}
