/*
 * Shows a growing part of a sprite by drawing one quad cut from the sprite's texture.
 * Initialisation pairs the node with a sprite and copies its content size; the setters then only
 * store values. Each draw turns the percentage, midpoint and rate into a rectangle of fractions,
 * and applies that rectangle both to the texture area and to the content box. The sprite serves as
 * the source of texture and rectangle, while colour and opacity come from this node.
 */
#include "engine/scene/ProgressTimer.h"

#include <algorithm>

#include "engine/render/Renderer.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrame.h"

namespace engine {

ProgressTimer* ProgressTimer::create(Sprite* sprite) {
    auto* p = new ProgressTimer();
    if (p->initWithSprite(sprite)) {
        p->autorelease();
        return p;
    }
    delete p;
    return nullptr;
}

ProgressTimer::ProgressTimer() = default;
ProgressTimer::~ProgressTimer() = default;

bool ProgressTimer::initWithSprite(Sprite* sprite) {
    if (!Node::init()) return false;
    setAnchorPoint(Vec2(0.5f, 0.5f));
    // A null sprite is replaced by an empty one, so sprite_ is set once this succeeds and draw can
    // use it unchecked.
    sprite_ = sprite ? sprite : Sprite::create();
    setContentSize(sprite_->getContentSize());
    return true;
}

void ProgressTimer::setPercentage(float percentage) { percentage_ = std::clamp(percentage, 0.0f, 100.0f); }

// On each axis the extent blends between the full length (rate 0) and the percentage (rate 1), and
// the midpoint shares out the hidden rest. At 50 percent with midpoint 0.5 and rate 1, the extent
// is 0.5, so the edges are 0.25 and 0.75. With rate 0.5 the extent is 0.5 * 0.5 + 0.5 = 0.75.
Rect ProgressTimer::visibleFraction() const {
    float alpha = percentage_ / 100.0f;
    auto axis = [alpha](float mid, float rate, float& lo, float& hi) {
        // A rate of 0 keeps the axis whole; 1 grows it from the midpoint outwards.
        float extent = alpha * rate + (1 - rate);
        lo = mid * (1 - extent);
        hi = lo + extent;
        // The midpoint is stored unchecked; one outside 0..1 would push these edges past the
        // sprite, so both are cut back.
        lo = std::clamp(lo, 0.0f, 1.0f);
        hi = std::clamp(hi, 0.0f, 1.0f);
    };
    float x0, x1, y0, y1;
    axis(midpoint_.x, std::clamp(rate_.x, 0.0f, 1.0f), x0, x1);
    axis(midpoint_.y, std::clamp(rate_.y, 0.0f, 1.0f), y0, y1);
    return Rect(x0, y0, x1 - x0, y1 - y0);
}

void ProgressTimer::draw(Renderer& renderer, const AffineTransform& transform) {
    Texture* texture = sprite_->getTexture();
    if (!texture || percentage_ <= 0) return;
    Rect f = visibleFraction();
    Rect tr = sprite_->getTextureRect();
    Size content = getContentSize();
    QuadDraw q;
    q.texture = texture;
    // Texture rows run top-down while the fraction runs bottom-up.
    q.textureRect = Rect(tr.origin.x + tr.size.width * f.getMinX(), tr.origin.y + tr.size.height * (1 - f.getMaxY()),
                         tr.size.width * f.size.width, tr.size.height * f.size.height);
    // The size shrinks by the same fractions as the texture area, so the picture is uncovered and
    // not squeezed. A 200 wide bar showing 0.25 to 0.75 draws 100 wide from x = 50.
    q.size = Size(content.width * f.size.width, content.height * f.size.height);
    q.origin = Vec2(content.width * f.getMinX(), content.height * f.getMinY());
    q.color = getColor();
    q.opacity = getOpacity();
    renderer.drawQuad(transform, q);
}

}  // namespace engine
