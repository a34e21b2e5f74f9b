// Desktop input: window pixels become design-space touches whatever the window's size,
// the mouse is touch 0 and fingers touches of their own, keys map to the engine's codes
// without repeats, the window's comings and goings reach the application once per change,
// and nothing typed or clicked while the loop is stopped arrives after it restarts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Director.h"
#include "engine/core/View.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListener.h"
#include "engine/input/SdlInput.h"
#include "engine/input/Touch.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

// Stops and starts the loop as the game's delegate does, and counts the calls.
class CountingApp : public Application {
public:
    bool applicationDidFinishLaunching() override { return true; }
    // Really stopping the loop matters: the test of dropped input depends on it, not just on the
    // count.
    void applicationDidEnterBackground() override {
        ++background;
        Director::getInstance()->stopAnimation();
    }
    void applicationWillEnterForeground() override {
        ++foreground;
        Director::getInstance()->startAnimation();
    }
    int background = 0, foreground = 0;
};

// One touch callback as the listener got it, with its place in design space. The order in the
// vector is the order of delivery.
struct Seen {
    int id;
    char phase;  // 'b', 'm', 'e'
    Vec2 at;
};

// Feeds hand-made SDL events straight into SdlInput and records what a scene's listeners receive,
// so no real window is needed. Tests run a frame between handling touches or keys and reading the
// records, while window changes are checked right after handle().
class SdlInputTest : public testenv::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Scene* scene = runScene();
        auto* touches = EventListenerTouchOneByOne::create();
        touches->onTouchBegan = [this](Touch* t, Event*) {
            seen.push_back({t->getID(), 'b', t->getLocation()});
            // Returning true claims the touch, so that its moves and its end come to this listener
            // too.
            return true;
        };
        touches->onTouchMoved = [this](Touch* t, Event*) { seen.push_back({t->getID(), 'm', t->getLocation()}); };
        touches->onTouchEnded = [this](Touch* t, Event*) { seen.push_back({t->getID(), 'e', t->getLocation()}); };
        EventDispatcher::instance().addEventListenerWithSceneGraphPriority(touches, scene);
        auto* keyboard = EventListenerKeyboard::create();
        // Keys are recorded by their numeric code, such as "down 6", which ties the expected
        // strings to the enum's values.
        keyboard->onKeyPressed = [this](KeyCode k, Event*) { keys.push_back("down " + std::to_string(int(k))); };
        keyboard->onKeyReleased = [this](KeyCode k, Event*) { keys.push_back("up " + std::to_string(int(k))); };
        EventDispatcher::instance().addEventListenerWithSceneGraphPriority(keyboard, scene);
    }

    // The default id matches the window that input is built for; another id stands for a foreign
    // window. The two numbers carry the new width and height in a size change and are unused by
    // the other events here.
    static SDL_Event window(Uint8 what, int a = 0, int b = 0, Uint32 id = 1) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.windowID = id;
        e.window.event = what;
        e.window.data1 = a;
        e.window.data2 = b;
        return e;
    }
    static SDL_Event mouse(Uint32 type, int x, int y, Uint32 which = 0) {
        SDL_Event e{};
        e.type = type;
        // Motion and button data share storage in SDL's event union, so the fields filled in must
        // be those of the event's type.
        if (type == SDL_MOUSEMOTION) {
            e.motion.which = which;
            e.motion.x = x;
            e.motion.y = y;
            e.motion.state = SDL_BUTTON_LMASK;
        } else {
            e.button.which = which;
            e.button.button = SDL_BUTTON_LEFT;
            e.button.x = x;
            e.button.y = y;
        }
        return e;
    }
    // SDL gives finger positions as fractions of the window, from 0 to 1 with y down, where the
    // mouse gives pixels.
    static SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        return e;
    }
    static SDL_Event key(Uint32 type, SDL_Keycode code, bool repeat = false) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.sym = code;
        e.key.repeat = repeat ? 1 : 0;
        return e;
    }

    SdlInput input{1};
    std::vector<Seen> seen;
    std::vector<std::string> keys;
};

}  // namespace

