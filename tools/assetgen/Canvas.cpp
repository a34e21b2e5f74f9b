/*
 * Shapes are rasterised by measuring distances. Each shape method passes fill() a local bounding
 * box and a function giving the signed distance to the outline, negative inside. fill() maps the
 * box to pixels through the current transform, takes every pixel centre back to local space and
 * turns the distance into coverage, which blend() composites. gradient() and draw() call blend()
 * directly, so transforms don't affect them. The random source and name hash use fixed integer
 * arithmetic, so a given seed or name repeats its results.
 */
#include "Canvas.h"

#include <algorithm>
#include <cmath>

namespace assetgen {

namespace {
float clamp01(float v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }
float len(float x, float y) { return std::sqrt(x * x + y * y); }
}  // namespace

Color rgb(Rgb c, float alpha) { return Color{c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, alpha}; }
Color mix(Color a, Color b, float t) {
    return Color{a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}
Color lighter(Color c, float t) { return mix(c, Color{1, 1, 1, c.a}, t); }
Color darker(Color c, float t) { return mix(c, Color{0, 0, 0, c.a}, t); }
Color faded(Color c, float a) { return Color{c.r, c.g, c.b, c.a * a}; }

// The sRGB curve is undone before weighting, as the weights apply to linear light. They add up to
// 1, so white gives 1.
float luminance(Color c) {
    auto linear = [](float v) { return v <= 0.04045f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f); };
    return 0.2126f * linear(c.r) + 0.7152f * linear(c.g) + 0.0722f * linear(c.b);
}

float contrastRatio(Color a, Color b) {
    float la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}

Canvas::Canvas(int width, int height) : w_(width), h_(height), px_(size_t(width) * height * 4, 0) {}

void Canvas::save() { stack_.push_back(xf_); }
void Canvas::restore() {
    if (stack_.empty()) return;
    xf_ = stack_.back();
    stack_.pop_back();
}
// The step is in local units: after scale(2, 2), translate(10, 0) moves the origin 20 pixels.
void Canvas::translate(float x, float y) {
    xf_.e += xf_.a * x + xf_.c * y;
    xf_.f += xf_.b * x + xf_.d * y;
}
// Turns about the current local origin, as e and f stay put. The copy is needed because c and d
// are computed from the old a and b.
void Canvas::rotate(float degrees) {
    float r = degrees * 3.14159265f / 180.0f, cs = std::cos(r), sn = std::sin(r);
    Xf o = xf_;
    xf_.a = o.a * cs + o.c * sn;
    xf_.b = o.b * cs + o.d * sn;
    xf_.c = -o.a * sn + o.c * cs;
    xf_.d = -o.b * sn + o.d * cs;
}
void Canvas::scale(float sx, float sy) {
    xf_.a *= sx;
    xf_.b *= sx;
    xf_.c *= sy;
    xf_.d *= sy;
}

// Source-over on colours that aren't premultiplied, hence the division by the resulting alpha.
// White at alpha 0.5 over an empty pixel stores 255, 255, 255, 128: the colour stays white and
// only the alpha is halved. Pixels off the canvas are dropped, so callers needn't clip.
void Canvas::blend(int x, int y, Color c, float coverage) {
    if (x < 0 || y < 0 || x >= w_ || y >= h_) return;
    float sa = clamp01(c.a * coverage);
    if (sa <= 0.0f) return;
    uint8_t* p = &px_[(size_t(y) * w_ + x) * 4];
    float da = p[3] / 255.0f;
    float oa = sa + da * (1 - sa);
    auto ch = [&](float s, uint8_t d) {
        float v = (s * sa + d / 255.0f * da * (1 - sa)) / oa;
        return uint8_t(std::lround(clamp01(v) * 255.0f));
    };
    p[0] = ch(c.r, p[0]);
    p[1] = ch(c.g, p[1]);
    p[2] = ch(c.b, p[2]);
    p[3] = uint8_t(std::lround(clamp01(oa) * 255.0f));
}

// The box must enclose the whole shape in local units, since nothing beyond it is visited apart
// from a small margin.
template <class Sdf>
void Canvas::fill(float x0, float y0, float x1, float y1, Sdf sdf, Color c) {
    const Xf& t = xf_;
    float det = t.a * t.d - t.b * t.c;
    // A transform squashed flat has no inverse, so nothing is drawn.
    if (std::fabs(det) < 1e-9f) return;
    float unit = std::sqrt(std::fabs(det));  // pixels per local unit (uniform scale)
    float corners[4][2] = {{x0, y0}, {x1, y0}, {x0, y1}, {x1, y1}};
    float minX = 1e9f, minY = 1e9f, maxX = -1e9f, maxY = -1e9f;
    for (auto& k : corners) {
        float px = t.a * k[0] + t.c * k[1] + t.e, py = t.b * k[0] + t.d * k[1] + t.f;
        minX = std::min(minX, px), maxX = std::max(maxX, px);
        minY = std::min(minY, py), maxY = std::max(maxY, py);
    }
    // The margin of one pixel keeps the soft edge, which reaches half a pixel beyond the outline.
    int ix0 = std::max(0, int(std::floor(minX)) - 1), iy0 = std::max(0, int(std::floor(minY)) - 1);
    int ix1 = std::min(w_ - 1, int(std::ceil(maxX)) + 1), iy1 = std::min(h_ - 1, int(std::ceil(maxY)) + 1);
    float ia = t.d / det, ib = -t.b / det, ic = -t.c / det, id = t.a / det;
    for (int y = iy0; y <= iy1; ++y) {
        for (int x = ix0; x <= ix1; ++x) {
            float px = x + 0.5f - t.e, py = y + 0.5f - t.f;
            float lx = ia * px + ic * py, ly = ib * px + id * py;
            float d = sdf(lx, ly) * unit;
            // Coverage falls from 1 at half a pixel inside to 0 at half a pixel outside; a centre
            // on the outline gets 0.5.
            if (d < 0.5f) blend(x, y, c, clamp01(0.5f - d));
        }
    }
}

void Canvas::circle(float x, float y, float r, Color c) {
    fill(x - r, y - r, x + r, y + r, [=](float px, float py) { return len(px - x, py - y) - r; }, c);
}

void Canvas::ellipse(float x, float y, float rx, float ry, Color c) {
    if (rx <= 0 || ry <= 0) return;
    fill(x - rx, y - ry, x + rx, y + ry,
         [=](float px, float py) {
             // An approximate distance: the scaled radius is corrected by its gradient. With rx =
             // ry = r it reduces to the exact distance - r.
             float qx = (px - x) / rx, qy = (py - y) / ry;
             float k0 = len(qx, qy);
             float k1 = len(qx / rx, qy / ry);
             // At the centre k0 and k1 are both zero, so the quotient is replaced by a plainly
             // inside value.
             if (k1 < 1e-6f) return -std::min(rx, ry);
             return k0 * (k0 - 1.0f) / k1;
         },
         c);
}

void Canvas::rect(float x, float y, float w, float h, Color c, float radius) {
    if (w <= 0 || h <= 0) return;
    float hx = w / 2, hy = h / 2, cx = x + hx, cy = y + hy;
    // A radius over half the shorter side is cut: a 10 by 4 box asked for 14 gets 2.
    float r = std::min(radius, std::min(hx, hy));
    fill(x, y, x + w, y + h,
         [=](float px, float py) {
             float qx = std::fabs(px - cx) - hx + r, qy = std::fabs(py - cy) - hy + r;
             return len(std::max(qx, 0.0f), std::max(qy, 0.0f)) + std::min(std::max(qx, qy), 0.0f) - r;
         },
         c);
}

void Canvas::line(float x0, float y0, float x1, float y1, float thickness, Color c) {
    float r = thickness / 2;
    fill(std::min(x0, x1) - r, std::min(y0, y1) - r, std::max(x0, x1) + r, std::max(y0, y1) + r,
         [=](float px, float py) {
             float bx = x1 - x0, by = y1 - y0, ax = px - x0, ay = py - y0;
             float l2 = bx * bx + by * by;
             // A segment of zero length becomes a dot instead of dividing by zero.
             float h = l2 > 0 ? std::clamp((ax * bx + ay * by) / l2, 0.0f, 1.0f) : 0.0f;
             return len(ax - bx * h, ay - by * h) - r;
         },
         c);
}

void Canvas::polygon(const std::vector<Vec>& v, Color c) {
    if (v.size() < 3) return;
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (const Vec& p : v) x0 = std::min(x0, p.x), y0 = std::min(y0, p.y), x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
    fill(x0, y0, x1, y1,
         [&v](float px, float py) {
             float d = 1e9f;
             bool inside = false;
             // j trails i and starts at the last point, so the closing edge is included.
             for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i++) {
                 float ex = v[j].x - v[i].x, ey = v[j].y - v[i].y, wx = px - v[i].x, wy = py - v[i].y;
                 float l2 = ex * ex + ey * ey;
                 float h = l2 > 0 ? std::clamp((wx * ex + wy * ey) / l2, 0.0f, 1.0f) : 0.0f;
                 d = std::min(d, len(wx - ex * h, wy - ey * h));
                 // Even-odd crossing test. A horizontal edge never passes it, which also keeps the
                 // division below away from zero.
                 if ((v[i].y > py) != (v[j].y > py) &&
                     px < (v[j].x - v[i].x) * (py - v[i].y) / (v[j].y - v[i].y) + v[i].x)
                     inside = !inside;
             }
             return inside ? -d : d;
         },
         c);
}

