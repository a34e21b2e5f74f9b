// A font with fallbacks: a first face and the faces that stand in for the characters it
// has no glyph for (VL PGothic's kana and kanji behind Roboto's Latin and Vietnamese).
// SDL_ttf draws one face at a time, so a line is split into runs by face, and each run is
// measured and drawn with its own face, all on one baseline.
//
// A character takes the first face that has its glyph. Spaces and punctuation stay in the
// run they follow when its face has them, so the colon and space of "ゴールド: 100" are
// the Japanese face's and only the digits switch back. A combining mark always stays with
// the character it belongs to. A character no face has is left to the first face (its box).
#pragma once
#include <cstddef>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/io/Image.h"
#include "engine/text/FontFace.h"

namespace engine {

/// Bytes [begin, end) of a line drawn with face number `face` of a stack.
struct FontRun {
    size_t begin = 0, end = 0;
    size_t face = 0;
    /// Same bytes, same face.
    bool operator==(const FontRun&) const = default;
};

class FontStack {
public:
    /// The stack of faces, first choice first (none may be null; at least one).
    explicit FontStack(std::vector<std::shared_ptr<FontFace>> faces);

    /// The faces, first choice first.
    const std::vector<std::shared_ptr<FontFace>>& faces() const { return faces_; }
    /// The first face.
    const FontFace& primary() const { return *faces_.front(); }
    /// Splits one line of UTF-8 text into runs by face (none for an empty line).
    std::vector<FontRun> runs(std::string_view line) const;
    /// Width in pixels of one line: the sum of its runs' widths.
    int lineWidth(std::string_view line) const;
    /// Distance between lines: the first face's, or more when a fallback face reaches
    /// further above or below the baseline.
    int lineSkip() const;
    /// Height of a rendered line: the highest ascent over the faces plus the deepest descent.
    int height() const { return ascent_ + descent_; }
    /// Pixels from the top of a rendered line to the shared baseline.
    int ascent() const { return ascent_; }
    /// One line rendered white on transparent, height() rows high with every run on the
    /// baseline; empty for an empty or blank line.
    Image renderLine(std::string_view line) const;

private:
    std::vector<std::shared_ptr<FontFace>> faces_;
    int ascent_ = 0, descent_ = 0;
};

}  // namespace engine
