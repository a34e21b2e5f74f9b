/*
 * Turns SDL events into queued touches and keys, text calls and application transitions. Mouse and
 * finger events go through touch, which converts the position and queues it, while keys are
 * offered to routeToTextInput first and queued only if it declines them. mouseDown_ and fingers_
 * link the phases of a touch. Window events set three flags, and the application is called only
 * when their combined result changes.
 */
#include "engine/input/SdlInput.h"

#include <algorithm>

#include "engine/core/Application.h"
#include "engine/core/Director.h"
#include "engine/core/View.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/TextInput.h"

namespace engine {

namespace {

bool loopRunning() { return Director::getInstance()->isAnimating(); }

}  // namespace

KeyCode SdlInput::keyCodeFor(SDL_Keycode key) {
    switch (key) {
        case SDLK_ESCAPE:
        case SDLK_AC_BACK: return KeyCode::Escape;
        case SDLK_BACKSPACE: return KeyCode::Backspace;
        case SDLK_RETURN:
        case SDLK_KP_ENTER: return KeyCode::Enter;
        case SDLK_SPACE: return KeyCode::Space;
        case SDLK_LEFT: return KeyCode::Left;
        case SDLK_RIGHT: return KeyCode::Right;
        case SDLK_UP: return KeyCode::Up;
        default: return KeyCode::Other;
    }
}

// Takes window pixels. Without a view there is nothing to convert them with, so the touch is
// dropped.
void SdlInput::touch(int id, TouchPhase phase, float xs, float ys) {
    View* view = Director::getInstance()->getView();
    if (!view || !loopRunning()) return;
    EventDispatcher::instance().queueTouch(id, phase, view->screenToDesign(xs, ys));
}

// Returns the id a finger already holds. An unknown finger gets a new id only when allocate is
// true, otherwise -1. If ids 1 and 3 are held, the next finger gets 2.
int SdlInput::fingerId(SDL_FingerID finger, bool allocate) {
    auto it = fingers_.find(finger);
    if (it != fingers_.end()) return it->second;
    if (!allocate) return -1;
    // The lowest id from 1 that no finger holds: id 0 is the mouse's.
    int id = 1;
    while (std::any_of(fingers_.begin(), fingers_.end(), [id](const auto& f) { return f.second == id; })) ++id;
    fingers_[finger] = id;
    return id;
}

bool SdlInput::handle(const SDL_Event& e) {
    switch (e.type) {
        case SDL_QUIT: return true;
        case SDL_WINDOWEVENT:
            if (windowId_ == 0 || e.window.windowID == windowId_) handleWindow(e.window);
            return false;
        case SDL_MOUSEBUTTONDOWN:
            // A second press while the button is held is ignored, so touch 0 does not begin twice.
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || mouseDown_) break;
            // Tested before mouseDown_ is set, so a press dropped by a stopped loop is not
            // followed by moves or an end.
            if (!loopRunning()) break;
            mouseDown_ = true;
            touch(0, TouchPhase::Began, float(e.button.x), float(e.button.y));
            break;
        case SDL_MOUSEMOTION:
            // Motion counts only between a press and its release, so hovering sends nothing.
            if (e.motion.which == SDL_TOUCH_MOUSEID || !mouseDown_) break;
            touch(0, TouchPhase::Moved, float(e.motion.x), float(e.motion.y));
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || !mouseDown_) break;
            mouseDown_ = false;
            touch(0, TouchPhase::Ended, float(e.button.x), float(e.button.y));
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            View* view = Director::getInstance()->getView();
            if (!view) break;
            const bool down = e.type == SDL_FINGERDOWN;
            // A finger put down while the loop is stopped gets no id, so its later motion and
            // release find -1 and are dropped.
            if (down && !loopRunning()) break;
            const int id = fingerId(e.tfinger.fingerId, down);
            if (id < 0) break;
            // Finger positions come as fractions of the window.
            const Size frame = view->getFrameSize();
            const TouchPhase phase = down ? TouchPhase::Began
                                          : e.type == SDL_FINGERUP ? TouchPhase::Ended : TouchPhase::Moved;
            // On an 800 by 600 frame, the fractions 0.5 and 0.25 become the point 400, 150.
            touch(id, phase, e.tfinger.x * frame.width, e.tfinger.y * frame.height);
            // The id is freed after the end has been queued, and the next finger down may take it.
            if (e.type == SDL_FINGERUP) fingers_.erase(e.tfinger.fingerId);
            break;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            // The text route comes before the repeat test, so repeats of a held Backspace still
            // reach the text box. Repeats it declines stop here.
            if (!loopRunning() || routeToTextInput(e.key) || e.key.repeat) break;
            EventDispatcher::instance().queueKey(keyCodeFor(e.key.keysym.sym), e.type == SDL_KEYDOWN);
            break;
        case SDL_TEXTINPUT:
            if (loopRunning()) TextInput::instance().insertText(e.text.text);
            break;
        default: break;
    }
    // A stop (from the background call, or by the game) forgets touches in progress; so do we.
    if (!loopRunning()) {
        mouseDown_ = false;
        fingers_.clear();
    }
    return false;
}

bool SdlInput::routeToTextInput(const SDL_KeyboardEvent& k) {
    const SDL_Keycode key = k.keysym.sym;
    if (key != SDLK_BACKSPACE && key != SDLK_RETURN && key != SDLK_KP_ENTER) return false;
    // Decided by where the press went, not by whether a text box is active now. If Return closed
    // the box, its release is still found in textKeys_ and kept from the key listeners.
    if (k.type == SDL_KEYUP) return textKeys_.erase(key) > 0;  // its press went to the text
    TextInput& text = TextInput::instance();
    if (!text.isActive()) return false;
    // Noted before the client is called, because the call may detach it. Inserting a repeat again
    // changes nothing.
    textKeys_.insert(key);
    // A held Backspace keeps deleting; a held Return ends the editing only once.
    if (key == SDLK_BACKSPACE) text.deleteBackward();
    else if (!k.repeat) text.returnKey();
    return true;
}

void SdlInput::handleWindow(const SDL_WindowEvent& w) {
    // The state is compared before and after the event. If focus loss is followed by minimising,
    // only the first calls the background. After that, restoring alone changes nothing while focus
    // is still lost, and regaining focus calls the foreground.
    const bool wasBackground = isInBackground();
    switch (w.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            if (View* view = Director::getInstance()->getView()) view->setFrameSize(float(w.data1), float(w.data2));
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST: focusLost_ = true; break;
        case SDL_WINDOWEVENT_FOCUS_GAINED: focusLost_ = false; break;
        case SDL_WINDOWEVENT_MINIMIZED: minimised_ = true; break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED: minimised_ = false; break;
        case SDL_WINDOWEVENT_HIDDEN: hidden_ = true; break;
        case SDL_WINDOWEVENT_SHOWN: hidden_ = false; break;
        default: break;
    }
    const bool background = isInBackground();
    if (background == wasBackground) return;
    Application* app = Application::getInstance();
    // The flags are already updated here, so isInBackground is right even without an application.
    if (!app) return;
    if (background) app->applicationDidEnterBackground();
    else app->applicationWillEnterForeground();
}

}  // namespace engine
