#include "game/shell/ScreenRegistry.h"

#include "game/shell/LoadScene.h"

void registerGameScreens() {
    // One line per screen: LoadScene::registerSceneCreator(kind, creation function).
}
