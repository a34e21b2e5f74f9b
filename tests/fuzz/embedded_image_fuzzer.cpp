// Pictures embedded in particle descriptions: the bytes after the first are the picture,
// which the first byte's low bits store raw, gzipped or zlib-compressed, and always in
// base64, as the description's text carries it. Any picture format can arrive this way.
#include <zlib.h>

#include <cstdint>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "engine/base/Log.h"
#include "engine/scene/EmbeddedImage.h"

namespace {

std::vector<uint8_t> compressed(const uint8_t* data, size_t size, bool gzip) {
    z_stream z{};
    // Adding 16 to the window bits makes zlib write a gzip wrapper; 15 alone gives a zlib one.
    if (deflateInit2(&z, Z_BEST_SPEED, Z_DEFLATED, gzip ? 15 + 16 : 15, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        fuzz::fail("deflateInit2");
    // deflateBound is an upper limit on the output, so one deflate call with Z_FINISH has room to
    // finish, and any result but Z_STREAM_END is a failure.
    std::vector<uint8_t> out(deflateBound(&z, uLong(size)) + 32);
    z.next_in = const_cast<Bytef*>(data);
    z.avail_in = uInt(size);
    z.next_out = out.data();
    z.avail_out = uInt(out.size());
    if (deflate(&z, Z_FINISH) != Z_STREAM_END) fuzz::fail("deflate");
    // avail_out is now the unused space, so the difference is the compressed length.
    out.resize(out.size() - z.avail_out);
    deflateEnd(&z);
    return out;
}

std::string base64(const std::vector<uint8_t>& bytes) {
    static const char* const kDigits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    size_t i = 0;
    // Three bytes become four digits of six bits: 77, 97, 110 make 0x4D616E, split into 19, 22, 5,
    // 46, which is "TWFu". Testing i + 2 rather than size() - 2 avoids unsigned wrap-around on
    // inputs shorter than two bytes.
    for (; i + 2 < bytes.size(); i += 3) {
        const uint32_t v = uint32_t(bytes[i]) << 16 | uint32_t(bytes[i + 1]) << 8 | bytes[i + 2];
        for (int s = 18; s >= 0; s -= 6) out += kDigits[(v >> s) & 63];
    }
    // One byte left over: its 8 bits are filled with zeros to 12, giving two digits and two pads,
    // so 77 alone becomes "TQ==".
    if (i + 1 == bytes.size()) {
        const uint32_t v = uint32_t(bytes[i]) << 16;
        out += kDigits[(v >> 18) & 63];
        out += kDigits[(v >> 12) & 63];
        out += "==";
    } else if (i + 2 == bytes.size()) {
        // Two bytes left over give 16 bits, filled to 18 for three digits and one pad: 77, 97
        // become "TWE=".
        const uint32_t v = uint32_t(bytes[i]) << 16 | uint32_t(bytes[i + 1]) << 8;
        out += kDigits[(v >> 18) & 63];
        out += kDigits[(v >> 12) & 63];
        out += kDigits[(v >> 6) & 63];
        out += '=';
    }
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The comma expression in a static initialiser silences the log once per process, not once per
    // input.
    static const bool ready = (fuzz::silenceLog(), true);
    (void)ready;
    if (size == 0) return 0;
    const int packing = data[0] % 3;  // 0 raw, 1 gzip, 2 zlib
    const uint8_t* picture = data + 1;
    const size_t pictureSize = size - 1;
    const std::vector<uint8_t> stored =
        packing == 0 ? std::vector<uint8_t>(picture, picture + pictureSize)
                     : compressed(picture, pictureSize, packing == 1);

    // Starts the count afresh, so that the check below sees this input's warnings alone.
    engine::resetWarningCounts();
    const engine::Image image = engine::decodeEmbeddedImage(base64(stored), "particle.plist");
    if (image.empty()) {
        fuzz::check(engine::warningCountTotal() == 1, "a refused picture gives exactly one warning");
        return 0;
    }
    fuzz::check(image.width <= engine::kMaxImageSide && image.height <= engine::kMaxImageSide,
                "an embedded picture keeps to the side limit");
    fuzz::check(image.rgba.size() == size_t(image.width) * size_t(image.height) * 4,
                "an embedded picture holds width x height pixels");
    return 0;
}
