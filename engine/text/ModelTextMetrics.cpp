#include "engine/text/ModelTextMetrics.h"

#include <cmath>

#include "engine/text/Utf8.h"

namespace engine {

ModelTextMetrics::ModelTextMetrics(float size)
    : size_(size > 0 ? size : 0),
      // 1.2 x size computed in double and nudged down, so that sizes such as 25 give
      // exactly 30 and not 31 from a rounding error above the whole number.
      lineHeight_(static_cast<float>(std::ceil(1.2 * double(size_) - 1e-9))) {}

float ModelTextMetrics::lineWidth(std::string_view line) const {
    float width = 0;
    for (size_t pos = 0; pos < line.size(); pos = utf8::next(line, pos)) {
        char32_t cp = utf8::decodeAt(line, pos);
        width += cp < 0x1100 ? size_ / 2 : size_;
    }
    return width;
}

}  // namespace engine
