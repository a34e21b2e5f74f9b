/*
 * Measures text by drawing the running scene several times on one canvas and comparing the pixels.
 * The drawing order and a picture of the untouched scene are taken first; then, label by label,
 * the scene is drawn without the label and once more with the label on top. Where those two differ
 * is the label's ink, and comparing the ink with the untouched picture tells how much of it is
 * covered. Hiding a label is undone before the next one is measured, so all are judged against the
 * same scene. The expectations at the end only read the results.
 */
#include "ScreenMeasure.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "engine/core/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/Texture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Scale9Sprite.h"

namespace screentest {

namespace {

// The measuring treats one canvas pixel as one design unit, so the canvas size and the design
// space must agree.
constexpr int kWidth = 960, kHeight = 640;
// A channel difference above this marks a pixel as changed (anti-aliased fringes below it
// are too faint to read or to hide).
constexpr int kChanged = 16;

// The largest difference among red, green and blue; alpha is ignored. The index counts pixels, not
// bytes, and must be valid in both images.
int difference(const engine::Image& a, const engine::Image& b, size_t pixel) {
    int d = 0;
    for (size_t k = 0; k < 3; ++k) d = std::max(d, std::abs(int(a.rgba[pixel * 4 + k]) - int(b.rgba[pixel * 4 + k])));
    return d;
}

// Undoes the sRGB curve, since luminance is a sum of linear light. Values up to 10 take the
// straight part: 10 / 255 = 0.039 gives about 0.003.
double channel(uint8_t v) {
    const double c = v / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

// A sprite without a texture does not count, which is also what lets pictureName read the
// texture's key.
bool showsAPicture(engine::Node* node) {
    if (dynamic_cast<engine::Label*>(node)) return false;
    if (auto* sprite = dynamic_cast<engine::Sprite*>(node)) return sprite->getTexture() != nullptr;
    return dynamic_cast<engine::Scale9Sprite*>(node) || dynamic_cast<engine::Button*>(node);
}

// The nodes of the subtree in the order the renderer draws them; hidden subtrees are left out.
void collect(engine::Node* node, std::vector<engine::Node*>& out) {
    // The negative children come before the node itself and the rest after it. The first loop
    // stops at the first child that is not negative, so it relies on the children being sorted by
    // z-order.
    if (!node->isVisible()) return;
    const auto& children = node->getChildren();
    size_t i = 0;
    for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i) collect(children[i], out);
    out.push_back(node);
    for (; i < children.size(); ++i) collect(children[i], out);
}

engine::Rect worldRect(engine::Node* node) {
    const engine::Size s = node->getContentSize();
    return node->getNodeToWorldTransform().apply(engine::Rect(0, 0, s.width, s.height));
}

// Expects a node that showsAPicture accepted. A sprite with no frame name goes by the file name of
// its texture's key, without the folders.
std::string pictureName(engine::Node* node) {
    if (auto* sprite = dynamic_cast<engine::Sprite*>(node)) {
        const std::string frame = sprite->getSpriteFrameName();
        if (!frame.empty()) return frame;
        return std::filesystem::path(sprite->getTexture()->getKey()).filename().string();
    }
    if (auto* nine = dynamic_cast<engine::Scale9Sprite*>(node)) return nine->getPictureName();
    if (auto* button = dynamic_cast<engine::Button*>(node)) return "button " + button->getNormalPictureName();
    return "a node";
}

std::string describe(const engine::Rect& r) {
    std::ostringstream s;
    s << "(" << r.getMinX() << ".." << r.getMaxX() << " x " << r.getMinY() << ".." << r.getMaxY() << ")";
    return s.str();
}

}  // namespace

double luminance(const engine::Color3B& c) {
    return 0.2126 * channel(c.r) + 0.7152 * channel(c.g) + 0.0722 * channel(c.b);
}

// The order of the colours does not matter. White on black gives 1.05 / 0.05 = 21, equal colours
// give 1.
double contrastRatio(const engine::Color3B& a, const engine::Color3B& b) {
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

ScreenMeasure::ScreenMeasure() : canvas_(engine::SoftwareCanvas::create(kWidth, kHeight)) {}

ScreenMeasure::~ScreenMeasure() = default;

// Needs a canvas, so callers check for one first. The director holds the canvas's renderer only
// for the length of the drawing.
engine::Image ScreenMeasure::draw() {
    auto* director = engine::Director::getInstance();
    director->setRenderer(&canvas_->renderer());
    director->drawScene();
    director->setRenderer(nullptr);
    return canvas_->readPixels();
}

std::vector<LabelLook> ScreenMeasure::measureLabels() {
    std::vector<LabelLook> looks;
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    if (!scene || !canvas_) return looks;
    std::vector<engine::Node*> order;
    // Both the order and the shown picture must be taken before measure starts hiding labels.
    collect(scene, order);
    const engine::Image shown = draw();  // as the player sees it
    for (engine::Node* node : order) {
        auto* label = dynamic_cast<engine::Label*>(node);
        if (label && !label->getString().empty() && label->getOpacity() > 0)
            looks.push_back(measure(label, order, shown));
    }
    return looks;
}

LabelLook ScreenMeasure::measure(engine::Label* label, const std::vector<engine::Node*>& order,
                                 const engine::Image& shown) {
    LabelLook look;
    look.text = label->getString();
    const engine::Color4B text = label->getTextColor();
    look.colour = engine::Color3B(text.r, text.g, text.b);

    // The label came from collect, so it was visible, and setting it visible again below restores
    // its state.
    label->setVisible(false);
    const engine::Image behind = draw();  // what lies behind the label
    // The label once more on top of everything: its whole ink, whatever covers it.
    auto* director = engine::Director::getInstance();
    // The scene is drawn again without the label, then the label alone is visited on the same
    // canvas before the pixels are read. visit takes the parent's transform, so the label lands in
    // its usual place.
    director->setRenderer(&canvas_->renderer());
    director->drawScene();
    label->setVisible(true);
    label->visit(canvas_->renderer(), label->getParent()->getNodeToWorldTransform());
    director->setRenderer(nullptr);
    const engine::Image onTop = canvas_->readPixels();

    // Only around the label's own box: glyphs may overhang it a little, never far.
    const engine::Rect box = worldRect(label);
    const int pad = 24;
    // Image rows count down from the top while design y counts up. A box from y 100 to 140 gives
    // rows 640 - 140 - 24 = 476 up to, but not including, 640 - 100 + 24 = 564.
    const int col0 = std::max(0, int(box.getMinX()) - pad), col1 = std::min(kWidth, int(box.getMaxX()) + pad);
    const int row0 = std::max(0, kHeight - int(box.getMaxY()) - pad);
    const int row1 = std::min(kHeight, kHeight - int(box.getMinY()) + pad);
    // The bounds start inside out, so the first ink pixel sets all four.
    float minX = kWidth, maxX = 0, minY = kHeight, maxY = 0;
    for (int row = row0; row < row1; ++row)
        for (int col = col0; col < col1; ++col) {
            const size_t p = size_t(row) * kWidth + size_t(col);
            if (difference(onTop, behind, p) <= kChanged) continue;
            ++look.inkPixels;
            if (difference(shown, onTop, p) > kChanged) ++look.coveredPixels;
            // Row 0 is y 639. A pixel fills a whole unit, hence the + 1 on the upper bounds.
            const float x = float(col), y = float(kHeight - 1 - row);
            minX = std::min(minX, x), maxX = std::max(maxX, x + 1);
            minY = std::min(minY, y), maxY = std::max(maxY, y + 1);
            const engine::Color3B ground(behind.rgba[p * 4], behind.rgba[p * 4 + 1], behind.rgba[p * 4 + 2]);
            const double ratio = contrastRatio(look.colour, ground);
            if (ratio < look.worstContrast) {
                look.worstContrast = ratio;
                look.worstGround = ground;
                look.worstAt = engine::Vec2(x, y);
            }
        }
    // Without ink the bounds are still inside out and there is no centre to look behind, so the
    // picture stays empty.
    if (look.inkPixels == 0) return look;
    look.ink = engine::Rect(minX, minY, maxX - minX, maxY - minY);

    // The picture right behind: the last one drawn before the label that covers the ink's centre.
    const engine::Vec2 centre(look.ink.getMidX(), (minY + maxY) / 2);
    look.picture = "window";
    look.pictureRect = engine::Rect(0, 0, kWidth, kHeight);
    const auto at = std::find(order.begin(), order.end(), static_cast<engine::Node*>(label));
    // Walks back from the label towards the first node drawn. The step comes before the read, so
    // the label itself is passed over and the first node is still looked at.
    for (auto it = at; it != order.begin();) {
        engine::Node* node = *--it;
        if (!showsAPicture(node)) continue;
        const engine::Rect r = worldRect(node);
        // The node's bounding rectangle decides, so its transparent parts count as picture too.
        if (r.containsPoint(centre)) {
            look.picture = pictureName(node);
            look.pictureRect = r;
            break;
        }
    }
    return look;
}

void ScreenMeasure::keep(const std::string& name) {
    const char* dir = std::getenv("BRIGHTFALL_SCREENS_DIR");
    // An unset or empty variable means that nothing is drawn or written.
    if (!dir || !*dir || !canvas_) return;
    std::filesystem::create_directories(dir);
    engine::writePng((std::filesystem::path(dir) / (name + ".png")).string(), draw());
}

// The expectations do not stop the test, so one bad label does not hide the others. The cover
// allowance grows with the text: 4 pixels up to 999 of ink, 5 from 1000.
std::vector<LabelLook> expectLegibleLabels(ScreenMeasure& screen, const std::string& what, double minContrast,
                                           float margin) {
    std::vector<LabelLook> looks = screen.measureLabels();
    for (const LabelLook& l : looks) {
        SCOPED_TRACE(what + ": \"" + l.text + "\" on " + l.picture);
        EXPECT_GT(l.inkPixels, 0) << "the label draws nothing";
        // The other fields still hold their defaults here, and checking them would only add
        // misleading failures.
        if (l.inkPixels == 0) continue;
        EXPECT_GE(l.worstContrast, minContrast)
            << "text (" << int(l.colour.r) << ", " << int(l.colour.g) << ", " << int(l.colour.b) << ") on ("
            << int(l.worstGround.r) << ", " << int(l.worstGround.g) << ", " << int(l.worstGround.b) << ") at ("
            << l.worstAt.x << ", " << l.worstAt.y << ")";
        // A few pixels of a neighbour's anti-aliased edge are no cover.
        EXPECT_LE(l.coveredPixels, std::max(4, l.inkPixels / 200))
            << "something drawn after the label hides " << l.coveredPixels << " of its " << l.inkPixels
            << " ink pixels " << describe(l.ink);
        // Ink touching the outermost pixels fails, because text cut off by the window's edge would
        // end exactly there.
        const engine::Rect window(0, 0, kWidth, kHeight);
        EXPECT_TRUE(l.ink.getMinX() >= window.getMinX() + 1 && l.ink.getMaxX() <= window.getMaxX() - 1 &&
                    l.ink.getMinY() >= window.getMinY() + 1 && l.ink.getMaxY() <= window.getMaxY() - 1)
            << "ink " << describe(l.ink) << " leaves the window";
        // For a label on no picture this is the window again, now with the wider margin: by
        // default 3 to 957 across.
        const engine::Rect& p = l.pictureRect;
        EXPECT_TRUE(l.ink.getMinX() >= p.getMinX() + margin && l.ink.getMaxX() <= p.getMaxX() - margin &&
                    l.ink.getMinY() >= p.getMinY() + margin && l.ink.getMaxY() <= p.getMaxY() - margin)
            << "ink " << describe(l.ink) << " runs off its picture " << describe(p);
    }
    return looks;
}

}  // namespace screentest
