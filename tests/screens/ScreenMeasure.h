// Measures the labels of the running scene as the player sees them, drawn headless by the
// software renderer: each label's ink (the pixels its text changes), the picture right
// behind it, the worst contrast ratio between its text colour and the pixels behind its
// ink, and how much of its ink something drawn after it covers.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/io/Image.h"
#include "engine/render/SoftwareCanvas.h"

namespace engine {
class Label;
class Node;
}  // namespace engine

namespace screentest {

/// WCAG relative luminance of an sRGB colour, 0 (black) to 1 (white).
double luminance(const engine::Color3B& c);
/// WCAG contrast ratio of two colours, 1 to 21.
double contrastRatio(const engine::Color3B& a, const engine::Color3B& b);

/// What one label looks like on the screen.
struct LabelLook {
    std::string text;
    engine::Color3B colour;        ///< the label's text colour
    int inkPixels = 0;             ///< pixels its text changes when drawn on top of everything
    int coveredPixels = 0;         ///< of those, pixels where something drawn after it shows instead
    engine::Rect ink;              ///< the ink's bounds in design space (y up)
    double worstContrast = 21;     ///< lowest contrast of the text colour against a pixel behind the ink
    engine::Color3B worstGround;   ///< that pixel's colour
    engine::Vec2 worstAt;          ///< and its place (design space)
    std::string picture;           ///< the picture right behind the ink's centre ("window" for none)
    engine::Rect pictureRect;      ///< its bounds in design space
};

/// The labels of the running scene that show text, in drawing order, measured one by one.
class ScreenMeasure {
public:
    /// A 960 x 640 software canvas; null canvas() when SDL cannot make one.
    ScreenMeasure();
    ~ScreenMeasure();
    bool ok() const { return canvas_ != nullptr; }

    /// The running scene as drawn now.
    engine::Image draw();
    /// Every visible label with text, measured.
    std::vector<LabelLook> measureLabels();
    /// Writes the running scene as name.png into the folder named by the environment
    /// variable BRIGHTFALL_SCREENS_DIR, when it is set (for a look by eye).
    void keep(const std::string& name);

private:
    LabelLook measure(engine::Label* label, const std::vector<engine::Node*>& drawOrder, const engine::Image& shown);
    std::unique_ptr<engine::SoftwareCanvas> canvas_;
};

/// Checks every label of the running scene with gtest expectations: contrast at least
/// minContrast, ink inside the window and inside the picture behind it (by margin), and
/// nothing drawn over it. Returns the measured labels.
std::vector<LabelLook> expectLegibleLabels(ScreenMeasure& screen, const std::string& what,
                                           double minContrast = 4.5, float margin = 3);

}  // namespace screentest
