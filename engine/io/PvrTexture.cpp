// PVR textures and the ".pvr.ccz" container.
//
// ".pvr.ccz" container, 16 bytes, big-endian:
//   0  char[4]  "CCZ!"
//   4  uint16   compression type, 0 = zlib (the only one read)
//   6  uint16   container version, 2 (older versions share the layout)
//   8  uint32   reserved, 0
//   12 uint32   uncompressed length of the payload
//   16 ...      a zlib stream that inflates to exactly that length: a PVR texture
//
// PVR version 3 header, 52 bytes, little-endian:
//   0  uint32   version 0x03525650 ("PVR\3")
//   4  uint32   flags (bit 1: premultiplied alpha; the pixels are passed on as stored)
//   8  uint64   pixel format: channel letters in the low 4 bytes, bit counts in the high 4
//                 RGBA8888 0x0808080861626772  bytes r, g, b, a
//                 RGBA4444 0x0404040461626772  16-bit LE words, r in the top nibble
//                 RGB565   0x0005060500626772  16-bit LE words, r in the top 5 bits
//   16 uint32   colour space        20 uint32  channel type       (both ignored)
//   24 uint32   height              28 uint32  width
//   32 uint32   depth (1)           36 uint32  surfaces (1)
//   40 uint32   faces (1..6)        44 uint32  mipmap count
//   48 uint32   metadata size, then that many bytes of metadata
//   then the top mip level's pixels, top row first, rows packed; other levels and faces
//   follow and are not read.
//
// PVR version 2 header (older tools), 52 bytes, little-endian:
//   0 header length (52), 4 height, 8 width, 12 mipmap count, 16 flags (low byte: pixel
//   type 0x10 RGBA4444, 0x12 RGBA8888, 0x13 RGB565; 0x200 twiddled, refused; 0x10000
//   stored bottom row first), 20 data length, 24 bits per pixel, 28..43 channel masks,
//   44 "PVR!", 48 surface count; the pixels follow at byte 52.
//
// Checks, all made before any pixel buffer is allocated: the sides lie in 1..8192 with at
// most kMaxImagePixels in all, the pixel format is one of the three above, and the payload
// (the declared uncompressed length, or the file size of a raw PVR) holds exactly header +
// metadata + top level when the texture has one level and one face, and at least that (at
// most twice per face) otherwise; a version 2 payload is exactly header + data length. The
// zlib stream must then inflate to exactly the declared length.
#include "engine/io/PvrTexture.h"

#define ZLIB_CONST
#include <zlib.h>

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <limits>


