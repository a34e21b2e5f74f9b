#include "engine/text/FontFace.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <map>
#include <utility>

#include "engine/base/Log.h"
#include "engine/io/SurfaceImage.h"

namespace engine {

struct FontFace::Handle {
    TTF_Font* font;
};

namespace {

constexpr size_t kRememberedWidths = 4096;

// SDL_ttf counts its initialisations; the engine takes one and never gives it back, since
// faces may be closed as late as the process's static destruction.
bool ensureTtf() {
    static bool ready = [] {
        if (TTF_Init() != 0) {
            warn(WarningKind::Other, "SDL_ttf cannot start: %s", TTF_GetError());
            return false;
        }
        return true;
    }();
    return ready;
}

std::map<std::pair<std::string, int>, std::weak_ptr<FontFace>>& openFaces() {
    // The map is never deleted, so it stays valid during static destruction.
    static auto* faces = new std::map<std::pair<std::string, int>, std::weak_ptr<FontFace>>();
    return *faces;
}

}  // namespace

std::shared_ptr<FontFace> FontFace::open(const std::string& fontPath, int size) {
    // Clamped before the key is made, so sizes 0 and 1 share one face.
    if (size < 1) size = 1;
    auto key = std::make_pair(fontPath, size);
    auto& faces = openFaces();
    auto it = faces.find(key);
    if (it != faces.end()) {
        if (auto face = it->second.lock()) return face;
        // The last user has let go and the font is closed; the expired entry makes way for a new
        // one.
        faces.erase(it);
    }
    if (fontPath.empty() || !ensureTtf()) return nullptr;
    TTF_Font* font = TTF_OpenFont(fontPath.c_str(), size);
    if (!font) return nullptr;
    std::shared_ptr<FontFace> face(new FontFace(fontPath, size, new Handle{font}));
    faces[key] = face;
    return face;
}

FontFace::FontFace(std::string path, int size, Handle* handle)
    : path_(std::move(path)), size_(size), handle_(handle) {}

FontFace::~FontFace() {
    TTF_CloseFont(handle_->font);
    delete handle_;
}

int FontFace::lineWidth(std::string_view line) const {
    if (line.empty()) return 0;
    std::string text(line);
    if (auto it = widths_.find(text); it != widths_.end()) return it->second;
    int w = 0, h = 0;
    if (TTF_SizeUTF8(handle_->font, text.c_str(), &w, &h) != 0) w = 0;
    // Bounded: a face that has measured this many lines starts its memory afresh.
    if (widths_.size() >= kRememberedWidths) widths_.clear();
    widths_.emplace(std::move(text), w);
    return w;
}

int FontFace::lineSkip() const { return TTF_FontLineSkip(handle_->font); }

int FontFace::height() const { return TTF_FontHeight(handle_->font); }

int FontFace::ascent() const { return TTF_FontAscent(handle_->font); }

int FontFace::descent() const {
    int d = TTF_FontDescent(handle_->font);  // SDL_ttf counts it below the baseline, negative
    return d < 0 ? -d : d;
}

bool FontFace::hasGlyph(char32_t cp) const { return TTF_GlyphIsProvided32(handle_->font, Uint32(cp)) != 0; }

Image FontFace::renderLine(std::string_view line) const {
    Image out;
    if (line.empty()) return out;
    std::string text(line);
    SDL_Surface* glyphs = TTF_RenderUTF8_Blended(handle_->font, text.c_str(), SDL_Color{255, 255, 255, 255});
    if (!glyphs) return out;  // a blank line has no pixels to render
    return takeSurfaceImage(glyphs);
}

}  // namespace engine
