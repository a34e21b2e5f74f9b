// Pictures ready before their screen is shown: with decoding ahead on, a texture loaded
// is decoded on a worker and sent to the renderer in slices of at most the upload budget a
// frame, and the loading screen replaces itself only once what it loaded is decoded and
// uploaded, waiting (and drawing) for as long as a slow decode takes.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <future>
#include <memory>
#include <thread>

#include "RenderSupport.h"
#include "engine/base/Random.h"
#include "engine/base/RefPtr.h"
#include "engine/core/Director.h"
#include "engine/io/AssetLocator.h"
#include "engine/render/SdlRenderer.h"
#include "engine/render/SoftwareCanvas.h"
#include "engine/scene/FrameCache.h"
#include "engine/scene/ProgressTimer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/TextureCache.h"
#include "game/shell/LoadScene.h"
#include "support/DecodeGate.h"
#include "support/EngineFixture.h"
#include "support/GameSheets.h"
#include "support/SheetWriter.h"
#include "support/TestEnvironment.h"

using namespace engine;
using SceneType = LoadScene::SceneType;

namespace {

class TextureLoadingTest : public testenv::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        dir = testenv::makeTempDir("loading");
        testenv::writeGameSheets(dir, {{"Loading", {"loading_bg.png", "loading_img1.png", "loading_img2.png"}}});
        AssetLocator::instance().reset();
        AssetLocator::instance().setRoot(dir);
        AssetLocator::instance().addSearchPath("Resources");
        FrameCache::instance().addSheet("Loading.plist");
        LoadScene::clearSceneCreators();
        canvas = SoftwareCanvas::create(96, 64);
        ASSERT_NE(canvas, nullptr);
        TextureCache::instance().setDecodeAhead(true);
        defaultBudget = TextureCache::instance().uploadBudget();
    }
    void TearDown() override {
        testenv::waitForDecodes();
        TextureCache::instance().setDecodeAhead(false);
        TextureCache::instance().setWaitForDecodes(false);
        TextureCache::instance().setUploadBudget(defaultBudget);
        setRandomIntSource({});
        LoadScene::clearSceneCreators();
        EngineTest::TearDown();
        FrameCache::instance().removeAll();
        TextureCache::instance().removeAllTextures();
        Texture::collectFinishedDecodes();
        AssetLocator::instance().reset();
        std::filesystem::remove_all(dir);
    }
    // Hands over to next and runs frames until its screen (an empty scene) runs, at most
    // cap; the decodes are waited for (on the decoder, not the clock) once the bar is full,
    // since a frame here takes no time at all.
    bool showNext(SceneType next, SceneType current, int cap) {
        built = nullptr;
        LoadScene::registerSceneCreator(next, [this](int) -> Scene* {
            built = Scene::create();
            return built;
        });
        if (!LoadScene::handOver(next, current)) return false;
        return framesUntilShown(cap);
    }
    bool framesUntilShown(int cap) {
        for (int i = 0; i < cap; ++i) {
            if (built && Director::getInstance()->getRunningScene() == built) return true;
            if (LoadScene* l = loader(); l && l->getProgressBar()->getPercentage() >= 100) testenv::waitForDecodes();
            frames(1);
        }
        return built && Director::getInstance()->getRunningScene() == built;
    }
    LoadScene* loader() const {
        Scene* s = Director::getInstance()->getRunningScene();
        return s ? dynamic_cast<LoadScene*>(s->getChildByTag(LoadScene::LOAD_LAYER_TAG)) : nullptr;
    }
    Texture* shopTexture() const { return TextureCache::instance().textureForKey("Shop.pvr.ccz"); }

    size_t defaultBudget = 0;
    std::string dir;
    std::unique_ptr<SoftwareCanvas> canvas;
    Scene* built = nullptr;
};

TEST_F(TextureLoadingTest, ASheetTheLoadingScreenLoadsIsDecodedAndUploadedBeforeItsScreenShows) {
    for (bool drawing : {false, true}) {
        SCOPED_TRACE(drawing ? "drawn on the software canvas" : "headless");
        Director::getInstance()->setRenderer(drawing ? &canvas->renderer() : nullptr);
        ASSERT_TRUE(showNext(SceneType::Shop, SceneType::Menu, 2000));
        // The screen shown draws nothing of the sheet: what is ready was made ready before.
        Texture* shop = shopTexture();
        ASSERT_NE(shop, nullptr);
        EXPECT_FALSE(shop->isDecoding());
        EXPECT_FALSE(shop->decodeFailed());
        if (drawing) EXPECT_TRUE(canvas->renderer().hasUploaded(*shop));
        else EXPECT_TRUE(shop->isDecoded());
        // Back to the menu, which unloads the sheet, so that the next round loads it afresh.
        ASSERT_TRUE(showNext(SceneType::Menu, SceneType::Shop, 2000));
        EXPECT_EQ(shopTexture(), nullptr);
        Director::getInstance()->setRenderer(nullptr);
    }
}

