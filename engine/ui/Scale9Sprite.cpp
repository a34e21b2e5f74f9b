/*
 * Cuts one picture into a 3 x 3 grid and draws each part into the matching cell of the content
 * size. The caps are worked out anew at each draw from the current picture, so loading another one
 * needs no update of the insets. sizeSet_ records whether a size was ever set from outside; until
 * then the content size follows the picture.
 */
#include "engine/ui/Scale9Sprite.h"

#include <algorithm>

namespace engine {

Scale9Sprite* Scale9Sprite::create(const std::string& imageFile) { return create(imageFile, PictureSource::File); }

Scale9Sprite* Scale9Sprite::createWithSpriteFrameName(const std::string& frameName) {
    return create(frameName, PictureSource::Frame);
}

Scale9Sprite* Scale9Sprite::create(const std::string& name, PictureSource source) {
    auto* s = new Scale9Sprite();
    if (!s->init()) {
        delete s;
        return nullptr;
    }
    s->setAnchorPoint(Vec2(0.5f, 0.5f));
    s->loadPicture(name, source);
    s->autorelease();
    return s;
}

void Scale9Sprite::loadPicture(const std::string& name, PictureSource source) {
    picture_.load(name, source);
    // Calls Node's version directly: the override here would set sizeSet_, and later pictures
    // would no longer change the size.
    if (!sizeSet_) Node::setContentSize(picture_.size());
}

void Scale9Sprite::setPreferredSize(const Size& size) { setContentSize(size); }

void Scale9Sprite::setContentSize(const Size& size) {
    sizeSet_ = true;
    Node::setContentSize(size);
}

void Scale9Sprite::setCapInsets(const CapInsets& insets) {
    insets_ = insets;
    customInsets_ = true;
}

void Scale9Sprite::resetCapInsets() { customInsets_ = false; }

CapInsets Scale9Sprite::getCapInsets() const {
    const Size p = picture_.size();
    // A picture of 90 x 60 gets caps 30 wide and 20 high.
    if (!customInsets_) return CapInsets{p.width / 3, p.width / 3, p.height / 3, p.height / 3};
    // Caps that do not fit the picture are cut back in proportion, never below 0.
    CapInsets c{std::max(0.0f, insets_.left), std::max(0.0f, insets_.right), std::max(0.0f, insets_.top),
                std::max(0.0f, insets_.bottom)};
    // Left 30 and right 60 on a picture 45 wide give k = 0.5, so the caps become 15 and 30 and
    // meet without overlapping.
    if (c.left + c.right > p.width) {
        const float k = c.left + c.right > 0 ? p.width / (c.left + c.right) : 0;
        c.left *= k;
        c.right *= k;
    }
    if (c.top + c.bottom > p.height) {
        const float k = c.top + c.bottom > 0 ? p.height / (c.top + c.bottom) : 0;
        c.top *= k;
        c.bottom *= k;
    }
    return c;
}

void Scale9Sprite::draw(Renderer& renderer, const AffineTransform& transform) {
    if (!picture_.loaded()) return;
    const Size p = picture_.size(), s = getContentSize();
    const CapInsets c = getCapInsets();
    // Caps wider than the target shrink in proportion, so the centre then vanishes.
    const float kx = c.left + c.right > s.width && c.left + c.right > 0 ? s.width / (c.left + c.right) : 1;
    const float ky = c.top + c.bottom > s.height && c.top + c.bottom > 0 ? s.height / (c.top + c.bottom) : 1;
    const float srcX[4] = {0, c.left, p.width - c.right, p.width};
    const float srcY[4] = {0, c.bottom, p.height - c.top, p.height};
    const float dstX[4] = {0, c.left * kx, s.width - c.right * kx, s.width};
    const float dstY[4] = {0, c.bottom * ky, s.height - c.top * ky, s.height};
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col)
            picture_.drawPart(renderer, transform,
                              Rect(srcX[col], srcY[row], srcX[col + 1] - srcX[col], srcY[row + 1] - srcY[row]),
                              Rect(dstX[col], dstY[row], dstX[col + 1] - dstX[col], dstY[row + 1] - dstY[row]),
                              getColor(), getOpacity());
}

}  // namespace engine
