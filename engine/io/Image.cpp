#include "engine/io/Image.h"

#include <spng.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>

#include "engine/base/Log.h"
#include "engine/io/AssetLocator.h"
#include "engine/io/PvrTexture.h"

// stb is used for writing PNGs only (screenshots and reference pictures); every PNG read
// goes through libspng.
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_WRITE_NO_STDIO
#include <stb/stb_image_write.h>

namespace engine {

namespace {

enum class Kind { Png, Ccz, Pvr, Unknown };

constexpr uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
constexpr size_t kPngHeaderBytes = 33;  // signature, then the IHDR chunk
// Limits on the chunks libspng keeps in memory (text, colour profiles and the like; the
// pixel data is streamed and not counted): one chunk, and all of them together. No asset
// of ours comes near them; a file that goes over is refused.
constexpr size_t kPngChunkLimit = 4u * 1024u * 1024u;
constexpr size_t kPngChunkCacheLimit = 8u * 1024u * 1024u;

bool endsWith(const std::string& s, const char* suffix) {
    size_t n = std::strlen(suffix);
    return s.size() >= n && s.compare(s.size() - n, n, suffix) == 0;
}

Kind kindOfName(const std::string& path) {
    if (endsWith(path, ".png")) return Kind::Png;
    if (endsWith(path, ".pvr.ccz")) return Kind::Ccz;
    if (endsWith(path, ".pvr")) return Kind::Pvr;
    return Kind::Unknown;
}

const char* kindText(Kind k) {
    switch (k) {
        case Kind::Png: return "a PNG image";
        case Kind::Ccz: return "a .pvr.ccz texture";
        case Kind::Pvr: return "a PVR texture";
        case Kind::Unknown: break;
    }
    return "an image";
}

bool isPng(const uint8_t* data, size_t size) { return size >= 8 && std::memcmp(data, kPngSignature, 8) == 0; }

Kind kindOfBytes(const uint8_t* data, size_t size) {
    if (isPng(data, size)) return Kind::Png;
    if (pvr::looksLikeCcz(data, size)) return Kind::Ccz;
    if (pvr::looksLikePvr(data, size)) return Kind::Pvr;
    return Kind::Unknown;
}

uint32_t be32(const uint8_t* p) {
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | uint32_t(p[3]);
}

bool withinLimits(uint32_t w, uint32_t h) {
    return w >= 1 && h >= 1 && w <= uint32_t(kMaxImageSide) && h <= uint32_t(kMaxImageSide) &&
           int64_t(w) * int64_t(h) <= kMaxImagePixels;
}

// Width and height from the IHDR chunk, which a PNG must start with.
bool pngSize(const uint8_t* data, size_t size, int& w, int& h, std::string& error) {
    if (size < kPngHeaderBytes || be32(data + 8) != 13 || std::memcmp(data + 12, "IHDR", 4) != 0) {
        error = "is a PNG without a complete header";
        return false;
    }
    uint32_t pw = be32(data + 16), ph = be32(data + 20);
    if (!withinLimits(pw, ph)) {
        error = "has a bad image size " + std::to_string(pw) + "x" + std::to_string(ph);
        return false;
    }
    w = int(pw);
    h = int(ph);
    return true;
}

std::string spngReason(int code) {
    const char* why = spng_strerror(code);
    if (why && *why) return why;
    return "error " + std::to_string(code);
}

bool decodePng(const uint8_t* data, size_t size, Image& out, std::string& error) {
    int w = 0, h = 0;
    // The size is checked here, from the bytes, before libspng sees the file at all.
    if (!pngSize(data, size, w, h, error)) return false;
    std::unique_ptr<spng_ctx, void (*)(spng_ctx*)> ctx(spng_ctx_new(0), spng_ctx_free);
    if (!ctx) {
        error = "cannot be read (the PNG decoder could not start)";
        return false;
    }
    int r = spng_set_image_limits(ctx.get(), uint32_t(kMaxImageSide), uint32_t(kMaxImageSide));
    if (r == 0) r = spng_set_chunk_limits(ctx.get(), kPngChunkLimit, kPngChunkCacheLimit);
    if (r == 0) r = spng_set_png_buffer(ctx.get(), data, size);
    spng_ihdr ihdr{};
    if (r == 0) r = spng_get_ihdr(ctx.get(), &ihdr);
    if (r == 0 && (ihdr.width != uint32_t(w) || ihdr.height != uint32_t(h))) {
        error = "has two different sizes in its header";
        return false;
    }
    size_t bytes = 0;
    if (r == 0) r = spng_decoded_image_size(ctx.get(), SPNG_FMT_RGBA8, &bytes);
    if (r == 0 && bytes != size_t(w) * size_t(h) * 4) {
        error = "decodes to an unexpected size";
        return false;
    }
    if (r != 0) {
        error = "is not a readable PNG (" + spngReason(r) + ")";
        return false;
    }
    std::vector<uint8_t> pixels(bytes);
    r = spng_decode_image(ctx.get(), pixels.data(), pixels.size(), SPNG_FMT_RGBA8, SPNG_DECODE_TRNS);
    if (r != 0) {
        error = "is not a readable PNG (" + spngReason(r) + ")";
        return false;
    }
    out.width = w;
    out.height = h;
    out.rgba = std::move(pixels);
    out.order = PixelOrder::RGBA;
    return true;
}

bool decodeAs(Kind kind, const uint8_t* data, size_t size, Image& out, std::string& error) {
    switch (kind) {
        case Kind::Png: return decodePng(data, size, out, error);
        case Kind::Ccz: return pvr::decodeCcz(data, size, out, error);
        case Kind::Pvr: return pvr::decodePvr(data, size, out, error);
        case Kind::Unknown: break;
    }
    error = "is not an image of a known format";
    return false;
}

void refuse(const std::string& name, const std::string& error) {
    warn(WarningKind::MalformedAsset, "bad image %s: it %s", name.c_str(), error.c_str());
}

// The whole file, without logging; on failure result says why.
bool readWholeFile(const std::string& path, std::vector<uint8_t>& bytes, DecodeResult& result) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) {
        result.unreadable = true;
        result.error = "missing file " + path;
        return false;
    }
    std::uintmax_t size = std::filesystem::file_size(path, ec);
    if (ec) {
        result.unreadable = true;
        result.error = "cannot read file " + path;
        return false;
    }
    if (size > AssetLocator::kMaxFileBytes) {
        result.error = "is " + std::to_string(size) + " bytes, too large";
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    bytes.resize(size_t(size));
    if (!in || (size > 0 && !in.read(reinterpret_cast<char*>(bytes.data()), std::streamsize(size)))) {
        result.unreadable = true;
        result.error = "cannot read file " + path;
        return false;
    }
    return true;
}

}  // namespace

