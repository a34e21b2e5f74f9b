// Pictures carried inside other files as text: base64 of a PNG, plain or gzip- or
// zlib-compressed (particle descriptions embed their particle this way). The data is
// outside input: it goes through the same PNG decoder as the picture files, its size is
// bounded before decoding, anything that is not a PNG (TIFF included) is refused, and any
// fault gives one warning naming where it came from and an empty image.
#pragma once
#include <string>

#include "engine/io/Image.h"

namespace engine {

/// The PNG picture in base64 text (compressed or not), RGBA order; empty with one warning
/// naming nameForLog on any fault.
Image decodeEmbeddedImage(const std::string& base64, const std::string& nameForLog);

}  // namespace engine