TEST_F(SdlInputTest, WindowPixelsBecomeDesignPointsAtAnyWindowSize) {
    struct Case {
        int w, h;
        int xs, ys;
        Vec2 design;
    };
    // Each axis scales on its own, with no bars kept at the sides, and y is flipped. In a 1440x480
    // window, pixel (720, 120) becomes x = 720 * 960 / 1440 = 480 and y = 640 - 120 * 640 / 480 =
    // 480.
    const Case cases[] = {
        {960, 640, 0, 0, {0, 640}},       {960, 640, 960, 640, {960, 0}},   {960, 640, 240, 160, {240, 480}},
        {1440, 480, 0, 480, {0, 0}},      {1440, 480, 720, 120, {480, 480}}, {1440, 480, 1080, 240, {720, 320}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h) + " at " + std::to_string(c.xs) + "," +
                     std::to_string(c.ys));
        // The resize must come before the mouse events, which are converted with the new frame
        // size.
        input.handle(window(SDL_WINDOWEVENT_SIZE_CHANGED, c.w, c.h));
        EXPECT_EQ(Director::getInstance()->getView()->getFrameSize(), Size(float(c.w), float(c.h)));
        // The records build up over the cases, so they are emptied before the count of three
        // below.
        seen.clear();
        input.handle(mouse(SDL_MOUSEBUTTONDOWN, c.xs, c.ys));
        // In the first case this moves from (0, 0) to (0, 0), and a move is still expected.
        input.handle(mouse(SDL_MOUSEMOTION, c.xs / 2, c.ys / 2));
        input.handle(mouse(SDL_MOUSEBUTTONUP, c.xs / 2, c.ys / 2));
        frames(1);
        ASSERT_EQ(seen.size(), 3u);
        EXPECT_EQ(seen[0].id, 0);
        EXPECT_EQ(seen[0].phase, 'b');
        EXPECT_NEAR(seen[0].at.x, c.design.x, 1e-3);
        EXPECT_NEAR(seen[0].at.y, c.design.y, 1e-3);
        EXPECT_EQ(seen[1].phase, 'm');
        // Halving the pixel x halves the design x. The same doesn't hold for y, which counts from
        // the bottom, so it isn't compared.
        EXPECT_NEAR(seen[1].at.x, c.design.x / 2, 1);
        EXPECT_EQ(seen[2].phase, 'e');
    }
}

TEST_F(SdlInputTest, FingersAreTouchesOfTheirOwnAndMouseCopiesOfThemAreIgnored) {
    // The window is twice the design size, so the finger at 0.25, 0.25 lies at pixel (480, 320),
    // just where the mouse copy below reports it, and at design (240, 480).
    input.handle(window(SDL_WINDOWEVENT_SIZE_CHANGED, 1920, 1280));
    input.handle(finger(SDL_FINGERDOWN, 101, 0.25f, 0.25f));
    input.handle(mouse(SDL_MOUSEBUTTONDOWN, 480, 320, SDL_TOUCH_MOUSEID));  // SDL's copy of the finger
    input.handle(finger(SDL_FINGERDOWN, 202, 0.75f, 0.5f));
    input.handle(finger(SDL_FINGERMOTION, 101, 0.5f, 0.25f));
    input.handle(finger(SDL_FINGERUP, 101, 0.5f, 0.25f));
    input.handle(finger(SDL_FINGERDOWN, 303, 0.1f, 0.9f));  // takes the freed id
    input.handle(mouse(SDL_MOUSEBUTTONDOWN, 96, 64));       // the real mouse, at the same time
    frames(1);
    ASSERT_EQ(seen.size(), 6u);
    // SDL's finger ids 101 and 202 become touches 1 and 2. Lifting 101 frees 1, which 303 then
    // takes, while 0 stays with the mouse. Seven touch and mouse events go in and six come out, in
    // order, as the copy is dropped.
    const struct {
        int id;
        char phase;
        Vec2 at;
    } want[] = {{1, 'b', {240, 480}}, {2, 'b', {720, 320}}, {1, 'm', {480, 480}},
                {1, 'e', {480, 480}}, {1, 'b', {96, 64}},   {0, 'b', {48, 608}}};
    for (size_t i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(seen[i].id, want[i].id);
        EXPECT_EQ(seen[i].phase, want[i].phase);
        // Fractions such as 0.1f aren't exact in binary, hence the tolerance.
        EXPECT_NEAR(seen[i].at.x, want[i].at.x, 1e-2);
        EXPECT_NEAR(seen[i].at.y, want[i].at.y, 1e-2);
    }
}

TEST_F(SdlInputTest, KeysMapToTheEngineCodesAndRepeatsAreNotDelivered) {
    const struct {
        SDL_Keycode sdl;
        KeyCode code;
    } cases[] = {{SDLK_ESCAPE, KeyCode::Escape},   {SDLK_AC_BACK, KeyCode::Back}, {SDLK_BACKSPACE, KeyCode::Backspace},
                 {SDLK_RETURN, KeyCode::Enter},    {SDLK_a, KeyCode::Other},      {SDLK_F1, KeyCode::Other}};
    for (const auto& c : cases) EXPECT_EQ(SdlInput::keyCodeFor(c.sdl), c.code) << c.sdl;
    // The numbers themselves are pinned because the strings compared below contain them.
    EXPECT_EQ(int(SdlInput::keyCodeFor(SDLK_ESCAPE)), 6);
    EXPECT_EQ(int(SdlInput::keyCodeFor(SDLK_BACKSPACE)), 7);

    // One press held through two repeats and then released must give a single down and a single
    // up.
    input.handle(key(SDL_KEYDOWN, SDLK_ESCAPE));
    input.handle(key(SDL_KEYDOWN, SDLK_ESCAPE, true));
    input.handle(key(SDL_KEYDOWN, SDLK_ESCAPE, true));
    input.handle(key(SDL_KEYUP, SDLK_ESCAPE));
    input.handle(key(SDL_KEYDOWN, SDLK_BACKSPACE));
    input.handle(key(SDL_KEYUP, SDLK_BACKSPACE));
    frames(1);
    EXPECT_EQ(keys, (std::vector<std::string>{"down 6", "up 6", "down 7", "up 7"}));
}

