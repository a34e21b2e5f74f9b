// Looks of the large pictures: backdrops, parallax rows (drawn to wrap seamlessly side by
// side), chunk tilesets, the painted level map, intro pages, help pages, shop backgrounds
// and the menu's fire.
#include <algorithm>
#include <cmath>
#include <functional>

#include "Looks.h"

namespace assetgen {

namespace {

constexpr float kPi = 3.14159265f;

Color col(const Picture& p, const char* key, Rgb fallback) { return rgb(p.params.color(key, fallback)); }

// Draws fn at x offsets -w, 0 and +w, so whatever crosses one side edge reappears on the other.
void wrapped(float w, const std::function<void(float)>& fn) {
    // Content that lies wholly on the canvas is drawn by the middle call alone, as the other two
    // land outside and blend() drops their pixels.
    for (float dx : {-w, 0.0f, w}) fn(dx);
}

// A periodic skyline: base y minus a sum of whole-period sines, closed to the bottom edge.
std::vector<Vec> skyline(float w, float h, float base, float amp, uint64_t seed, int waves, float jagged = 0) {
    // The outline has the same height at x = 0 and x = w, so copies laid side by side join. This
    // rests on the whole wave numbers and the even number of steps below.
    Rng rng(seed);
    float k[4], ph[4], a[4];
    // The wave numbers must be whole, or the ends would not meet. With waves = 3 the draw lies in
    // 1 to 3, is cut to 1 or 2, and gives 2 or 3 periods across the width.
    for (int i = 0; i < 4; ++i) k[i] = float(1 + int(rng.range(1, float(waves)))), ph[i] = rng.range(0, 6.28f), a[i] = rng.range(0.3f, 1.0f);
    std::vector<Vec> v;
    // An even count makes the first and the last point both even, so neither is lifted by jagged
    // and the ends stay level.
    const int steps = 96;
    for (int s = 0; s <= steps; ++s) {
        float x = w * s / steps, y = base;
        // Each sine is shifted into 0 to 1, so waves only lift the line above base, the four
        // together by at most 2 * amp.
        for (int i = 0; i < 4; ++i) y -= amp * a[i] * 0.5f * (1 + std::sin(2 * kPi * k[i] * x / w + ph[i])) / 2;
        if (jagged > 0 && s % 2) y -= jagged;
        v.push_back(Vec{x, y});
    }
    // The two bottom corners turn the line into a closed shape that polygon() can fill.
    v.push_back(Vec{w, h});
    v.push_back(Vec{0, h});
    return v;
}

// Reaches 60 * s to each side and 44 * s upwards from (x, y). The backdrops test a radius of 90 *
// s, which leaves some space around it.
void cloud(Canvas& c, float x, float y, float s, Color col) {
    c.ellipse(x, y, 60 * s, 18 * s, col);
    c.circle(x - 25 * s, y - 10 * s, 22 * s, col);
    c.circle(x + 12 * s, y - 16 * s, 28 * s, col);
}

// Four numbers "a,b,c,d" of a parameter; false when it is missing or malformed.
bool fourNumbers(const Picture& p, const char* key, float out[4]) {
    std::string v = p.params.text(key);
    if (v.empty()) return false;
    size_t at = 0;
    for (int i = 0; i < 4; ++i) {
        size_t next = v.find(',', at);
        try {
            // When no comma follows, next is npos and substr() takes the rest of the string.
            // stof() throws where there is no number, as in "10,,30,40", and the catch turns that
            // into false.
            out[i] = std::stof(v.substr(at, next - at));
        } catch (...) {
            return false;
        }
        // Too few numbers fail here; anything after a fourth comma is ignored. On failure out may
        // already hold the first values, so callers must go by the result and not by the array.
        if (next == std::string::npos && i < 3) return false;
        at = next + 1;
    }
    return true;
}

// Backdrops: a sky from color (top) to color2 (bottom), eased by "curve" (above 1 keeps the
// top colour further down), with the style's decorations. No decoration is drawn inside the
// "quiet" box (x0,y0,x1,y1 from the top-left), where the level shows its gold counter; a
// "board" box gets a parchment panel in color3 (the high-score table's ground).
void backdrop(Canvas& c, const Picture& p, Text& t) {
    // Painted from back to front: sky, decorations of the style, board panel, caption. A style
    // that matches no branch leaves the plain sky.
    float w = float(p.width), h = float(p.height);
    Color top = col(p, "color", {40, 60, 120}), bottom = col(p, "color2", {200, 220, 240});
    const float curve = float(p.params.number("curve", 1));
    if (curve == 1) {
        c.gradient(0, 0, p.width, p.height, top, bottom);
    } else {
        for (int y = 0; y < p.height; ++y) {
            // With curve = 2, the row halfway down has mixed in only a quarter of the bottom
            // colour. gradient() mixes linearly, so a curved sky is laid down as rows one pixel
            // high.
            Color row = mix(top, bottom, std::pow(float(y) / float(p.height - 1), curve));
            c.gradient(0, y, p.width, 1, row, row);
        }
    }
    float quiet[4] = {-1, -1, -1, -1};
    const bool hasQuiet = fourNumbers(p, "quiet", quiet);
    // Compares the square around a circle with the quiet box. For a box ending at x = 200, a star
    // at x = 210 with radius 2 starts at 208 and passes. Without a quiet box everything passes.
    auto clear = [&](float x, float y, float r) {
        return !hasQuiet || x + r < quiet[0] || x - r > quiet[2] || y + r < quiet[1] || y - r > quiet[3];
    };
    std::string style = p.params.text("style");
    uint64_t seed = hashName(p.name);
    Rng rng(seed);
    if (style == "sun") {
        c.circle(w * 0.8f, h * 0.2f, 70, Color{1, 0.95f, 0.7f, 0.35f});
        c.circle(w * 0.8f, h * 0.2f, 48, Color{1, 0.95f, 0.75f, 1});
        for (int i = 0; i < 5; ++i) {
            // Position and size are drawn before the test, so a cloud that is left out still uses
            // up its numbers. Changing the quiet box therefore doesn't move the clouds that
            // remain.
            float x = rng.range(0, w), y = rng.range(h * 0.1f, h * 0.45f), s = rng.range(0.7f, 1.4f);
            if (clear(x, y, 90 * s)) cloud(c, x, y, s, Color{1, 1, 1, 0.75f});
        }
    } else if (style == "clouds") {
        for (int i = 0; i < 14; ++i) {
            float x = rng.range(0, w), y = rng.range(0, h * 0.5f), s = rng.range(1.0f, 2.2f);
            if (clear(x, y, 90 * s)) cloud(c, x, y, s, faded(lighter(top, 0.2f), 0.8f));
        }
    } else if (style == "dusk") {
        c.circle(w * 0.3f, h * 0.6f, 110, Color{1, 0.6f, 0.3f, 0.4f});
        c.circle(w * 0.3f, h * 0.6f, 80, Color{1, 0.7f, 0.4f, 1});
        for (int i = 0; i < 4; ++i) {
            float x = rng.range(0, w), y = rng.range(h * 0.15f, h * 0.4f), s = rng.range(1.0f, 1.8f);
            if (clear(x, y, 90 * s)) cloud(c, x, y, s, Color{0.6f, 0.35f, 0.5f, 0.8f});
        }
    } else if (style == "cave") {
        for (int i = 0; i < 20; ++i) {
            float x = rng.range(0, w), len = rng.range(40, 160);
            c.polygon({{x - 25, 0}, {x, len}, {x + 25, 0}}, lighter(top, 0.1f));
        }
        for (int i = 0; i < 12; ++i) {
            float x = rng.range(0, w), y = rng.range(h * 0.3f, h * 0.8f), r = rng.range(2, 5);
            if (clear(x, y, r)) c.circle(x, y, r, Color{0.5f, 0.9f, 1, 0.7f});
        }
    } else if (style == "embers") {
        // Centred on the bottom edge, so only the upper half of the glow lands on the picture.
        c.ellipse(w * 0.5f, h, w * 0.7f, h * 0.5f, Color{1, 0.35f, 0.1f, 0.35f});
        for (int i = 0; i < 60; ++i) {
            // The colour and alpha are drawn ahead of the test too, for the sake of the embers
            // that follow.
            float x = rng.range(0, w), y = rng.range(0, h), r = rng.range(1, 3), g = rng.range(0.4f, 0.8f),
                  a = rng.range(0.4f, 1);
            if (clear(x, y, r)) c.circle(x, y, r, Color{1, g, 0.1f, a});
        }
    } else if (style == "moon" || style == "stars" || style == "mountains") {
        Rng sky(seed);
        for (int i = 0; i < 140; ++i) {
            float x = sky.range(0, w), y = sky.range(0, h * 0.7f), r = sky.range(0.6f, 1.8f), a = sky.range(0.4f, 1);
            if (clear(x, y, r)) c.circle(x, y, r, Color{1, 1, 0.9f, a});
        }
        if (style != "stars") {  // a crescent, at "moon" (a fraction of the width)
            const float mx = w * float(p.params.number("moon", 0.75));
            c.circle(mx, h * 0.2f, 46, Color{0.95f, 0.95f, 0.85f, 1});
            // The crescent is what this disc leaves: it is smaller than the moon, shifted right
            // and up, and takes the sky's top colour. At 0.85 opacity the covered part still
            // shimmers through faintly.
            c.circle(mx + 16, h * 0.2f - 10, 40, faded(top, 0.85f));
        }
        if (style == "mountains") {
            // The far range is drawn over the stars and the near one over both. Different seeds
            // keep the two outlines from running in parallel.
            c.polygon(skyline(w, h, h * 0.75f, h * 0.5f, seed, 4, 6), faded(darker(bottom, 0.5f), 1));
            c.polygon(skyline(w, h, h * 0.9f, h * 0.3f, seed + 1, 6), darker(top, 0.5f));
        }
    }
    float board[4];
    if (fourNumbers(p, "board", board)) {
        Color paper = col(p, "color3", {236, 222, 190});
        // The darker panel extends 6 px on every side as a border: a board of 100,50,500,400 gets
        // one starting at (94, 44), 412 by 362.
        c.rect(board[0] - 6, board[1] - 6, board[2] - board[0] + 12, board[3] - board[1] + 12, darker(paper, 0.55f), 18);
        c.rect(board[0], board[1], board[2] - board[0], board[3] - board[1], paper, 14);
    }
    captionInk(c, p, t, w / 2, h * 0.15f, w * 0.8f, 72, Color{1, 0.9f, 0.6f, 1});
}

// Draws one row of scenery on a transparent canvas. Strips that span the full width join by
// themselves; pieces scattered at random go through wrapped(), since they may cross a side edge.
// An unmatched style leaves the picture empty.
void parallax(Canvas& c, const Picture& p, Text&) {
    float w = float(p.width), h = float(p.height);
    Color a = col(p, "color", {80, 140, 80}), b = col(p, "color2", {120, 180, 120});
    std::string style = p.params.text("style");
    uint64_t seed = hashName(p.name);
    Rng rng(seed);
    if (style == "hills" || style == "peaks" || style == "caverock") {
        // The paler far ridge goes first and the near one covers its foot. Only peaks have jagged
        // outlines, by 14 px far and 8 px near.
        c.polygon(skyline(w, h, h * 0.45f, h * 0.5f, seed, 3, style == "peaks" ? 14 : 0), faded(b, 0.9f));
        c.polygon(skyline(w, h, h * 0.7f, h * 0.4f, seed + 1, 5, style == "peaks" ? 8 : 0), a);
        if (style == "caverock")
            for (int i = 0; i < 10; ++i) {
                // The place is drawn once, before wrapped() runs its function three times, so the
                // part cut off at one edge fits the part at the other.
                float x = rng.range(0, w), y = rng.range(h * 0.75f, h * 0.95f);
                wrapped(w, [&](float dx) { c.polygon({{x + dx - 6, y}, {x + dx, y - 22}, {x + dx + 6, y}}, Color{0.5f, 0.85f, 1, 0.8f}); });
            }
    } else if (style == "trees" || style == "pines") {
        c.rect(0, h - 30, w, 30, darker(a, 0.3f));
        for (int i = 0; i < 16; ++i) {
            // th is the tree's height and r the radius of its crown. Crowns are up to 55 px in
            // radius while x can lie right at an edge, so many trees need their wrapped copies.
            float x = rng.range(0, w), th = rng.range(h * 0.4f, h * 0.8f), r = rng.range(30, 55);
            wrapped(w, [&](float dx) {
                c.rect(x + dx - 6, h - th * 0.6f, 12, th * 0.6f, b);
                if (style == "pines")
                    for (int k = 0; k < 3; ++k)
                        c.polygon({{x + dx - r + k * 8, h - th * 0.5f - k * th * 0.17f}, {x + dx, h - th - k * th * 0.12f}, {x + dx + r - k * 8, h - th * 0.5f - k * th * 0.17f}}, a);
                else {
                    c.circle(x + dx, h - th, r, a);
                    c.circle(x + dx - r * 0.6f, h - th + r * 0.4f, r * 0.7f, darker(a, 0.1f));
                    c.circle(x + dx + r * 0.6f, h - th + r * 0.3f, r * 0.75f, lighter(a, 0.1f));
                }
            });
        }
    } else if (style == "bushes" || style == "rocks") {
        c.rect(0, h - 24, w, 24, darker(a, 0.3f));
        for (int i = 0; i < (style == "rocks" ? 10 : 22); ++i) {
            float x = rng.range(0, w), r = rng.range(18, 42);
            wrapped(w, [&](float dx) {
                if (style == "rocks") {
                    // The centre lies 20 px above the bottom edge, so the lower part of each
                    // boulder sinks into the strip or is cut off by the canvas.
                    c.ellipse(x + dx, h - 20, r * 1.3f, r, b);
                    c.ellipse(x + dx - r * 0.3f, h - 20 - r * 0.4f, r * 0.5f, r * 0.3f, lighter(b, 0.2f));
                    c.line(x + dx + r * 1.4f, h - 10, x + dx + r * 1.6f, h - 70, 3, darker(a, 0.2f));
                } else {
                    c.circle(x + dx, h - 20, r, i % 2 ? a : b);
                    c.circle(x + dx + r * 0.7f, h - 14, r * 0.7f, darker(a, 0.15f));
                }
            });
        }
    } else if (style == "grass" || style == "stalagmites" || style == "bars") {
        // Front rows: short, mostly transparent, inside the ground band.
        int n = style == "bars" ? 12 : 70;
        for (int i = 0; i < n; ++i) {
            // Bars stand at equal distances, w / 12 apart, which also holds across the joint
            // between two copies; the other styles scatter their pieces.
            float x = style == "bars" ? w * i / n : rng.range(0, w), tall = rng.range(h * 0.3f, h * 0.95f);
            wrapped(w, [&](float dx) {
                if (style == "grass") {
                    c.polygon({{x + dx - 5, h}, {x + dx + rng.range(-6, 6), h - tall}, {x + dx + 5, h}}, i % 3 ? a : b);
                } else if (style == "stalagmites") {
                    c.polygon({{x + dx - 14, h}, {x + dx, h - tall}, {x + dx + 14, h}}, i % 2 ? a : b);
                } else {
                    c.rect(x + dx + 30, h * 0.1f, 7, h * 0.9f, b, 3);
                }
            });
        }
        // The cross rail spans the full width, so it needs no wrapping; it comes after the bars
        // and lies over them.
        if (style == "bars") c.rect(0, h * 0.3f, w, 6, b, 3);
    } else if (style == "foliage" || style == "stalactites") {
        // Hangs from the top edge (map 2 also shows it flipped at the bottom as undergrowth).
        if (style == "foliage") c.rect(0, 0, w, 10, darker(b, 0.5f));
        for (int i = 0; i < 60; ++i) {
            // Lengths stay below the picture's full height, so the tips aren't cut off at the
            // bottom.
            float x = rng.range(0, w), len = rng.range(h * 0.3f, h * 0.95f);
            wrapped(w, [&](float dx) {
                if (style == "foliage") {
                    c.line(x + dx, 0, x + dx + 4, len, 2, darker(b, 0.4f));
                    c.ellipse(x + dx + 4, len - 6, 9, 6, i % 2 ? a : b);
                    c.ellipse(x + dx - 4, len * 0.6f, 8, 5, i % 3 ? b : a);
                } else {
                    c.polygon({{x + dx - 12, 0}, {x + dx, len}, {x + dx + 12, 0}}, i % 2 ? a : b);
                }
            });
        }
    } else if (style == "walls" || style == "palace" || style == "dungeon") {
        float top = h * 0.35f;
        c.rect(0, top, w, h - top, a);
        for (float y = top; y < h; y += 24)
            for (float x = (int((y - top) / 24) % 2) * 24.0f; x < w; x += 48) c.rect(x + 1, y + 1, 46, 22, lighter(a, 0.06f), 2);
        if (style == "walls")
            for (float x = 0; x < w; x += 60) c.rect(x, top - 22, 34, 24, a);
        for (int i = 0; i < 4; ++i) {
            // The four buildings stand in the middle of their quarters, so the gap across the
            // joint equals the gaps inside: at w = 960 they are at 120, 360, 600 and 840, and the
            // next copy begins with 1080.
            float x = w * (i + 0.5f) / 4;
            if (style == "walls") {
                // The height of h runs far below the picture; the canvas cuts it, so towers and
                // gates always reach the bottom edge.
                c.rect(x - 40, top - 90, 80, h, darker(a, 0.15f));
                for (float tx = x - 40; tx < x + 40; tx += 26) c.rect(tx, top - 110, 16, 22, darker(a, 0.15f));
                c.rect(x - 10, top - 60, 20, 34, Color{0.1f, 0.08f, 0.1f, 1}, 10);
            } else if (style == "palace") {
                c.rect(x - 60, top - 60, 120, 60, darker(a, 0.2f));
                c.polygon({{x - 100, top - 60}, {x, top - 130}, {x + 100, top - 60}}, b);
                c.polygon({{x - 70, top - 120}, {x, top - 170}, {x + 70, top - 120}}, b);
                c.circle(x - 80, top + 10, 10, Color{1, 0.6f, 0.2f, 0.9f});
                c.circle(x + 80, top + 10, 10, Color{1, 0.6f, 0.2f, 0.9f});
            } else {
                c.rect(x - 36, top + 40, 72, h, Color{0.05f, 0.05f, 0.07f, 1}, 36);
                c.circle(x + 70, top + 60, 9, Color{1, 0.6f, 0.2f, 0.9f});
                c.circle(x + 70, top + 60, 20, Color{1, 0.6f, 0.2f, 0.2f});
            }
        }
    }
}

// 8 x 2 tiles of 32 px: 1 ground top, 2 ground fill, 3 stone, 4 platform, 5.. decoration.
void tiles(Canvas& c, const Picture& p, Text&) {
    Color top = col(p, "color", {80, 160, 60}), earth = col(p, "color2", {120, 80, 48}), stone = col(p, "color3", {130, 130, 120});
    Rng rng(hashName(p.name));
    for (int id = 1; id <= 16; ++id) {
        // Ids count from 1, left to right and then down: id 10 lands in the second column of the
        // second row, at (32, 32).
        float x = float((id - 1) % 8 * 32), y = float((id - 1) / 8 * 32);
        auto pebbles = [&](int n) {
            // Centres keep 3 px from the tile's sides and bottom and radii stay within 2.5, so no
            // pebble spills into the neighbouring tile.
            for (int i = 0; i < n; ++i) c.circle(x + rng.range(3, 29), y + rng.range(12, 29), rng.range(1, 2.5f), darker(earth, 0.3f));
        };
        switch (id) {
        case 1:
            c.rect(x, y, 32, 32, earth);
            pebbles(3);
            // The grass and its shadow line go on after the pebbles and cover any that reach up to
            // them.
            c.rect(x, y, 32, 9, top);
            for (int i = 0; i < 4; ++i) c.polygon({{x + i * 8.0f + 1, y + 1}, {x + i * 8.0f + 4, y - 0.0f}, {x + i * 8.0f + 7, y + 1}}, lighter(top, 0.3f));
            c.rect(x, y + 9, 32, 2, darker(top, 0.3f));
            break;
        case 2: c.rect(x, y, 32, 32, earth); pebbles(5); break;
        case 3:
            // The dark square is the mortar; the blocks laid on it leave gaps of 1 px at the
            // border and 2 px between them, so tiles placed side by side continue the pattern.
            c.rect(x, y, 32, 32, darker(stone, 0.35f));
            c.rect(x + 1, y + 1, 30, 14, stone, 2);
            c.rect(x + 1, y + 17, 14, 14, stone, 2);
            c.rect(x + 17, y + 17, 14, 14, stone, 2);
            break;
        case 4:
            c.rect(x, y, 32, 32, darker(earth, 0.2f));
            c.rect(x, y, 32, 10, lighter(earth, 0.25f));
            c.line(x, y + 20, x + 32, y + 20, 1.5f, darker(earth, 0.45f));
            c.circle(x + 5, y + 5, 1.5f, darker(earth, 0.5f));
            c.circle(x + 27, y + 5, 1.5f, darker(earth, 0.5f));
            break;
        case 5:
            for (int i = 0; i < 5; ++i) c.polygon({{x + 6 + i * 5.0f, y + 32}, {x + 4 + i * 5.0f + rng.range(-3, 3), y + rng.range(12, 22)}, {x + 9 + i * 5.0f, y + 32}}, top);
            break;
        case 6:
            c.line(x + 16, y + 32, x + 16, y + 16, 2, darker(top, 0.3f));
            // Five petals, 1.256 radians or about 72 degrees apart.
            for (int i = 0; i < 5; ++i) c.circle(x + 16 + 5 * std::cos(i * 1.256f), y + 13 + 5 * std::sin(i * 1.256f), 3, Color{1, 0.85f, 0.3f, 1});
            c.circle(x + 16, y + 13, 2.5f, Color{0.8f, 0.3f, 0.2f, 1});
            break;
        case 7: c.ellipse(x + 16, y + 24, 13, 8, stone); c.ellipse(x + 12, y + 21, 5, 3, lighter(stone, 0.3f)); break;
        case 8: case 9: {
            c.rect(x, y, 32, 32, earth);
            c.rect(x, y, 32, 9, top);
            // Tiles 8 and 9 are mirror images: the dark strip runs down the left side for 8 and
            // the right side for 9, widening from 4 to 6 px below the grass.
            float edge = id == 8 ? x : x + 32;
            c.polygon({{edge, y}, {edge, y + 32}, {id == 8 ? x + 6 : x + 26, y + 32}, {id == 8 ? x + 4 : x + 28, y + 9}}, darker(earth, 0.3f));
            break;
        }
        case 10: c.rect(x, y, 32, 32, earth); c.line(x + 6, y, x + 20, y + 30, 2.5f, darker(earth, 0.5f)); break;
        case 11: c.rect(x, y, 32, 32, darker(earth, 0.35f)); pebbles(2); break;
        case 12: c.rect(x, y, 32, 32, darker(stone, 0.35f)); c.rect(x + 1, y + 1, 30, 30, stone, 3); c.rect(x, y, 32, 6, top); break;
        case 13:
            c.rect(x + 2, y + 2, 28, 28, Color{0.6f, 0.42f, 0.22f, 1}, 2);
            c.line(x + 4, y + 4, x + 28, y + 28, 3, Color{0.4f, 0.27f, 0.12f, 1});
            c.line(x + 28, y + 4, x + 4, y + 28, 3, Color{0.4f, 0.27f, 0.12f, 1});
            break;
        case 14: c.rect(x + 14, y + 14, 4, 18, Color{0.45f, 0.3f, 0.15f, 1}); c.rect(x + 4, y + 4, 24, 12, Color{0.7f, 0.52f, 0.3f, 1}, 2); break;
        case 15: c.rect(x + 13, y + 20, 6, 12, Color{0.95f, 0.9f, 0.8f, 1}, 2); c.ellipse(x + 16, y + 20, 11, 7, Color{0.85f, 0.2f, 0.2f, 1}); break;
        // Only id 16 gets here: a bush of three overlapping discs.
        default: c.circle(x + 10, y + 24, 9, top); c.circle(x + 22, y + 23, 10, darker(top, 0.15f)); c.circle(x + 16, y + 17, 9, lighter(top, 0.1f)); break;
        }
    }
}

void worldmap(Canvas& c, const Picture& p, Text&) {
    float w = float(p.width), h = float(p.height);
    Color land = col(p, "color", {100, 150, 80}), sea = col(p, "color2", {60, 110, 170});
    c.gradient(0, 0, p.width, p.height, sea, darker(sea, 0.2f));
    Rng rng(hashName(p.name));
    // Large overlapping discs merge into irregular land. Their centres stay 12 percent away from
    // the borders.
    for (int i = 0; i < 24; ++i) c.circle(rng.range(w * 0.12f, w * 0.88f), rng.range(h * 0.12f, h * 0.88f), rng.range(70, 140), land);
    // The flags' places (design space, y up) joined by a dotted road in map order.
    const float flags[7][2] = {{200, 477}, {206, 260}, {600, 166}, {515, 318}, {550, 455}, {750, 386}, {680, 523}};
    // Six stretches of ten dots. u stops at 0.9 because the next stretch starts with a dot on its
    // own flag; the last flag has none.
    for (int i = 0; i + 1 < 7; ++i)
        for (int k = 0; k < 10; ++k) {
            float u = k / 10.0f;
            // The flags count y upwards while the canvas counts downwards, hence h minus y. With h
            // = 640 the first flag, at 477, is drawn at y = 163.
            c.circle(flags[i][0] + (flags[i + 1][0] - flags[i][0]) * u, h - flags[i][1] - (flags[i + 1][1] - flags[i][1]) * u, 3, Color{0.95f, 0.9f, 0.7f, 0.9f});
        }
    for (int i = 0; i < 9; ++i) {
        float x = rng.range(w * 0.2f, w * 0.8f), y = rng.range(h * 0.2f, h * 0.8f);
        c.polygon({{x - 24, y + 14}, {x, y - 20}, {x + 24, y + 14}}, darker(land, 0.3f));
    }
}

// Intro pages: a night village, burning on page 2, a forest on page 3, a lit room on page 4.
// The page text rises through the middle (x 220..740), so everything bright stays outside
// that column and the colours inside it stay dark enough for white text.
void scene(Canvas& c, const Picture& p, Text&) {
    float w = float(p.width), h = float(p.height);
    Color a = col(p, "color", {30, 40, 80}), b = col(p, "color2", {120, 140, 200});
    c.gradient(0, 0, p.width, p.height, a, b);
    int page = int(p.params.number("page", 1));
    uint64_t seed = hashName(p.name);
    if (page == 1 || page == 3) {  // the moon, beside the text (left on page 1, right on page 3)
        // At w = 960 the moon stands at 96 or 864, and its glow of 40 px ends at 136 or starts at
        // 824, clear of the text column.
        const float mx = page == 1 ? w * 0.1f : w * 0.9f;
        c.circle(mx, h * 0.14f, 40, Color{0.95f, 0.93f, 0.8f, 0.25f});
        c.circle(mx, h * 0.14f, 28, Color{0.95f, 0.93f, 0.8f, 1});
    }
    c.polygon(skyline(w, h, h * 0.7f, h * 0.3f, seed, 3), darker(b, 0.45f));
    Rng rng(seed);
    for (int i = 0; i < 5; ++i) {  // houses, burning on page 2, trees on page 3
        // Five places 0.2 of the width apart, shifted by up to 20 px. base is the line where the
        // ground strip begins, so houses and trees stand on it.
        float x = w * (0.1f + 0.2f * i) + rng.range(-20, 20), base = h * 0.8f;
        // Only the outermost houses burn, to keep the blaze off the text. At w = 960 the left glow
        // reaches 96 + 20 + 90 = 206 at most and the right one starts at 754 or later.
        const bool side = i == 0 || i == 4;
        if (page == 3) {
            c.rect(x - 6, base - 60, 12, 60, darker(a, 0.3f));
            c.circle(x, base - 90, 45, darker(b, 0.3f));
        } else if (page != 4) {
            c.rect(x - 40, base - 50, 80, 50, darker(b, 0.55f));
            c.polygon({{x - 55, base - 50}, {x, base - 95}, {x + 55, base - 50}}, darker(a, 0.2f));
            if (page == 2 && side) {
                // The glow is drawn over the house and under the flames, tinting the roof while
                // the flames stay bright.
                c.circle(x, base - 90, 90, Color{1, 0.45f, 0.1f, 0.18f});  // the blaze lights the sky
                for (int f = 0; f < 3; ++f)
                    c.polygon({{x - 30 + f * 20.0f, base - 60}, {x - 20 + f * 20.0f, base - 140 - rng.range(0, 40)},
                               {x - 10 + f * 20.0f, base - 60}},
                              Color{1, 0.5f, 0.1f, 0.85f});
            } else if (page == 1) {
                c.rect(x - 12, base - 36, 14, 14, Color{0.55f, 0.42f, 0.2f, 1}, 2);  // a dim window
            }
        }
    }
    c.rect(0, h * 0.8f, w, h * 0.2f, darker(a, 0.4f));
    if (page == 4) {  // the master's room: a lit paper window and a hanging lantern
        const float x = w * 0.3f, y = h * 0.18f, ww = w * 0.4f, wh = h * 0.36f;
        c.rect(x - 8, y - 8, ww + 16, wh + 16, darker(a, 0.5f), 6);
        // The pane is translucent, so the colours behind it mute the light.
        c.rect(x, y, ww, wh, Color{0.95f, 0.82f, 0.5f, 0.55f}, 2);
        // Three uprights and the crossbar below divide the window into eight panes.
        for (int i = 1; i < 4; ++i) c.rect(x + ww * i / 4 - 2, y, 4, wh, darker(a, 0.5f));
        c.rect(x, y + wh / 2 - 2, ww, 4, darker(a, 0.5f));
        c.line(w * 0.85f, 0, w * 0.85f, h * 0.12f, 2, darker(a, 0.5f));
        c.circle(w * 0.85f, h * 0.17f, 60, Color{1, 0.7f, 0.3f, 0.12f});
        c.ellipse(w * 0.85f, h * 0.17f, 24, 32, Color{0.85f, 0.25f, 0.15f, 1});
        c.ellipse(w * 0.85f, h * 0.17f, 14, 26, Color{1, 0.6f, 0.3f, 0.8f});
    }
}

// The how-to-play page after the intro conversation. Every line is drawn at its own size:
// one that does not fit stops the pack's build (see Text::drawAtSize).
void howto(Canvas& c, const Picture& p, Text& t) {
    float w = float(p.width), h = float(p.height);
    std::string lang = p.params.text("lang", "en");
    // Title; left panel, two lines; right panel, two lines; the skill button's line.
    const char* texts[3][6] = {
        {"HOW TO PLAY", "Tap the left half: jump,", "once more in the air", "Tap the right half:", "throw a shuriken",
         "Skill button: special skill when charged"},
        {"CÁCH CHƠI", "Chạm nửa trái: nhảy,", "chạm lần nữa để nhảy tiếp", "Chạm nửa phải:", "ném phi tiêu",
         "Nút kỹ năng: kỹ năng đặc biệt, khi đã nạp đầy"},
        {"遊び方", "左半分をタップ：ジャンプ", "空中でもう一度：二段ジャンプ", "右半分をタップ：", "手裏剣を投げる",
         "スキルボタン：ゲージが満ちたら必殺技"}};
    // A language other than "vi" or "jp" gets the English lines. s then holds the title, two lines
    // for each panel and the skill button's line, in that order.
    const char** s = texts[lang == "vi" ? 1 : lang == "jp" ? 2 : 0];
    Color paper = col(p, "color", {240, 232, 208}), ink = col(p, "color2", {74, 58, 42});
    c.rect(0, 0, w, h, ink, 24);
    // Laid 6 px inside the ink rectangle, which stays visible as the page's border.
    c.rect(6, 6, w - 12, h - 12, paper, 20);
    t.drawAtSize(c, s[0], w / 2, 50, w * 0.8f, 44, ink);
    c.line(w / 2, 100, w / 2, h - 120, 3, faded(ink, 0.5f));
    // At w = 960 the panels span 40 to 450 and 510 to 920, leaving 30 px on each side of the
    // dividing line at 480.
    c.rect(40, 110, w / 2 - 70, h - 250, Color{0.3f, 0.6f, 0.9f, 0.2f}, 16);
    c.rect(w / 2 + 30, 110, w / 2 - 70, h - 250, Color{0.9f, 0.4f, 0.3f, 0.2f}, 16);
    // Left: a hand and a double arrow upwards; right: a hand and a star flying right.
    for (int k = 0; k < 2; ++k) c.polygon({{w / 4 - 30, 290.0f - k * 60}, {w / 4, 240.0f - k * 60}, {w / 4 + 30, 290.0f - k * 60}}, ink);
    c.circle(w / 4, 340, 22, faded(ink, 0.7f));
    c.circle(3 * w / 4, 340, 22, faded(ink, 0.7f));
    c.line(3 * w / 4 - 60, 250, 3 * w / 4 + 60, 250, 4, faded(ink, 0.6f));
    c.polygon({{3 * w / 4 + 60, 235}, {3 * w / 4 + 90, 250}, {3 * w / 4 + 60, 265}}, ink);
    // 20 px narrower than a panel, so a line that fits keeps 10 px free at each end.
    const float panelText = w / 2 - 90;
    // The panels aren't centred on the quarters of the page, hence the shift by 5: at w = 960 the
    // left one is centred on 245 and the right one on 715. A change to the panel boxes must be
    // carried over to these four lines.
    t.drawAtSize(c, s[1], w / 4 + 5, 384, panelText, 20, ink);
    t.drawAtSize(c, s[2], w / 4 + 5, 408, panelText, 20, ink);
    t.drawAtSize(c, s[3], 3 * w / 4 - 5, 384, panelText, 20, ink);
    t.drawAtSize(c, s[4], 3 * w / 4 - 5, 408, panelText, 20, ink);
    c.circle(90, h - 70, 36, Color{0.2f, 0.4f, 0.9f, 1});
    c.polygon({{94, h - 100}, {72, h - 66}, {88, h - 66}, {82, h - 40}, {108, h - 76}, {92, h - 76}}, Color{1, 0.95f, 0.4f, 1});
    // Moved right to clear the button: at w = 960 the line may take 140 to 900, while the button's
    // disc ends at 126.
    t.drawAtSize(c, s[5], w / 2 + 40, h - 70, w - 200, 22, ink);
}

void shopbg(Canvas& c, const Picture& p, Text& t) {
    float w = float(p.width), h = float(p.height);
    Color wall = col(p, "color", {42, 28, 20}), wood = col(p, "color2", {106, 74, 48});
    c.gradient(0, 0, p.width, p.height, wall, darker(wall, 0.3f));
    for (float x = 0; x < w; x += 64) c.rect(x, 0, 3, h, darker(wall, 0.3f));
    // The shelves are drawn at fixed pixel positions within the catalogue panel, which is laid
    // over them later at partial opacity, so they show through darkened.
    for (float y : {170.0f, 330.0f}) c.rect(500, y, 420, 14, wood, 3);  // shelves behind the catalogue
    c.rect(0, h - 120, w, 120, wood);
    c.rect(0, h - 120, w, 12, lighter(wood, 0.25f));
    // Both panels come after the counter, so where they overlap it they darken the wood as well.
    c.rect(60, 80, 360, 480, faded(darker(wall, 0.4f), 0.8f), 20);  // the hero's corner
    c.rect(480, 80, 440, 440, faded(darker(wall, 0.4f), 0.6f), 20);  // the catalogue
    captionInk(c, p, t, w / 2, 40, w * 0.5f, 48, Color{1, 0.85f, 0.4f, 1});
}

void flames(Canvas& c, const Picture& p, Text&) {
    float w = float(p.width), h = float(p.height);
    Color a = col(p, "color", {240, 112, 32}), b = col(p, "color2", {255, 224, 96});
    Rng rng(hashName(p.name));
    for (int layer = 0; layer < 3; ++layer)
        for (int i = 0; i < 9; ++i) {
            // Tongues stand at nine places between 0.1 and 0.9 of the width, shifted by up to 10
            // px. Each further layer is lower, by factors of 1, 0.75 and 0.5.
            float x = w * (0.1f + 0.8f * i / 8) + rng.range(-10, 10), tall = h * rng.range(0.4f, 0.95f) * (1 - 0.25f * layer);
            // Half widths of 22, 17 and 12: narrower layers lie over wider ones, so the hot colour
            // stays in the core.
            float half = 22 - layer * 5.0f;
            c.polygon({{x - half, h}, {x - half * 0.3f, h - tall * 0.6f}, {x + rng.range(-8, 8), h - tall}, {x + half * 0.4f, h - tall * 0.5f}, {x + half, h}},
                      faded(mix(a, b, layer / 2.0f), 0.9f));
        }
}

}  // namespace

// drawPicture() adds this group last, so a key that another group also uses would end up pointing
// here. It also compares against the name "tiles" to leave off the name tag, so renaming that key
// means changing both places.
void addSceneryLooks(std::map<std::string, Look>& t) {
    t["backdrop"] = backdrop;
    t["parallax"] = parallax;
    t["tiles"] = tiles;
    t["worldmap"] = worldmap;
    t["scene"] = scene;
    t["howto"] = howto;
    t["shopbg"] = shopbg;
    t["flames"] = flames;
}

}  // namespace assetgen
