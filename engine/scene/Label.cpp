/*
 * Keeps a label's layout and its pixels in step with its text, box and alignment, doing the cheap
 * part at once and the costly part late. A new text or box runs relayout, which sets the content
 * size and marks the texture stale; a new alignment only marks it stale. The pixels are made in
 * getTexture, normally reached from draw. Colour never touches them, because draw applies it as a
 * tint.
 */
#include "engine/scene/Label.h"

#include <algorithm>

#include "engine/render/Renderer.h"
#include "engine/scene/Texture.h"
#include "engine/text/FontLibrary.h"
#include "engine/text/TextRaster.h"
#include "engine/text/Utf8.h"

namespace engine {

Label* Label::createWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                            const Size& dimensions, TextHAlignment hAlign, TextVAlignment vAlign) {
    auto* label = new Label();
    label->initWithFont(text, fontFile, false, fontSize, dimensions, hAlign, vAlign);
    label->autorelease();
    return label;
}

Label* Label::createWithSystemFont(const std::string& text, const std::string& fontName, float fontSize,
                                   const Size& dimensions, TextHAlignment hAlign, TextVAlignment vAlign) {
    auto* label = new Label();
    label->initWithFont(text, fontName, true, fontSize, dimensions, hAlign, vAlign);
    label->autorelease();
    return label;
}

// Defined here, where Texture is a complete type: the header only declares it, and destroying
// texture_ has to release it.
Label::~Label() = default;

bool Label::initWithFont(const std::string& text, const std::string& fontName, bool systemFont, float fontSize,
                         const Size& dimensions, TextHAlignment hAlign, TextVAlignment vAlign) {
    if (!Node::init()) return false;
    setAnchorPoint(Vec2(0.5f, 0.5f));
    fontName_ = fontName;
    systemFont_ = systemFont;
    fontSize_ = fontSize > 0 ? fontSize : 1;
    FontLibrary& fonts = FontLibrary::instance();
    // The file is found now even headless, so that a missing font is reported where the
    // label is made; the system font itself is looked for only when something needs it.
    if (!systemFont) fontPath_ = fonts.resolveFontFile(fontName);
    // Must come before relayout, which dereferences metrics_. For a system font fontPath_ is still
    // empty at this point.
    metrics_ = fonts.metricsFor(fontPath_, fontSize_);
    dimensions_ = Size(std::max(0.0f, dimensions.width), std::max(0.0f, dimensions.height));
    hAlign_ = hAlign;
    vAlign_ = vAlign;
    text_ = text;
    relayout();
    return true;
}

void Label::relayout() {
    layout_ = layoutText(text_, *metrics_, dimensions_);
    Node::setContentSize(layout_.size);
    textureStale_ = true;
}

void Label::setString(const std::string& text) {
    if (text == text_) return;
    text_ = text;
    relayout();
}

size_t Label::getStringLength() const { return utf8::length(text_); }

void Label::setDimensions(float width, float height) {
    // Clamped before the comparison, so a width of -5 on a box of width 0 counts as no change and
    // costs no new layout.
    Size box(std::max(0.0f, width), std::max(0.0f, height));
    if (box == dimensions_) return;
    dimensions_ = box;
    relayout();
}

// Alignment is handed to rasterizeText, not to layoutText, so the line breaks and the content size
// stay valid and only the pixels must be redone.
void Label::setHorizontalAlignment(TextHAlignment hAlign) {
    if (hAlign == hAlign_) return;
    hAlign_ = hAlign;
    textureStale_ = true;
}

void Label::setVerticalAlignment(TextVAlignment vAlign) {
    if (vAlign == vAlign_) return;
    vAlign_ = vAlign;
    textureStale_ = true;
}

void Label::setAlignment(TextHAlignment hAlign, TextVAlignment vAlign) {
    setHorizontalAlignment(hAlign);
    setVerticalAlignment(vAlign);
}

void Label::setColor(const Color3B& color) {
    Node::setColor(color);
    textColor_ = Color4B(color, textColor_.a);
}

void Label::setTextColor(const Color4B& color) {
    Node::setColor(Color3B(color.r, color.g, color.b));
    textColor_ = color;
}

Texture* Label::getTexture() {
    if (!textureStale_) return texture_.get();
    // Cleared before the work, so a failure is not retried on each frame: the label stays without
    // a texture until its text, box or alignment changes.
    textureStale_ = false;
    texture_.reset();
    auto font = FontLibrary::instance().fontFor(fontPath_, fontSize_);
    if (!font) return nullptr;  // the font library has said why
    Image pixels = rasterizeText(layout_, *font, hAlign_, vAlign_);
    if (pixels.empty()) return nullptr;
    Texture* texture = Texture::createFromImage(std::move(pixels), "label:" + fontName_);
    texture_ = texture;
    if (texture) texture->release();  // the label's reference is the only one
    return texture_.get();
}

Rect Label::getDrawnBounds() const {
    // Pixels that are out of date are only known once drawn again, so such a label is never skipped.
    if (textureStale_) return Renderer::kEverywhere;
    // Not stale and still no texture means the last attempt gave no pixels, so there is nothing to
    // draw.
    if (!texture_) return Rect();
    const float w = float(texture_->getPixelsWide()), h = float(texture_->getPixelsHigh());
    return Rect(0, getContentSize().height - h, w, h);
}

void Label::draw(Renderer& renderer, const AffineTransform& transform) {
    Texture* texture = getTexture();
    if (!texture) return;
    QuadDraw q;
    q.texture = texture;
    float w = float(texture->getPixelsWide()), h = float(texture->getPixelsHigh());
    q.textureRect = Rect(0, 0, w, h);
    q.size = Size(w, h);
    // The pixels are the box rounded up; their top row is the box's top edge.
    q.origin = Vec2(0, getContentSize().height - h);
    q.color = Color3B(textColor_.r, textColor_.g, textColor_.b);
    // Multiplies two 0 to 255 values and rounds to the nearest: opacity 150 with alpha 200 gives
    // (30000 + 127) / 255 = 118, where plain division would give 117.
    q.opacity = uint8_t((unsigned(getOpacity()) * textColor_.a + 127) / 255);
    renderer.drawQuad(transform, q);
}

}  // namespace engine
