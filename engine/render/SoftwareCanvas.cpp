/*
 * Pairs an SDL surface with a software renderer that draws into it, and copies finished frames out
 * as an Image. A canvas comes only from create(), which hands it over once both parts exist.
 * Drawing goes through the SdlRenderer, and readPixels() closes the frame before copying.
 */
#include "engine/render/SoftwareCanvas.h"

#include "engine/base/Log.h"

namespace engine {

std::unique_ptr<SoftwareCanvas> SoftwareCanvas::create(int width, int height) {
    if (width <= 0 || height <= 0 || width > kMaxImageSide || height > kMaxImageSide) {
        warn(WarningKind::Other, "software canvas of %dx%d refused", width, height);
        return nullptr;
    }
    // ARGB8888 is the format SDL's software blitters are fastest at.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    // A null surface skips this call, so both failures end in the one check below.
    SDL_Renderer* sdl = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
    if (!sdl) {
        warn(WarningKind::Other, "software canvas of %dx%d cannot be made: %s", width, height, SDL_GetError());
        if (surface) SDL_FreeSurface(surface);
        return nullptr;
    }
    // The constructor is private, so std::make_unique could not call it.
    std::unique_ptr<SoftwareCanvas> canvas(new SoftwareCanvas());
    canvas->surface_ = surface;
    // SdlRenderer now owns sdl; the surface stays the canvas's to free.
    canvas->renderer_ = std::make_unique<SdlRenderer>(sdl);
    canvas->width_ = width;
    canvas->height_ = height;
    return canvas;
}

SoftwareCanvas::~SoftwareCanvas() {
    renderer_.reset();  // the renderer draws into the surface, so it goes first
    if (surface_) SDL_FreeSurface(surface_);
}

Image SoftwareCanvas::readPixels() {
    // Quads still batched would otherwise be missing from the pixels.
    renderer_->finishFrame();
    Image image;
    image.width = width_;
    image.height = height_;
    image.rgba.resize(size_t(width_) * size_t(height_) * 4);
    if (SDL_RenderReadPixels(renderer_->sdl(), nullptr, SDL_PIXELFORMAT_RGBA32, image.rgba.data(), width_ * 4) != 0) {
        warn(WarningKind::Other, "software canvas read-back failed: %s", SDL_GetError());
        return Image();
    }
    return image;
}

}  // namespace engine
