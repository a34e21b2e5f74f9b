#include "platform/desktop/DesktopProgram.h"

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <utility>

#include <SDL.h>

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/View.h"
#include "engine/input/SdlInput.h"
#include "engine/io/AssetLocator.h"
#include "engine/render/SoftwareCanvas.h"
#include "engine/render/WindowView.h"
#include "engine/scene/TextureCache.h"
#include "engine/text/FontLibrary.h"
#include "engine/services/AudioEngine.h"
#include "engine/services/DesktopDeviceServices.h"
#include "engine/services/HttpClient.h"
#include "engine/services/KeyValueStore.h"
#include "engine/services/SaveLocation.h"
#include "game/shell/AppDelegate.h"
#include "platform/desktop/DesktopHost.h"
#include "platform/desktop/FrameClock.h"

namespace {

using Clock = std::chrono::steady_clock;

volatile std::sig_atomic_t g_stopRequested = 0;

void requestStop(int) { g_stopRequested = 1; }

double secondsNow() { return std::chrono::duration<double>(Clock::now().time_since_epoch()).count(); }

// Sleeps until the next frame is due; a loop that fell behind starts afresh rather than
// running frames back to back to catch up.
class Pacer {
public:
    void wait(double interval) {
        const auto step = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(interval));
        const auto now = Clock::now();
        next_ = next_ == Clock::time_point() ? now + step : next_ + step;
        if (next_ < now) next_ = now;
        else std::this_thread::sleep_until(next_);
    }

private:
    Clock::time_point next_;
};

// True when a window can be opened. A driver named in SDL_VIDEODRIVER is taken as asked;
// otherwise SDL's stand-in drivers (offscreen, dummy) mean there is no display to show on.
bool openDisplay() {
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    if (!asked && !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) {
        engine::logWarning("no display (neither DISPLAY nor WAYLAND_DISPLAY is set): running headless");
        return false;
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        engine::logWarning("no display (%s): running headless", SDL_GetError());
        return false;
    }
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!asked && driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0)) {
        engine::logWarning("no display (only SDL's %s driver): running headless", driver);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return false;
    }
    return true;
}

int runWindow(engine::WindowView& window, DesktopHost& host, engine::DesktopDeviceServices& device, long frames) {
    auto* director = engine::Director::getInstance();
    director->setRenderer(&window.renderer());
    engine::SdlInput input(window.windowId());
    FrameClock clock;
    Pacer pacer;
    bool quit = false;
    host.setWindow(window.window());
    host.setQuitHandler([&quit] { quit = true; });
    host.setPromptClosedHandler([&clock] { clock.skip(); });
    device.setWindow(window.window());
    device.setBoxClosedHandler([&clock] { clock.skip(); });
    for (long i = 0; !quit && (frames < 0 || i < frames); ++i) {
        SDL_Event e;
        while (SDL_PollEvent(&e))
            if (input.handle(e)) quit = true;
        if (quit) break;
        const uint64_t before = director->getTotalFrames();
        director->frame(clock.tick(secondsNow()));
        device.collectEnded();
        // A stopped loop drew nothing; leave the window as it was.
        if (director->getTotalFrames() != before) window.present();
        pacer.wait(director->getAnimationInterval());
    }
    host.setQuitHandler({});
    host.setPromptClosedHandler({});
    host.setWindow(nullptr);
    device.setBoxClosedHandler({});
    device.setWindow(nullptr);
    director->setRenderer(nullptr);
    return 0;
}

int runHeadless(long frames) {
    auto* director = engine::Director::getInstance();
    auto previousInt = std::signal(SIGINT, requestStop);
    auto previousTerm = std::signal(SIGTERM, requestStop);
    Pacer pacer;
    for (long i = 0; !g_stopRequested && (frames < 0 || i < frames); ++i) {
        director->frame(1.0f / 60.0f);
        // A counted run goes as fast as it can; an open-ended one keeps to real time.
        if (frames < 0) pacer.wait(1.0 / 60.0);
    }
    std::signal(SIGINT, previousInt);
    std::signal(SIGTERM, previousTerm);
    return 0;
}

