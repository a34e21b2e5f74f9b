// An off-screen canvas drawn by SDL's software renderer into a plain surface: no window,
// no display and no GPU. Its pixels are the same on every machine, which makes it the
// renderer of screenshots and reference-image tests.
#pragma once
#include <memory>

#include "engine/io/Image.h"
#include "engine/render/SdlRenderer.h"

namespace engine {

class SoftwareCanvas {
public:
    /// A width x height canvas; null with one warning when SDL cannot make it.
    static std::unique_ptr<SoftwareCanvas> create(int width, int height);
    ~SoftwareCanvas();
    SoftwareCanvas(const SoftwareCanvas&) = delete;
    SoftwareCanvas& operator=(const SoftwareCanvas&) = delete;

    /// The renderer to draw with (give it to the director, or visit a node with it).
    SdlRenderer& renderer() { return *renderer_; }
    /// Ends the frame and returns its pixels (RGBA, top row first); the next draw starts
    /// a new frame.
    Image readPixels();
    /// Width in pixels.
    int width() const { return width_; }
    /// Height in pixels.
    int height() const { return height_; }

private:
    SoftwareCanvas() = default;

    SDL_Surface* surface_ = nullptr;
    std::unique_ptr<SdlRenderer> renderer_;
    int width_ = 0, height_ = 0;
};

}  // namespace engine
