// Whole frames of the real game, timed one by one, over a player's path: the launch, the
// menu, the shop, the level map, the level of map 7 until its boss is on screen and
// throwing, then a lost game, its conversation and the hand-over that follows it. Each
// renderer runs in turn, each in a fresh process of this program:
//   headless  no renderer (what the tests and the headless program run);
//   software  the software canvas (SDL's software renderer into a plain surface);
//   window    a real window (the GL renderer under X); with no DISPLAY an Xvfb is started
//             for it and stopped afterwards.
// The game runs at fixed 1/60 s steps. A frame's time is the director's frame plus, in the
// window, the present. As in the game's program, the runs that draw decode their pictures
// ahead; the software run waits for those decodes in its loading screens, so that it gives
// the same frames whatever the clock. In the hand-overs the runs that draw keep the
// program's pace of 60 frames a second, so the loading bar lasts its 1.5 s as it does for
// a player and the decodes run beside it; elsewhere frames follow each other at once. Printed on stdout, one figure a line:
//   frames <renderer> handover-worst-ms <x>       worst frame of every hand-over: from the
//                                                 touch (or the fatal hit) to one second
//                                                 after the next screen is up
//   frames <renderer> boss-median-ms <x>          median frame with the boss on screen
//   frames <renderer> boss-step-median-ms <x>     median Box2D step of those frames
//   frames <renderer> store-in-frame-max-ms <x>   longest end-of-frame store commit (what
//                                                 the frame spends after its last end hook)
// Targets on the development machine: no hand-over frame over 16.7 ms on any renderer; a
// drawn boss frame median at most 2.5 ms in the window and on the software canvas; the
// store's part of a frame at most 0.2 ms; the headless boss frame at most 1.3 times its
// step. Details of each hand-over, and every hand-over frame over 16.7 ms, go to stderr.
//
// With BRIGHTFALL_BENCH_SNAPSHOTS=DIR the software run also writes the canvas as PNG at the
// end of each hand-over and every 100th boss frame: the run is seeded, so two builds that
// draw alike write the same files.
//
//   bench_frames                     all three renderers
//   bench_frames --renderer NAME     one of them, in this process
#include <box2d/box2d.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <SDL.h>

#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/core/Director.h"
#include "engine/core/View.h"
#include "engine/input/EventDispatcher.h"
#include "engine/io/AssetLocator.h"
#include "engine/io/Image.h"
#include "engine/render/SoftwareCanvas.h"
#include "engine/render/WindowView.h"
#include "engine/scene/Scene.h"
#include "engine/scene/TextureCache.h"
#include "engine/services/AudioEngine.h"
#include "engine/services/HttpClient.h"
#include "engine/services/KeyValueStore.h"
#include "engine/services/RecordingHttpTransport.h"
#include "engine/services/SaveLocation.h"
#include "engine/services/SilentAudioBackend.h"
#include "engine/text/FontLibrary.h"
#include "engine/ui/Button.h"
#include "game/frontend/Dialogue.h"
#include "game/frontend/LevelScene.h"
#include "game/frontend/MenuScene.h"
#include "game/gameplay/AmKhiMonster.h"
#include "game/gameplay/GameScene.h"
#include "game/gameplay/Monster.h"
#include "game/gameplay/Ninja.h"
#include "game/gameplay/SceneController.h"
#include "game/shell/AppDelegate.h"
#include "game/shell/LoadScene.h"
#include "game/shop/ShopScene.h"

namespace shop {
extern engine::Button* btnNext;
}

namespace {

using Clock = std::chrono::steady_clock;
using engine::Vec2;

constexpr float kStep = 1.0f / 60.0f;
constexpr int kSettleFrames = 60;   // frames watched after a screen is up
constexpr int kBossFrames = 600;    // boss frames timed
constexpr int kLevelMap = 7;
constexpr double kBudgetMs = 1000.0 / 60;  // a hand-over frame longer than this is listed on stderr

struct Quiet : engine::LogSink {
    void write(const std::string&) override {}
};

double ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

double median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::nth_element(v.begin(), v.begin() + long(v.size() / 2), v.end());
    return v[v.size() / 2];
}

