// Sprite sheets and picture files of the pack: a shelf packer, the XML frame list
// ("<Base>.plist", format 2, untrimmed and unrotated frames) and the texture container
// ("<Base>.pvr.ccz": a 16-byte big-endian "CCZ!" header, then a zlib stream of a PVR v3
// RGBA8888 texture), plus PNG files.
#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "Canvas.h"
#include "Manifest.h"

namespace assetgen {

struct Packing {
    int width = 0, height = 0;
    std::vector<Vec> at;  ///< top-left corner of each frame, in input order
    bool ok = false;      ///< false when the frames do not fit 4096 x 4096
};

/// Packs the frames into shelves, tallest first, with padding px around each; the texture
/// width is the smallest power of two that keeps the texture no taller than it is wide.
Packing packShelves(const std::vector<Picture>& frames, int padding = 2, int maxSide = 4096);

/// The frame list of sheet as packed.
std::string plistText(const Sheet& sheet, const Packing& packing);

/// The ".pvr.ccz" bytes of an RGBA picture.
std::vector<uint8_t> pvrCcz(const Canvas& texture);

/// PNG bytes of a picture.
std::vector<uint8_t> pngBytes(const Canvas& picture);

/// Writes bytes to path (creating folders); leaves an identical file untouched.
bool writeFile(const std::filesystem::path& path, const std::vector<uint8_t>& bytes, std::string& error);

}  // namespace assetgen
