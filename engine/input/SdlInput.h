// Desktop input: SDL events become the engine's touches, keys and application calls.
//   - the left mouse button is touch 0, and each touch-screen finger a touch of its own
//     (ids from 1), located in design space through the view (window pixels, y down, to
//     design points, y up); mouse events SDL makes up from fingers are ignored;
//   - Escape (and a device's Back key) becomes KeyCode::Escape, Backspace
//     KeyCode::Backspace, Enter, Space and the arrows their own codes, any other key
//     KeyCode::Other; auto-repeated presses are not delivered;
//   - the window losing focus, being minimised or hidden calls the application's
//     background, and its coming back the foreground, once per change;
//   - a window resize changes the view's frame size;
//   - while a text box has the keyboard (TextInput), typed text, Backspace and Return go
//     to it, and neither the press nor the release of those keys reaches the key listeners
//     (a name being typed must not take the menu's Backspace for the back key).
// Input that arrives while the frame loop is stopped is dropped, and a touch cut off by
// the stop never sends its later phases.
#pragma once
#include <cstdint>
#include <map>
#include <set>

#include <SDL.h>

#include "engine/input/Event.h"

namespace engine {

class SdlInput {
public:
    /// Takes the events of the window with that id (0: of any window).
    explicit SdlInput(uint32_t windowId = 0) : windowId_(windowId) {}

    /// Handles one event; true when it asks the program to quit (the window closed).
    bool handle(const SDL_Event& event);
    /// The engine's code for an SDL key.
    static KeyCode keyCodeFor(SDL_Keycode key);
    /// True while the application is in the background because of the window.
    bool isInBackground() const { return focusLost_ || minimised_ || hidden_; }

private:
    void handleWindow(const SDL_WindowEvent& w);
    void touch(int id, TouchPhase phase, float xs, float ys);
    int fingerId(SDL_FingerID finger, bool allocate);
    bool routeToTextInput(const SDL_KeyboardEvent& key);

    uint32_t windowId_;
    bool mouseDown_ = false;
    std::map<SDL_FingerID, int> fingers_;
    std::set<SDL_Keycode> textKeys_;  // pressed while a text box had the keyboard
    bool focusLost_ = false, minimised_ = false, hidden_ = false;
};

}  // namespace engine
