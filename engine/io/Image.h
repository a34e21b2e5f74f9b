// Decoded pictures and the image file formats of the asset pack: PNG, raw PVR textures and
// ".pvr.ccz" (a zlib-compressed PVR). Every header is checked before anything is
// allocated; a file that is truncated, lies about its size or is not what its name says
// gives one warning naming the file and an empty image, never a crash.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

/// Largest width or height accepted from any image file.
constexpr int kMaxImageSide = 8192;

/// RGBA, 8 bits per channel, top row first, rows packed (width * 4 bytes each).
struct Image {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;
    /// True when there are no pixels.
    bool empty() const { return width <= 0 || height <= 0 || rgba.empty(); }
};

/// Reads the picture size from the file's header only; false with one warning when the
/// file is missing, unknown or its header is bad.
bool readImageSize(const std::string& fullPath, int& w, int& h);
/// Decodes the file; the format must match its name (.png, .pvr.ccz, .pvr); empty with
/// one warning naming the file on any failure.
Image decodeImage(const std::string& fullPath);
/// Decodes bytes whose format is told by their first bytes; empty with one warning.
Image decodeImageBytes(const uint8_t* data, size_t size, const std::string& nameForLog);
/// Writes image as an RGBA PNG; false with one warning on failure.
bool writePng(const std::string& path, const Image& image);

}  // namespace engine
