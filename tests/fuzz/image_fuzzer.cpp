// The image decoders on arbitrary bytes, the two ways the engine meets a picture: by its
// content (bytes held in memory) and by its file name (.png, .pvr, .pvr.ccz), where the
// header-only size read comes first, as a sheet's load does it. The first byte picks the
// name; the rest is the file.
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "engine/base/Log.h"
#include "engine/io/Image.h"

namespace {

void checkDecoded(const engine::Image& image, const char* refusal) {
    if (image.empty()) {
        fuzz::check(engine::warningCountTotal() == 1, refusal);
        return;
    }
    fuzz::check(image.width <= engine::kMaxImageSide && image.height <= engine::kMaxImageSide,
                "a decoded picture keeps to the side limit");
    fuzz::check(image.rgba.size() == size_t(image.width) * size_t(image.height) * 4,
                "a decoded picture holds width x height pixels");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = (fuzz::silenceLog(), true);
    (void)ready;
    if (size == 0) return 0;
    static const char* const kNames[] = {"picture.png", "texture.pvr", "texture.pvr.ccz"};
    const std::string path = fuzz::scratchDir() + "/" + kNames[data[0] % 3];
    const uint8_t* file = data + 1;
    const size_t fileSize = size - 1;

    engine::resetWarningCounts();
    const engine::Image fromBytes = engine::decodeImageBytes(file, fileSize, "bytes");
    checkDecoded(fromBytes, "refused bytes give exactly one warning");

    fuzz::writeFile(path, file, fileSize);
    engine::resetWarningCounts();
    int w = 0, h = 0;
    const bool sized = engine::readImageSize(path, w, h);
    fuzz::check(sized || engine::warningCountTotal() == 1, "a refused size read gives exactly one warning");
    fuzz::check(!sized || (w >= 1 && h >= 1 && w <= engine::kMaxImageSide && h <= engine::kMaxImageSide),
                "a size read keeps to the side limit");

    engine::resetWarningCounts();
    const engine::Image fromFile = engine::decodeImage(path);
    checkDecoded(fromFile, "a refused file gives exactly one warning");
    if (!fromFile.empty()) {
        fuzz::check(sized && w == fromFile.width && h == fromFile.height,
                    "a decoded file has the size its header read gave");
    }
    return 0;
}
