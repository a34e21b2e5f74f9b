/*
 * Turns picture files, or bytes already in memory, into RGBA pixels, reads a picture's size from
 * its header alone, and writes pixels out as PNG. The format is told from the first bytes; when
 * the name has a known ending, the two must agree before anything is decoded. PNG data is checked
 * here and then given to stb, while both PVR forms go to the pvr functions. The helpers log
 * nothing: they return false with an error phrase, and the public function that called them turns
 * it into the warning.
 */
#include "engine/io/Image.h"

#include <cstring>
#include <filesystem>
#include <fstream>

#include "engine/base/Log.h"
#include "engine/io/AssetLocator.h"
#include "engine/io/PvrTexture.h"

// stb is built here, header-only, limited to PNG; its own size limit matches ours.
#define STBI_ONLY_PNG
#define STBI_FAILURE_USERMSG
#define STBI_NO_STDIO
#define STBI_MAX_DIMENSIONS 8192
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_WRITE_NO_STDIO
#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

namespace engine {

namespace {

// Unknown has two meanings: from a name it says that the ending promises nothing, so the bytes
// alone decide; from the bytes it is a refusal.
enum class Kind { Png, Ccz, Pvr, Unknown };

constexpr uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
// 8 signature bytes, then 4 of length, 4 of type, 13 of IHDR data and 4 of checksum.
constexpr size_t kPngHeaderBytes = 33;  // signature, then the IHDR chunk

bool endsWith(const std::string& s, const char* suffix) {
    size_t n = std::strlen(suffix);
    return s.size() >= n && s.compare(s.size() - n, n, suffix) == 0;
}

// The match is case-sensitive, so "a.PNG" gives Unknown and skips the check of name against
// content.
Kind kindOfName(const std::string& path) {
    if (endsWith(path, ".png")) return Kind::Png;
    if (endsWith(path, ".pvr.ccz")) return Kind::Ccz;
    if (endsWith(path, ".pvr")) return Kind::Pvr;
    return Kind::Unknown;
}

// The text carries its article because callers put it straight after "is not ".
const char* kindText(Kind k) {
    switch (k) {
        case Kind::Png: return "a PNG image";
        case Kind::Ccz: return "a .pvr.ccz texture";
        case Kind::Pvr: return "a PVR texture";
        case Kind::Unknown: break;
    }
    return "an image";
}

Kind kindOfBytes(const uint8_t* data, size_t size) {
    if (size >= 8 && std::memcmp(data, kPngSignature, 8) == 0) return Kind::Png;
    if (pvr::looksLikeCcz(data, size)) return Kind::Ccz;
    if (pvr::looksLikePvr(data, size)) return Kind::Pvr;
    return Kind::Unknown;
}

// Each byte is widened before its shift; as a plain int, a first byte of 0x80 or more would not
// fit once shifted by 24.
uint32_t be32(const uint8_t* p) {
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | uint32_t(p[3]);
}

// Width and height from the IHDR chunk, which a PNG must start with.
bool pngSize(const uint8_t* data, size_t size, int& w, int& h, std::string& error) {
    // The size test comes first, so that the reads below, up to byte 23, stay inside the data.
    if (size < kPngHeaderBytes || be32(data + 8) != 13 || std::memcmp(data + 12, "IHDR", 4) != 0) {
        error = "is a PNG without a complete header";
        return false;
    }
    uint32_t pw = be32(data + 16), ph = be32(data + 20);
    // The sides are compared while still unsigned: converted to int first, a huge value could turn
    // negative and pass the upper limit.
    if (pw < 1 || ph < 1 || pw > uint32_t(kMaxImageSide) || ph > uint32_t(kMaxImageSide)) {
        error = "has a bad image size " + std::to_string(pw) + "x" + std::to_string(ph);
        return false;
    }
    w = int(pw);
    h = int(ph);
    return true;
}

// Every chunk must lie inside the file: the decoder grows its buffer by what a chunk's
// length claims, so a short file claiming a huge chunk would make it allocate that much.
bool chunksFit(const uint8_t* data, size_t size, std::string& error) {
    size_t at = 8;
    bool seenData = false;
    while (at + 12 <= size) {
        const uint64_t length = be32(data + at);
        // The loop test keeps this subtraction from wrapping. In a 100-byte file a chunk at 33 may
        // hold at most 100 - 33 - 12 = 55 bytes.
        if (length > size - at - 12) {
            error = "has a chunk longer than the file";
            return false;
        }
        // Reaching IEND is the one way to succeed, and bytes after it are not looked at.
        if (std::memcmp(data + at + 4, "IEND", 4) == 0) return true;
        // The decoder copies a first data chunk of no bytes into a buffer it has not made.
        if (length == 0 && !seenData && std::memcmp(data + at + 4, "IDAT", 4) == 0) {
            error = "starts its data with an empty chunk";
            return false;
        }
        seenData = seenData || std::memcmp(data + at + 4, "IDAT", 4) == 0;
        // 12 covers the length, type and checksum around the data: the 13-byte IHDR at 8 leads to
        // the next chunk at 33.
        at += 12 + size_t(length);
    }
    error = "is cut short";
    return false;
}

bool decodePng(const uint8_t* data, size_t size, Image& out, std::string& error) {
    int w = 0, h = 0;
    if (!pngSize(data, size, w, h, error)) return false;
    // stb takes the length as an int, so a larger size would be changed by the cast below.
    if (size > size_t(INT32_MAX)) {
        error = "is too large";
        return false;
    }
    if (!chunksFit(data, size, error)) return false;
    int sw = 0, sh = 0, channels = 0;
    // The final 4 asks for four channels whatever the file stores, which is why the copy below
    // counts 4 bytes a pixel; channels receives the file's own count and is not used.
    stbi_uc* pixels = stbi_load_from_memory(data, int(size), &sw, &sh, &channels, 4);
    if (!pixels) {
        // The decoder does not give a reason for every failure.
        const char* reason = stbi_failure_reason();
        error = std::string("is not a readable PNG (") + (reason ? reason : "damaged data") + ")";
        return false;
    }
    out.width = sw;
    out.height = sh;
    // The pixels are copied because stb owns its buffer, which has to go back through
    // stbi_image_free.
    out.rgba.assign(pixels, pixels + size_t(sw) * size_t(sh) * 4);
    stbi_image_free(pixels);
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

// The error is a phrase that completes the sentence, as in "bad image a.png: it is cut short".
void refuse(const std::string& name, const std::string& error) {
    warn(WarningKind::MalformedAsset, "bad image %s: it %s", name.c_str(), error.c_str());
}

}  // namespace

bool readImageSize(const std::string& fullPath, int& w, int& h) {
    std::ifstream in(fullPath, std::ios::binary);
    std::error_code ec;
    uint64_t fileSize = std::filesystem::file_size(fullPath, ec);
    if (!in || ec) {
        warn(WarningKind::MissingFile, "missing image %s", fullPath.c_str());
        return false;
    }
    // 64 bytes hold both the 33-byte PNG header and the 52 bytes needed to recognise a version 2
    // PVR. A shorter file is no failure yet; got says how much of the buffer is real.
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
    // A file under 64 bytes leaves the stream in a failed state, in which seekg would do nothing.
    // The pvr readers expect to start at byte 0.
    in.clear();
    in.seekg(0);
    switch (byBytes) {
        // Only the header is judged here, so a PNG with damaged chunks still reports its size and
        // is refused later by decodeImage.
        case Kind::Png: ok = pngSize(head, got, w, h, error); break;
        case Kind::Ccz: ok = pvr::readCczSize(in, w, h, error); break;
        case Kind::Pvr: ok = pvr::readPvrSize(in, fileSize, w, h, error); break;
        case Kind::Unknown: error = "is not an image of a known format"; break;
    }
    if (!ok) refuse(fullPath, error);
    return ok;
}

Image decodeImage(const std::string& fullPath) {
    auto bytes = AssetLocator::instance().readBytes(fullPath);
    if (!bytes) return Image();
    Kind byName = kindOfName(fullPath);
    Kind byBytes = kindOfBytes(bytes->data(), bytes->size());
    if (byName != Kind::Unknown && byName != byBytes) {
        refuse(fullPath, std::string("is not ") + kindText(byName));
        return Image();
    }
    Image out;
    std::string error;
    if (!decodeAs(byBytes, bytes->data(), bytes->size(), out, error)) {
        refuse(fullPath, error);
        return Image();
    }
    return out;
}

Image decodeImageBytes(const uint8_t* data, size_t size, const std::string& nameForLog) {
    Image out;
    std::string error;
    if (!data || !decodeAs(kindOfBytes(data, data ? size : 0), data, size, out, error)) {
        // Null data skips decodeAs and leaves error empty, hence "is empty"; a valid pointer with
        // size 0 is reported as an unknown format instead.
        refuse(nameForLog, error.empty() ? "is empty" : error);
        return Image();
    }
    return out;
}

bool writePng(const std::string& path, const Image& image) {
    // The encoder reads height rows of width * 4 bytes without knowing the vector's length, so a
    // mismatch has to be stopped here.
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
    int ok = stbi_write_png_to_func(sink, &out, image.width, image.height, 4, image.rgba.data(), image.width * 4);
    // Closing flushes what is still buffered, so a write that fails only then, as on a full disk,
    // shows in the test of out below.
    out.close();
    if (!ok || !out) {
        warn(WarningKind::Other, "cannot write %s", path.c_str());
        return false;
    }
    return true;
}

}  // namespace engine
