/*
 * Turns a font path and a float size into a stack of open faces, and into metrics built on it when
 * real fonts are switched on. fontFor tries the asked file, then the system font, then adds the
 * fallbacks, and each opening goes through openOrWarn, which remembers bad files and holds on to
 * opened faces. The system font search keeps its result, even an empty one, until the candidates
 * are replaced or reset runs.
 */
#include "engine/text/FontLibrary.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "engine/base/Log.h"
#include "engine/io/AssetLocator.h"
#include "engine/text/FontTextMetrics.h"
#include "engine/text/ModelTextMetrics.h"

namespace engine {

namespace {

constexpr size_t kKeptFaces = 16;

// Rounds to the nearest whole pixel, halves upward, and never below 1: 17.5 gives 18, 0.3 gives 1.
int pixelSize(float size) {
    long px = std::lround(size);
    return px < 1 ? 1 : int(px);
}

bool isFile(const std::string& path) {
    std::error_code ec;
    // The error_code overload reports a missing or unreachable path as false instead of throwing.
    return std::filesystem::is_regular_file(path, ec);
}

}  // namespace

FontLibrary& FontLibrary::instance() {
    // Allocated and never deleted, so the kept faces are not closed during static destruction.
    static FontLibrary* library = new FontLibrary();
    return *library;
}

FontLibrary::FontLibrary() { reset(); }

void FontLibrary::reset() {
    candidates_ = {kRobotoPath, kVlPGothicPath, kDejaVuSansPath};
    fallbacks_ = {kVlPGothicPath};
    missingFallbacks_.clear();
    systemResolved_ = false;
    systemFont_.clear();
    badFiles_.clear();
    useFontMetrics_ = false;
    kept_.clear();
}

std::string FontLibrary::resolveFontFile(const std::string& fontFile) const {
    std::string path = fontFile.empty() ? std::string() : AssetLocator::instance().resolve(fontFile);
    if (path.empty())
        warn(WarningKind::MissingFont, "missing font %s, the system font stands in", fontFile.c_str());
    return path;
}

const std::string& FontLibrary::systemFontFile() {
    if (systemResolved_) return systemFont_;
    // Set before the search, so that a search finding nothing is remembered too and warns once,
    // not for each label.
    systemResolved_ = true;
    for (size_t i = 0; i < candidates_.size(); ++i) {
        if (!isFile(candidates_[i])) continue;
        systemFont_ = candidates_[i];
        if (i > 0)
            warn(WarningKind::MissingFont, "system font %s missing, using %s", candidates_[0].c_str(),
                 systemFont_.c_str());
        return systemFont_;
    }
    warn(WarningKind::MissingFont, "no system font found (first choice %s); text will not be drawn",
         candidates_.empty() ? "none" : candidates_[0].c_str());
    return systemFont_;
}

void FontLibrary::setSystemFontCandidates(std::vector<std::string> paths) {
    candidates_ = std::move(paths);
    systemResolved_ = false;
    systemFont_.clear();
}

void FontLibrary::setFallbackFonts(std::vector<std::string> paths) {
    fallbacks_ = std::move(paths);
    missingFallbacks_.clear();
}

std::shared_ptr<FontFace> FontLibrary::openOrWarn(const std::string& path, int size) {
    // An empty path arrives here when no system font was found. Bad files are remembered by path
    // alone, so a failure at one size refuses the file at every size.
    if (path.empty() || badFiles_.count(path)) return nullptr;
    auto face = FontFace::open(path, size);
    if (!face) {
        badFiles_.insert(path);
        warn(WarningKind::MalformedAsset, "font %s cannot be opened: %s", path.c_str(), TTF_GetError());
        return face;
    }
    // Opening a face and shaping its first line cost more than a screen's worth of
    // measuring: the faces used last stay open when their labels go.
    if (std::find(kept_.begin(), kept_.end(), face) == kept_.end()) {
        kept_.push_back(face);
        // Drops only this library's reference; a stack still holding the face keeps it open.
        if (kept_.size() > kKeptFaces) kept_.pop_front();
    }
    return face;
}

std::shared_ptr<FontStack> FontLibrary::fontFor(const std::string& fontPath, float size) {
    int px = pixelSize(size);
    std::shared_ptr<FontFace> first;
    if (!fontPath.empty()) first = openOrWarn(fontPath, px);
    // The system font is looked up only when needed, so a label whose own file opens causes no
    // search and no warning.
    if (!first) first = openOrWarn(systemFontFile(), px);
    if (!first) return nullptr;
    std::vector<std::shared_ptr<FontFace>> faces{first};
    for (const std::string& path : fallbacks_) {
        // The first face may itself be a fallback, as when VL PGothic stands in for a missing
        // Roboto; a second entry would add no glyphs.
        if (path == first->path()) continue;
        if (!isFile(path)) {
            if (missingFallbacks_.insert(path).second)
                warn(WarningKind::MissingFont, "fallback font %s missing; characters the font lacks show as boxes",
                     path.c_str());
            continue;
        }
        if (auto face = openOrWarn(path, px)) faces.push_back(std::move(face));
    }
    return std::make_shared<FontStack>(std::move(faces));
}

std::shared_ptr<TextMetrics> FontLibrary::metricsFor(const std::string& fontPath, float size) {
    // With no font to open, control drops to the model, so the result is never null.
    if (useFontMetrics_)
        if (auto font = fontFor(fontPath, size)) return std::make_shared<FontTextMetrics>(font);
    return std::make_shared<ModelTextMetrics>(size);
}

}  // namespace engine