TEST_F(TextureLoadingTest, TheHandOverWaitsForASlowDecodeDrawingTheLoadingScreen) {
    Director::getInstance()->setRenderer(&canvas->renderer());
    setRandomIntSource([](int, int) { return 20; });
    testenv::DecodeGate gate("Shop.pvr.ccz");
    LoadScene::registerSceneCreator(SceneType::Shop, [this](int) -> Scene* {
        built = Scene::create();
        return built;
    });
    ASSERT_TRUE(LoadScene::handOver(SceneType::Shop, SceneType::Menu));
    frames(1);
    RefPtr<LoadScene> layer(loader());
    ASSERT_NE(layer.get(), nullptr);
    for (int i = 0; i < 60 && !layer->getIsLoaded(); ++i) frames(1);
    ASSERT_TRUE(gate.waitUntilHeld());
    frames(240);  // four seconds: the bar has long been full
    EXPECT_EQ(layer->getProgressBar()->getPercentage(), 100);
    EXPECT_TRUE(layer->getIsCreated());
    EXPECT_FALSE(layer->getIsReplaced());
    EXPECT_EQ(Director::getInstance()->getRunningScene(), layer->getParent());
    EXPECT_FALSE(TextureCache::instance().loadsReady());
    const long drawn = canvas->renderer().drawCalls();
    frames(10);
    EXPECT_GT(canvas->renderer().drawCalls(), drawn);  // the loading screen is still drawn

    gate.open();
    ASSERT_TRUE(framesUntilShown(60));
    EXPECT_TRUE(layer->getIsReplaced());
    ASSERT_NE(shopTexture(), nullptr);
    EXPECT_TRUE(canvas->renderer().hasUploaded(*shopTexture()));
    Director::getInstance()->setRenderer(nullptr);
}

// A run that must give the same frames whatever the clock waits for its decodes inside
// the loading screen's last frame: a decode held until that frame hands over at the same
// frame as one that was long done, with the picture sent whole. Without waiting, the same
// slow decode keeps the loading screen up (the test above).
TEST_F(TextureLoadingTest, WaitingForDecodesHandsOverAtTheSameFrameHoweverSlowTheDecode) {
    Director::getInstance()->setRenderer(&canvas->renderer());
    TextureCache::instance().setWaitForDecodes(true);
    setRandomIntSource([](int, int) { return 20; });
    int shownAt[2] = {-1, -1};
    for (bool slow : {false, true}) {
        SCOPED_TRACE(slow ? "decode held until the last frame" : "decode long done");
        auto gate = slow ? std::make_unique<testenv::DecodeGate>("Shop.pvr.ccz") : nullptr;
        // Opens the gate once told that the bar is about to fill, whatever the decode did
        // meanwhile; the cap only keeps a broken run from hanging.
        std::promise<void> armed;
        std::thread opener;
        if (gate)
            opener = std::thread([&gate, done = armed.get_future()] {
                done.wait_for(std::chrono::seconds(20));
                gate->waitUntilHeld();
                gate->open();
            });
        bool armedYet = false;
        LoadScene::registerSceneCreator(SceneType::Shop, [this](int) -> Scene* {
            built = Scene::create();
            return built;
        });
        built = nullptr;
        ASSERT_TRUE(LoadScene::handOver(SceneType::Shop, SceneType::Menu));
        int frame = 0;
        for (; frame < 300 && !(built && Director::getInstance()->getRunningScene() == built); ++frame) {
            LoadScene* layer = loader();
            // 100/90 percent a frame: the next frame fills the bar past 99.
            if (gate && !armedYet && layer && layer->getProgressBar()->getPercentage() > 97.5f) {
                armedYet = true;
                armed.set_value();
            }
            frames(1);
        }
        if (!armedYet) armed.set_value();
        if (opener.joinable()) opener.join();
        shownAt[slow ? 1 : 0] = frame;
        ASSERT_NE(shopTexture(), nullptr);
        EXPECT_TRUE(canvas->renderer().hasUploaded(*shopTexture()));
        // Back to the menu, which unloads the sheet, so that the next round loads it afresh.
        ASSERT_TRUE(showNext(SceneType::Menu, SceneType::Shop, 2000));
        ASSERT_EQ(shopTexture(), nullptr);
    }
    EXPECT_GT(shownAt[0], 80);
    EXPECT_EQ(shownAt[1], shownAt[0]);
    Director::getInstance()->setRenderer(nullptr);
}