// One renderer's run of the path.
class PathRun {
public:
    explicit PathRun(std::string renderer) : renderer_(std::move(renderer)) {}

    int run() {
        if (!setUp()) return 1;
        bool ok = walk();
        tearDown();
        if (!ok) return 1;
        const std::string& r = renderer_;
        std::printf("frames %s handover-worst-ms %.2f\n", r.c_str(), handoverWorst_);
        std::printf("frames %s boss-median-ms %.3f\n", r.c_str(), median(bossFrames_));
        std::printf("frames %s boss-step-median-ms %.3f\n", r.c_str(), median(bossSteps_));
        std::printf("frames %s store-in-frame-max-ms %.3f\n", r.c_str(), storeMax_);
        std::fflush(stdout);
        return 0;
    }

private:
    bool setUp() {
        engine::setLogSink(&quiet_);
        engine::seedRandomInt(20240601);
        if (const char* dir = std::getenv("BRIGHTFALL_BENCH_SNAPSHOTS")) snapshots_ = dir;
        engine::AssetLocator::instance().setRoot(BRIGHTFALL_ASSET_DIR);
        char dir[] = "/tmp/bench-frames-XXXXXX";
        if (!mkdtemp(dir)) return fail("cannot make a save folder");
        saveDir_ = dir;
        // A returning player: named, intro and shop tutorial seen, every map open, the
        // best armour on. The store is opened again afterwards, as a new run finds its save.
        engine::KeyValueStore::setInstance(engine::openSaveStore(saveDir_));
        auto& store = engine::KeyValueStore::instance();
        store.setStringForKey("userNameKey", "Bench");
        store.setIntegerForKey("ShowIntro", 1);
        store.setBoolForKey("ShowHelp", true);
        store.setIntegerForKey("CURRENT_MAP", kLevelMap);
        store.setIntegerForKey("NINJA_GIAP", 3);
        store.setIntegerForKey("NINJA_GIAP_SELECTED", 3);
        store.flush();
        engine::KeyValueStore::setInstance(engine::openSaveStore(saveDir_));

        engine::AudioEngine::instance().useBackend(std::make_unique<engine::SilentAudioBackend>());
        // Requests wait for ever, nothing reaches the network.
        http_ = std::make_unique<engine::RecordingHttpTransport>();
        if (renderer_ != "headless") engine::FontLibrary::instance().setUseFontMetrics(true);
        if (renderer_ == "window") {
            if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return fail(std::string("no display: ") + SDL_GetError());
            engine::View::setFactory(
                [](const std::string& title) -> engine::View* { return engine::WindowView::create(title); });
        }
        auto* director = engine::Director::getInstance();
        // The store's commit is the frame's very last step; this hook, added last, runs just
        // before it.
        director->addFrameEndHook([this] { commitStart_ = Clock::now(); });
        // As the game's program does: a run that draws decodes its pictures ahead; the
        // software run, whose snapshots must not depend on the clock, waits for them in
        // its loading screens.
        engine::TextureCache::instance().setDecodeAhead(renderer_ != "headless");
        engine::TextureCache::instance().setWaitForDecodes(renderer_ == "software");
        app_ = std::make_unique<AppDelegate>();
        if (!app_->launch()) return fail("the game did not launch");
        if (renderer_ == "software") {
            canvas_ = engine::SoftwareCanvas::create(960, 640);
            if (!canvas_) return fail("no software canvas");
            director->setRenderer(&canvas_->renderer());
        } else if (renderer_ == "window") {
            window_ = dynamic_cast<engine::WindowView*>(director->getView());
            if (!window_) return fail("no window opened");
            director->setRenderer(&window_->renderer());
            std::fprintf(stderr, "window: %s renderer\n", window_->renderer().driverName().c_str());
        }
        return true;
    }

