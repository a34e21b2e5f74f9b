// Writes small sprite sheets and textures for tests: PVR version 3 pixels, the ".pvr.ccz"
// container around them, and frame lists in the customary property-list layout.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/io/Image.h"

namespace testenv {

enum class PvrFormat { RGBA8888, RGBA4444, RGB565 };

/// One frame to lay out in a sheet.
struct SheetFrame {
    std::string name;
    int width = 2, height = 2;
};

/// One frame as written into a frame list.
struct FrameEntry {
    std::string name;
    engine::Rect rect;
    bool rotated = false;
};

/// An image of w x h whose pixel (x, y) is {x, y, (x + y) & 0xff, 255 - x}.
engine::Image patternImage(int w, int h);
/// A PVR version 3 texture of image in format (channels reduced to the format's bits).
std::vector<uint8_t> makePvr(const engine::Image& image, PvrFormat format = PvrFormat::RGBA8888);
/// payload wrapped in a ".pvr.ccz" container; declaredLength -1 writes the true length.
std::vector<uint8_t> makeCcz(const std::vector<uint8_t>& payload, int64_t declaredLength = -1);
/// Writes bytes to path (folders made as needed); fails the test on error.
void writeFile(const std::string& path, const std::vector<uint8_t>& bytes);
/// Writes text to path (folders made as needed); fails the test on error.
void writeText(const std::string& path, const std::string& text);
/// A format-2 frame list naming texture and listing frames.
std::string frameListXml(const std::string& texture, const std::vector<FrameEntry>& frames);
/// Writes "<dir>/<base>.plist" and "<dir>/<base>.pvr.ccz" with frames packed in rows;
/// returns the rectangles written, in the order given.
std::vector<FrameEntry> writeSheet(const std::string& dir, const std::string& base,
                                   const std::vector<SheetFrame>& frames);

}  // namespace testenv