namespace engine::pvr {

namespace {

constexpr uint32_t kPvr3Version = 0x03525650u;
constexpr uint64_t kRGBA8888 = 0x0808080861626772ull;
constexpr uint64_t kRGBA4444 = 0x0404040461626772ull;
constexpr uint64_t kRGB565 = 0x0005060500626772ull;
constexpr size_t kHeaderBytes = 52;  // both PVR versions
constexpr size_t kCczHeaderBytes = 16;
constexpr uint32_t kMaxMetadataBytes = 1u << 20;
constexpr uint32_t kPvr2TypeRGBA4444 = 0x10, kPvr2TypeRGBA8888 = 0x12, kPvr2TypeRGB565 = 0x13;
constexpr uint32_t kPvr2Twiddled = 0x200, kPvr2FlippedRows = 0x10000;

uint32_t le32(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
uint64_t le64(const uint8_t* p) { return uint64_t(le32(p)) | uint64_t(le32(p + 4)) << 32; }
uint16_t be16(const uint8_t* p) { return uint16_t(p[0] << 8 | p[1]); }
uint32_t be32(const uint8_t* p) {
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | uint32_t(p[3]);
}

enum class Layout { RGBA8888, RGBA4444, RGB565 };

struct Header {
    int width = 0, height = 0;
    Layout layout = Layout::RGBA8888;
    int bytesPerPixel = 4;
    uint64_t metadataBytes = 0;
    bool flippedRows = false;
    uint64_t topLevelBytes() const { return uint64_t(width) * uint64_t(height) * uint64_t(bytesPerPixel); }
};

std::string number(uint64_t n) { return std::to_string(n); }

bool checkSides(uint32_t w, uint32_t h, Header& out, std::string& error) {
    if (w < 1 || h < 1 || w > uint32_t(kMaxImageSide) || h > uint32_t(kMaxImageSide) ||
        int64_t(w) * int64_t(h) > kMaxImagePixels) {
        error = "has a bad texture size " + number(w) + "x" + number(h);
        return false;
    }
    out.width = int(w);
    out.height = int(h);
    return true;
}

bool parseVersion3(const uint8_t* h, uint64_t payload, Header& out, std::string& error) {
    uint64_t format = le64(h + 8);
    if (format == kRGBA8888) {
        out.layout = Layout::RGBA8888;
        out.bytesPerPixel = 4;
    } else if (format == kRGBA4444) {
        out.layout = Layout::RGBA4444;
        out.bytesPerPixel = 2;
    } else if (format == kRGB565) {
        out.layout = Layout::RGB565;
        out.bytesPerPixel = 2;
    } else {
        char hex[32];
        std::snprintf(hex, sizeof hex, "0x%016" PRIx64, format);
        error = std::string("uses an unsupported pixel format ") + hex;
        return false;
    }
    if (!checkSides(le32(h + 28), le32(h + 24), out, error)) return false;
    uint32_t depth = std::max(le32(h + 32), 1u), surfaces = std::max(le32(h + 36), 1u);
    uint32_t faces = std::max(le32(h + 40), 1u), mips = std::max(le32(h + 44), 1u);
    if (depth != 1 || surfaces != 1 || faces > 6 || mips > 14) {
        error = "has an unsupported texture layout (depth " + number(depth) + ", surfaces " + number(surfaces) +
                ", faces " + number(faces) + ", levels " + number(mips) + ")";
        return false;
    }
    uint32_t meta = le32(h + 48);
    if (meta > kMaxMetadataBytes) {
        error = "has " + number(meta) + " bytes of metadata, too many";
        return false;
    }
    out.metadataBytes = meta;
    uint64_t required = kHeaderBytes + meta + out.topLevelBytes();
    bool oneLevel = mips == 1 && faces == 1;
    if (payload < required || (oneLevel && payload != required)) {
        error = "has a payload of " + number(payload) + " bytes but its texture header describes " +
                number(required);
        return false;
    }
    if (payload > kHeaderBytes + meta + out.topLevelBytes() * 2 * faces) {
        error = "has a payload of " + number(payload) + " bytes, more than its texture header describes";
        return false;
    }
    return true;
}

bool parseVersion2(const uint8_t* h, uint64_t payload, Header& out, std::string& error) {
    uint32_t flags = le32(h + 16);
    uint32_t type = flags & 0xff;
    if (type == kPvr2TypeRGBA8888) {
        out.layout = Layout::RGBA8888;
        out.bytesPerPixel = 4;
    } else if (type == kPvr2TypeRGBA4444) {
        out.layout = Layout::RGBA4444;
        out.bytesPerPixel = 2;
    } else if (type == kPvr2TypeRGB565) {
        out.layout = Layout::RGB565;
        out.bytesPerPixel = 2;
    } else {
        char hex[16];
        std::snprintf(hex, sizeof hex, "0x%02x", unsigned(type));
        error = std::string("uses an unsupported pixel type ") + hex;
        return false;
    }
    if (flags & kPvr2Twiddled) {
        error = "has twiddled pixels, which are not supported";
        return false;
    }
    if (le32(h + 24) != uint32_t(out.bytesPerPixel * 8)) {
        error = "gives " + number(le32(h + 24)) + " bits per pixel, which do not match its pixel type";
        return false;
    }
    if (!checkSides(le32(h + 8), le32(h + 4), out, error)) return false;
    out.flippedRows = (flags & kPvr2FlippedRows) != 0;
    uint64_t dataLength = le32(h + 20);
    uint64_t top = out.topLevelBytes();
    // One level of one surface must be exactly its pixels, as in version 3; the payload
    // must hold exactly the header and the data, so that a container that promises more
    // than its texture is refused here rather than when its pixels are first needed.
    bool oneLevel = le32(h + 12) == 0 && le32(h + 48) <= 1;
    if (dataLength < top || dataLength > top * 12 || (oneLevel && dataLength != top) ||
        payload != kHeaderBytes + dataLength) {
        error = "has a payload of " + number(payload) + " bytes and a data length of " + number(dataLength) +
                " but its pixels need " + number(top);
        return false;
    }
    return true;
}

bool parseHeader(const uint8_t* h, uint64_t payload, Header& out, std::string& error) {
    if (le32(h) == kPvr3Version) return parseVersion3(h, payload, out, error);
    if (le32(h) == kHeaderBytes && std::memcmp(h + 44, "PVR!", 4) == 0) return parseVersion2(h, payload, out, error);
    error = "is not a PVR texture";
    return false;
}

// Delivers payload bytes in order, from memory or through zlib.
class Source {
public:
    virtual ~Source() = default;
    /// Exactly n bytes into dst, or false with error set.
    virtual bool read(uint8_t* dst, size_t n, std::string& error) = 0;
    bool skip(uint64_t n, std::string& error) {
        uint8_t scratch[4096];
        while (n > 0) {
            size_t step = size_t(std::min<uint64_t>(n, sizeof scratch));
            if (!read(scratch, step, error)) return false;
            n -= step;
        }
        return true;
    }
};

class MemorySource : public Source {
public:
    MemorySource(const uint8_t* data, size_t size) : data_(data), size_(size) {}
    bool read(uint8_t* dst, size_t n, std::string& error) override {
        if (n > size_ - pos_) {
            error = "is truncated";
            return false;
        }
        std::memcpy(dst, data_ + pos_, n);
        pos_ += n;
        return true;
    }

private:
    const uint8_t* data_;
    size_t size_;
    size_t pos_ = 0;
};

class InflateSource : public Source {
public:
    InflateSource(const uint8_t* data, size_t size) {
        init();
        zs_.next_in = data;
        zs_.avail_in = uInt(size);
        inputDone_ = true;
    }
    explicit InflateSource(std::istream& in) : stream_(&in) { init(); }
    ~InflateSource() override {
        if (ready_) inflateEnd(&zs_);
    }
    InflateSource(const InflateSource&) = delete;
    InflateSource& operator=(const InflateSource&) = delete;

    bool read(uint8_t* dst, size_t n, std::string& error) override {
        if (!ready_) {
            error = "could not start zlib";
            return false;
        }
        zs_.next_out = dst;
        zs_.avail_out = uInt(n);
        while (zs_.avail_out > 0) {
            if (ended_) {
                error = "inflates to fewer bytes than its header says";
                return false;
            }
            if (zs_.avail_in == 0 && !inputDone_) refill();
            uInt before = zs_.avail_out;
            uInt inBefore = zs_.avail_in;
            int r = inflate(&zs_, Z_NO_FLUSH);
            produced_ += before - zs_.avail_out;
            bool stalled = before == zs_.avail_out && inBefore == zs_.avail_in;
            if (r == Z_STREAM_END) {
                ended_ = true;
            } else if (r == Z_OK || r == Z_BUF_ERROR) {
                if (stalled && zs_.avail_in == 0 && inputDone_) {
                    error = "is truncated (its zlib stream stops early)";
                    return false;
                }
                stalls_ = stalled ? stalls_ + 1 : 0;
                if (stalls_ > 4) {
                    error = "has a zlib stream that makes no progress";
                    return false;
                }
            } else {
                error = std::string("has a corrupt zlib stream (") + (zs_.msg ? zs_.msg : "error") + ")";
                return false;
            }
        }
        return true;
    }

    /// Inflates the rest; true when the stream ends, intact, at exactly expected bytes.
    bool finish(uint64_t expected, std::string& error) {
        uint8_t scratch[16384];
        while (produced_ < expected) {
            size_t step = size_t(std::min<uint64_t>(expected - produced_, sizeof scratch));
            if (!read(scratch, step, error)) return false;
        }
        if (!ended_) {
            // The stream has to end right here (and pass its check sum): ask for one byte more.
            uint8_t extra;
            std::string why;
            if (read(&extra, 1, why)) {
                error = "inflates to more bytes than its header says";
                return false;
            }
            if (!ended_) {
                error = why;
                return false;
            }
        }
        return true;
    }

private:
    void init() {
        std::memset(&zs_, 0, sizeof zs_);
        ready_ = inflateInit(&zs_) == Z_OK;
    }
    void refill() {
        stream_->read(reinterpret_cast<char*>(buffer_), sizeof buffer_);
        std::streamsize got = stream_->gcount();
        if (got <= 0) {
            inputDone_ = true;
            return;
        }
        zs_.next_in = buffer_;
        zs_.avail_in = uInt(got);
    }

    z_stream zs_;
    bool ready_ = false;
    bool ended_ = false;
    bool inputDone_ = false;
    int stalls_ = 0;
    uint64_t produced_ = 0;
    std::istream* stream_ = nullptr;
    uint8_t buffer_[4096];
};

uint8_t expand4(unsigned v) { return uint8_t(v * 17); }
uint8_t expand5(unsigned v) { return uint8_t((v << 3) | (v >> 2)); }
uint8_t expand6(unsigned v) { return uint8_t((v << 2) | (v >> 4)); }

bool readPixels(Source& src, const Header& h, Image& out, std::string& error) {
    if (!src.skip(h.metadataBytes, error)) return false;
    size_t count = size_t(h.width) * size_t(h.height);
    std::vector<uint8_t> rgba(count * 4);
    if (h.layout == Layout::RGBA8888) {
        if (!src.read(rgba.data(), rgba.size(), error)) return false;
    } else {
        std::vector<uint8_t> words(count * 2);
        if (!src.read(words.data(), words.size(), error)) return false;
        for (size_t i = 0; i < count; ++i) {
            unsigned w = unsigned(words[2 * i]) | unsigned(words[2 * i + 1]) << 8;
            uint8_t* px = &rgba[4 * i];
            if (h.layout == Layout::RGBA4444) {
                px[0] = expand4((w >> 12) & 0xf);
                px[1] = expand4((w >> 8) & 0xf);
                px[2] = expand4((w >> 4) & 0xf);
                px[3] = expand4(w & 0xf);
            } else {
                px[0] = expand5((w >> 11) & 0x1f);
                px[1] = expand6((w >> 5) & 0x3f);
                px[2] = expand5(w & 0x1f);
                px[3] = 255;
            }
        }
    }
    if (h.flippedRows) {
        size_t row = size_t(h.width) * 4;
        for (int y = 0; y < h.height / 2; ++y)
            std::swap_ranges(rgba.begin() + std::ptrdiff_t(row * y), rgba.begin() + std::ptrdiff_t(row * (y + 1)),
                             rgba.begin() + std::ptrdiff_t(row * (h.height - 1 - y)));
    }
    out.width = h.width;
    out.height = h.height;
    out.rgba = std::move(rgba);
    return true;
}

// Reads the container header; payload is the declared uncompressed length.
bool parseCczHeader(const uint8_t* c, uint64_t& payload, std::string& error) {
    if (std::memcmp(c, "CCZp", 4) == 0) {
        error = "is an encrypted container, which is not supported";
        return false;
    }
    if (std::memcmp(c, "CCZ!", 4) != 0) {
        error = "is not a .pvr.ccz container";
        return false;
    }
    if (be16(c + 4) != 0) {
        error = "uses compression type " + number(be16(c + 4)) + ", not zlib";
        return false;
    }
    if (be16(c + 6) > 2) {
        error = "has container version " + number(be16(c + 6)) + ", newer than 2";
        return false;
    }
    payload = be32(c + 12);
    if (payload < kHeaderBytes) {
        error = "claims a payload of " + number(payload) + " bytes, too short for a texture";
        return false;
    }
    return true;
}

}  // namespace

bool looksLikeCcz(const uint8_t* data, size_t size) {
    return size >= 4 && (std::memcmp(data, "CCZ!", 4) == 0 || std::memcmp(data, "CCZp", 4) == 0);
}

bool looksLikePvr(const uint8_t* data, size_t size) {
    if (size >= 4 && le32(data) == kPvr3Version) return true;
    return size >= kHeaderBytes && le32(data) == kHeaderBytes && std::memcmp(data + 44, "PVR!", 4) == 0;
}

bool decodeCcz(const uint8_t* data, size_t size, Image& out, std::string& error) {
    out = Image();
    if (size < kCczHeaderBytes) {
        error = "is too short for a .pvr.ccz container";
        return false;
    }
    if (size > std::numeric_limits<uInt>::max()) {
        error = "is too large";
        return false;
    }
    uint64_t payload = 0;
    if (!parseCczHeader(data, payload, error)) return false;
    InflateSource src(data + kCczHeaderBytes, size - kCczHeaderBytes);
    uint8_t raw[kHeaderBytes];
    Header h;
    Image image;
    if (!src.read(raw, sizeof raw, error) || !parseHeader(raw, payload, h, error) ||
        !readPixels(src, h, image, error) || !src.finish(payload, error))
        return false;
    out = std::move(image);
    return true;
}

bool decodePvr(const uint8_t* data, size_t size, Image& out, std::string& error) {
    out = Image();
    if (size < kHeaderBytes) {
        error = "is too short for a PVR header";
        return false;
    }
    Header h;
    if (!parseHeader(data, size, h, error)) return false;
    MemorySource src(data + kHeaderBytes, size - kHeaderBytes);
    return readPixels(src, h, out, error);
}

bool readCczSize(std::istream& in, int& w, int& h, std::string& error) {
    uint8_t c[kCczHeaderBytes];
    if (!in.read(reinterpret_cast<char*>(c), sizeof c)) {
        error = "is too short for a .pvr.ccz container";
        return false;
    }
    uint64_t payload = 0;
    if (!parseCczHeader(c, payload, error)) return false;
    InflateSource src(in);
    uint8_t raw[kHeaderBytes];
    Header header;
    if (!src.read(raw, sizeof raw, error) || !parseHeader(raw, payload, header, error)) return false;
    w = header.width;
    h = header.height;
    return true;
}

bool readPvrSize(std::istream& in, uint64_t fileSize, int& w, int& h, std::string& error) {
    uint8_t raw[kHeaderBytes];
    if (!in.read(reinterpret_cast<char*>(raw), sizeof raw)) {
        error = "is too short for a PVR header";
        return false;
    }
    Header header;
    if (!parseHeader(raw, fileSize, header, error)) return false;
    w = header.width;
    h = header.height;
    return true;
}

}  // namespace engine::pvr