void Canvas::ring(float x, float y, float r, float thickness, Color c) {
    float o = r + thickness / 2;
    fill(x - o, y - o, x + o, y + o,
         [=](float px, float py) { return std::fabs(len(px - x, py - y) - r) - thickness / 2; }, c);
}

void Canvas::gradient(int x, int y, int w, int h, Color top, Color bottom) {
    for (int j = std::max(0, y); j < std::min(h_, y + h); ++j) {
        // Dividing by h - 1 makes the last row exactly bottom; a single row takes top. Clipped
        // rows still count, as j - y is measured from the unclipped box.
        Color c = mix(top, bottom, h > 1 ? float(j - y) / float(h - 1) : 0.0f);
        for (int i = std::max(0, x); i < std::min(w_, x + w); ++i) blend(i, j, c, 1.0f);
    }
}

void Canvas::draw(const Canvas& src, int x, int y, float opacity) {
    for (int j = 0; j < src.h_; ++j)
        for (int i = 0; i < src.w_; ++i) {
            const uint8_t* s = &src.px_[(size_t(j) * src.w_ + i) * 4];
            if (s[3] == 0) continue;
            blend(x + i, y + j, Color{s[0] / 255.0f, s[1] / 255.0f, s[2] / 255.0f, s[3] / 255.0f}, opacity);
        }
}

void Canvas::fadeAll(float a) {
    for (size_t i = 3; i < px_.size(); i += 4) px_[i] = uint8_t(std::lround(px_[i] * clamp01(a)));
}

float Rng::next() {
    s_ += 0x9E3779B97F4A7C15ull;
    uint64_t z = s_;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    z ^= z >> 31;
    // The top 24 bits fit a float exactly, so the result can't round up to 1.
    return float(z >> 40) / float(1ull << 24);
}

uint64_t hashName(const std::string& s) {
    uint64_t h = 1469598103934665603ull;
    // Bytes are read as unsigned, so UTF-8 names hash alike whether char is signed or not.
    for (unsigned char c : s) h = (h ^ c) * 1099511628211ull;
    return h;
}

}  // namespace assetgen