void setPixelOrder(Image& image, PixelOrder order) {
    if (image.order == order) return;
    // Both orders keep green and alpha in place: the swap is the same either way.
    uint8_t* p = image.rgba.data();
    for (size_t i = 0, n = image.rgba.size() & ~size_t(3); i < n; i += 4) std::swap(p[i], p[i + 2]);
    image.order = order;
}

bool readImageSize(const std::string& fullPath, int& w, int& h) {
    std::ifstream in(fullPath, std::ios::binary);
    std::error_code ec;
    uint64_t fileSize = std::filesystem::file_size(fullPath, ec);
    if (!in || ec) {
        warn(WarningKind::MissingFile, "missing image %s", fullPath.c_str());
        return false;
    }
    uint8_t head[64] = {};
    in.read(reinterpret_cast<char*>(head), sizeof head);
    size_t got = size_t(in.gcount());
    Kind byName = kindOfName(fullPath);
    Kind byBytes = kindOfBytes(head, got);
    std::string error;
    if (byName != Kind::Unknown && byName != byBytes) {
        refuse(fullPath, std::string("is not ") + kindText(byName));
        return false;
    }
    bool ok = false;
    in.clear();
    in.seekg(0);
    switch (byBytes) {
        case Kind::Png: ok = pngSize(head, got, w, h, error); break;
        case Kind::Ccz: ok = pvr::readCczSize(in, w, h, error); break;
        case Kind::Pvr: ok = pvr::readPvrSize(in, fileSize, w, h, error); break;
        case Kind::Unknown: error = "is not an image of a known format"; break;
    }
    if (!ok) refuse(fullPath, error);
    return ok;
}