    void tearDown() {
        auto* director = engine::Director::getInstance();
        director->shutdown();
        engine::HttpClient::destroyInstance();
        http_.reset();
        director->setRenderer(nullptr);
        director->setView(nullptr);
        engine::View::setFactory({});
        canvas_.reset();
        app_.reset();
        engine::AudioEngine::instance().shutdown();
        engine::KeyValueStore::setInstance(nullptr);
        std::error_code ignored;
        std::filesystem::remove_all(saveDir_, ignored);
        SDL_Quit();
        engine::setLogSink(nullptr);
    }

    bool fail(const std::string& why) {
        std::fprintf(stderr, "bench_frames %s: %s\n", renderer_.c_str(), why.c_str());
        return false;
    }

    // One frame, timed; the store's part and the world's step are noted.
    double frame() {
        auto* director = engine::Director::getInstance();
        const auto t0 = Clock::now();
        if (window_) {
            SDL_Event e;
            while (SDL_PollEvent(&e)) {
            }
        }
        commitStart_ = {};
        director->frame(kStep);
        const auto drawn = Clock::now();
        if (canvas_ && !snapshotName_.empty()) {
            // Timed only as far as the draw: the read-back is not a frame's work.
            const std::string file = snapshots_ + "/" + snapshotName_ + ".png";
            snapshotName_.clear();
            engine::writePng(file, canvas_->readPixels());
            ++frames_;
            return ms(drawn - t0);
        }
        if (canvas_) canvas_->renderer().finishFrame();
        if (window_) window_->present();
        const auto t1 = Clock::now();
        if (commitStart_ != Clock::time_point()) storeMax_ = std::max(storeMax_, ms(drawn - commitStart_));
        ++frames_;
        return ms(t1 - t0);
    }

    // A frame of a hand-over: on the runs that draw, the next one starts 1/60 s after this
    // one did, as in the program's window loop.
    double pacedFrame() {
        const auto started = Clock::now();
        const double f = frame();
        if (renderer_ != "headless") std::this_thread::sleep_until(started + std::chrono::microseconds(16667));
        return f;
    }

    static engine::Scene* scene() { return engine::Director::getInstance()->getRunningScene(); }

    // A screen is up: no switch pending and no loading layer showing.
    static bool screenUp() {
        engine::Scene* s = scene();
        return s && !engine::Director::getInstance()->getPendingScene() &&
               !s->getChildByTag(LoadScene::LOAD_LAYER_TAG);
    }

    template <typename T>
    static T* layerOf() {
        if (!screenUp()) return nullptr;
        for (engine::Node* c : scene()->getChildren())
            if (auto* t = dynamic_cast<T*>(c)) return t;
        return nullptr;
    }

    // Runs frames (acting through act before each) until done says so, then a second more;
    // the worst frame counts as one hand-over's.
    bool handOver(const char* name, const std::function<bool()>& done, int cap,
                  const std::function<void(int)>& act = {}) {
        double worst = 0;
        int i = 0;
        for (; i < cap && !done(); ++i) {
            if (act) act(i);
            const double f = pacedFrame();
            if (f > kBudgetMs) std::fprintf(stderr, "  %s: frame %d over budget, %.2f ms\n", name, i, f);
            worst = std::max(worst, f);
        }
        if (i == cap) return fail(std::string("the ") + name + " hand-over never finished");
        for (int k = 0; k < kSettleFrames; ++k) {
            if (k == kSettleFrames - 1) snapshot(name);
            const double f = pacedFrame();
            if (f > kBudgetMs)
                std::fprintf(stderr, "  %s: frame %d over budget, %.2f ms\n", name, i + k, f);
            worst = std::max(worst, f);
        }
        std::fprintf(stderr, "%s %s: worst frame %.2f ms over %d frames\n", renderer_.c_str(), name, worst,
                     i + kSettleFrames);
        handoverWorst_ = std::max(handoverWorst_, worst);
        return true;
    }

