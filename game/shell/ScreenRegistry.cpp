/*
 * Fills the loading screen's table of creation functions, one for each scene kind, so that it can
 * build a scene from its kind and an int argument.
 */
#include "game/shell/ScreenRegistry.h"

#include "game/frontend/HighScoreScene.h"
#include "game/frontend/IntroScene.h"
#include "game/frontend/LevelScene.h"
#include "game/frontend/MenuScene.h"
#include "game/gameplay/GameScene.h"
#include "game/shell/LoadScene.h"
#include "game/shop/ShopScene.h"

void registerGameScreens() {
    // One line per screen: LoadScene::registerSceneCreator(kind, creation function).
    LoadScene::registerSceneCreator(LoadScene::SceneType::Menu, [](int) { return MenuScene::createScene(); });
    LoadScene::registerSceneCreator(LoadScene::SceneType::Map, [](int) { return LevelScene::createScene(); });
    LoadScene::registerSceneCreator(LoadScene::SceneType::HighScore, [](int) { return HighScoreScene::createScene(); });
    // The only kind that uses the int argument: it is the level to build. The others ignore it.
    LoadScene::registerSceneCreator(LoadScene::SceneType::Game, [](int level) { return GameScene::createScene(level); });
    LoadScene::registerSceneCreator(LoadScene::SceneType::Shop, [](int) { return ShopScene::createScene(); });
    // The Help kind opens the intro scene.
    LoadScene::registerSceneCreator(LoadScene::SceneType::Help, [](int) { return IntroScene::createScene(); });
}
