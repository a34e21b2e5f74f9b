/*
 * Turns a UTF-8 string into tinted pixels on a canvas, using one of two system fonts chosen by the
 * characters in the string. Drawing first measures the text, then renders white glyphs with
 * SDL_ttf, copies them into a canvas in the wanted colour and blends that onto the target. Opened
 * fonts are kept in a cache that measuring and drawing share.
 */
#include "Text.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <tuple>

namespace assetgen {

namespace {
const char* kLatinFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
const char* kJapaneseFont = "/usr/share/fonts/truetype/vlgothic/VL-PGothic-Regular.ttf";

// Copies an SDL surface into a canvas of its size, tinted with c (the glyphs are white).
Canvas fromSurface(SDL_Surface* s, Color c) {
    Canvas out(s->w, s->h);
    SDL_LockSurface(s);
    for (int y = 0; y < s->h; ++y)
        for (int x = 0; x < s->w; ++x) {
            // Rows are pitch bytes apart, which can be more than w * 4; the 4 bytes per pixel
            // match the 32-bit surfaces of blended rendering.
            Uint32 v = *reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch + x * 4);
            Uint8 r, g, b, a;
            SDL_GetRGBA(v, s->format, &r, &g, &b, &a);
            if (a) out.blend(x, y, c, a / 255.0f);
        }
    SDL_UnlockSurface(s);
    return out;
}
}  // namespace

bool needsJapaneseFont(const std::string& utf8) {
    for (size_t i = 0; i < utf8.size();) {
        unsigned char c = utf8[i];
        uint32_t cp = 0;
        // The lead byte gives the sequence length: E3 81 82 has n = 3, keeps 3 from E3 and decodes
        // to 0x3042, so the answer is true.
        int n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : 4;
        cp = n == 1 ? c : n == 2 ? (c & 0x1F) : n == 3 ? (c & 0x0F) : (c & 0x07);
        // The size check keeps a sequence cut off at the end from reading past the string.
        for (int k = 1; k < n && i + k < utf8.size(); ++k) cp = (cp << 6) | (utf8[i + k] & 0x3F);
        // Vietnamese letters such as U+1EA1 lie below this bound and stay with the Latin font.
        if (cp >= 0x2E80) return true;
        i += n;
    }
    return false;
}

Text::Text() {
    if (TTF_Init() != 0) error_ = std::string("SDL_ttf: ") + TTF_GetError();
    else if (!font(false, 12, 0) || !font(true, 12, 0)) error_ = std::string("font: ") + TTF_GetError();
}

Text::~Text() {
    for (auto& [key, f] : fonts_)
        if (f) TTF_CloseFont(f);
    // Fonts must be closed before TTF_Quit shuts the library down.
    fonts_.clear();
    TTF_Quit();
}

TTF_Font* Text::font(bool japanese, int sizePx, int outline) {
    // Outline is set on the font object itself, so plain and outlined text need separate entries.
    auto key = std::make_tuple(japanese, sizePx, outline);
    auto it = fonts_.find(key);
    if (it != fonts_.end()) return it->second;
    TTF_Font* f = TTF_OpenFont(japanese ? kJapaneseFont : kLatinFont, sizePx);
    if (f) {
        TTF_SetFontHinting(f, TTF_HINTING_LIGHT);
        TTF_SetFontOutline(f, outline);
    }
    // A failed open is stored as null too, so it is not tried again.
    fonts_[key] = f;
    return f;
}

int Text::width(const std::string& utf8, int sizePx) {
    TTF_Font* f = font(needsJapaneseFont(utf8), sizePx, 0);
    int w = 0, h = 0;
    if (!f || TTF_SizeUTF8(f, utf8.c_str(), &w, &h) != 0) return 0;
    return w;
}

bool Text::draw(Canvas& canvas, const std::string& utf8, float cx, float cy, float maxWidth, int sizePx, Color fill,
                Color outline) {
    if (utf8.empty() || !ok()) return true;
    bool jp = needsJapaneseFont(utf8);
    int size = sizePx;
    while (size > 6 && width(utf8, size) + 2 > maxWidth) --size;
    // The 2 extra pixels leave room for an outline on both sides, even when none is drawn: a
    // maxWidth of 100 accepts text up to 98 wide.
    if (width(utf8, size) + 2 > maxWidth) {
        lastError_ = "\"" + utf8 + "\" does not fit " + std::to_string(int(maxWidth)) + " px even at 6 px";
        return false;
    }
    TTF_Font* f = font(jp, size, 0);
    SDL_Color white{255, 255, 255, 255};
    SDL_Surface* glyphs = TTF_RenderUTF8_Blended(f, utf8.c_str(), white);
    if (!glyphs) return false;
    Canvas body = fromSurface(glyphs, fill);
    int x = int(std::lround(cx - body.width() / 2.0f)), y = int(std::lround(cy - body.height() / 2.0f));
    if (outline.a > 0) {
        if (SDL_Surface* o = TTF_RenderUTF8_Blended(font(jp, size, 1), utf8.c_str(), white)) {
            Canvas edge = fromSurface(o, outline);
            // The outlined surface extends one pixel further on each side, hence the shift; it
            // goes under the body, which would otherwise be covered.
            canvas.draw(edge, x - 1, y - 1);
            SDL_FreeSurface(o);
        }
    }
    canvas.draw(body, x, y);
    SDL_FreeSurface(glyphs);
    return true;
}

bool Text::drawAtSize(Canvas& canvas, const std::string& utf8, float cx, float cy, float maxWidth, int sizePx,
                      Color fill) {
    if (utf8.empty() || !ok()) return true;
    const int w = width(utf8, sizePx);
    if (w + 2 > maxWidth) {
        lastError_ = "\"" + utf8 + "\" is " + std::to_string(w) + " px wide at " + std::to_string(sizePx) +
                     " px, more than its " + std::to_string(int(maxWidth)) + " px";
        return false;
    }
    // The check above equals the one in draw(), so no shrinking happens there.
    return draw(canvas, utf8, cx, cy, maxWidth, sizePx, fill);
}

}  // namespace assetgen
