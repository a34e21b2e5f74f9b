/*
 * Paints pictures whose colours are known beforehand and reads pixels back, so that tests can
 * compare a rendered screen with computed values. Pictures hold four bytes per pixel in RGBA
 * order, top row first, so a pixel starts at (y * width + x) * 4. The loading sheet is painted in
 * memory, then stored as a packed texture beside a frame list whose rectangles must agree with the
 * painted areas. On the reading side, design points are flipped into rows and go through the one
 * bounds-checked read, and colour comparisons leave alpha out.
 */
#include "RenderSupport.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "support/SheetWriter.h"

namespace rendertest {

// The middle belongs to the right and bottom quarters: at width 5 the limit is 2.5, so column 2 is
// left and column 3 right.
engine::Color3B quarterColour(int w, int h, float x, float y) {
    const bool right = x >= w / 2.0f, bottom = y >= h / 2.0f;
    if (!bottom) return right ? engine::Color3B::GREEN : engine::Color3B::RED;
    return right ? engine::Color3B::YELLOW : engine::Color3B::BLUE;
}

engine::Image quarters(int w, int h) {
    engine::Image img;
    img.width = w;
    img.height = h;
    img.rgba.resize(size_t(w) * size_t(h) * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Sharing quarterColour keeps the picture and the colours tests expect from it in
            // step.
            engine::Color3B c = quarterColour(w, h, float(x), float(y));
            uint8_t* p = &img.rgba[(size_t(y) * size_t(w) + size_t(x)) * 4];
            p[0] = c.r;
            p[1] = c.g;
            p[2] = c.b;
            p[3] = 255;
        }
    return img;
}

void writeLoadingSheet(const std::string& dir) {
    // bg at (0, 0), picture at (0, 641), bar at (401, 641).
    engine::Image img;
    img.width = 960;
    img.height = 762;
    // Starting from transparent black leaves row 640 and column 400 beside the stripes clear, so
    // the frames never touch.
    img.rgba.assign(size_t(img.width) * size_t(img.height) * 4, 0);
    auto put = [&](int x, int y, engine::Color3B c) {
        uint8_t* p = &img.rgba[(size_t(y) * size_t(img.width) + size_t(x)) * 4];
        p[0] = c.r;
        p[1] = c.g;
        p[2] = c.b;
        p[3] = 255;
    };
    // Green runs from 24 to 103 and blue from 64 to 183 down the rows, so neither overflows a
    // byte.
    for (int y = 0; y < 640; ++y)
        for (int x = 0; x < 960; ++x) put(x, y, engine::Color3B(16, uint8_t(24 + y * 80 / 640), uint8_t(64 + y * 120 / 640)));
    // The stripes are diagonal, 20 pixels wide along a row: x + y from 0 to 19 is red, 20 to 39 is
    // white.
    for (int y = 0; y < 120; ++y)
        for (int x = 0; x < 400; ++x)
            put(x, 641 + y, (x + y) / 20 % 2 ? engine::Color3B(230, 230, 230) : engine::Color3B(200, 40, 40));
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 500; ++x) put(401 + x, 641 + y, x < 2 || x >= 498 || y < 2 || y >= 28 ? kBarEdge : kBarFill);
    testenv::writeFile(dir + "/Loading.pvr.ccz", testenv::makeCcz(testenv::makePvr(img)));
    testenv::writeText(dir + "/Loading.plist",
                       testenv::frameListXml("Loading.pvr.ccz", {{"loading_bg.png", engine::Rect(0, 0, 960, 640)},
                                                                 {"loading_img1.png", engine::Rect(0, 641, 400, 120)},
                                                                 {"loading_img2.png", engine::Rect(401, 641, 500, 30)}}));
}

engine::Color4B pixel(const engine::Image& image, int x, int y) {
    // A point outside reads as transparent black, which distance() can't tell from opaque black.
    if (x < 0 || y < 0 || x >= image.width || y >= image.height) return engine::Color4B(0, 0, 0, 0);
    const uint8_t* p = &image.rgba[(size_t(y) * size_t(image.width) + size_t(x)) * 4];
    return engine::Color4B(p[0], p[1], p[2], p[3]);
}

engine::Color4B pixelAt(const engine::Image& image, const engine::Vec2& design) {
    // Design y 250 in a 640-high image is row 390; y 0 gives row 640, which is outside.
    return pixel(image, int(std::floor(design.x)), int(std::floor(float(image.height) - design.y)));
}

engine::Color3B blend(const engine::Color3B& over, const engine::Color3B& under, int opacity) {
    // The division truncates: 200 over 100 at opacity 128 gives 38300 / 255 = 150. Opacities 0 and
    // 255 return one colour exactly.
    auto mix = [opacity](int a, int b) { return uint8_t((a * opacity + b * (255 - opacity)) / 255); };
    return engine::Color3B(mix(over.r, under.r), mix(over.g, under.g), mix(over.b, under.b));
}

int distance(const engine::Color4B& a, const engine::Color3B& b) {
    return std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
}

int distance(const engine::Color4B& a, const engine::Color4B& b) {
    return distance(a, engine::Color3B(b.r, b.g, b.b));
}

std::string str(const engine::Color4B& c) {
    return "(" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) + ", " +
           std::to_string(c.a) + ")";
}

}  // namespace rendertest
