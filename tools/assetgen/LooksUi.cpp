// Looks of the interface pictures: panels, buttons, bars, icons, pick-ups and effects.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "Looks.h"

namespace assetgen {

namespace {

// Paints the interface pictures from shapes and text, with no file-level state that changes. Each
// look reads its settings from the Picture, falls back to built-in values, and paints back to
// front on the Canvas, so the order of the drawing calls decides what covers what. The looks share
// col for colours, starPoints for outlines, box for framed grounds and symbol for small signs.
// Animated looks take their stage from phase(p) or p.frame, and scattered ones seed their random
// numbers from the picture's name, so a name gives the same scatter on every run. addUiLooks is
// the one function visible outside; it files the looks under their string keys.
constexpr float kPi = 3.14159265f;

// Fallbacks are written with channels up to 255, while the Color literals in the looks use 0 to 1;
// rgb() makes the step between the two.
Color col(const Picture& p, const char* key, Rgb fallback) { return rgb(p.params.color(key, fallback)); }

// Returns 2 * points corners that alternate between the outer and the inner radius. As y grows
// downwards, the default turn of -90 puts the first tip straight up. With 5 points the step is 36
// degrees: corner 0 is a tip at -90, corner 1 a notch at -54. The first corner isn't repeated at
// the end.
std::vector<Vec> starPoints(float cx, float cy, float outer, float inner, int points, float turn = -90) {
    std::vector<Vec> v;
    for (int i = 0; i < points * 2; ++i) {
        // 180.0f keeps the division in floats: with 8 points the step is 22.5 degrees, where
        // integers would give 22 and leave a gap at the end of the round.
        float a = (turn + 180.0f * i / points) * kPi / 180.0f, r = i % 2 ? inner : outer;
        v.push_back(Vec{cx + r * std::cos(a), cy + r * std::sin(a)});
    }
    return v;
}

// A framed box, slightly bevelled unless gloss is false (grounds that carry the game's text
// stay one flat colour).
void box(Canvas& c, float x, float y, float w, float h, Color fill, Color edge, float radius, float border,
         bool gloss = true) {
    // The edge colour fills the whole box and the fill is laid over it, inset by the border; what
    // stays uncovered is the frame. The inner radius is smaller by the border so that both corner
    // curves share a centre, and it stops at 0 for square corners.
    c.rect(x, y, w, h, edge, radius);
    c.rect(x + border, y + border, w - 2 * border, h - 2 * border, fill, std::max(0.0f, radius - border));
    if (gloss)
        c.rect(x + border + 2, y + border + 1, w - 2 * border - 4, (h - 2 * border) * 0.42f,
               faded(lighter(fill, 0.5f), 0.35f), std::max(0.0f, radius - border - 1));
}

void panel(Canvas& c, const Picture& p, Text& t) {
    float alpha = float(p.params.number("alpha", 255)) / 255.0f;
    // The defaults follow the shorter side. A 400 by 100 panel gets a radius of 100 / 8 = 12
    // (integer division) and a border of 100 / 40 = 2.5; large panels stop at 24 and 6.
    float radius = float(p.params.number("radius", std::min(24, std::min(p.width, p.height) / 8)));
    float border = float(p.params.number("border", std::clamp(std::min(p.width, p.height) / 40.0f, 2.0f, 6.0f)));
    Color fill = col(p, "color", {200, 200, 200});
    box(c, 0, 0, float(p.width), float(p.height), faded(fill, alpha), faded(col(p, "color2", {80, 80, 80}), alpha),
        radius, border, p.params.text("gloss", "yes") != "no");
    // A title band across the top ("band" px tall), a shade darker than the panel.
    const float band = float(p.params.number("band", 0));
    // "band" counts from the picture's top edge, border included, so the strip itself is band -
    // border tall.
    if (band > 0) {
        c.rect(border, border, p.width - 2 * border, band - border, faded(darker(fill, 0.3f), alpha),
               std::max(0.0f, radius - border));
        // A 2 px line straddling the lower edge of the band, from one pixel above it to one below.
        c.rect(border + 10, band - 1, p.width - 2 * border - 20, 2, faded(col(p, "color2", {80, 80, 80}), 0.6f * alpha));
    }
    // The last argument differs between the branches: captionInk takes the colour of the letters
    // themselves, while caption is handed the fill that lies behind them.
    if (p.params.text("captionAt") == "bottom")  // a signature line in color3
        captionInk(c, p, t, p.width / 2.0f, p.height * 0.84f, p.width * 0.6f, std::min(32, p.height / 9),
                   col(p, "color3", {200, 160, 96}));
    else if (p.params.text("captionAt") == "top")
        caption(c, p, t, p.width / 2.0f, p.height * 0.11f, p.width * 0.8f, std::min(56, p.height / 8), fill);
    else
        caption(c, p, t, p.width / 2.0f, p.height / 2.0f, p.width * 0.8f, std::min(56, p.height / 3), fill);
}

// The dialogue's speech frame: a flat dark box for white text, with a pointer on the top
// edge near the left end. The dialogue mirrors the frame while the speaker on the right
// talks, so the pointer always leans towards the one speaking.
void speech(Canvas& c, const Picture& p, Text&) {
    // The top "pointer" pixels are kept for the pointer; the frame starts at y = tip and is that
    // much shorter than the picture.
    float w = float(p.width), h = float(p.height), tip = float(p.params.number("pointer", 10));
    Color fill = col(p, "color", {30, 36, 51}), edge = col(p, "color2", {200, 160, 96});
    const float x0 = 70, x1 = 120;  // where the pointer leaves the top edge
    // The dark-to-light order matters here: the pointer in the edge colour goes first, and its
    // base reaches 4 px below the frame's top so that the box drawn next covers it without a gap.
    c.polygon({{x0 - 4, tip + 4}, {x0 - 28, 0}, {x1 + 4, tip + 4}}, edge);
    box(c, 0, tip, w, h - tip, fill, edge, 14, 3, false);
    // Drawn after the box on purpose: its base ends at tip + 4, beyond the 3 px border, so it
    // paints over the border between x0 and x1 and the pointer opens into the frame.
    c.polygon({{x0 + 1, tip + 4}, {x0 - 20, 3}, {x1 - 1, tip + 4}}, fill);
    c.rect(6, tip + 5, w - 12, 1.5f, faded(edge, 0.5f));  // an inner line along the top
}

// A flat, sunken text field: a one-colour ground inside a thin rim, every row alike in the
// middle so that it stretches as a nine-slice without streaks.
void field(Canvas& c, const Picture& p, Text&) {
    float w = float(p.width), h = float(p.height), r = float(p.params.number("radius", 8));
    c.rect(0, 0, w, h, col(p, "color2", {192, 168, 120}), r);
    // The 2 px left uncovered on each side are the rim; the radius shrinks by the same 2 px to
    // keep the corners even.
    c.rect(2, 2, w - 4, h - 4, col(p, "color", {30, 34, 48}), std::max(0.0f, r - 2));
}

void button(Canvas& c, const Picture& p, Text& t) {
    Color fill = col(p, "color", {60, 120, 60});
    float w = float(p.width), h = float(p.height), r = h * 0.3f;
    // The face is 3 px shorter than the picture and the shadow starts 3 px lower, so the shadow
    // shows only along the bottom.
    c.rect(0, 3, w, h - 3, faded(darker(fill, 0.6f), 0.7f), r);
    box(c, 0, 0, w, h - 3, fill, darker(fill, 0.45f), r, 2);
    if (p.params.has("color3")) c.circle(w / 2, h / 2 - 2, h * 0.3f, faded(col(p, "color3", {}), 0.8f));
    // The text sits above the picture's middle because the face does: at a height of 40 the face
    // is centred at 18.5 and the text at 16.8. With "color3" set the letters lie on the disc, so
    // caption gets the disc's colour as the ground instead of the button's.
    caption(c, p, t, w / 2, h * 0.42f, w - 14, int(h * 0.45f), p.params.has("color3") ? col(p, "color3", {}) : fill);
}

void label(Canvas& c, const Picture& p, Text& t) {
    Color fill = col(p, "color", {255, 230, 160});
    // The backing strip is a dark, half-transparent shade of the letters' own colour, so a new
    // "color" changes both together.
    c.rect(4, p.height * 0.15f, p.width - 8.0f, p.height * 0.7f, faded(darker(fill, 0.75f), 0.55f), p.height * 0.3f);
    captionInk(c, p, t, p.width / 2.0f, p.height / 2.0f - 2, p.width - 16.0f, int(p.height * 0.6f), fill);
}

// Column titles over a table: "caption" holds the titles split by "|"; "at" the x of each
// column and "align" how its title sits there (l, c or r), so that the titles line up with
// the table's columns; "band" the x range of the dark band behind them.
void header(Canvas& c, const Picture& p, Text& t) {
    // Empty parts are kept, so "a||b" gives "a", "" and "b" and later columns don't shift. An
    // empty string gives one empty part, never an empty list.
    auto split = [](const std::string& s, char sep) {
        std::vector<std::string> parts;
        for (size_t at = 0;;) {
            size_t next = s.find(sep, at);
            // When no separator is left, next is npos and the count is huge; substr cuts it down
            // to the rest of the string.
            parts.push_back(s.substr(at, next - at));
            if (next == std::string::npos) break;
            at = next + 1;
        }
        return parts;
    };
    const float w = float(p.width), h = float(p.height);
    std::vector<std::string> cols = split(p.params.text("caption"), '|');
    std::vector<std::string> at = split(p.params.text("at", "0.12,0.45,0.82"), ',');
    std::vector<std::string> align = split(p.params.text("align", "c,c,c"), ',');
    std::vector<std::string> band = split(p.params.text("band", "0," + std::to_string(p.width)), ',');
    // Anything but two values means the whole width. The values, like those in "at", have to begin
    // with a number, since std::stof throws otherwise.
    const float b0 = band.size() == 2 ? std::stof(band[0]) : 0, b1 = band.size() == 2 ? std::stof(band[1]) : w;
    const Color ground{0.1f, 0.1f, 0.2f, 0.85f};
    c.rect(b0, 0, b1 - b0, h, ground, 6);
    const int size = int(h * 0.55f);
    // Titles and positions are paired by index and the shorter list ends the loop, so a title
    // without a position isn't drawn.
    for (size_t i = 0; i < cols.size() && i < at.size(); ++i) {
        float x = std::stof(at[i]);
        // On a 400 px picture 0.45 becomes 180, while 250 is taken as pixels. Exactly 1 means the
        // right edge, not the first pixel.
        if (x <= 1) x *= w;  // a fraction of the width
        const float tw = float(t.width(cols[i], size));
        // A missing or empty alignment counts as centred; only the first letter is looked at.
        const char a = i < align.size() && !align[i].empty() ? align[i][0] : 'c';
        // The text is placed by its centre, so side alignment moves it by half its measured width:
        // a 60 px title at x = 20 with "l" is centred at 50, one at 380 with "r" at 350. The width
        // has to be measured at the size used for drawing.
        const float cx = a == 'l' ? x + tw / 2 : a == 'r' ? x - tw / 2 : x;
        t.drawAtSize(c, cols[i], cx, h / 2.0f - 1, (b1 - b0) / 3, size, col(p, "color", {240, 240, 240}));
    }
}

// Slider bars: a band across the middle, transparent above and below.
void bar(Canvas& c, const Picture& p, Text&) {
    // The band can't be taller than the picture. With a height of 32 and a band of 12 it starts at
    // y = 10 and has round ends of radius 6.
    float band = std::min(float(p.height), float(p.params.number("band", p.height)));
    float y = (p.height - band) / 2, r = band / 2;
    Color fill = col(p, "color", {200, 40, 40});
    // One look serves two pictures: with "fill" the glossy moving part, without it the rimmed
    // trough. Both use the same band sums, so equal settings make them line up.
    if (p.params.flag("fill")) {
        c.rect(1, y + 1, p.width - 2.0f, band - 2, fill, r);
        c.rect(3, y + 2, p.width - 6.0f, band * 0.35f, faded(lighter(fill, 0.6f), 0.6f), r);
    } else {
        c.rect(0, y, float(p.width), band, col(p, "color2", {200, 180, 140}), r);
        c.rect(2, y + 2, p.width - 4.0f, band - 4, fill, r - 2);
    }
}

void gauge(Canvas& c, const Picture& p, Text&) {
    float w = float(p.width), h = float(p.height);
    Color fill = col(p, "color", {40, 60, 200}), edge = col(p, "color2", {160, 180, 220});
    // The fill is inset by 8 and the frame's ground by 5, so in pictures of equal size 3 px of
    // ground stay visible around the fill.
    if (p.params.flag("fill")) {
        c.rect(8, 8, w - 16, h - 16, fill, 10);
        // Four light stripes, a quarter of h - 28 apart: at a height of 128 they start at 14, 39,
        // 64 and 89.
        for (int i = 0; i < 4; ++i) c.rect(12, 14 + i * (h - 28) / 4, w - 24, 4, faded(edge, 0.5f), 2);
    } else {
        c.rect(0, 0, w, h, edge, 14);
        c.rect(5, 5, w - 10, h - 10, fill, 10);
    }
}

// Every measure is a share of r around (cx, cy), so a sign scales freely. bg is the ground under
// the sign and is used to paint out parts of it, such as the hub of the gear. A name that matches
// no branch is drawn as text.
void symbol(Canvas& c, Text& t, const std::string& s, float cx, float cy, float r, Color fg, Color bg) {
    if (s == "bolt") {
        c.polygon({{cx + 0.15f * r, cy - r}, {cx - 0.55f * r, cy + 0.1f * r}, {cx - 0.05f * r, cy + 0.1f * r},
                   {cx - 0.25f * r, cy + r}, {cx + 0.55f * r, cy - 0.15f * r}, {cx + 0.05f * r, cy - 0.15f * r}},
                  fg);
    } else if (s == "heart") {
        c.circle(cx - 0.42f * r, cy - 0.3f * r, 0.48f * r, fg);
        c.circle(cx + 0.42f * r, cy - 0.3f * r, 0.48f * r, fg);
        c.polygon({{cx - 0.86f * r, cy - 0.15f * r}, {cx + 0.86f * r, cy - 0.15f * r}, {cx, cy + 0.9f * r}}, fg);
        c.circle(cx - 0.45f * r, cy - 0.4f * r, 0.16f * r, faded(Color{1, 1, 1, 1}, 0.6f));
    } else if (s == "drop") {
        c.circle(cx, cy + 0.3f * r, 0.6f * r, fg);
        c.polygon({{cx, cy - r}, {cx - 0.55f * r, cy + 0.1f * r}, {cx + 0.55f * r, cy + 0.1f * r}}, fg);
        c.circle(cx - 0.2f * r, cy + 0.2f * r, 0.15f * r, faded(Color{1, 1, 1, 1}, 0.7f));
    } else if (s == "dot") {
        c.circle(cx, cy, 0.45f * r, fg);
    } else if (s == "pause") {
        c.rect(cx - 0.5f * r, cy - 0.55f * r, 0.35f * r, 1.1f * r, fg, 2);
        c.rect(cx + 0.15f * r, cy - 0.55f * r, 0.35f * r, 1.1f * r, fg, 2);
    } else if (s == "play") {
        c.polygon({{cx - 0.4f * r, cy - 0.6f * r}, {cx + 0.6f * r, cy}, {cx - 0.4f * r, cy + 0.6f * r}}, fg);
    } else if (s == "gear") {
        c.polygon(starPoints(cx, cy, 0.8f * r, 0.6f * r, 8, -90), fg);
        // The disc is slightly larger than the notches at 0.6 r, so it rounds them off and only
        // the tips stand out as teeth.
        c.circle(cx, cy, 0.62f * r, fg);
        c.circle(cx, cy, 0.25f * r, bg);
    } else if (s == "star") {
        c.polygon(starPoints(cx, cy, 0.8f * r, 0.34f * r, 5), fg);
    } else if (s == "radio-on" || s == "radio-off") {
        // The ring is the same in both states, so switching between the two pictures changes just
        // the dot.
        c.ring(cx, cy, 0.65f * r, 0.18f * r, darker(bg, 0.5f));
        if (s == "radio-on") c.circle(cx, cy, 0.4f * r, fg);
    } else if (s == "speaker" || s == "speaker-off") {
        c.rect(cx - 0.6f * r, cy - 0.22f * r, 0.3f * r, 0.44f * r, fg);
        c.polygon({{cx - 0.35f * r, cy - 0.22f * r}, {cx, cy - 0.55f * r}, {cx, cy + 0.55f * r}, {cx - 0.35f * r, cy + 0.22f * r}}, fg);
        if (s == "speaker") {
            // Whole rings are drawn first, then bg hides their left part, and with it the
            // speaker's body, which is why the body and cone are painted a second time.
            c.ring(cx + 0.05f * r, cy, 0.3f * r, 0.1f * r, fg);
            c.ring(cx + 0.05f * r, cy, 0.55f * r, 0.1f * r, fg);
            c.rect(cx - 0.6f * r, cy - r, 0.62f * r, 2 * r, bg);  // keep only the arcs right of the cone
            c.rect(cx - 0.6f * r, cy - 0.22f * r, 0.3f * r, 0.44f * r, fg);
            c.polygon({{cx - 0.35f * r, cy - 0.22f * r}, {cx, cy - 0.55f * r}, {cx, cy + 0.55f * r}, {cx - 0.35f * r, cy + 0.22f * r}}, fg);
        } else {
            c.line(cx + 0.15f * r, cy - 0.3f * r, cx + 0.65f * r, cy + 0.3f * r, 0.14f * r, Color{0.9f, 0.15f, 0.15f, 1});
            c.line(cx + 0.15f * r, cy + 0.3f * r, cx + 0.65f * r, cy - 0.3f * r, 0.14f * r, Color{0.9f, 0.15f, 0.15f, 1});
        }
    } else if (s == "note" || s == "note-off") {
        c.ellipse(cx - 0.35f * r, cy + 0.45f * r, 0.25f * r, 0.18f * r, fg);
        c.ellipse(cx + 0.35f * r, cy + 0.3f * r, 0.25f * r, 0.18f * r, fg);
        c.line(cx - 0.12f * r, cy + 0.45f * r, cx - 0.12f * r, cy - 0.55f * r, 0.1f * r, fg);
        c.line(cx + 0.58f * r, cy + 0.3f * r, cx + 0.58f * r, cy - 0.7f * r, 0.1f * r, fg);
        c.line(cx - 0.12f * r, cy - 0.55f * r, cx + 0.58f * r, cy - 0.7f * r, 0.2f * r, fg);
        if (s == "note-off") c.line(cx - 0.7f * r, cy - 0.7f * r, cx + 0.7f * r, cy + 0.7f * r, 0.14f * r, Color{0.9f, 0.15f, 0.15f, 1});
    } else if (s == "x") {
        c.line(cx - 0.45f * r, cy - 0.45f * r, cx + 0.45f * r, cy + 0.45f * r, 0.25f * r, fg);
        c.line(cx - 0.45f * r, cy + 0.45f * r, cx + 0.45f * r, cy - 0.45f * r, 0.25f * r, fg);
    } else if (s == "bird") {
        c.ellipse(cx, cy + 0.1f * r, 0.5f * r, 0.35f * r, fg);
        c.circle(cx + 0.35f * r, cy - 0.25f * r, 0.22f * r, fg);
        c.polygon({{cx - 0.1f * r, cy}, {cx - 0.75f * r, cy - 0.55f * r}, {cx - 0.35f * r, cy + 0.1f * r}}, fg);
    } else {
        // Words stand in for two signs; other names are drawn as they are written.
        std::string letter = s == "question" ? "?" : s == "info" ? "i" : s == "f" ? "f" : s;
        t.draw(c, letter, cx, cy - 0.05f * r, 2 * r, int(1.4f * r), fg);
    }
}

void icon(Canvas& c, const Picture& p, Text& t) {
    float w = float(p.width), h = float(p.height), cx = w / 2, cy = h / 2, r = std::min(w, h) / 2;
    Color bg = col(p, "color", {80, 80, 80}), fg = col(p, "color2", {255, 255, 255});
    std::string shape = p.params.text("shape", "circle");
    if (shape == "circle") {
        // The radii r - 1, r - 2 and r - 4 stack a shadow set 1.5 px lower, a 2 px dark rim and
        // the face.
        c.circle(cx, cy + 1.5f, r - 1, faded(darker(bg, 0.7f), 0.6f));
        c.circle(cx, cy, r - 2, darker(bg, 0.4f));
        c.circle(cx, cy, r - 4, bg);
        c.ellipse(cx, cy - r * 0.4f, r * 0.6f, r * 0.3f, faded(lighter(bg, 0.6f), 0.35f));
        symbol(c, t, p.params.text("symbol"), cx, cy, r * 0.7f, fg, bg);
    } else {
        // Without the disc the sign itself takes "color" rather than "color2", and grows from 0.7
        // to 0.95 of the radius to use the free room.
        symbol(c, t, p.params.text("symbol"), cx, cy, r * 0.95f, bg, Color{0, 0, 0, 0});
    }
}

void digit(Canvas& c, const Picture& p, Text& t) {
    // Whatever "text" holds is drawn, longer strings included, limited by the picture's width.
    t.draw(c, p.params.text("text"), p.width / 2.0f, p.height / 2.0f, float(p.width), int(p.height * 0.9f),
           col(p, "color", {255, 220, 60}), Color{0.2f, 0.1f, 0, 1});
}

void star(Canvas& c, const Picture& p, Text&) {
    // The upper tip reaches r above the centre but the lower two only about 0.81 r below it, so
    // the centre sits 1 px lower: at 32 by 32 the star spans from y = 2 to about 29.
    float cx = p.width / 2.0f, cy = p.height / 2.0f + 1, r = std::min(p.width, p.height) / 2.0f - 1;
    Color fill = col(p, "color", {255, 210, 30});
    auto pts = starPoints(cx, cy, r, r * 0.45f, 5);
    if (p.params.flag("hollow")) {
        c.polygon(pts, faded(fill, 0.35f));
        // The modulus joins the last corner to the first, which closes the outline.
        for (size_t i = 0; i < pts.size(); ++i)
            c.line(pts[i].x, pts[i].y, pts[(i + 1) % pts.size()].x, pts[(i + 1) % pts.size()].y, 1.5f, lighter(fill, 0.3f));
    } else {
        // The darker star is larger than the bright one on top of it, and the difference is the
        // rim.
        c.polygon(pts, darker(fill, 0.3f));
        c.polygon(starPoints(cx, cy - 0.5f, r * 0.85f, r * 0.38f, 5), fill);
    }
}

void rule(Canvas& c, const Picture& p, Text&) {
    // A radius of half the height turns the ends into half circles.
    c.rect(0, 0, float(p.width), float(p.height), col(p, "color", {160, 160, 190}), p.height / 2.0f);
}

void gem(Canvas& c, const Picture& p, Text&) {
    float w = float(p.width), h = float(p.height);
    Color fill = col(p, "color", {255, 210, 30});
    // Corners are shares of the width and height, so the stone stretches with the picture. The
    // smaller one inside leaves the darker colour as a cut edge.
    c.polygon({{w * 0.2f, h * 0.3f}, {w * 0.35f, h * 0.12f}, {w * 0.65f, h * 0.12f}, {w * 0.8f, h * 0.3f}, {w * 0.5f, h * 0.9f}},
              darker(fill, 0.25f));
    c.polygon({{w * 0.3f, h * 0.3f}, {w * 0.4f, h * 0.16f}, {w * 0.6f, h * 0.16f}, {w * 0.7f, h * 0.3f}, {w * 0.5f, h * 0.75f}}, fill);
    c.polygon({{w * 0.4f, h * 0.18f}, {w * 0.5f, h * 0.18f}, {w * 0.42f, h * 0.3f}}, lighter(fill, 0.7f));
}

// The spinning coin: its width follows the turn of the frame.
void coin(Canvas& c, const Picture& p, Text&) {
    float w = float(p.width), h = float(p.height), r = std::min(w, h) / 2 - 1;
    // The cosine's absolute value goes from full width through edge-on and back within one run of
    // phase, half a turn, which loops because both faces look alike. At phase 0.5 it would be 0;
    // the floor of 0.12 keeps a thin coin visible.
    float squeeze = std::max(0.12f, std::fabs(std::cos(phase(p) * kPi)));
    Color gold{1.0f, 0.78f, 0.15f, 1};
    c.ellipse(w / 2, h / 2, r * squeeze, r, darker(gold, 0.35f));
    // Edge-on the inset would eat the whole width: with r = 15, 15 * 0.12 - 2 is below zero, so
    // the gold keeps at least 1 px.
    c.ellipse(w / 2, h / 2, std::max(1.0f, r * squeeze - 2), r - 2, gold);
    c.ellipse(w / 2 - r * squeeze * 0.25f, h / 2 - r * 0.3f, r * squeeze * 0.25f, r * 0.25f, lighter(gold, 0.6f));
    // The mark on the face shows only while the coin is turned less than 60 degrees away, where
    // the cosine is above 0.5.
    if (squeeze > 0.5f) c.rect(w / 2 - r * squeeze * 0.15f, h / 2 - r * 0.45f, r * squeeze * 0.3f, r * 0.9f, darker(gold, 0.2f), 2);
}

// An arrow from "from" to "to" (x,y from the top-left; by default up the middle). The shop
// turns its arrow a quarter clockwise and slides it towards a button from the left, so an
// arrow drawn up-right in the picture's left part points down-right at the button's top
// corner from above the texts beside the button.
void arrow(Canvas& c, const Picture& p, Text&) {
    float w = float(p.width), h = float(p.height);
    float from[2] = {w / 2, h}, to[2] = {w / 2, 0};
    std::string a = p.params.text("from"), b = p.params.text("to");
    // Both ends are needed; if one is missing the other is ignored too and the arrow runs up the
    // middle. A number that sscanf can't read keeps its default.
    if (!a.empty() && !b.empty()) {
        std::sscanf(a.c_str(), "%f,%f", &from[0], &from[1]);
        std::sscanf(b.c_str(), "%f,%f", &to[0], &to[1]);
    }
    Color fill = col(p, "color", {255, 208, 48}), edge = darker(fill, 0.5f);
    // The two ends must be different points, since the direction is divided by this length.
    const float dx = to[0] - from[0], dy = to[1] - from[1], len = std::sqrt(dx * dx + dy * dy);
    // For the default arrow the direction is (0, -1) and the across vector (1, 0), so positive
    // "across" values lie to the right of an upward arrow.
    const float ux = dx / len, uy = dy / len, nx = -uy, ny = ux;  // along and across the arrow
    // The head takes 45% of the length but at most 30 px: 22.5 for a length of 50, 30 for 100.
    // "width" is the full width of the head; the shaft has 45% of it, 10.8 px at the default 24.
    const float head = std::min(len * 0.45f, 30.0f), half = float(p.params.number("width", 24)) / 2;
    auto at = [&](float along, float across) {
        return Vec{from[0] + ux * along + nx * across, from[1] + uy * along + ny * across};
    };
    for (int pass = 0; pass < 2; ++pass) {
        // The second pass pulls the outline in: 3 px at the shaft, 4.5 at the barbs and 5.4 at the
        // tip, as the slanted sides need more to leave a visible rim.
        const float g = pass == 0 ? 0 : 3;  // the dark edge, then the fill inside it
        c.polygon({at(g, -half * 0.45f + g), at(len - head, -half * 0.45f + g), at(len - head, -half + g * 1.5f),
                   at(len - g * 1.8f, 0), at(len - head, half - g * 1.5f), at(len - head, half * 0.45f - g),
                   at(g, half * 0.45f - g)},
                  pass == 0 ? edge : fill);
    }
}

void flag(Canvas& c, const Picture& p, Text&) {
    // One run of phase is a full sine period, so the last frame leads smoothly back to the first.
    float w = float(p.width), h = float(p.height), wave = phase(p) * 2 * kPi;
    c.rect(6, 4, 4, h - 8, Color{0.35f, 0.22f, 0.1f, 1}, 2);
    c.ellipse(8, h - 5, 8, 3, Color{0.2f, 0.15f, 0.1f, 0.8f});
    std::vector<Vec> cloth;
    const int steps = 10;
    for (int i = 0; i <= steps; ++i) {
        float x = 10 + (w - 14) * i / steps;
        // The swing grows with i, from 0 at the pole, where the cloth is fastened, to 4 px at the
        // loose end.
        cloth.push_back(Vec{x, 6 + std::sin(wave + i * 0.7f) * 4 * i / steps});
    }
    // The lower edge is walked back towards the pole, so that the corners go round the cloth in
    // order and the outline doesn't cross itself.
    for (int i = steps; i >= 0; --i) {
        float x = 10 + (w - 14) * i / steps;
        cloth.push_back(Vec{x, h * 0.5f + std::sin(wave + i * 0.7f) * 4 * i / steps});
    }
    Color fill = col(p, "color", {200, 40, 40});
    c.polygon(cloth, fill);
    // Offset 3.5 and swing 2 are the values of the cloth's middle step (i = 5: 5 * 0.7 and 4 * 5 /
    // 10), so the emblem rides on the same wave.
    c.circle(w * 0.5f, h * 0.28f + std::sin(wave + 3.5f) * 2, h * 0.09f, lighter(fill, 0.6f));
}

void region(Canvas& c, const Picture& p, Text& t) {
    float w = float(p.width), h = float(p.height);
    Color fill = col(p, "color", {100, 160, 80});
    Rng rng(hashName(p.name));
    for (int pass = 0; pass < 2; ++pass) {
        // Each pass starts from a copy of the same generator, so both get the same seven circles.
        // All the dark, 3 px larger ones come first; the fills then cover them inside, and the
        // outline remains only around the joined shape.
        Rng r2 = rng;
        for (int i = 0; i < 7; ++i) {
            float x = r2.range(w * 0.3f, w * 0.7f), y = r2.range(h * 0.3f, h * 0.7f), rad = r2.range(h * 0.22f, h * 0.32f);
            c.circle(x, y, pass == 0 ? rad + 3 : rad, pass == 0 ? darker(fill, 0.5f) : faded(fill, 0.9f));
        }
    }
    t.draw(c, p.params.text("text"), w / 2, h / 2, w / 2, int(h * 0.35f), Color{1, 1, 1, 1}, Color{0, 0, 0, 0.8f});
}

void title(Canvas& c, const Picture& p, Text& t) {
    float w = float(p.width), h = float(p.height);
    Color edge = col(p, "color2", {100, 20, 20});
    // The ribbon's upper point is at 0.7 h, about where a caption of size 0.55 h centred at 0.42 h
    // ends.
    c.polygon({{w * 0.05f, h * 0.8f}, {w * 0.5f, h * 0.7f}, {w * 0.95f, h * 0.8f}, {w * 0.5f, h * 0.9f}}, faded(edge, 0.9f));
    captionInk(c, p, t, w / 2, h * 0.42f, w - 10, int(h * 0.55f), col(p, "color", {255, 230, 160}));
}

void splash(Canvas& c, const Picture& p, Text&) {
    float w = float(p.width), h = float(p.height);
    Color red = col(p, "color", {190, 16, 32});
    // The frame number isn't part of the seed, so frames that share a name get the same drops, and
    // only their distance changes.
    Rng rng(hashName(p.name));
    // Drops move out while the middle shrinks: from frame 0 to 1 the spread goes from 0.35 to 0.60
    // and the core's radius from 0.22 h to 0.18 h.
    float spread = 0.35f + 0.25f * p.frame;
    c.circle(w / 2, h / 2, h * (0.22f - 0.04f * p.frame), red);
    for (int i = 0; i < 9; ++i) {
        float a = rng.range(0, 2 * kPi), d = rng.range(0.3f, 1.0f) * spread * h / 2;
        c.circle(w / 2 + std::cos(a) * d, h / 2 + std::sin(a) * d, rng.range(2, 6), faded(red, 0.95f));
    }
}

void puff(Canvas& c, const Picture& p, Text&) {
    // u runs from 1/n to 1 over the n frames: the last frame is the faintest, never empty.
    float w = float(p.width), h = float(p.height), u = phase(p);
    Color a = col(p, "color", {240, 240, 255}), b = col(p, "color2", {128, 192, 255});
    for (int i = 0; i < 8; ++i) {
        // Eight blobs, 45 degrees apart, drift out to 0.35 w and turn by u radians on the way.
        float ang = i * kPi / 4 + u, d = w * 0.35f * u;
        // The strength falls as u rises and ends at 0.1 when u is 1, while the blobs shrink from
        // about 0.18 w to 0.12 w.
        c.circle(w / 2 + std::cos(ang) * d, h / 2 + std::sin(ang) * d, w * (0.18f - 0.06f * u), faded(mix(a, b, u), 1.1f - u));
    }
    // The added 2 px and the strength left over at u = 1 (0.2) keep a small dot in the last frame.
    c.circle(w / 2, h / 2, w * 0.2f * (1 - u) + 2, faded(a, 1 - u * 0.8f));
}

void sparkle(Canvas& c, const Picture& p, Text&) {
    float w = float(p.width), h = float(p.height), u = phase(p);
    Color fill = col(p, "color", {255, 240, 128});
    for (int i = 0; i < 5; ++i) {
        float ang = i * 2 * kPi / 5 + u * 2, d = w * (0.1f + 0.3f * u);
        // The sine peaks at u = 0.35, so the small stars swell early and then dwindle as they move
        // outwards.
        float r = w * 0.12f * std::sin((u + 0.15f) * kPi) + 2;
        // A four-pointed star looks the same after a quarter turn, which is how far u * 90 takes
        // it.
        c.polygon(starPoints(w / 2 + std::cos(ang) * d, h / 2 + std::sin(ang) * d, r, r * 0.3f, 4, u * 90), fill);
    }
    c.polygon(starPoints(w / 2, h / 2, w * 0.3f * (1 - u) + 3, w * 0.06f, 4, 45 * u), lighter(fill, 0.6f));
}

// Weapon colours and point counts are read with the same index, so both lists need one entry for
// each kind from 0 to 5.
const Rgb kWeaponColors[6] = {{184, 192, 200}, {96, 160, 224}, {96, 208, 112}, {224, 112, 64}, {192, 96, 224}, {240, 208, 64}};
const int kWeaponPoints[6] = {4, 5, 6, 3, 8, 6};
// Armour and skills have four entries and are read with kind % 4; a list of another length needs
// that divisor changed too.
const Rgb kArmourColors[4] = {{40, 60, 120}, {176, 40, 40}, {42, 154, 90}, {200, 160, 40}};
const Rgb kSkillColors[4] = {{80, 224, 96}, {240, 240, 112}, {240, 80, 48}, {96, 176, 255}};

// Catalogue icons: the item on a tile; locked ones greyed behind a padlock, hidden ones a
// dark shape with a question mark.
void shopicon(Canvas& c, const Picture& p, Text& t) {
    float w = float(p.width), h = float(p.height), cx = w / 2, cy = h / 2;
    std::string group = p.params.text("group"), state = p.params.text("state");
    // The clamp keeps the index inside the six-entry weapon lists whatever number the picture
    // gives.
    int kind = std::clamp(int(p.params.number("kind", 0)), 0, 5);
    Color tile = state == "owned" ? Color{0.85f, 0.65f, 0.2f, 1} : Color{0.35f, 0.35f, 0.38f, 1};
    c.rect(2, 2, w - 4, h - 4, darker(tile, 0.4f), 12);
    c.rect(5, 5, w - 10, h - 10, state == "hidden" ? Color{0.12f, 0.12f, 0.15f, 1} : Color{0.2f, 0.17f, 0.25f, 1}, 9);
    // Any group other than "weapon" or "armour" is treated as a skill. Kind 4 wraps round to the
    // first armour or skill colour.
    Color item = group == "weapon" ? rgb(kWeaponColors[kind]) : group == "armour" ? rgb(kArmourColors[kind % 4]) : rgb(kSkillColors[kind % 4]);
    // The state is applied after the group's colour is chosen, so that one change of item greys or
    // darkens every shape drawn from it.
    if (state == "locked") item = mix(item, Color{0.5f, 0.5f, 0.5f, 1}, 0.6f);
    if (state == "hidden") item = Color{0.32f, 0.32f, 0.36f, 1};  // a shadow of the item
    if (group == "weapon") {
        c.polygon(starPoints(cx, cy, w * 0.32f, w * 0.12f, kWeaponPoints[kind], kind * 10.0f), item);
        c.circle(cx, cy, w * 0.06f, darker(item, 0.5f));
    } else if (group == "armour") {
        c.polygon({{cx - w * 0.3f, cy - h * 0.22f}, {cx - w * 0.1f, cy - h * 0.3f}, {cx, cy - h * 0.2f}, {cx + w * 0.1f, cy - h * 0.3f},
                   {cx + w * 0.3f, cy - h * 0.22f}, {cx + w * 0.22f, cy + h * 0.3f}, {cx - w * 0.22f, cy + h * 0.3f}},
                  item);
        // The stripes count by kind itself, not by kind % 4, so kinds 0 and 4 share a colour but
        // show one stripe and five.
        for (int i = 0; i < kind + 1; ++i) c.rect(cx - w * 0.18f, cy - h * 0.08f + i * h * 0.09f, w * 0.36f, h * 0.04f, lighter(item, 0.35f), 1);
    } else {
        c.circle(cx, cy, w * 0.3f, darker(item, 0.3f));
        c.circle(cx, cy, w * 0.25f, item);
        const char* marks[4] = {"drop", "bolt", "star", "gear"};
        // The disc's colour goes in as bg, so the hub cut into the gear looks like the disc behind
        // it.
        symbol(c, t, marks[kind % 4], cx, cy, w * 0.2f, state == "hidden" ? Color{0.2f, 0.2f, 0.25f, 1} : Color{1, 1, 1, 0.9f}, item);
    }
    if (state == "locked") {
        c.rect(cx + w * 0.06f, cy + h * 0.04f, w * 0.3f, h * 0.24f, Color{0.75f, 0.6f, 0.2f, 1}, 3);
        // The ring is centred on the top edge of the lock's body in the same colour: its lower
        // half melts into the body and the upper half becomes the shackle.
        c.ring(cx + w * 0.21f, cy + h * 0.04f, w * 0.09f, 3, Color{0.75f, 0.6f, 0.2f, 1});
        c.circle(cx + w * 0.21f, cy + h * 0.16f, 2.5f, Color{0.2f, 0.15f, 0.05f, 1});
    } else if (state == "hidden") {
        t.draw(c, "?", cx, cy - 2, w * 0.5f, int(h * 0.5f), Color{0.8f, 0.8f, 0.85f, 1});
    }
}

// Particle textures: soft shapes, white or tinted, meant to be coloured by the emitter.
void particle(Canvas& c, const Picture& p, Text&) {
    float w = float(p.width), h = float(p.height);
    Color fill = col(p, "color", {255, 255, 255});
    std::string kind = p.params.text("kind");
    if (kind == "leaf") {
        c.polygon({{1, h / 2}, {w * 0.35f, 1}, {w - 1, h / 2}, {w * 0.35f, h - 1}}, fill);
        c.line(2, h / 2, w - 3, h / 2, 1.2f, darker(fill, 0.4f));
    } else if (kind == "drop") {
        // A thin streak leaning the way the rain falls (down and a little left): the
        // emitter draws every particle as a square, so the streak's shape is in the picture.
        const float lean = h * 0.13f;
        c.line(w / 2 + lean, 2, w / 2 - lean, h - 2, 1.6f, faded(fill, 0.55f));
        // The bright core runs along the middle half of the faint streak at the same slant, so the
        // ends fade out.
        c.line(w / 2 + lean * 0.5f, h * 0.25f, w / 2 - lean * 0.5f, h * 0.75f, 1.0f, fill);
    } else {
        float r = std::min(w, h) / 2;
        // Eight faint discs, from radius r down to r / 8, pile up towards the middle: the rim gets
        // one layer, the centre all eight. With normal blending 0.16 a layer adds up to about 0.75
        // at the centre, and the 0.12 for "dust" to about 0.64.
        for (int i = 0; i < 8; ++i) c.circle(w / 2, h / 2, r * (1 - i / 8.0f), faded(fill, kind == "dust" ? 0.12f : 0.16f));
    }
}

}  // namespace

// A look registered here replaces one already stored under the same key; other entries stay. Each
// takes canvas, picture and text, even when it draws no text, so that they all fit the one Look
// type.
void addUiLooks(std::map<std::string, Look>& t) {
    t["panel"] = panel;
    t["speech"] = speech;
    t["field"] = field;
    t["button"] = button;
    t["label"] = label;
    t["header"] = header;
    t["bar"] = bar;
    t["gauge"] = gauge;
    t["icon"] = icon;
    t["digit"] = digit;
    t["star"] = star;
    t["rule"] = rule;
    t["gem"] = gem;
    t["coin"] = coin;
    t["arrow"] = arrow;
    t["flag"] = flag;
    t["region"] = region;
    t["title"] = title;
    t["splash"] = splash;
    t["puff"] = puff;
    t["sparkle"] = sparkle;
    t["shopicon"] = shopicon;
    t["particle"] = particle;
}

}  // namespace assetgen
