/*
 * Creates autoreleased frames and tells each frame's texture which pixel rows must not be cut
 * apart.
 */
#include "engine/scene/SpriteFrame.h"

#include <cmath>

namespace engine {

SpriteFrame* SpriteFrame::create(Texture* texture, const Rect& rect, bool rotated, const Vec2& offset,
                                 const Size& originalSize) {
    auto* f = new SpriteFrame();
    f->texture_ = texture;
    f->rect_ = rect;
    f->rotated_ = rotated;
    f->offset_ = offset;
    f->originalSize_ = originalSize;
    // A rotated frame covers rect's width in rows of the texture.
    if (texture) {
        const float rows = rotated ? rect.size.width : rect.size.height;
        // Rounds outwards so that partly covered rows count: a top of 10.5 with 20 rows keeps rows
        // 10 up to, but not including, 31.
        texture->keepRowsTogether(int(std::floor(rect.getMinY())), int(std::ceil(rect.getMinY() + rows)));
    }
    f->autorelease();
    return f;
}

SpriteFrame* SpriteFrame::createWithSize(const std::string& name, const Size& size) {
    SpriteFrame* f = create(nullptr, Rect(Vec2::ZERO, size), false, Vec2::ZERO, size);
    f->name_ = name;
    return f;
}

}  // namespace engine