    // Asks for the next frame's canvas to be written, when snapshots were asked for.
    void snapshot(std::string name) {
        if (snapshots_.empty() || !canvas_) return;
        std::replace(name.begin(), name.end(), ' ', '-');
        snapshotName_ = name;
    }

    static void tap(const Vec2& at, int id) {
        engine::EventDispatcher::instance().queueTouch(id, engine::TouchPhase::Began, at);
        engine::EventDispatcher::instance().queueTouch(id, engine::TouchPhase::Ended, at);
    }

    // The scripted player of the level: a jump every 0.6 s, a throw every 0.15 s, the skill
    // when charged; kept on his feet and his health topped up so that he sees the boss.
    static void play(int frame) {
        GameScene* level = GameScene::getInstance();
        if (!level || level->getGameState() != GameScene::GameState::Playing) return;
        if (frame % 36 == 0) tap(Vec2(150, 300), 1);  // the left half jumps
        if (frame % 9 == 4) tap(Vec2(700, 300), 2);   // the right half throws
        if (frame % 30 == 15 && level->getSpecialSkillCount() > 0) tap(Vec2(880, 120), 3);  // the skill button
        Ninja* hero = GameScene::getNinja();
        if (!hero) return;
        if (hero->getPositionY() < 150 || hero->getPositionX() < 120) {
            hero->getBody()->SetTransform(b2Vec2(200.0f / 32, 450.0f / 32), 0);
            hero->getBody()->SetLinearVelocity(b2Vec2(0, 0));
        }
        hero->setNinjaHeath(hero->getHeathIndexByArmor(hero->getLoaiGiap()));
    }

    // The boss is on screen and has thrown at least once.
    static bool bossThrowing() {
        GameScene* level = GameScene::getInstance();
        Monster* boss = level && level->getSceneController() ? level->getSceneController()->getBoss() : nullptr;
        if (!boss || !boss->getParent()) return false;
        if (boss->convertToWorldSpace(Vec2()).x > 960) return false;
        for (engine::Node* c : boss->getParent()->getChildren())
            if (dynamic_cast<AmKhiMonster*>(c)) return true;
        return false;
    }

    bool walk() {
        const auto start = Clock::now();
        if (!handOver("launch", [] { return layerOf<MenuScene>() != nullptr; }, 600)) return false;
        if (!handOver("menu to shop", [] { return layerOf<ShopScene>() != nullptr; }, 600,
                      [](int i) {
                          if (i == 0) tap(Vec2(700, 320), 0);  // play
                      }))
            return false;
        if (!handOver("shop to level map", [] { return layerOf<LevelScene>() != nullptr; }, 600, [](int i) {
                if (i == 0 && shop::btnNext) {
                    const engine::Size s = shop::btnNext->getContentSize();
                    tap(shop::btnNext->convertToWorldSpace(Vec2(s.width / 2, s.height / 2)), 0);
                }
            }))
            return false;
        if (!handOver("level map to level", [] { return GameScene::getInstance() && screenUp(); }, 600,
                      [](int i) {
                          if (i == 0) tap(Vec2(680, 523), 0);  // map 7's flag
                      }))
            return false;
        int played = kSettleFrames;  // the level ran through the hand-over's last second

        // Play until the boss is on screen and throwing (about 90 s in), then time its fight.
        int cap = 60 * 150;
        for (; cap > 0 && !bossThrowing(); --cap) {
            play(played++);
            frame();
        }
        if (cap == 0) return fail("the boss never came on screen throwing");
        for (int i = 0; i < kBossFrames; ++i) {
            play(played++);
            const double f = frame();
            GameScene* level = GameScene::getInstance();
            if (!level || level->getGameState() != GameScene::GameState::Playing) break;
            bossFrames_.push_back(f);
            if (i % 100 == 0) snapshot("boss " + std::to_string(i));
            if (b2World* world = GameScene::getWorld()) bossSteps_.push_back(world->GetProfile().step);
        }
        if (bossFrames_.size() < kBossFrames / 2) return fail("the boss fight ended early");

        // A fatal hit, the game over and its conversation.
        if (!handOver("game over to conversation",
                      [] {
                          GameScene* level = GameScene::getInstance();
                          return level && level->getGameState() == GameScene::GameState::Over &&
                                 level->getDialogGame() != nullptr;
                      },
                      600,
                      [](int i) {
                          if (i == 0) GameScene::getNinja()->collisionAmKhiMonster(1e6f);
                      }))
            return false;
        if (!handOver("conversation to shop", [] { return layerOf<ShopScene>() != nullptr; }, 1200,
                      [](int i) {
                          if (i % 30 == 0) tap(Vec2(830, 95), 4);  // the conversation's next button
                      }))
            return false;
        std::fprintf(stderr, "%s: %ld frames in %.1f s\n", renderer_.c_str(), frames_,
                     ms(Clock::now() - start) / 1000);
        return true;
    }

