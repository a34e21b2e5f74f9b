// The desktop window: a resizable SDL window (960 x 640 unless told otherwise) whose frame
// size follows the window, with an SDL renderer drawing the 960 x 640 design space
// stretched over it. The renderer is accelerated where the machine has one (under Xvfb
// or the offscreen driver that is Mesa's software GL) and SDL's software renderer where
// it has not.
#pragma once
#include <memory>
#include <string>

#include <SDL.h>

#include "engine/core/View.h"
#include "engine/render/SdlRenderer.h"

namespace engine {

class WindowView : public View {
public:
    /// Opens a window of width x height (autoreleased) for a view titled title; its caption
    /// is caption, or title when caption is empty. Null with one log line saying why when
    /// there is no display or no renderer for it.
    static WindowView* create(const std::string& title, int width = 960, int height = 640,
                              const std::string& caption = std::string());
    ~WindowView() override;

    /// False: this view is a window.
    bool isHeadless() const override { return false; }
    /// The renderer drawing into the window.
    SdlRenderer& renderer() { return *renderer_; }
    /// The SDL window.
    SDL_Window* window() const { return window_; }
    /// The SDL id of the window, which its events carry.
    uint32_t windowId() const { return SDL_GetWindowID(window_); }
    /// Ends the frame's drawing and shows it.
    void present();

private:
    explicit WindowView(const std::string& title) : View(title) {}

    SDL_Window* window_ = nullptr;
    std::unique_ptr<SdlRenderer> renderer_;
};

}  // namespace engine
