#include "engine/ui/Button.h"

namespace engine {

Button* Button::create() { return create("", "", "", PictureSource::Frame); }

Button* Button::create(const std::string& normal, const std::string& pressed, const std::string& disabled,
                       PictureSource source) {
    auto* b = new Button();
    if (!b->init()) {
        // Not autoreleased yet, so a failed button is deleted directly.
        delete b;
        return nullptr;
    }
    b->loadPictures(normal, pressed, disabled, source);
    b->autorelease();
    return b;
}

void Button::loadPictures(const std::string& normal, const std::string& pressed, const std::string& disabled,
                          PictureSource source) {
    loadNormalPicture(normal, source);
    loadPressedPicture(pressed, source);
    loadDisabledPicture(disabled, source);
}

void Button::loadNormalPicture(const std::string& name, PictureSource source) {
    normal_.load(name, source);
    setContentSize(normal_.size());
}

void Button::loadPressedPicture(const std::string& name, PictureSource source) { pressed_.load(name, source); }

void Button::loadDisabledPicture(const std::string& name, PictureSource source) { disabled_.load(name, source); }

const WidgetPicture& Button::shownPicture() const {
    // A state without a picture of its own (or whose picture is missing) shows the normal one.
    if (!isEnabled()) return disabled_.loaded() ? disabled_ : normal_;
    if (isHighlighted() && pressed_.loaded()) return pressed_;
    return normal_;
}

Rect Button::getDrawnBounds() const {
    const Size content = getContentSize(), size = shownPicture().size();
    return Rect(0, 0, content.width, content.height)
        .unionWithRect(Rect((content.width - size.width) / 2, (content.height - size.height) / 2, size.width, size.height));
}

void Button::draw(Renderer& renderer, const AffineTransform& transform) {
    const WidgetPicture& p = shownPicture();
    const Size content = getContentSize(), size = p.size();
    // Half the difference centres the picture: content 100 wide and a picture of 80 give x = 10,
    // while one of 120 gives -10 and overhangs evenly.
    p.draw(renderer, transform, Vec2((content.width - size.width) / 2, (content.height - size.height) / 2), getColor(),
           getOpacity());
}

}  // namespace engine
