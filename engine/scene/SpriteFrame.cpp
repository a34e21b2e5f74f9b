/*
 * Builds autoreleased frames by filling in the private fields directly. A frame made from a
 * texture starts without a name, so its maker must set one afterwards.
 */
#include "engine/scene/SpriteFrame.h"

namespace engine {

SpriteFrame* SpriteFrame::create(Texture* texture, const Rect& rect, bool rotated, const Vec2& offset,
                                 const Size& originalSize) {
    auto* f = new SpriteFrame();
    f->texture_ = texture;
    f->rect_ = rect;
    f->rotated_ = rotated;
    f->offset_ = offset;
    f->originalSize_ = originalSize;
    f->autorelease();
    return f;
}

SpriteFrame* SpriteFrame::createWithSize(const std::string& name, const Size& size) {
    // Using one size for both the rectangle and the original describes an untrimmed picture with
    // no offset.
    SpriteFrame* f = create(nullptr, Rect(Vec2::ZERO, size), false, Vec2::ZERO, size);
    f->name_ = name;
    return f;
}

}  // namespace engine
