/*
 * Wraps one intro item in a layer and a scene; after init the layer does nothing more itself,
 * since the item's own listener and actions run the story.
 */
#include "game/frontend/IntroScene.h"

#include "engine/base/Log.h"
#include "engine/scene/Scene.h"
#include "engine/services/KeyValueStore.h"
#include "game/frontend/IntroItem.h"

engine::Scene* IntroScene::createScene() {
    auto* scene = engine::Scene::create();
    if (IntroScene* layer = IntroScene::create()) scene->addChild(layer);
    return scene;
}

IntroScene* IntroScene::create() {
    auto* layer = new IntroScene();
    if (layer->init()) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

bool IntroScene::init() {
    if (!engine::Layer::init()) return false;
    engine::log("vao day intro scene");
    const bool help = engine::KeyValueStore::instance().getBoolForKey("isHelp", false);
    if (IntroItem* item = IntroItem::createIntro(help)) {
        item->setPosition(480, 320);
        addChild(item);
        // Comes after addChild because createView looks for the item's parent and returns early
        // without one. It also moves the item, so the position set above does not last.
        item->createView();
    }
    engine::log("con tro intro scene %p", static_cast<void*>(this));
    return true;
}

void IntroScene::onExit() { engine::Layer::onExit(); }

void IntroScene::update(float) {}
