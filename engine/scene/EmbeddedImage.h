// Pictures carried inside other files as text: base64, usually of a gzip- or
// zlib-compressed PNG or TIFF (particle descriptions embed their particle this way).
// The data is outside input: only PNG and TIFF are read, sizes are bounded before any
// pixel is allocated, and any fault gives one warning naming where it came from and an
// empty image.
#pragma once
#include <string>

#include "engine/io/Image.h"

namespace engine {

/// The picture in base64 text (compressed or not); empty with one warning on any fault.
Image decodeEmbeddedImage(const std::string& base64, const std::string& nameForLog);

}  // namespace engine
