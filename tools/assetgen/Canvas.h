// An RGBA picture with anti-aliased shapes, each drawn from its signed distance function
// through a local transform (translate, rotate, uniform scale, mirror). Plain floating-point
// code with no randomness of its own, so that the same calls give the same bytes.
#pragma once
#include <cstdint>
#include <vector>

#include "Manifest.h"

namespace assetgen {

struct Color {
    float r = 0, g = 0, b = 0, a = 1;
};

/// A manifest colour with an alpha.
Color rgb(Rgb c, float alpha = 1.0f);
/// c blended towards white by t (0..1).
Color lighter(Color c, float t);
/// c blended towards black by t (0..1).
Color darker(Color c, float t);
/// c with its alpha multiplied by a.
Color faded(Color c, float a);
/// a blended towards b by t.
Color mix(Color a, Color b, float t);
/// Relative luminance of c's colour (alpha ignored), 0 for black to 1 for white.
float luminance(Color c);
/// The contrast ratio of two colours, 1 (none) to 21 (black on white).
float contrastRatio(Color a, Color b);

struct Vec {
    float x = 0, y = 0;
};

class Canvas {
public:
    Canvas(int width, int height);

    int width() const { return w_; }
    int height() const { return h_; }
    /// Rows top first, 4 bytes (R, G, B, A) per pixel, not premultiplied.
    const std::vector<uint8_t>& pixels() const { return px_; }
    std::vector<uint8_t>& pixels() { return px_; }

    /// Pushes the current transform.
    void save();
    /// Pops the transform pushed last.
    void restore();
    /// Moves the local origin.
    void translate(float x, float y);
    /// Turns the local axes by degrees (clockwise on screen, y being down).
    void rotate(float degrees);
    /// Scales the local axes uniformly; a negative sx with sy = |sx| mirrors.
    void scale(float sx, float sy);

    void circle(float x, float y, float r, Color c);
    void ellipse(float x, float y, float rx, float ry, Color c);
    /// A box from (x, y) of w by h with rounded corners.
    void rect(float x, float y, float w, float h, Color c, float radius = 0);
    /// A thick segment with round caps.
    void line(float x0, float y0, float x1, float y1, float thickness, Color c);
    /// A closed polygon (any winding, may be concave).
    void polygon(const std::vector<Vec>& points, Color c);
    void ring(float x, float y, float r, float thickness, Color c);
    /// A vertical gradient over the box (x, y, w, h), in untransformed pixels.
    void gradient(int x, int y, int w, int h, Color top, Color bottom);
    /// Lays src over this canvas with its top-left corner at (x, y), untransformed.
    void draw(const Canvas& src, int x, int y, float opacity = 1.0f);
    /// Blends c into one pixel with coverage 0..1.
    void blend(int x, int y, Color c, float coverage);
    /// Multiplies every pixel's alpha by a.
    void fadeAll(float a);

private:
    struct Xf {
        float a = 1, b = 0, c = 0, d = 1, e = 0, f = 0;  // pixel = (a x + c y + e, b x + d y + f)
    };
    template <class Sdf>
    void fill(float x0, float y0, float x1, float y1, Sdf sdf, Color c);

    int w_, h_;
    std::vector<uint8_t> px_;
    Xf xf_;
    std::vector<Xf> stack_;
};

/// A small deterministic random source for scenery placement.
class Rng {
public:
    explicit Rng(uint64_t seed) : s_(seed * 0x9E3779B97F4A7C15ull + 1) {}
    /// Next number in [0, 1).
    float next();
    /// Next number in [lo, hi).
    float range(float lo, float hi) { return lo + (hi - lo) * next(); }

private:
    uint64_t s_;
};

/// A stable hash of a name (FNV-1a), for seeds and colour variations.
uint64_t hashName(const std::string& s);

}  // namespace assetgen
