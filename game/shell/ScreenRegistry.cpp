#include "game/shell/ScreenRegistry.h"

#include "game/frontend/MenuScene.h"
#include "game/shell/LoadScene.h"

void registerGameScreens() {
    // One line per screen: LoadScene::registerSceneCreator(kind, creation function).
    LoadScene::registerSceneCreator(LoadScene::SceneType::Menu, [](int) { return MenuScene::createScene(); });
}
