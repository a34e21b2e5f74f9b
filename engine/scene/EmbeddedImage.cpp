/*
 * Turns base64 text into pixels in stages: decode the text, inflate it if it starts like gzip or
 * zlib data, then choose a decoder from the leading bytes. PNG goes to decodeImageBytes and TIFF
 * to SDL_image, once its size has been read from the raw bytes. The helpers fail silently, and
 * decodeEmbeddedImage turns their empty results into warnings. The order matters, since the TIFF
 * helpers count on bytes that already passed isTiff.
 */
#include "engine/scene/EmbeddedImage.h"

#include <SDL.h>
#include <SDL_image.h>
#include <zlib.h>

#include <cstring>
#include <optional>
#include <vector>

#include "engine/base/Log.h"
#include "engine/io/SurfaceImage.h"

namespace engine {

namespace {

// No embedded particle picture comes anywhere near this.
constexpr size_t kMaxDecodedBytes = 16u * 1024u * 1024u;

// Four characters carry 24 bits and yield three bytes: "TWFu" has the values 19, 22, 5 and 46,
// which pack into 0x4D616E, the bytes of "Man". White space is skipped, any other foreign
// character fails the whole text, and reading stops at the first '='.
std::optional<std::vector<uint8_t>> fromBase64(const std::string& text) {
    auto value = [](char c) -> int {
        if (c >= 'A' && c <= 'Z') return c - 'A';
        if (c >= 'a' && c <= 'z') return c - 'a' + 26;
        if (c >= '0' && c <= '9') return c - '0' + 52;
        if (c == '+') return 62;
        if (c == '/') return 63;
        return -1;
    };
    std::vector<uint8_t> out;
    out.reserve(text.size() * 3 / 4);
    uint32_t bits = 0;
    int count = 0;
    for (char c : text) {
        if (c == '=' ) break;
        if (c == ' ' || c == '\n' || c == '\r' || c == '\t') continue;
        int v = value(c);
        if (v < 0) return std::nullopt;
        bits = (bits << 6) | uint32_t(v);
        if (++count == 4) {
            out.push_back(uint8_t(bits >> 16));
            out.push_back(uint8_t(bits >> 8));
            out.push_back(uint8_t(bits));
            bits = 0;
            count = 0;
        }
    }
    // One left-over character holds 6 bits, too few for a byte. Two hold 12 bits with 4 spare,
    // three hold 18 with 2 spare: "TQ" packs to 1232, and 1232 >> 4 is 77, 'M'.
    if (count == 1) return std::nullopt;
    if (count == 2) out.push_back(uint8_t(bits >> 4));
    if (count == 3) {
        out.push_back(uint8_t(bits >> 10));
        out.push_back(uint8_t(bits >> 2));
    }
    return out;
}

// A raw PNG begins with 0x89 and a TIFF with 0x49 or 0x4D; none has the low nibble 8, so neither
// is mistaken for zlib. The common zlib start 0x78 0x9C passes, as 0x789C is 30876, or 31 * 996.
bool isCompressed(const std::vector<uint8_t>& bytes) {
    if (bytes.size() < 2) return false;
    if (bytes[0] == 0x1F && bytes[1] == 0x8B) return true;                              // gzip
    return (bytes[0] & 0x0F) == 8 && ((unsigned(bytes[0]) << 8 | bytes[1]) % 31) == 0;  // zlib
}

std::optional<std::vector<uint8_t>> inflateBounded(const std::vector<uint8_t>& in) {
    z_stream z{};
    if (inflateInit2(&z, 15 + 32) != Z_OK) return std::nullopt;  // +32: gzip or zlib header
    std::vector<uint8_t> out;
    uint8_t chunk[16384];
    z.next_in = const_cast<Bytef*>(in.data());
    z.avail_in = uInt(in.size());
    int rc = Z_OK;
    while (rc != Z_STREAM_END) {
        z.next_out = chunk;
        z.avail_out = sizeof chunk;
        rc = inflate(&z, Z_NO_FLUSH);
        if (rc != Z_OK && rc != Z_STREAM_END) break;
        out.insert(out.end(), chunk, chunk + (sizeof chunk - z.avail_out));
        if (out.size() > kMaxDecodedBytes) break;
        if (rc == Z_OK && z.avail_in == 0 && z.avail_out != 0) break;  // truncated
    }
    inflateEnd(&z);
    // Truncated input leaves rc at Z_OK and is refused here. The size is tested again because the
    // last chunk can both end the stream and pass the limit.
    if (rc != Z_STREAM_END || out.size() > kMaxDecodedBytes) return std::nullopt;
    return out;
}

bool isTiff(const std::vector<uint8_t>& bytes) {
    static const uint8_t kIntel[4] = {'I', 'I', 42, 0}, kMotorola[4] = {'M', 'M', 0, 42};
    return bytes.size() >= 4 &&
           (std::memcmp(bytes.data(), kIntel, 4) == 0 || std::memcmp(bytes.data(), kMotorola, 4) == 0);
}

// Width and height from the first directory of a TIFF, which is the picture the loader
// reads; false when they are missing or the directory lies outside the bytes.
bool tiffSize(const std::vector<uint8_t>& bytes, uint32_t& w, uint32_t& h) {
    // Needs non-empty bytes, which isTiff has ensured. The two readers check no bounds, so each
    // range is tested before they use it, in 64 bits so that a huge directory offset cannot wrap
    // round.
    const bool intel = bytes[0] == 'I';
    auto u16 = [&](size_t at) -> uint32_t {
        return intel ? uint32_t(bytes[at]) | uint32_t(bytes[at + 1]) << 8 : uint32_t(bytes[at]) << 8 | bytes[at + 1];
    };
    auto u32 = [&](size_t at) { return intel ? u16(at) | u16(at + 2) << 16 : u16(at) << 16 | u16(at + 2); };
    if (bytes.size() < 8) return false;
    const uint64_t dir = u32(4);
    if (dir + 2 > bytes.size()) return false;
    const uint64_t count = u16(size_t(dir));
    if (dir + 2 + count * 12 > bytes.size()) return false;
    w = h = 0;
    int widths = 0, heights = 0;
    for (uint64_t i = 0; i < count; ++i) {
        const size_t e = size_t(dir + 2 + i * 12);
        const uint32_t tag = u16(e), type = u16(e + 2);
        // An entry is 12 bytes with its value at byte 8. A 16-bit value fills the first two of the
        // four value bytes in either byte order, hence u16 there. A size of any other type counts
        // as 0 and is refused below.
        const uint32_t value = type == 3 ? u16(e + 8) : type == 4 ? u32(e + 8) : 0;
        if (tag == 256 && widths++ == 0) w = value;
        if (tag == 257 && heights++ == 0) h = value;
    }
    // A size named twice is refused: which one the loader believes is not ours to guess.
    return widths == 1 && heights == 1 && w > 0 && h > 0;
}

// TIFF goes to SDL_image's TIFF loader by name: its other loaders are never reached from
// a data file. The size is checked before the loader allocates the picture.
Image viaTiffLoader(const std::vector<uint8_t>& bytes) {
    Image out;
    uint32_t w = 0, h = 0;
    if (!tiffSize(bytes, w, h) || w > uint32_t(kMaxImageSide) || h > uint32_t(kMaxImageSide)) return out;
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), int(bytes.size()));
    if (!rw) return out;
    SDL_Surface* loaded = IMG_LoadTIF_RW(rw);
    // The loader leaves the stream open, so it is closed here on success and failure alike.
    SDL_RWclose(rw);
    if (!loaded) return out;
    if (loaded->w <= 0 || loaded->h <= 0 || loaded->w > kMaxImageSide || loaded->h > kMaxImageSide) {
        SDL_FreeSurface(loaded);
        return out;
    }
    return takeSurfaceImage(loaded);
}

}  // namespace

Image decodeEmbeddedImage(const std::string& base64, const std::string& nameForLog) {
    auto bytes = fromBase64(base64);
    if (!bytes || bytes->empty()) {
        warn(WarningKind::MalformedAsset, "%s: embedded picture is not base64", nameForLog.c_str());
        return Image();
    }
    if (isCompressed(*bytes)) {
        bytes = inflateBounded(*bytes);
        if (!bytes) {
            warn(WarningKind::MalformedAsset, "%s: embedded picture does not decompress", nameForLog.c_str());
            return Image();
        }
    }
    static const uint8_t kPng[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (bytes->size() >= 8 && std::memcmp(bytes->data(), kPng, 8) == 0)
        return decodeImageBytes(bytes->data(), bytes->size(), nameForLog);  // it warns itself
    if (!isTiff(*bytes)) {
        warn(WarningKind::MalformedAsset, "%s: embedded picture is neither PNG nor TIFF", nameForLog.c_str());
        return Image();
    }
    Image image = viaTiffLoader(*bytes);
    if (image.empty())
        warn(WarningKind::MalformedAsset, "%s: embedded picture cannot be read", nameForLog.c_str());
    return image;
}

}  // namespace engine
