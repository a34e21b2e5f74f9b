#include "engine/text/TextRaster.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

int pixels(float length) { return std::clamp(int(std::ceil(length)), 0, kMaxImageSide); }

// Lays the white glyphs of line over out at (x, y), clipped to out.
void blendOver(Image& out, const Image& line, int x, int y) {
    for (int row = 0; row < line.height; ++row) {
        int oy = y + row;
        if (oy < 0 || oy >= out.height) continue;
        for (int col = 0; col < line.width; ++col) {
            int ox = x + col;
            if (ox < 0 || ox >= out.width) continue;
            unsigned src = line.rgba[(size_t(row) * size_t(line.width) + size_t(col)) * 4 + 3];
            uint8_t& dst = out.rgba[(size_t(oy) * size_t(out.width) + size_t(ox)) * 4 + 3];
            dst = uint8_t(src + (unsigned(dst) * (255 - src) + 127) / 255);
        }
    }
}

}  // namespace

Image rasterizeText(const TextLayout& layout, const FontStack& font, TextHAlignment hAlign, TextVAlignment vAlign) {
    Image out;
    out.width = pixels(layout.size.width);
    out.height = pixels(layout.size.height);
    if (out.width == 0 || out.height == 0) return Image();
    // White everywhere, so that filtering at glyph edges never pulls in a dark fringe.
    out.rgba.assign(size_t(out.width) * size_t(out.height) * 4, 255);
    for (size_t i = 3; i < out.rgba.size(); i += 4) out.rgba[i] = 0;

    float textHeight = float(layout.lines.size()) * layout.lineHeight;
    float top = 0;
    if (vAlign == TextVAlignment::Center) top = (float(out.height) - textHeight) / 2;
    if (vAlign == TextVAlignment::Bottom) top = float(out.height) - textHeight;
    for (size_t i = 0; i < layout.lines.size(); ++i) {
        float slotTop = top + float(i) * layout.lineHeight;
        if (slotTop >= float(out.height) || slotTop + layout.lineHeight <= 0) continue;
        Image line = font.renderLine(layout.lines[i]);
        if (line.empty()) continue;
        int x = 0;
        if (hAlign == TextHAlignment::Center) x = (out.width - line.width) / 2;
        if (hAlign == TextHAlignment::Right) x = out.width - line.width;
        // The glyph box sits in the middle of its line slot: the model's slots are not the
        // font's own line distance, and this keeps the text inside them either way.
        int y = int(std::lround(slotTop + (layout.lineHeight - float(line.height)) / 2));
        blendOver(out, line, x, y);
    }
    return out;
}

}  // namespace engine
