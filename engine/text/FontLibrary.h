// Where labels get their fonts and their metrics.
//
// TrueType files are found through the asset search paths ("fonts/" in the pack). Every
// system font name ("", "Roboto", "Helvetica-Bold", anything else) stands for one font:
// Roboto from Debian's fonts-roboto-unhinted (Latin and Vietnamese), else VL PGothic,
// else DejaVu Sans, with one warning when it is not the first. A missing TrueType file
// falls back to that system font with one warning naming it.
//
// Behind every font stand the fallback fonts (VL PGothic from fonts-vlgothic, for the
// kana and kanji Roboto lacks): a label draws each character with the first font that has
// its glyph (see FontStack). A missing fallback file warns once; its characters then show
// as the first font's boxes.
//
// A process-wide switch chooses the metrics that new labels get: the deterministic model
// (the default: tests and headless runs) or the real fonts (turned on by the desktop
// program when it opens a window or takes a screenshot). Labels keep what they were given.
#pragma once
#include <deque>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/text/FontFace.h"
#include "engine/text/FontStack.h"
#include "engine/text/TextMetrics.h"

namespace engine {

class FontLibrary {
public:
    /// The first choice for the system font (Latin and Vietnamese).
    static constexpr const char* kRobotoPath = "/usr/share/fonts/truetype/roboto/unhinted/RobotoTTF/Roboto-Regular.ttf";
    /// The fallback font (Japanese; also Latin and Vietnamese), the system font's second choice.
    static constexpr const char* kVlPGothicPath = "/usr/share/fonts/truetype/vlgothic/VL-PGothic-Regular.ttf";
    /// The system font's last choice (Latin and Vietnamese only).
    static constexpr const char* kDejaVuSansPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

    /// The library of the process (never freed).
    static FontLibrary& instance();

    /// The full path of the TrueType file fontFile, or "" with one warning naming it when it
    /// is missing (the label then uses the system font).
    std::string resolveFontFile(const std::string& fontFile) const;
    /// The file of the system font (found once): the first candidate that exists, with one
    /// warning when it is not the first; "" with one warning when none exists.
    const std::string& systemFontFile();
    /// Replaces the system font candidates, best first (tests; a platform with its own fonts).
    void setSystemFontCandidates(std::vector<std::string> paths);
    /// Replaces the fallback fonts, best first (tests; a platform with its own fonts).
    void setFallbackFonts(std::vector<std::string> paths);

    /// Makes labels made from now on measure with the real fonts (true) or the model (false).
    void setUseFontMetrics(bool real) { useFontMetrics_ = real; }
    /// True when new labels get the real fonts' metrics.
    bool usesFontMetrics() const { return useFontMetrics_; }

    /// The metrics for a new label in fontPath ("" for the system font) at size.
    std::shared_ptr<TextMetrics> metricsFor(const std::string& fontPath, float size);
    /// The font to draw fontPath ("" for the system font) at size, with the fallback fonts
    /// behind it: a file that does not open as a font warns once and gives way to the
    /// system font; null when neither opens.
    std::shared_ptr<FontStack> fontFor(const std::string& fontPath, float size);

    /// The model metrics, the default candidates and fallbacks, no memory of warnings, no
    /// faces kept open (tests).
    void reset();

private:
    FontLibrary();
    std::shared_ptr<FontFace> openOrWarn(const std::string& path, int size);

    std::vector<std::string> candidates_;
    std::vector<std::string> fallbacks_;
    std::set<std::string> missingFallbacks_;
    bool systemResolved_ = false;
    std::string systemFont_;
    std::set<std::string> badFiles_;
    bool useFontMetrics_ = false;
    // The faces opened last, kept open (with what they measured) for the next screen.
    std::deque<std::shared_ptr<FontFace>> kept_;
};

}  // namespace engine
