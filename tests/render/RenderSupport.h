// Helpers of the render tests: pictures with known colours, and pixel reads.
#pragma once
#include <cstdint>
#include <string>

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/io/Image.h"

namespace rendertest {

/// The colours of the test loading sheet's bar: its fill and its 2-pixel edge.
inline const engine::Color3B kBarFill(255, 150, 0), kBarEdge(90, 40, 0);
/// Writes "Loading.plist" and "Loading.pvr.ccz" into dir: the loading screen's three
/// frames at their real sizes ("loading_bg.png" 960 x 640, a vertical gradient;
/// "loading_img1.png" 400 x 120, red and white stripes; "loading_img2.png" 500 x 30, the bar).
void writeLoadingSheet(const std::string& dir);

/// A w x h picture whose quarters are red (top left), green (top right), blue (bottom
/// left) and yellow (bottom right), fully opaque; "top" is the picture's first rows.
engine::Image quarters(int w, int h);
/// The colour of the picture quarters() at picture pixel (x, y), top row 0.
engine::Color3B quarterColour(int w, int h, float x, float y);
/// The pixel of image at column x, row y (top row 0).
engine::Color4B pixel(const engine::Image& image, int x, int y);
/// The pixel under a design-space point (y up) of a 960 x 640 image.
engine::Color4B pixelAt(const engine::Image& image, const engine::Vec2& design);
/// over blended onto under at opacity (0..255).
engine::Color3B blend(const engine::Color3B& over, const engine::Color3B& under, int opacity);
/// Largest channel difference between a and b (alpha ignored).
int distance(const engine::Color4B& a, const engine::Color3B& b);
/// Largest channel difference between two pixels (alpha ignored).
int distance(const engine::Color4B& a, const engine::Color4B& b);
/// "(r, g, b, a)" for failure messages.
std::string str(const engine::Color4B& c);

}  // namespace rendertest
