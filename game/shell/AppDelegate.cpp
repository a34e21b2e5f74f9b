/*
 * Brings the game up in a fixed order and ties the frame loop to the app's visibility. Launch sets
 * up the view and its design size first, then loads the loading screen's data, adds the asset
 * search paths, asks for the banner, registers the screens and starts the loading screen.
 */
#include "game/shell/AppDelegate.h"

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/View.h"
#include "engine/io/AssetLocator.h"
#include "engine/scene/TextureCache.h"
#include "game/shell/BridgeManager.h"
#include "game/shell/LoadScene.h"
#include "game/shell/PlistManager.h"
#include "game/shell/ScreenRegistry.h"

AppDelegate::AppDelegate() = default;
AppDelegate::~AppDelegate() = default;

void AppDelegate::initGLContextAttrs() {
    engine::ContextAttributes attrs;
    attrs.red = attrs.green = attrs.blue = attrs.alpha = 8;
    attrs.depth = 24;
    attrs.stencil = 8;
    setGLContextAttrs(attrs);
}

bool AppDelegate::applicationDidFinishLaunching() {
    auto* director = engine::Director::getInstance();
    // A view that is already set is kept; one is made only when there is none.
    if (!director->getView()) director->setView(engine::View::create("My Game"));
    engine::log("Bat dau game");
    director->setAnimationInterval(1.0 / 60);
    // Game coordinates are 960 by 640 on every display, and the touch controller's split at x =
    // 480 is half this width.
    director->getView()->setDesignResolutionSize(960, 640, engine::ResolutionPolicy::ExactFit);
    PlistManager::getInstance()->loadDataLoading();
    // The loading screen shows its pictures from its first frame: a run decoding ahead has
    // them decoded now, before the frame loop starts.
    engine::TextureCache::instance().finishDecodes();
    auto& files = engine::AssetLocator::instance();
    for (const char* path : {"Resources", "fonts", "sound", "Map", "map1", "map2", "map3", "map4", "map5"})
        files.addSearchPath(path);
    BridgeManager::createBanner();
    BridgeManager::createIntersitial();
    registerGameScreens();
    // Reads the target chosen by setFirstScreen, which therefore has to be called before launching
    // finishes.
    LoadScene::runAtLaunch(firstScreen_, LoadScene::SceneType::Startup, firstLevel_);
    return true;
}

void AppDelegate::applicationDidEnterBackground() { engine::Director::getInstance()->stopAnimation(); }

void AppDelegate::applicationWillEnterForeground() { engine::Director::getInstance()->startAnimation(); }
