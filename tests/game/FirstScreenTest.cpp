// The launch's first screen can be another than the menu (the desktop's --start, which the
// asset sweep uses to reach every screen headless): it is still reached through the
// ordinary loading screen, and the menu's sheets are never loaded.
#include <gtest/gtest.h>

#include <vector>

#include "engine/base/EventLog.h"
#include "engine/core/Director.h"
#include "engine/io/AssetLocator.h"
#include "engine/scene/FrameCache.h"
#include "engine/scene/TextureCache.h"
#include "game/shell/AppDelegate.h"
#include "game/shell/LoadScene.h"
#include "support/EngineFixture.h"
#include "support/GameSheets.h"
#include "support/TestEnvironment.h"

using namespace engine;
using SceneType = LoadScene::SceneType;

namespace {

class FirstScreenTest : public testenv::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        dir = testenv::makeTempDir("firstscreen");
        testenv::writeGameSheets(dir, {{"Loading", {"loading_bg.png", "loading_img1.png", "loading_img2.png"}}});
        AssetLocator::instance().reset();
        AssetLocator::instance().setRoot(dir);
        LoadScene::clearSceneCreators();
    }
    void TearDown() override {
        LoadScene::clearSceneCreators();
        EngineTest::TearDown();
        FrameCache::instance().removeAll();
        TextureCache::instance().removeAllTextures();
        AssetLocator::instance().reset();
    }
    std::string dir;
};

}  // namespace

TEST_F(FirstScreenTest, TheLaunchLeadsToTheChosenLevelThroughTheLoadingScreen) {
    EventRecorder events;
    AppDelegate app;
    app.setFirstScreen(SceneType::Game, 4);
    ASSERT_TRUE(app.launch());
    std::vector<int> levels;
    Scene* built = nullptr;
    // In place of the real level, registered by the launch.
    LoadScene::registerSceneCreator(SceneType::Game, [&](int level) -> Scene* {
        levels.push_back(level);
        return built = Scene::create();
    });
    frames(2);  // the switch, then the bar's first step at 0
    frames(1, 2.0f);
    frames(1);
    EXPECT_EQ(levels, (std::vector<int>{4}));
    EXPECT_EQ(Director::getInstance()->getRunningScene(), built);
    EXPECT_TRUE(events.eventsStartingWith("addSheet NinjaMenu").empty());  // the menu's sheet
}
