// One TrueType font file opened through SDL_ttf at one pixel size. Faces are shared: a
// file opened at a size is opened once and closed when its last user lets it go (the font
// library keeps the faces it used last, so that the next screen finds them open). A face
// remembers the widths it measured, since laying out text measures the same words and
// lines again and again, and each measure shapes the whole line. Nothing
// here runs until a label needs the real font (windowed metrics or a first draw), so
// headless runs never touch SDL_ttf.
#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/io/Image.h"

namespace engine {

class FontFace {
public:
    /// The face of fontPath at size pixels, shared with its other users; null when the
    /// file cannot be opened as a font (the caller says what that means for it).
    static std::shared_ptr<FontFace> open(const std::string& fontPath, int size);
    ~FontFace();
    FontFace(const FontFace&) = delete;
    FontFace& operator=(const FontFace&) = delete;

    /// The file this face was opened from.
    const std::string& path() const { return path_; }
    /// The pixel size it was opened at.
    int size() const { return size_; }
    /// Width in pixels of one line of UTF-8 text, kerning and shaping included.
    int lineWidth(std::string_view line) const;
    /// The font's recommended distance between lines.
    int lineSkip() const;
    /// The height of the glyph box of one rendered line.
    int height() const;
    /// Pixels from the top of a rendered line to its baseline.
    int ascent() const;
    /// Pixels from the baseline to the bottom of a rendered line (0 or more).
    int descent() const;
    /// True when the font has a glyph of its own for cp.
    bool hasGlyph(char32_t cp) const;
    /// One line rendered in white on transparent (RGBA); empty for an empty or blank line.
    Image renderLine(std::string_view line) const;

private:
    struct Handle;
    FontFace(std::string path, int size, Handle* handle);

    std::string path_;
    int size_;
    Handle* handle_;
    mutable std::unordered_map<std::string, int> widths_;
};

}  // namespace engine
