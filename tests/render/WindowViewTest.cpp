// The window under SDL's dummy video driver (no GL there, so no GPU is needed and the
// sanitizer run stays clean): the launch opens it through the view factory with the
// delegate's title at 960 x 640, resizable; the loading screen is drawn into it; and a
// resized window keeps the whole design space stretched over it.
#include <gtest/gtest.h>

#include "RenderSupport.h"
#include "engine/base/Random.h"
#include "engine/core/Director.h"
#include "engine/input/SdlInput.h"
#include "engine/io/AssetLocator.h"
#include "engine/render/WindowView.h"
#include "engine/scene/FrameCache.h"
#include "engine/scene/TextureCache.h"
#include "game/shell/AppDelegate.h"
#include "game/shell/LoadScene.h"
#include "platform/desktop/DesktopProgram.h"
#include "support/EngineFixture.h"
#include "support/TestEnvironment.h"

using namespace engine;

namespace {

class WindowViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        testenv::resetEngine();
        dir = testenv::makeTempDir("window");
        rendertest::writeLoadingSheet(dir);
        AssetLocator::instance().reset();
        AssetLocator::instance().setRoot(dir);
        View::setFactory([](const std::string& title) -> View* { return WindowView::create(title); });
    }
    void TearDown() override {
        View::setFactory({});
        testenv::resetEngine();  // the view, and with it the window, goes here
        FrameCache::instance().removeAll();
        TextureCache::instance().removeAllTextures();
        AssetLocator::instance().reset();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    // Runs frames as the desktop loop does and returns the last one's pixels, read before
    // it is presented.
    Image runFrames(WindowView& view, int n) {
        auto* director = Director::getInstance();
        director->setRenderer(&view.renderer());
        Image image;
        for (int i = 0; i < n; ++i) {
            director->frame(1.0f / 60);
            if (i + 1 < n) {
                view.present();
                continue;
            }
            view.renderer().finishFrame();
            int w = 0, h = 0;
            SDL_GetRendererOutputSize(view.renderer().sdl(), &w, &h);
            image.width = w;
            image.height = h;
            image.rgba.resize(size_t(w) * size_t(h) * 4);
            EXPECT_EQ(SDL_RenderReadPixels(view.renderer().sdl(), nullptr, SDL_PIXELFORMAT_RGBA32, image.rgba.data(),
                                           w * 4),
                      0);
            SDL_RenderPresent(view.renderer().sdl());
        }
        director->setRenderer(nullptr);
        return image;
    }
    std::string dir;
};

// The bar's drawn extent along a window row.
std::pair<int, int> barColumns(const Image& image, int row) {
    int first = -1, last = -1;
    for (int x = 0; x < image.width; ++x) {
        Color4B c = rendertest::pixel(image, x, row);
        if (rendertest::distance(c, rendertest::kBarFill) <= 2 || rendertest::distance(c, rendertest::kBarEdge) <= 2) {
            if (first < 0) first = x;
            last = x;
        }
    }
    return {first, last};
}

}  // namespace

TEST_F(WindowViewTest, TheLaunchOpensTheWindowAndTheLoadingScreenShowsInIt) {
    setRandomIntSource([](int, int) { return 35; });
    AppDelegate app;
    ASSERT_TRUE(app.launch());
    // The launch registered the screens; without them the loading screen stays up to be read.
    LoadScene::clearSceneCreators();
    auto* view = dynamic_cast<WindowView*>(Director::getInstance()->getView());
    ASSERT_NE(view, nullptr) << "the dummy driver opens windows";
    EXPECT_FALSE(view->isHeadless());
    EXPECT_STREQ(SDL_GetWindowTitle(view->window()), "My Game");
    EXPECT_TRUE(SDL_GetWindowFlags(view->window()) & SDL_WINDOW_RESIZABLE);
    int w = 0, h = 0;
    SDL_GetWindowSize(view->window(), &w, &h);
    EXPECT_EQ(w, 960);
    EXPECT_EQ(h, 640);
    EXPECT_EQ(view->getFrameSize(), Size(960, 640));

    // 2 + 90 frames: the bar is full (no next screen is built, so it stays).
    Image full = runFrames(*view, 92);
    EXPECT_EQ(barColumns(full, 640 - 250), std::make_pair(230, 729));

    // A wider, flatter window: the events bring the new size, and the design space is
    // stretched over the whole of it (aspect not kept).
    SDL_SetWindowSize(view->window(), 1200, 400);
    SdlInput input(view->windowId());
    SDL_Event e;
    while (SDL_PollEvent(&e)) input.handle(e);
    EXPECT_EQ(view->getFrameSize(), Size(1200, 400));
    Image wide = runFrames(*view, 1);
    ASSERT_EQ(wide.width, 1200);
    ASSERT_EQ(wide.height, 400);
    auto [first, last] = barColumns(wide, int(400 - 250 * 400 / 640.0f));
    EXPECT_NEAR(first, 230 * 1.25, 1.5);
    EXPECT_NEAR(last, 730 * 1.25 - 1, 1.5);
    setRandomIntSource({});
}

TEST_F(WindowViewTest, TheDesktopWindowCarriesTheGamesNameWhateverTitleTheLaunchAsksFor) {
    View::setFactory(createDesktopWindow);
    AppDelegate app;
    ASSERT_TRUE(app.launch());
    LoadScene::clearSceneCreators();
    auto* view = dynamic_cast<WindowView*>(Director::getInstance()->getView());
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->getTitle(), "My Game");
    EXPECT_STREQ(SDL_GetWindowTitle(view->window()), "Brightfall");
}
