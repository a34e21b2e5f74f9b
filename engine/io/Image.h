// Decoded pictures and the image file formats of the asset pack: PNG (through libspng),
// raw PVR textures and ".pvr.ccz" (a zlib-compressed PVR). Every header is read and its
// size checked against the limits below before a byte of pixels is allocated; a file that
// is truncated, lies about its size or is not what its name says gives one warning naming
// the file and an empty image, never a crash.
//
// decodeImageQuietly is the one decode that neither logs nor touches shared state, so it
// may run on any thread; the others log their one warning from the calling thread.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

/// Largest width or height accepted from any image file.
constexpr int kMaxImageSide = 8192;
/// Largest number of pixels accepted from any image file (64 MiB once decoded).
constexpr int64_t kMaxImagePixels = int64_t(4096) * 4096;

/// The byte order of a pixel in memory.
enum class PixelOrder : uint8_t {
    RGBA,  // red first: what decoders return and PNG writing takes
    BGRA,  // blue first: a 32-bit ARGB word on little-endian machines, the renderers' own
};

/// 8 bits per channel, 4 bytes a pixel in the given order, top row first, rows packed
/// (width * 4 bytes each). The bytes are named rgba whatever their order.
struct Image {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;
    PixelOrder order = PixelOrder::RGBA;
    /// True when there are no pixels.
    bool empty() const { return width <= 0 || height <= 0 || rgba.empty(); }
};

/// A decode that has not been reported yet: the pixels, or what went wrong.
struct DecodeResult {
    Image image;
    /// Empty on success; otherwise what is wrong with the file, worded for the warning.
    std::string error;
    /// True when the file could not be read at all (missing, unreadable, too large).
    bool unreadable = false;
    /// True when the pixels are there.
    bool ok() const { return error.empty() && !image.empty(); }
};

/// Puts the image's pixels in order, in place (no copy of the pixels is made).
void setPixelOrder(Image& image, PixelOrder order);

/// Reads the picture size from the file's header only; false with one warning when the
/// file is missing, unknown, its header is bad or the size is over the limits.
bool readImageSize(const std::string& fullPath, int& w, int& h);
/// Decodes the file; the format must match its name (.png, .pvr.ccz, .pvr); empty with
/// one warning naming the file on any failure. RGBA order.
Image decodeImage(const std::string& fullPath);
/// Decodes bytes whose format is told by their first bytes (PNG, .pvr.ccz or PVR); empty
/// with one warning naming nameForLog. RGBA order.
Image decodeImageBytes(const uint8_t* data, size_t size, const std::string& nameForLog);
/// Decodes bytes that must be a PNG; anything else is refused with one warning naming
/// nameForLog. RGBA order.
Image decodePngBytes(const uint8_t* data, size_t size, const std::string& nameForLog);
/// Decodes the file as decodeImage does, into pixels of order, without logging: safe on
/// any thread. Hand the result to reportDecodeFailure on the thread that logs.
DecodeResult decodeImageQuietly(const std::string& fullPath, PixelOrder order = PixelOrder::RGBA);
/// Logs the one warning decodeImage gives for a failed result of fullPath; nothing on success.
void reportDecodeFailure(const std::string& fullPath, const DecodeResult& result);
/// Writes image (either order) as an RGBA PNG; false with one warning on failure.
bool writePng(const std::string& path, const Image& image);

}  // namespace engine
