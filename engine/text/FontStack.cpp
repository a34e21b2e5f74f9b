/*
 * Splits a line into runs by face and uses that same split for measuring and for drawing. The
 * constructor fixes one line box from all the faces, and renderLine places each run's pixels in it
 * by the difference in ascent.
 */
#include "engine/text/FontStack.h"

#include <algorithm>
#include <string>
#include <utility>

#include "engine/text/Utf8.h"

namespace engine {

namespace {

// Spaces, punctuation and symbols shared by most fonts: they keep the face of the run
// they follow instead of jumping back to the first face.
bool isNeutral(char32_t cp) {
    if (cp < 0x80) {
        bool alnum = (cp >= '0' && cp <= '9') || (cp >= 'A' && cp <= 'Z') || (cp >= 'a' && cp <= 'z');
        return !alnum;
    }
    // The signs × (D7) and ÷ (F7) sit among the accented Latin letters, so they are named one by
    // one.
    return (cp >= 0xA0 && cp <= 0xBF) || cp == 0xD7 || cp == 0xF7 || (cp >= 0x2000 && cp <= 0x206F);
}

// Lays the white glyphs of src over dst at (x, y), alpha only, clipped to dst.
void blendAlpha(Image& dst, const Image& src, int x, int y) {
    for (int row = 0; row < src.height; ++row) {
        int oy = y + row;
        if (oy < 0 || oy >= dst.height) continue;
        for (int col = 0; col < src.width; ++col) {
            int ox = x + col;
            if (ox < 0 || ox >= dst.width) continue;
            unsigned a = src.rgba[(size_t(row) * size_t(src.width) + size_t(col)) * 4 + 3];
            uint8_t& d = dst.rgba[(size_t(oy) * size_t(dst.width) + size_t(ox)) * 4 + 3];
            // Coverage adds up where runs overlap, with 127 rounding to nearest: 128 over 128
            // gives 128 + 64 = 192. The sum cannot pass 255.
            d = uint8_t(a + (unsigned(d) * (255 - a) + 127) / 255);
        }
    }
}

}  // namespace

FontStack::FontStack(std::vector<std::shared_ptr<FontFace>> faces) : faces_(std::move(faces)) {
    for (const auto& face : faces_) {
        // Both maxima are taken apart: faces of 15 above and 4 below, and 14 above and 6 below,
        // make a box of 15 + 6 = 21.
        ascent_ = std::max(ascent_, face->ascent());
        descent_ = std::max(descent_, face->descent());
    }
}

std::vector<FontRun> FontStack::runs(std::string_view line) const {
    std::vector<FontRun> out;
    for (size_t pos = 0; pos < line.size();) {
        size_t end = utf8::nextCluster(line, pos);
        // Only the cluster's first character chooses the face; the rest of the cluster follows it.
        char32_t cp = utf8::decodeAt(line, pos);
        size_t face = 0;
        if (!out.empty() && isNeutral(cp) && faces_[out.back().face]->hasGlyph(cp)) {
            face = out.back().face;
        } else {
            for (size_t i = 0; i < faces_.size(); ++i)
                if (faces_[i]->hasGlyph(cp)) {
                    face = i;
                    break;
                }
        }
        if (!out.empty() && out.back().face == face)
            out.back().end = end;
        else
            out.push_back(FontRun{pos, end, face});
        pos = end;
    }
    return out;
}

int FontStack::lineWidth(std::string_view line) const {
    int width = 0;
    // Each run is measured alone, so no kerning applies across a change of face.
    for (const FontRun& run : runs(line)) width += faces_[run.face]->lineWidth(line.substr(run.begin, run.end - run.begin));
    return width;
}

int FontStack::lineSkip() const { return std::max(primary().lineSkip(), height()); }

Image FontStack::renderLine(std::string_view line) const {
    std::vector<FontRun> parts = runs(line);
    if (parts.size() == 1 && faces_[parts[0].face]->ascent() == ascent_ && faces_[parts[0].face]->height() == height())
        return faces_[parts[0].face]->renderLine(line);  // one face that fills the line box: as SDL_ttf drew it

    struct Piece {
        Image pixels;
        int x, y;
    };
    std::vector<Piece> pieces;
    int x = 0, right = 0;
    for (const FontRun& run : parts) {
        const FontFace& face = *faces_[run.face];
        std::string_view text = line.substr(run.begin, run.end - run.begin);
        Image pixels = face.renderLine(text);
        // A run's pixels can be wider than its advance, so the right edge is tracked apart from x
        // to keep the last glyph whole.
        right = std::max(right, x + pixels.width);
        if (!pixels.empty()) pieces.push_back(Piece{std::move(pixels), x, ascent_ - face.ascent()});
        // Advances for blank runs too, which leave no piece but still take up space.
        x += face.lineWidth(text);
    }
    Image out;
    if (pieces.empty()) return out;
    out.width = std::clamp(std::max(x, right), 1, kMaxImageSide);
    out.height = std::max(1, height());
    out.rgba.assign(size_t(out.width) * size_t(out.height) * 4, 255);
    // Colour stays white and only alpha starts at zero, since blendAlpha writes nothing but alpha.
    for (size_t i = 3; i < out.rgba.size(); i += 4) out.rgba[i] = 0;
    for (const Piece& p : pieces) blendAlpha(out, p.pixels, p.x, p.y);
    return out;
}

}  // namespace engine