TEST_F(SdlInputTest, TheWindowGoingAndComingCallsTheApplicationOncePerChange) {
    // The app isn't passed to input: constructing it is enough for the window events to reach it.
    CountingApp app;
    // The counts are running totals after each step. The window is in front while it has focus and
    // is neither minimised nor hidden, so regaining focus while minimised changes nothing until
    // the restore. Hiding it and showing it again needs no focus event, and maximising ends a
    // minimised state just as restoring does.
    const struct {
        Uint8 event;
        int background, foreground;
    } steps[] = {
        {SDL_WINDOWEVENT_SHOWN, 0, 0},        // already in front: nothing
        {SDL_WINDOWEVENT_FOCUS_LOST, 1, 0},   // another window in front
        {SDL_WINDOWEVENT_MINIMIZED, 1, 0},    // still away
        {SDL_WINDOWEVENT_FOCUS_GAINED, 1, 0}, // focused but minimised
        {SDL_WINDOWEVENT_RESTORED, 1, 1},     // back
        {SDL_WINDOWEVENT_HIDDEN, 2, 1},
        {SDL_WINDOWEVENT_SHOWN, 2, 2},
        {SDL_WINDOWEVENT_MINIMIZED, 3, 2},
        {SDL_WINDOWEVENT_MAXIMIZED, 3, 3},
    };
    for (const auto& s : steps) {
        input.handle(window(s.event));
        EXPECT_EQ(app.background, s.background) << int(s.event);
        EXPECT_EQ(app.foreground, s.foreground) << int(s.event);
    }
    // Another window's events are not ours.
    input.handle(window(SDL_WINDOWEVENT_FOCUS_LOST, 0, 0, 2));
    // The window was in front after the last step, so a focus loss of its own would have raised
    // this to 4.
    EXPECT_EQ(app.background, 3);
}

TEST_F(SdlInputTest, NothingFromWhileTheLoopWasStoppedArrivesAfterIt) {
    CountingApp app;
    input.handle(mouse(SDL_MOUSEBUTTONDOWN, 100, 100));  // a touch in progress at the stop
    // This frame delivers the began, so the touch is already known to the listener when the loop
    // stops.
    frames(1);
    ASSERT_EQ(seen.size(), 1u);
    // Losing focus makes CountingApp stop the loop, and the three events that follow fall into the
    // pause.
    input.handle(window(SDL_WINDOWEVENT_FOCUS_LOST));
    input.handle(key(SDL_KEYDOWN, SDLK_ESCAPE));
    input.handle(finger(SDL_FINGERDOWN, 7, 0.5f, 0.5f));
    // The release of the touch in progress is lost as well, so the listener never gets an end for
    // it.
    input.handle(mouse(SDL_MOUSEBUTTONUP, 100, 100));
    frames(1);
    input.handle(window(SDL_WINDOWEVENT_FOCUS_GAINED));
    input.handle(finger(SDL_FINGERUP, 7, 0.5f, 0.5f));       // its began was dropped
    input.handle(mouse(SDL_MOUSEMOTION, 120, 120));         // the cut-off touch stays cut off
    input.handle(mouse(SDL_MOUSEBUTTONUP, 120, 120));
    // Frames run after the restart, so anything held back during the pause would show up here.
    frames(2);
    // The one record is still the began from before the stop.
    EXPECT_EQ(seen.size(), 1u);
    EXPECT_TRUE(keys.empty());
    // A fresh touch after the restart arrives whole.
    input.handle(mouse(SDL_MOUSEBUTTONDOWN, 10, 10));
    input.handle(mouse(SDL_MOUSEBUTTONUP, 10, 10));
    frames(1);
    // One old record plus the new began and ended make three, so the cut-off touch doesn't block
    // the mouse's next one.
    EXPECT_EQ(seen.size(), 3u);
}

TEST_F(SdlInputTest, ClosingTheWindowAsksToQuit) {
    SDL_Event e{};
    e.type = SDL_QUIT;
    // A true result from handle() is the request to quit. Escape returns false, because it goes to
    // the game as a key and doesn't end the program by itself.
    EXPECT_TRUE(input.handle(e));
    EXPECT_FALSE(input.handle(key(SDL_KEYDOWN, SDLK_ESCAPE)));
}