    std::string renderer_;
    Quiet quiet_;
    std::string saveDir_, snapshots_, snapshotName_;
    std::unique_ptr<engine::RecordingHttpTransport> http_;
    std::unique_ptr<AppDelegate> app_;
    std::unique_ptr<engine::SoftwareCanvas> canvas_;
    engine::WindowView* window_ = nullptr;
    Clock::time_point commitStart_;
    long frames_ = 0;
    double handoverWorst_ = 0, storeMax_ = 0;
    std::vector<double> bossFrames_, bossSteps_;
};

// An Xvfb of our own, on a display number it picks itself; stopped by its pid.
class OwnXvfb {
public:
    bool start() {
        int fds[2];
        if (pipe(fds) != 0) return false;
        pid_ = fork();
        if (pid_ == 0) {
            close(fds[0]);
            int null = open("/dev/null", O_WRONLY);
            if (null >= 0) {
                dup2(null, 1);
                dup2(null, 2);
            }
            const std::string fd = std::to_string(fds[1]);
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x800x24", "-nolisten", "tcp",
                   static_cast<char*>(nullptr));
            _exit(127);
        }
        close(fds[1]);
        if (pid_ < 0) {
            close(fds[0]);
            return false;
        }
        std::string number;
        char c;
        while (read(fds[0], &c, 1) == 1 && c != '\n') number += c;
        close(fds[0]);
        if (number.empty()) {
            stop();
            return false;
        }
        display_ = ":" + number;
        return true;
    }
    void stop() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
            pid_ = -1;
        }
    }
    ~OwnXvfb() { stop(); }
    const std::string& display() const { return display_; }

private:
    pid_t pid_ = -1;
    std::string display_;
};

// Runs this program again for one renderer; its figures go straight to our stdout.
int runChild(const char* self, const std::string& renderer, const std::string& display) {
    pid_t pid = fork();
    if (pid == 0) {
        if (!display.empty()) setenv("DISPLAY", display.c_str(), 1);
        execl(self, self, "--renderer", renderer.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    if (pid < 0) return 1;
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], "--renderer") == 0) {
        const std::string r = argv[2];
        if (r != "headless" && r != "software" && r != "window") {
            std::fprintf(stderr, "unknown renderer %s\n", r.c_str());
            return 2;
        }
        return PathRun(r).run();
    }
    if (argc != 1) {
        std::fprintf(stderr, "usage: %s [--renderer headless|software|window]\n", argv[0]);
        return 2;
    }
    int status = 0;
    for (const char* r : {"headless", "software"})
        if (runChild("/proc/self/exe", r, "") != 0) status = 1;
    OwnXvfb xvfb;
    std::string display;
    const char* existing = std::getenv("DISPLAY");
    if (!existing || !*existing) {
        if (!xvfb.start()) {
            std::fprintf(stderr, "bench_frames: no DISPLAY and no Xvfb could be started\n");
            return 1;
        }
        display = xvfb.display();
    }
    if (runChild("/proc/self/exe", "window", display) != 0) status = 1;
    return status;
}
