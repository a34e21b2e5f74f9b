/*
 * Builds sprites from files, frames or textures and hands the renderer one quad for each. The
 * factories go through make, which runs an initialiser and autoreleases the result whatever the
 * initialiser returns. Every initialiser starts with Sprite::init and then fills in the texture,
 * its rectangle and the content size, which have to change together. At draw time getDrawnBounds
 * derives the quad from those values, so bounds and picture agree.
 */
#include "engine/scene/Sprite.h"

#include "engine/base/Log.h"
#include "engine/render/Renderer.h"
#include "engine/scene/FrameCache.h"
#include "engine/scene/SpriteFrame.h"
#include "engine/scene/Texture.h"
#include "engine/scene/TextureCache.h"

namespace engine {

template <typename Init>
Sprite* Sprite::make(Init init) {
    auto* s = new Sprite();
    init(s);  // every initialiser leaves at worst an empty sprite
    s->autorelease();
    return s;
}

Sprite* Sprite::create() {
    return make([](Sprite* s) { s->init(); });
}

Sprite* Sprite::create(const std::string& imageFile) {
    return make([&](Sprite* s) { s->initWithFile(imageFile); });
}

Sprite* Sprite::createWithSpriteFrameName(const std::string& frameName) {
    return make([&](Sprite* s) { s->initWithSpriteFrameName(frameName); });
}

Sprite* Sprite::createWithSpriteFrame(SpriteFrame* frame) {
    return make([&](Sprite* s) { s->initWithSpriteFrame(frame); });
}

Sprite* Sprite::createWithTexture(Texture* texture) {
    return make([&](Sprite* s) { s->initWithTexture(texture); });
}

// Out of line so that subclasses need not see the frame and texture types.
Sprite::Sprite() = default;
Sprite::~Sprite() = default;

bool Sprite::init() {
    if (!Node::init()) return false;
    setAnchorPoint(Vec2(0.5f, 0.5f));
    return true;
}

bool Sprite::initWithSpriteFrame(SpriteFrame* frame) {
    // The qualified call bypasses virtual dispatch, so a subclass's own init does not run from
    // here.
    if (!Sprite::init()) return false;
    if (frame) setSpriteFrame(frame);
    return true;
}

bool Sprite::initWithSpriteFrameName(const std::string& frameName) {
    // An unknown name passes on a null frame, which leaves the sprite empty.
    return initWithSpriteFrame(FrameCache::instance().frame(frameName));
}

bool Sprite::initWithFile(const std::string& imageFile) {
    if (!Sprite::init()) return false;
    if (Texture* t = TextureCache::instance().addImage(imageFile)) {
        texture_ = t;
        // The rectangle counts texture pixels, while the content size is whatever the texture
        // reports for itself; neither is computed from the other.
        textureRect_ = Rect(0, 0, static_cast<float>(t->getPixelsWide()), static_cast<float>(t->getPixelsHigh()));
        setContentSize(t->getContentSize());
    }
    return true;
}

bool Sprite::initWithTexture(Texture* texture) {
    if (!Sprite::init()) return false;
    if (texture) {
        texture_ = texture;
        textureRect_ = Rect(0, 0, static_cast<float>(texture->getPixelsWide()),
                            static_cast<float>(texture->getPixelsHigh()));
        setContentSize(texture->getContentSize());
    }
    return true;
}

void Sprite::setSpriteFrame(SpriteFrame* frame) {
    if (!frame) return;
    frame_ = frame;
    texture_ = frame->getTexture();
    textureRect_ = frame->getRect();
    rotated_ = frame->isRotated();
    // Takes the untrimmed size, so frames trimmed differently keep the node's box steady. A frame
    // without a texture still sets it, though nothing is drawn.
    setContentSize(frame->getOriginalSize());
}

void Sprite::setSpriteFrame(const std::string& frameName) {
    if (SpriteFrame* f = FrameCache::instance().frame(frameName)) setSpriteFrame(f);
}

Rect Sprite::getDrawnBounds() const {
    if (!texture_) return Rect();
    // An untrimmed frame fills the content box; a trimmed one sits at its offset from the
    // centre of its original size.
    const Size content = getContentSize(), drawn = textureRect_.size;
    const Vec2 offset = frame_ ? frame_->getOffset() : Vec2();
    // Content 100 x 80, drawn part 60 x 40 and offset (5, -10) put the origin at (25, 10).
    return Rect(Vec2((content.width - drawn.width) / 2 + offset.x, (content.height - drawn.height) / 2 + offset.y),
                drawn);
}

std::string Sprite::getSpriteFrameName() const { return frame_ ? frame_->getName() : std::string(); }

void Sprite::draw(Renderer& renderer, const AffineTransform& transform) {
    if (!texture_) return;
    QuadDraw q;
    q.texture = texture_.get();
    // A rotated frame's rectangle keeps the picture's own width and height; the area it
    // covers in the texture is height x width.
    q.textureRect = rotated_ ? Rect(textureRect_.origin, Size(textureRect_.size.height, textureRect_.size.width))
                             : textureRect_;
    q.rotated = rotated_;
    const Rect quad = getDrawnBounds();
    // The quad keeps the upright size even when the texture area is swapped: a rotated 30 x 50
    // frame reads 50 x 30 texture pixels and draws 30 x 50.
    q.size = quad.size;
    q.origin = quad.origin;
    q.flipX = flippedX_;
    q.flipY = flippedY_;
    q.color = getColor();
    q.opacity = getOpacity();
    renderer.drawQuad(transform, q);
}

}  // namespace engine
