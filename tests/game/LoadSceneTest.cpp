/*
 * Runs the loading screen frame by frame and checks what happens between two screens. A hand-over
 * puts a loading scene in place of the running one; as its bar advances, the new screen's sheets
 * are loaded and the old one's unloaded, then the registered creator builds the new screen, and
 * last that screen replaces the loader. Progress is read from the loader's getters, the event and
 * log recorders and the director. The director, caches, search paths, creators and random source
 * are shared by the whole process, so the fixture sets and clears them around each test.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/base/EventLog.h"
#include "engine/base/Random.h"
#include "engine/base/RefPtr.h"
#include "engine/core/Director.h"
#include "engine/core/View.h"
#include "engine/io/AssetLocator.h"
#include "engine/scene/FrameCache.h"
#include "engine/scene/ProgressTimer.h"
#include "engine/scene/TextureCache.h"
#include "engine/services/RecordingHostBridge.h"
#include "game/shell/AppDelegate.h"
#include "game/shell/LoadScene.h"
#include "game/shell/PlistManager.h"
#include "support/EngineFixture.h"
#include "support/GameSheets.h"
#include "support/TestEnvironment.h"

using namespace engine;
using SceneType = LoadScene::SceneType;

namespace {

// A screen that counts its updates, to show that nothing ticks before it enters.
class CountingScene : public Scene {
public:
    // The creation reference goes to the autorelease pool, so once the pool has drained the scene
    // lives only through whoever retained it. The reference counts checked below depend on this.
    static CountingScene* make() {
        auto* s = new CountingScene();
        s->init();
        s->scheduleUpdate();
        s->autorelease();
        return s;
    }
    void update(float) override { ++updates; }
    int updates = 0;
};

class LoadSceneTest : public testenv::EngineTest {
protected:
    // The sheets are written before the root is pointed at their folder. Old creators are dropped
    // so that a kind has a screen only if the test registers one.
    void SetUp() override {
        EngineTest::SetUp();
        dir = testenv::makeTempDir("loadscene");
        testenv::writeGameSheets(dir, {{"Loading", {"loading_bg.png", "loading_img1.png", "loading_img2.png"}}});
        AssetLocator::instance().reset();
        AssetLocator::instance().setRoot(dir);
        AssetLocator::instance().addSearchPath("Resources");
        // Most tests call handOver without the launch, which is what otherwise loads this sheet.
        FrameCache::instance().addSheet("Loading.plist");
        LoadScene::clearSceneCreators();
    }
    void TearDown() override {
        // The random source is global: a threshold fixed by one test would otherwise carry over
        // into the next.
        setRandomIntSource({});
        // Creators registered by registerCounting capture the fixture, so they must be gone before
        // it is destroyed.
        LoadScene::clearSceneCreators();
        EngineTest::TearDown();
        FrameCache::instance().removeAll();
        TextureCache::instance().removeAllTextures();
        AssetLocator::instance().reset();
    }
    // The loading layer of the running (or pending) scene.
    LoadScene* loader() const {
        // Right after handOver the loading scene is only pending, so that one is looked at first.
        // The result is null when the scene has no loading layer, as once the new screen runs.
        Scene* s = Director::getInstance()->getPendingScene();
        if (!s) s = Director::getInstance()->getRunningScene();
        return s ? dynamic_cast<LoadScene*>(s->getChildByTag(LoadScene::LOAD_LAYER_TAG)) : nullptr;
    }
    // Registers a creator that notes each level it is called with and leaves the new scene in
    // built. The levels vector is held by pointer and must outlive the frames that may build the
    // screen.
    void registerCounting(SceneType kind, std::vector<int>* levels = nullptr) {
        LoadScene::registerSceneCreator(kind, [this, levels](int level) -> Scene* {
            if (levels) levels->push_back(level);
            built = CountingScene::make();
            return built;
        });
    }
    std::string dir;
    // Not owned: valid only while the loader or the director holds the scene, and null until a
    // creator has run.
    CountingScene* built = nullptr;
};

}  // namespace

// Tries both ends of the range the threshold is drawn from. With 20 the sheets swap once the bar
// is past 20 and the screen is built past 40; with 50 the marks are 50 and 70.
TEST_F(LoadSceneTest, SheetsSwapAndTheScreenIsBuiltPastTheDrawnThreshold) {
    for (int threshold : {20, 50}) {
        setRandomIntSource([threshold](int lo, int hi) {
            EXPECT_EQ(lo, 20);
            EXPECT_EQ(hi, 50);
            return threshold;
        });
        registerCounting(SceneType::Shop);
        LoadScene::handOver(SceneType::Shop, SceneType::Menu);
        frames(1);
        RefPtr<LoadScene> l(loader());  // outlives the loading scene's destruction
        ASSERT_NE(l.get(), nullptr);
        EXPECT_EQ(l->getThreshold(), threshold);
        float loadedAt = -1, createdAt = -1, previous = 0;
        // The cap of 120 frames ends the test if the bar gets stuck; loadedAt and createdAt then
        // stay at -1 and the checks after the loop fail.
        for (int i = 0; i < 120 && !l->getIsReplaced(); ++i) {
            frames(1);
            float p = l->getProgressBar()->getPercentage();
            if (l->getIsLoaded() && loadedAt < 0) {
                loadedAt = p;
                // The percentage one frame earlier must not have passed the mark yet, so a step
                // that runs a frame late is caught too.
                EXPECT_LE(previous, threshold);
            }
            if (l->getIsCreated() && createdAt < 0) {
                createdAt = p;
                EXPECT_LE(previous, threshold + 20);
            }
            previous = p;
        }
        EXPECT_GT(loadedAt, threshold);
        EXPECT_GT(createdAt, threshold + 20);
        // The replaced flag shows only that the switch was asked for; the director carries it out
        // in the next frame.
        frames(1);
        EXPECT_EQ(Director::getInstance()->getRunningScene(), built);
    }
}

TEST_F(LoadSceneTest, OneLongFrameRunsEachStepOnceInOrder) {
    registerCounting(SceneType::Map);
    LogCapture log;
    EventRecorder events;
    LoadScene::handOver(SceneType::Map, SceneType::Shop);
    frames(1);  // the switch: the loading scene enters and starts its bar
    frames(1);  // the bar's first step, at 0
    // Drops the replaceScene of the hand-over itself, so that only the loader's own is left to
    // count.
    events.clear();
    // Two seconds in one frame carry the bar past every mark at once, so the order can come only
    // from the loader's own sequence.
    frames(1, 2.0f);
    std::vector<std::string> order;
    for (const std::string& e : events.events())
        if (e == "addSheet Level.plist" || e == "removeSheet Shop.plist" || e == "replaceScene") order.push_back(e);
    EXPECT_EQ(order, (std::vector<std::string>{"addSheet Level.plist", "removeSheet Shop.plist", "replaceScene"}));
    EXPECT_EQ(log.count("nSc count 2"), 1);  // built and replaced in one frame: 2, then 3
    EXPECT_EQ(log.count("nSc count 3"), 1);
    // More long frames must not repeat the last step.
    frames(5, 2.0f);
    EXPECT_EQ(events.count("replaceScene"), 1);
    EXPECT_EQ(Director::getInstance()->getRunningScene(), built);
    // Loader and pool have let go by now; the running scene's reference is the one left.
    EXPECT_EQ(built->getReferenceCount(), 1u);
}

// Here the bar moves in ordinary frames, so the pool drains between building and replacing. The
// counts are therefore 1 and 2, where a single long frame gives 2 and 3.
TEST_F(LoadSceneTest, TheBuiltScreenLogsItsCountsAndTicksOnlyOnceItHasEntered) {
    registerCounting(SceneType::HighScore);
    LogCapture log;
    LoadScene::handOver(SceneType::HighScore, SceneType::Menu);
    RefPtr<LoadScene> layer(loader());
    for (int i = 0; i < 200 && !layer->getIsReplaced(); ++i) {
        frames(1);
        // No scene exists until the bar has passed the building mark.
        if (built) {
            EXPECT_EQ(built->updates, 0);
        }
    }
    ASSERT_NE(built, nullptr);
    EXPECT_EQ(log.count("nSc count 1"), 1);  // held by the loader only once the drain ran
    EXPECT_EQ(log.count("nSc count 2"), 1);
    frames(1);
    EXPECT_EQ(built->updates, 1);  // the frame after the switch
}

TEST_F(LoadSceneTest, AGameHandOverWithoutALevelBuildsLevelOneWithItsMonsterSheets) {
    std::vector<int> levels;
    registerCounting(SceneType::Game, &levels);
    EventRecorder events;
    // Sets the layer up by hand instead of through handOver and gives it no level, so the level
    // that reaches the creator is the layer's default.
    auto* scene = LoadScene::createScene();
    auto* layer = dynamic_cast<LoadScene*>(scene->getChildByTag(LoadScene::LOAD_LAYER_TAG));
    layer->setNextScene(SceneType::Game);
    layer->setCurrentScene(SceneType::Map);
    Director::getInstance()->replaceScene(scene);
    frames(2);  // the switch, then the bar's first step at 0
    frames(1, 2.0f);
    EXPECT_EQ(levels, (std::vector<int>{1}));
    for (const char* sheet : {"BossOng", "LonRung", "Nhim", "Ong"})
        EXPECT_EQ(events.count(std::string("addSheet ") + sheet + ".plist"), 1) << sheet;
}

TEST_F(LoadSceneTest, LeavingALevelUnloadsTheMonsterSheetsOfAllSevenLevels) {
    registerCounting(SceneType::Shop);
    EventRecorder events;
    LoadScene::handOver(SceneType::Shop, SceneType::Game);
    frames(2);  // the switch, then the bar's first step at 0
    frames(1, 2.0f);
    auto removes = events.eventsStartingWith("removeSheet ");
    // Leaves only the monster sheets in the list; if there is no event for the shop sheet, the
    // erase changes nothing.
    removes.erase(std::remove(removes.begin(), removes.end(), "removeSheet Shop.plist"), removes.end());
    EXPECT_EQ(removes.size(), 34u);
    EXPECT_EQ(removes.front(), "removeSheet BossOng.plist");
    EXPECT_EQ(removes.back(), "removeSheet RongCon.plist");
    EXPECT_EQ(FrameCache::instance().findFrame("Linh_f.png"), nullptr);
}

TEST_F(LoadSceneTest, LevelSwitchOutsideOneToSevenUnloadsAndPurgesButLoadsNothing) {
    // The nearest values on either side of the valid range.
    for (int level : {0, 8}) {
        EventRecorder events;
        // Loads a valid level first, then clears the events, so that what is counted belongs to
        // the second call alone.
        PlistManager::getInstance()->loadDataQuai(3);
        events.clear();
        PlistManager::getInstance()->loadDataQuai(level);
        EXPECT_EQ(events.eventsStartingWith("removeSheet ").size(), 34u);
        EXPECT_EQ(events.count("removeUnusedTextures"), 1);
        EXPECT_TRUE(events.eventsStartingWith("addSheet ").empty());
    }
}

// No creator is registered for Help, so the loader has nothing to switch to. The message comes
// once in 200 frames: the loader does not try again on each one.
TEST_F(LoadSceneTest, AKindWithoutAScreenKeepsTheLoadingScreen) {
    LogCapture log;
    LoadScene::handOver(SceneType::Help, SceneType::Menu);
    frames(1);
    Scene* loading = Director::getInstance()->getRunningScene();
    frames(200);
    EXPECT_EQ(log.count("no scene for kind 4"), 1);
    EXPECT_EQ(Director::getInstance()->getRunningScene(), loading);
}

// No frame runs between the two calls, so the first switch is still pending. The second returns
// false and leaves the first one's target in place.
TEST_F(LoadSceneTest, ASecondHandOverWhileOneIsPendingIsRefused) {
    registerCounting(SceneType::Shop);
    LogCapture log;
    EXPECT_TRUE(LoadScene::handOver(SceneType::Shop, SceneType::Menu));
    EXPECT_FALSE(LoadScene::handOver(SceneType::Map, SceneType::Menu));
    EXPECT_EQ(log.countContaining("refused"), 1);
    frames(1);
    EXPECT_EQ(loader()->getNextScene(), SceneType::Shop);
}

// Each refused value logs one line and leaves the level as it was; 7, the upper end, is accepted.
TEST_F(LoadSceneTest, ALevelOutsideOneToSevenKeepsLevelOne) {
    auto* layer = LoadScene::create();
    LogCapture log;
    layer->setGameLevel(0);
    layer->setGameLevel(8);
    EXPECT_EQ(layer->getGameLevel(), 1);
    EXPECT_EQ(log.lines().size(), 2u);
    layer->setGameLevel(7);
    EXPECT_EQ(layer->getGameLevel(), 7);
}

// New sheets are loaded before old ones are unloaded, so with the same kind on both sides a plain
// unload would throw out the sheet just loaded.
TEST_F(LoadSceneTest, AHandOverToTheSameKindKeepsTheSheetsItLoaded) {
    registerCounting(SceneType::Shop);
    LoadScene::handOver(SceneType::Shop, SceneType::Shop);
    frames(2);  // the switch, then the bar's first step at 0
    frames(1, 2.0f);
    EXPECT_NE(FrameCache::instance().findFrame("Shop_f.png"), nullptr);
}

TEST_F(LoadSceneTest, TheLaunchLoadsTheResidentAndMenuSheetsAndUnloadsNothing) {
    // Also drops the search path added by SetUp, so the nine counted at the end are the launch's
    // own.
    AssetLocator::instance().reset();
    AssetLocator::instance().setRoot(dir);
    LogCapture log;
    EventRecorder events;
    AppDelegate app;
    ASSERT_TRUE(app.launch());
    // Must come after launch, which registers its own creator for the kind. It is still in time,
    // because the creator is called only when the bar passes its mark.
    registerCounting(SceneType::Menu);  // in place of the real menu, registered by the launch
    EXPECT_EQ(Application::getGLContextAttrs().depth, 24);
    EXPECT_EQ(Application::getGLContextAttrs().stencil, 8);
    frames(2);  // the switch, then the bar's first step at 0
    frames(1, 2.0f);
    frames(1);
    EXPECT_TRUE(log.has("Bat dau game"));
    EXPECT_TRUE(log.has("Man loading scene"));
    EXPECT_TRUE(events.eventsStartingWith("removeSheet ").empty());
    for (const char* s : {"Ninja", "NinjaSkill", "NoiChuyen", "Game", "TiengNhat", "Bosung", "NinjaMenu"})
        EXPECT_EQ(events.count(std::string("addSheet ") + s + ".plist"), 1) << s;
    EXPECT_EQ(Director::getInstance()->getRunningScene(), built);
    EXPECT_EQ(AssetLocator::instance().searchPaths().size(), 9u);
}

// The launch's steps in their order: a view titled "My Game" only when the engine has
// none, 60 frames a second, the stretched 960 x 640 design, the loading sheet, the nine
// search paths in order, the banner and then the first loading scene.
TEST_F(LoadSceneTest, TheLaunchSetsUpTheViewTheSearchPathsAndTheBannerInOrder) {
    AssetLocator::instance().reset();
    AssetLocator::instance().setRoot(dir);
    FrameCache::instance().removeSheet("Loading.plist");  // the launch loads it
    auto* director = Director::getInstance();
    // Takes away the fixture's view, so that the launch has to make one.
    director->setView(nullptr);
    engine::RecordingHostBridge host;
    // Gives the launch a host to call, so that the banner request shows up among the events.
    host.addMethods(BRIGHTFALL_HOST_CLASS, {"showBanner", "hideBanner", "showInterstitital", "clickBackOnMenuScene"});
    LogCapture log;
    EventRecorder events;
    AppDelegate app;
    ASSERT_TRUE(app.launch());

    ASSERT_NE(director->getView(), nullptr);
    EXPECT_EQ(director->getView()->getTitle(), "My Game");
    EXPECT_DOUBLE_EQ(director->getAnimationInterval(), 1.0 / 60);
    EXPECT_EQ(director->getView()->getDesignResolutionSize(), Size(960, 640));
    EXPECT_EQ(director->getView()->getResolutionPolicy(), ResolutionPolicy::ExactFit);
    EXPECT_EQ(AssetLocator::instance().searchPaths(),
              (std::vector<std::string>{"Resources", "fonts", "sound", "Map", "map1", "map2", "map3", "map4", "map5"}));
    EXPECT_TRUE(log.has("Bat dau game"));

    // Keeps only the three kinds of event whose order matters; rfind with position 0 tests for a
    // prefix.
    std::vector<std::string> order;
    for (const std::string& e : events.events())
        if (e == "addSheet Loading.plist" || e.rfind("host call ", 0) == 0 || e == "replaceScene") order.push_back(e);
    EXPECT_EQ(order, (std::vector<std::string>{"addSheet Loading.plist", "host call showBanner", "replaceScene"}));

    // An engine that already has a view keeps it.
    View* own = View::createHeadless("own");
    director->setView(own);
    // Emptied so that the nine paths counted below must come from the second launch.
    AssetLocator::instance().setSearchPaths({});
    AppDelegate again;
    ASSERT_TRUE(again.launch());
    EXPECT_EQ(director->getView(), own);
    EXPECT_EQ(AssetLocator::instance().searchPaths().size(), 9u);
}

// In the background ten frames leave the director's frame count unchanged. The first frame after
// the return is given 300 seconds but reports a delta of 0, so timers and movement do not jump by
// the time spent away.
TEST_F(LoadSceneTest, BackgroundStopsTheLoopAndForegroundRestartsItWithDtZero) {
    AppDelegate app;
    auto* d = Director::getInstance();
    d->runWithScene(Scene::create());
    frames(1);
    uint64_t before = d->getTotalFrames();
    app.applicationDidEnterBackground();
    frames(10);
    EXPECT_EQ(d->getTotalFrames(), before);
    app.applicationWillEnterForeground();
    frames(1, 300.0f);
    EXPECT_EQ(d->getDeltaTime(), 0.0f);
}