DecodeResult decodeImageQuietly(const std::string& fullPath, PixelOrder order) {
    DecodeResult result;
    std::vector<uint8_t> bytes;
    if (!readWholeFile(fullPath, bytes, result)) return result;
    Kind byName = kindOfName(fullPath);
    Kind byBytes = kindOfBytes(bytes.data(), bytes.size());
    if (byName != Kind::Unknown && byName != byBytes) {
        result.error = std::string("is not ") + kindText(byName);
        return result;
    }
    std::string error;
    if (!decodeAs(byBytes, bytes.data(), bytes.size(), result.image, error)) {
        result.image = Image();
        result.error = error.empty() ? "cannot be decoded" : error;
        return result;
    }
    setPixelOrder(result.image, order);
    return result;
}

void reportDecodeFailure(const std::string& fullPath, const DecodeResult& result) {
    if (result.ok()) return;
    if (result.unreadable) warn(WarningKind::MissingFile, "%s", result.error.c_str());
    else refuse(fullPath, result.error.empty() ? "cannot be decoded" : result.error);
}

Image decodeImage(const std::string& fullPath) {
    std::string path = AssetLocator::instance().resolve(fullPath);
    if (path.empty()) {
        warn(WarningKind::MissingFile, "missing file %s", fullPath.c_str());
        return Image();
    }
    DecodeResult result = decodeImageQuietly(path);
    if (!result.ok()) {
        reportDecodeFailure(path, result);
        return Image();
    }
    return std::move(result.image);
}

Image decodeImageBytes(const uint8_t* data, size_t size, const std::string& nameForLog) {
    Image out;
    std::string error;
    if (!data || size == 0) {
        refuse(nameForLog, "is empty");
        return Image();
    }
    if (!decodeAs(kindOfBytes(data, size), data, size, out, error)) {
        refuse(nameForLog, error.empty() ? "cannot be decoded" : error);
        return Image();
    }
    return out;
}

Image decodePngBytes(const uint8_t* data, size_t size, const std::string& nameForLog) {
    if (!data || !isPng(data, size)) {
        refuse(nameForLog, "is not a PNG image");
        return Image();
    }
    return decodeImageBytes(data, size, nameForLog);
}

bool writePng(const std::string& path, const Image& image) {
    if (image.empty() || image.rgba.size() != size_t(image.width) * size_t(image.height) * 4) {
        warn(WarningKind::Other, "cannot write %s: the image is empty or inconsistent", path.c_str());
        return false;
    }
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) {
        warn(WarningKind::Other, "cannot write %s", path.c_str());
        return false;
    }
    auto sink = [](void* context, void* data, int size) {
        static_cast<std::ofstream*>(context)->write(static_cast<const char*>(data), size);
    };
    int ok = 0;
    if (image.order == PixelOrder::RGBA) {
        ok = stbi_write_png_to_func(sink, &out, image.width, image.height, 4, image.rgba.data(), image.width * 4);
    } else {
        Image rgba = image;  // a rare path (pictures kept in the renderers' order): a copy is fine
        setPixelOrder(rgba, PixelOrder::RGBA);
        ok = stbi_write_png_to_func(sink, &out, rgba.width, rgba.height, 4, rgba.rgba.data(), rgba.width * 4);
    }
    out.close();
    if (!ok || !out) {
        warn(WarningKind::Other, "cannot write %s", path.c_str());
        return false;
    }
    return true;
}

}  // namespace engine
