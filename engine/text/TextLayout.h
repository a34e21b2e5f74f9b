// Breaking a label's text into lines and sizing its box, with the metrics the label was
// given. Lines break at "\n"; a box width above 0 also wraps greedily where LineBreak
// allows: at spaces (dropped at the break) and between two Japanese characters, never
// before closing punctuation or a small kana, never after an opening bracket. A stretch
// with no break in it that is wider than the box alone is cut between characters. A break
// never separates a character from its combining marks.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/text/TextMetrics.h"

namespace engine {

struct TextLayout {
    std::vector<std::string> lines;
    std::vector<float> widths;  // each line's measured width
    float lineHeight = 0;
    /// The box: the given width (> 0) or the widest line; the given height (> 0) or
    /// lines x line height. Lines that fall outside a fixed height are clipped when drawn.
    Size size;
};

/// Lays text out for a box of dimensions (0 = fit the text) with metrics.
TextLayout layoutText(std::string_view text, const TextMetrics& metrics, const Size& dimensions);

}  // namespace engine