// A frame that has already run long (it built the next screen, say) sends no pixels, so
// that a slice does not take it over its time; the next one sends them whatever it cost,
// so that a slow machine still gets its pictures.
TEST_F(TextureLoadingTest, AFrameAlreadyLongSendsNothingButTheNextOneDoes) {
    const Image pattern = testenv::patternImage(16, 64);
    testenv::writeFile(dir + "/Resources/late.pvr.ccz", testenv::makeCcz(testenv::makePvr(pattern)));
    Texture* texture = TextureCache::instance().addImage("late.pvr.ccz");
    ASSERT_NE(texture, nullptr);
    ASSERT_TRUE(testenv::waitForDecodes());
    SdlRenderer& renderer = canvas->renderer();
    TextureCache::instance().setBusyFrameMs(1000.0 / 60 / 4);
    const struct {
        double msIntoFrame;
        bool sends;
    } frames[] = {{1, true}, {10, false}, {10, true}, {10, false}, {1, true}};
    long uploads = renderer.textureUploads();
    for (const auto& f : frames) {
        SCOPED_TRACE(std::to_string(f.msIntoFrame) + " ms into the frame");
        texture->setRendererData(nullptr, nullptr);  // to be sent again
        if (!texture->isDecoded()) texture->startDecode();
        ASSERT_TRUE(testenv::waitForDecodes());
        TextureCache::instance().update(&renderer, f.msIntoFrame);
        EXPECT_EQ(renderer.textureUploads() > uploads, f.sends);
        uploads = renderer.textureUploads();
    }
}

// A texture is sent in bands of rows, at most the budget a frame (making the copy counts
// as the texture's size, so only a row goes with it), and the picture drawn from the bands
// is the one drawn from a texture sent whole.
TEST_F(TextureLoadingTest, UploadsAreSlicedToTheBudgetAndJoinExactly) {
    const Image pattern = testenv::patternImage(16, 64);  // 64 bytes a row, 4 KiB in all
    testenv::writeFile(dir + "/Resources/band.pvr.ccz", testenv::makeCcz(testenv::makePvr(pattern)));
    struct Case {
        size_t budget;
        long slices;  // the creation frame's row, then full bands
    } cases[] = {
        {size_t(1) << 20, 1},  // whole in one frame
        {1024, 5},            // 1 row, then 16 rows a frame: 1 + 4
        {0, 64},              // a row a frame
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("budget " + std::to_string(c.budget));
        auto target = SoftwareCanvas::create(960, 640);
        ASSERT_NE(target, nullptr);
        Director::getInstance()->setRenderer(&target->renderer());
        TextureCache::instance().setUploadBudget(c.budget);
        Texture* texture = TextureCache::instance().addImage("band.pvr.ccz");
        ASSERT_NE(texture, nullptr);
        ASSERT_TRUE(testenv::waitForDecodes());
        long frameCount = 0;
        while (!target->renderer().hasUploaded(*texture) && frameCount < 200) {
            EXPECT_FALSE(TextureCache::instance().loadsReady());
            frames(1);
            ++frameCount;
            EXPECT_EQ(target->renderer().textureUploads(), frameCount);  // one band a frame
        }
        EXPECT_EQ(frameCount, c.slices);
        EXPECT_TRUE(TextureCache::instance().loadsReady());
        EXPECT_FALSE(texture->isDecoded());  // the renderer has its copy; the pixels are freed

        // Drawn at 1:1 in the lower-left corner: the bands join into the picture exactly.
        Scene* scene = runScene();
        Sprite* sprite = Sprite::createWithTexture(texture);
        sprite->setAnchorPoint(Vec2(0, 0));
        scene->addChild(sprite);
        Director::getInstance()->drawScene();
        Image drawn = target->readPixels();
        EXPECT_EQ(target->renderer().textureUploads(), c.slices);  // drawing sent nothing more
        int wrong = 0;
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 16; ++x) {
                const uint8_t* want = &pattern.rgba[(size_t(y) * 16 + size_t(x)) * 4];
                Color4B got = rendertest::pixel(drawn, x, 640 - 64 + y);
                // Opaque where the pattern is; below, the cleared black shows through.
                if (rendertest::distance(got, rendertest::blend(Color3B(want[0], want[1], want[2]),
                                                                Color3B(0, 0, 0), want[3])) > 1)
                    ++wrong;
            }
        EXPECT_EQ(wrong, 0);
        Director::getInstance()->setRenderer(nullptr);
        testenv::resetEngine();
        TextureCache::instance().removeAllTextures();
    }
}

}  // namespace
