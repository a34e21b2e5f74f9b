// Copying an SDL surface into the engine's RGBA image, for the modules that get their
// pixels from SDL (rendered text, images embedded in descriptions).
#pragma once
#include "engine/io/Image.h"

struct SDL_Surface;

namespace engine {

/// The surface's pixels as RGBA8, top row first; the surface is freed. Empty when null or
/// when the conversion fails.
Image takeSurfaceImage(SDL_Surface* surface);

}  // namespace engine
