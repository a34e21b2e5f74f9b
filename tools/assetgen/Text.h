// The texts on the stand-in pictures (button captions, titles, the help pictures' lines and,
// on request, name tags), rendered with SDL_ttf from Debian's system fonts: DejaVu Sans Bold
// for Latin and Vietnamese, VL PGothic for Japanese.
#pragma once
#include <map>
#include <string>
#include <tuple>

#include "Canvas.h"

typedef struct _TTF_Font TTF_Font;

namespace assetgen {

class Text {
public:
    Text();
    ~Text();
    Text(const Text&) = delete;
    Text& operator=(const Text&) = delete;

    /// False (and a message in error()) when SDL_ttf or a font cannot be opened.
    bool ok() const { return error_.empty(); }
    const std::string& error() const { return error_; }

    /// Draws utf8 centred on (cx, cy) at sizePx, shrunk until it is no wider than maxWidth,
    /// with a one-pixel outline when outline.a > 0. Returns false, and records why in
    /// lastError(), when even 6 px is too wide.
    bool draw(Canvas& canvas, const std::string& utf8, float cx, float cy, float maxWidth, int sizePx, Color fill,
              Color outline = Color{0, 0, 0, 0});
    /// Draws utf8 centred on (cx, cy) at exactly sizePx; when it is wider than maxWidth it
    /// draws nothing and records why in lastError().
    bool drawAtSize(Canvas& canvas, const std::string& utf8, float cx, float cy, float maxWidth, int sizePx,
                    Color fill);
    /// The width of utf8 at sizePx.
    int width(const std::string& utf8, int sizePx);
    /// Why the last text that could not be drawn was refused ("" when none was).
    const std::string& lastError() const { return lastError_; }
    /// Forgets lastError().
    void clearError() { lastError_.clear(); }

private:
    TTF_Font* font(bool japanese, int sizePx, int outline);
    std::map<std::tuple<bool, int, int>, TTF_Font*> fonts_;
    std::string error_;
    std::string lastError_;
};

/// True when utf8 holds a character that only the Japanese font has.
bool needsJapaneseFont(const std::string& utf8);

}  // namespace assetgen
