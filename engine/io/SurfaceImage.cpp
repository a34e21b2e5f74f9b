/*
 * Converts an SDL surface to RGBA bytes and packs its rows without gaps into an Image, using up
 * the surface on the way.
 */
#include "engine/io/SurfaceImage.h"

#include <SDL.h>

#include <cstring>

namespace engine {

Image takeSurfaceImage(SDL_Surface* surface) {
    Image out;
    if (!surface) return out;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
    // Freed before the check below, so a failed conversion does not leak it.
    SDL_FreeSurface(surface);
    if (!rgba) return out;
    out.width = rgba->w;
    out.height = rgba->h;
    out.rgba.resize(size_t(out.width) * size_t(out.height) * 4);
    SDL_LockSurface(rgba);
    // Goes row by row because SDL may pad rows: pitch can exceed width * 4.
    for (int y = 0; y < out.height; ++y)
        std::memcpy(&out.rgba[size_t(y) * size_t(out.width) * 4],
                    static_cast<const uint8_t*>(rgba->pixels) + size_t(y) * size_t(rgba->pitch), size_t(out.width) * 4);
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return out;
}

}  // namespace engine