bool writeScreenshot(const std::string& path) {
    auto* director = engine::Director::getInstance();
    const engine::Size design = director->getWinSize();
    auto canvas = engine::SoftwareCanvas::create(int(design.width), int(design.height));
    if (!canvas) return false;
    engine::Renderer* previous = director->getRenderer();
    director->setRenderer(&canvas->renderer());
    director->drawScene();
    director->setRenderer(previous);
    engine::Image image = canvas->readPixels();
    if (image.empty() || !engine::writePng(path, image)) return false;
    engine::log("screenshot written to %s", path.c_str());
    return true;
}

// The kind and level that a --start value names; false for anything else.
bool startScreen(const std::string& text, LoadScene::SceneType& kind, int& level) {
    using Kind = LoadScene::SceneType;
    static const std::pair<const char*, Kind> kNames[] = {{"menu", Kind::Menu},   {"shop", Kind::Shop},
                                                          {"map", Kind::Map},     {"highscore", Kind::HighScore},
                                                          {"help", Kind::Help}};
    level = 1;
    for (const auto& [name, k] : kNames) {
        if (text == name) {
            kind = k;
            return true;
        }
    }
    if (text.size() == 6 && text.compare(0, 5, "game:") == 0 && text[5] >= '1' && text[5] <= '7') {
        kind = Kind::Game;
        level = text[5] - '0';
        return true;
    }
    return false;
}

// Runs that draw decode their pictures ahead, on worker threads, as they are loaded, so
// that no frame waits for one. A headless run with a screenshot waits for those decodes in
// its loading screens, so that its frames never depend on the clock; a headless run
// without one reads picture sizes only.
void decodeAheadFor(bool window, bool screenshot) {
    auto& textures = engine::TextureCache::instance();
    textures.setDecodeAhead(window || screenshot);
    textures.setWaitForDecodes(!window && screenshot);
}

}  // namespace

engine::View* createDesktopWindow(const std::string& title) {
    return engine::WindowView::create(title, 960, 640, kWindowCaption);
}

bool isStartScreen(const std::string& text) {
    LoadScene::SceneType kind;
    int level;
    return startScreen(text, kind, level);
}

int runDesktop(const DesktopOptions& options) {
    if (!options.dataDir.empty()) engine::AssetLocator::instance().setRoot(options.dataDir);
    const std::string saveDir = options.saveDir.empty() ? engine::defaultSaveDirectory() : options.saveDir;
    engine::KeyValueStore::setInstance(engine::openSaveStore(saveDir));

    const bool display = !options.headless && openDisplay();
    // A run that draws measures its labels with the fonts it draws them in; a headless run
    // without a screenshot keeps the deterministic model.
    if (display || !options.screenshot.empty()) engine::FontLibrary::instance().setUseFontMetrics(true);
    if (display) {
        engine::AudioEngine::instance().openDefault();
        engine::View::setFactory(createDesktopWindow);
    }
    // Set before the launch, so that the loading screen's own sheet is decoded ahead too.
    decodeAheadFor(display, !options.screenshot.empty());
    DesktopHost host;
    engine::DesktopDeviceServices device;
    auto* director = engine::Director::getInstance();
    int status = 0;
    {
        AppDelegate app;
        LoadScene::SceneType first = LoadScene::SceneType::Menu;
        int level = 1;
        if (startScreen(options.start, first, level)) app.setFirstScreen(first, level);
        if (!app.launch()) {
            status = 1;
        } else {
            auto* window = dynamic_cast<engine::WindowView*>(director->getView());
            if (display && !window) {
                engine::logWarning("no window could be opened: running headless");
                engine::AudioEngine::instance().shutdown();
            }
            if (display && !window) decodeAheadFor(false, !options.screenshot.empty());
            status = window ? runWindow(*window, host, device, options.frames) : runHeadless(options.frames);
            if (!options.screenshot.empty() && !writeScreenshot(options.screenshot)) status = 1;
        }
        // The running scene exits and is released (its audio components stop the sound),
        // and the store flushes, while the window and the sound device still exist.
        director->shutdown();
    }
    // Joins the transfer thread (aborting what still runs) before the process goes.
    engine::HttpClient::destroyInstance();
    // Waits for the save's writer and closes the file.
    engine::KeyValueStore::destroyInstance();
    director->setRenderer(nullptr);
    director->setView(nullptr);
    engine::View::setFactory({});
    engine::AudioEngine::instance().shutdown();
    SDL_Quit();
    return status;
}
