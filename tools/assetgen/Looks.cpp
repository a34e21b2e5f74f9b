/*
 * Turns one manifest picture into pixels: drawPicture() finds the routine registered under the
 * picture's look, gives it a fresh canvas and reports a text failure afterwards. The text object
 * holds its error between calls, so it is cleared before drawing and after each failure. The
 * caption helpers choose an ink and outline and pass the text on.
 */
#include "Looks.h"

#include <algorithm>

namespace assetgen {

// Stops short of 1, so a cycle doesn't show its first frame twice: frame 3 of 4 gives 0.75.
float phase(const Picture& p) { return p.frameCount > 0 ? float(p.frame) / float(p.frameCount) : 0.0f; }

void nameTag(Canvas& c, const Picture& p, Text& text) {
    if (p.width < 36 || p.height < 24) return;
    // Without a slash, npos + 1 wraps to 0 and the whole name is kept.
    std::string name = p.name.substr(p.name.find_last_of('/') + 1);
    int size = std::clamp(p.height / 12, 8, 12);
    text.draw(c, name, p.width / 2.0f, p.height - size * 0.75f - 1, float(p.width - 4), size, Color{1, 1, 1, 0.95f},
              Color{0, 0, 0, 0.8f});
}

Color inkFor(Color ground) {
    const Color white{1, 1, 1, 1}, black{0.08f, 0.06f, 0.05f, 1};
    return contrastRatio(white, ground) >= contrastRatio(black, ground) ? white : black;
}

void caption(Canvas& c, const Picture& p, Text& text, float cx, float cy, float maxWidth, int sizePx, Color ground) {
    std::string s = p.params.text("caption");
    if (s.empty()) return;
    Color ink = inkFor(ground);
    Color edge = ink.r > 0.5f ? Color{0, 0, 0, 0.85f} : Color{1, 1, 1, 0.6f};
    text.draw(c, s, cx, cy, maxWidth, sizePx, ink, edge);
}

void captionInk(Canvas& c, const Picture& p, Text& text, float cx, float cy, float maxWidth, int sizePx, Color ink) {
    std::string s = p.params.text("caption");
    if (!s.empty()) text.draw(c, s, cx, cy, maxWidth, sizePx, ink, Color{0, 0, 0, 0.85f});
}

bool drawPicture(const Picture& p, Text& text, Canvas& out, std::string& error, bool nameTags) {
    // Built once, on the first call, and shared by all later ones.
    static const std::map<std::string, Look> table = [] {
        std::map<std::string, Look> t;
        addUiLooks(t);
        addHeroLooks(t);
        addMonsterLooks(t);
        addSceneryLooks(t);
        return t;
    }();
    auto it = table.find(p.look);
    if (it == table.end()) {
        error = p.source + ": unknown look \"" + p.look + "\"";
        return false;
    }
    out = Canvas(p.width, p.height);
    // An error left by an earlier picture would otherwise be blamed on this one.
    text.clearError();
    it->second(out, p, text);
    if (!text.lastError().empty()) {
        error = p.source + ": " + text.lastError();
        text.clearError();
        return false;
    }
    // Tiles must join seamlessly and particle textures are tinted by their emitter.
    if (nameTags && p.look != "tiles" && p.look != "particle") {
        nameTag(out, p, text);
        text.clearError();  // a name too long for a small picture is left off
    }
    return true;
}

}  // namespace assetgen
