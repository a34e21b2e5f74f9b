#include "engine/scene/EmbeddedImage.h"

#include <zlib.h>

#include <optional>
#include <vector>

#include "engine/base/Log.h"

namespace engine {

namespace {

// No embedded particle picture comes anywhere near this.
constexpr size_t kMaxDecodedBytes = 16u * 1024u * 1024u;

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
    if (count == 1) return std::nullopt;
    if (count == 2) out.push_back(uint8_t(bits >> 4));
    if (count == 3) {
        out.push_back(uint8_t(bits >> 10));
        out.push_back(uint8_t(bits >> 2));
    }
    return out;
}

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
    if (rc != Z_STREAM_END || out.size() > kMaxDecodedBytes) return std::nullopt;
    return out;
}

bool isTiff(const std::vector<uint8_t>& bytes) {
    if (bytes.size() < 4) return false;
    return (bytes[0] == 'I' && bytes[1] == 'I' && bytes[2] == 42 && bytes[3] == 0) ||
           (bytes[0] == 'M' && bytes[1] == 'M' && bytes[2] == 0 && bytes[3] == 42);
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
    // Only PNG is read: the picture's format is never guessed, so no other decoder can be
    // reached from a data file.
    if (isTiff(*bytes)) {
        warn(WarningKind::MalformedAsset, "%s: embedded picture is a TIFF, which is not read", nameForLog.c_str());
        return Image();
    }
    return decodePngBytes(bytes->data(), bytes->size(), nameForLog);  // it warns itself
}

}  // namespace engine
