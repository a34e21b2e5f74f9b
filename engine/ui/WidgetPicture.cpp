/*
 * Loads a picture from the frame cache or from an image file into one common form, then draws the
 * whole or a part of it as a single textured quad. Both sources fill the same texture, rectangle,
 * offset and size, so drawPart need not know which was used. draw is just drawPart with the full
 * size as the part.
 */
#include "engine/ui/WidgetPicture.h"

#include <algorithm>

#include "engine/render/Renderer.h"
#include "engine/scene/FrameCache.h"
#include "engine/scene/TextureCache.h"

namespace engine {

void WidgetPicture::load(const std::string& name, PictureSource source) {
    name_ = name;
    // Everything is cleared first, so an empty or missing name leaves no picture rather than the
    // previous one.
    frame_.reset();
    texture_.reset();
    rect_ = Rect::ZERO;
    rotated_ = false;
    offset_ = Vec2::ZERO;
    size_ = Size::ZERO;
    if (name.empty()) return;
    if (source == PictureSource::Frame) {
        SpriteFrame* f = FrameCache::instance().frame(name);  // warns when missing
        if (!f) return;
        frame_ = f;
        texture_ = f->getTexture();
        rect_ = f->getRect();
        rotated_ = f->isRotated();
        offset_ = f->getOffset();
        size_ = f->getOriginalSize();
    } else {
        Texture* t = TextureCache::instance().addImage(name);  // warns when missing
        if (!t) return;
        texture_ = t;
        rect_ = Rect(0, 0, float(t->getPixelsWide()), float(t->getPixelsHigh()));
        size_ = t->getContentSize();
    }
}

void WidgetPicture::draw(Renderer& renderer, const AffineTransform& transform, const Vec2& origin,
                         const Color3B& color, uint8_t opacity) const {
    drawPart(renderer, transform, Rect(Vec2::ZERO, size_), Rect(origin, size_), color, opacity);
}

void WidgetPicture::drawPart(Renderer& renderer, const AffineTransform& transform, const Rect& part,
                             const Rect& target, const Color3B& color, uint8_t opacity) const {
    if (!texture_ || part.size.width <= 0 || part.size.height <= 0 || target.size.width <= 0 ||
        target.size.height <= 0)
        return;
    // The stored pixels of a trimmed picture cover only a box inside its original size.
    const float dw = rect_.size.width, dh = rect_.size.height;
    // Lower-left corner of the stored box within the original size. For an original of 100 x 80, a
    // box of 60 x 40 and offset (10, 0), it is (30, 20).
    const float dx = (size_.width - dw) / 2 + offset_.x, dy = (size_.height - dh) / 2 + offset_.y;
    const float x0 = std::max(part.getMinX(), dx), x1 = std::min(part.getMaxX(), dx + dw);
    const float y0 = std::max(part.getMinY(), dy), y1 = std::min(part.getMaxY(), dy + dh);
    // The part asked for lies wholly in the trimmed margin, which has no pixels.
    if (x1 <= x0 || y1 <= y0) return;

    // Local to the stored pixels, y up.
    const float lx = x0 - dx, ly = y0 - dy, lw = x1 - x0, lh = y1 - y0;
    QuadDraw q;
    q.texture = texture_.get();
    q.rotated = rotated_;
    // With lx 5, ly 10, lw 20 and lh 30, the rotated region starts 10 across and 5 down and is 30
    // wide by 20 high.
    if (rotated_) {
        // Turned a quarter clockwise: the picture's x runs down the texture, its y to the right.
        q.textureRect = Rect(rect_.origin.x + ly, rect_.origin.y + lx, lh, lw);
    } else {
        // Texture rows count from the top but ly from the bottom: dh 40, ly 10 and lh 20 start 10
        // rows down.
        q.textureRect = Rect(rect_.origin.x + lx, rect_.origin.y + (dh - ly - lh), lw, lh);
    }
    const float sx = target.size.width / part.size.width, sy = target.size.height / part.size.height;
    // Trimmed margins stay blank instead of being stretched over. A part from x 0 to 50 on a
    // target 100 wide gives sx 2; pixels starting at x0 30 are drawn 60 into the target.
    q.origin = Vec2(target.origin.x + (x0 - part.getMinX()) * sx, target.origin.y + (y0 - part.getMinY()) * sy);
    q.size = Size(lw * sx, lh * sy);
    q.color = color;
    q.opacity = opacity;
    renderer.drawQuad(transform, q);
}

}  // namespace engine
