// The loading screen as the player sees it: the real launch on the stand-in pack's
// "Loading" sheet, headless, drawn by the software renderer after a number of frames and
// compared with a small committed reference; and its bar's filled width following the
// percentage from frame to frame.
//
// After a deliberate change to the pack's loading pictures, rewrite the reference with
// BRIGHTFALL_UPDATE_REFERENCES=1 (and look at it).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "RenderSupport.h"
#include "engine/base/Random.h"
#include "engine/core/Director.h"
#include "engine/io/AssetLocator.h"
#include "engine/render/SoftwareCanvas.h"
#include "engine/scene/FrameCache.h"
#include "engine/scene/ProgressTimer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/TextureCache.h"
#include "game/shell/AppDelegate.h"
#include "game/shell/LoadScene.h"
#include "support/EngineFixture.h"
#include "support/TestEnvironment.h"

using namespace engine;

namespace {

// Box-filtered to a factor smaller, so that the committed reference stays small.
Image shrink(const Image& in, int factor) {
    Image out;
    out.width = in.width / factor;
    out.height = in.height / factor;
    out.rgba.resize(size_t(out.width) * size_t(out.height) * 4);
    for (int y = 0; y < out.height; ++y)
        for (int x = 0; x < out.width; ++x)
            for (int k = 0; k < 4; ++k) {
                int sum = 0;
                for (int dy = 0; dy < factor; ++dy)
                    for (int dx = 0; dx < factor; ++dx)
                        sum += in.rgba[(size_t(y * factor + dy) * size_t(in.width) + size_t(x * factor + dx)) * 4 +
                                       size_t(k)];
                out.rgba[(size_t(y) * size_t(out.width) + size_t(x)) * 4 + size_t(k)] =
                    uint8_t(sum / (factor * factor));
            }
    return out;
}

class LoadingScreenTest : public testenv::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        AssetLocator::instance().reset();
        AssetLocator::instance().setRoot(testenv::assetDir());
        setRandomIntSource([](int, int) { return 35; });
        canvas = SoftwareCanvas::create(960, 640);
        ASSERT_NE(canvas, nullptr);
        ASSERT_TRUE(app.launch());
    }
    void TearDown() override {
        EngineTest::TearDown();
        setRandomIntSource({});
        FrameCache::instance().removeAll();
        TextureCache::instance().removeAllTextures();
        AssetLocator::instance().reset();
    }
    Image screen() {
        Director::getInstance()->setRenderer(&canvas->renderer());
        Director::getInstance()->drawScene();
        Director::getInstance()->setRenderer(nullptr);
        return canvas->readPixels();
    }
    float percentage() const {
        Scene* s = Director::getInstance()->getRunningScene();
        auto* layer = s ? dynamic_cast<LoadScene*>(s->getChildByTag(LoadScene::LOAD_LAYER_TAG)) : nullptr;
        return layer ? layer->getProgressBar()->getPercentage() : -1;
    }
    // Pixels of the bar's middle row (design y 250) that differ from the screen drawn
    // before the bar had anything to show.
    int filledWidth(const Image& image) const {
        int n = 0;
        for (int x = 0; x < 960; ++x)
            if (rendertest::distance(rendertest::pixel(image, x, 640 - 250), rendertest::pixel(empty, x, 640 - 250)) >
                0)
                ++n;
        return n;
    }

    AppDelegate app;
    std::unique_ptr<SoftwareCanvas> canvas;
    Image empty;
};

}  // namespace

TEST_F(LoadingScreenTest, LooksLikeTheReferenceHalfWayThroughTheBar) {
    frames(47);  // the switch, the bar starting at 0, then 45 steps of 1/60 s: 50 percent
    ASSERT_NEAR(percentage(), 50, 0.01);
    Image small = shrink(screen(), 8);
    const std::string reference = testenv::fixture("render/loading_screen_120x80.png");
    if (std::getenv("BRIGHTFALL_UPDATE_REFERENCES")) {
        std::filesystem::create_directories(std::filesystem::path(reference).parent_path());
        ASSERT_TRUE(writePng(reference, small));
    }
    Image want = decodeImage(reference);
    ASSERT_EQ(want.width, small.width);
    ASSERT_EQ(want.height, small.height);
    int worst = 0, off = 0;
    for (size_t i = 0; i < small.rgba.size(); ++i) {
        int d = std::abs(int(small.rgba[i]) - int(want.rgba[i]));
        worst = std::max(worst, d);
        if (d > 4) ++off;
    }
    // Edges may move by a pixel between SDL versions; the layout may not.
    EXPECT_LE(worst, 40);
    EXPECT_LE(off, 24) << "channels off by more than 4 (worst " << worst << "): if the pack's loading pictures "
                          "changed on purpose, rewrite " << reference << " with BRIGHTFALL_UPDATE_REFERENCES=1";
}

TEST_F(LoadingScreenTest, TheBarFillsFromTheLeftAsThePercentageGrows) {
    frames(2);  // entered, the bar at 0
    ASSERT_EQ(percentage(), 0);
    empty = screen();
    int previous = 0;
    for (int at : {10, 30, 60, 80}) {
        frames(at - int(Director::getInstance()->getTotalFrames()));
        Image image = screen();
        const int width = filledWidth(image);
        const float p = percentage();
        SCOPED_TRACE("frame " + std::to_string(at) + ", " + std::to_string(p) + " percent");
        EXPECT_NEAR(width, 500 * p / 100, 3);
        EXPECT_GT(width, previous);
        previous = width;
        // From the bar's left end (design x 230) on, with nothing beyond the filled part.
        const int row = 640 - 250;
        EXPECT_GT(rendertest::distance(rendertest::pixel(image, 232, row), rendertest::pixel(empty, 232, row)), 0);
        const int beyond = 230 + int(500 * p / 100) + 4;
        EXPECT_EQ(rendertest::distance(rendertest::pixel(image, beyond, row), rendertest::pixel(empty, beyond, row)), 0);
    }
}
