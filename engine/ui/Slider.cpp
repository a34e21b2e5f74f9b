#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/input/Touch.h"

namespace engine {

Slider* Slider::create() { return create("", "", PictureSource::Frame); }

Slider* Slider::create(const std::string& bar, const std::string& progress, PictureSource source) {
    auto* s = new Slider();
    if (!s->init()) {
        delete s;
        return nullptr;
    }
    s->loadBarPicture(bar, source);
    s->loadProgressBarPicture(progress, source);
    s->autorelease();
    return s;
}

bool Slider::init() {
    if (!Widget::init()) return false;
    setTouchEnabled(false);
    return true;
}

void Slider::loadBarPicture(const std::string& name, PictureSource source) {
    bar_.load(name, source);
    setContentSize(bar_.size());
}

void Slider::loadProgressBarPicture(const std::string& name, PictureSource source) { progress_.load(name, source); }

void Slider::loadBallPictures(const std::string& normal, const std::string& pressed, const std::string& disabled,
                              PictureSource source) {
    ballNormal_.load(normal, source);
    ballPressed_.load(pressed, source);
    ballDisabled_.load(disabled, source);
}

void Slider::setPercent(int percent) { percent_ = std::clamp(percent, 0, 100); }

const WidgetPicture& Slider::shownBall() const {
    // Disabled is tested before highlighted, so a disabled slider never shows the pressed ball.
    if (!isEnabled()) return ballDisabled_.loaded() ? ballDisabled_ : ballNormal_;
    if (isHighlighted() && ballPressed_.loaded()) return ballPressed_;
    return ballNormal_;
}

Rect Slider::progressBox() const {
    // Without a progress picture the bar itself measures the percentage.
    const Size content = getContentSize();
    const Size p = progress_.loaded() ? progress_.size() : content;
    // Centred on the bar: a progress picture 180 wide on a bar of 200 starts at x = 10.
    return Rect((content.width - p.width) / 2, (content.height - p.height) / 2, p.width, p.height);
}

Vec2 Slider::getCutPoint() const {
    const Rect box = progressBox();
    // With that box from 10 to 190, 25 percent puts the cut at 10 + 45 = 55.
    return Vec2(box.getMinX() + box.size.width * float(percent_) / 100.0f, getContentSize().height / 2);
}

void Slider::dragTo(Touch* touch) {
    const Rect box = progressBox();
    // Without a width there is nothing to measure against, and the division below would be by
    // zero.
    if (box.size.width <= 0) return;
    const float x = convertToNodeSpace(touch->getLocation()).x;
    // The reverse of getCutPoint, rounded to a whole percent: in a box from 10 to 190, x = 100
    // gives 50. A finger beyond either end gives 0 or 100.
    const int percent = std::clamp(int(std::lround((x - box.getMinX()) / box.size.width * 100.0f)), 0, 100);
    // Moves within the same percent stop here, so the callback hears changes only.
    if (percent == percent_) return;
    percent_ = percent;
    if (percentCallback_) {
        RefPtr<Slider> hold(this);
        // Called through a copy, so the callback may replace itself with setPercentCallback while
        // it runs; hold keeps the slider alive meanwhile.
        PercentCallback callback = percentCallback_;
        callback(this, percent);
    }
}

void Slider::touchBegan(Touch* touch) { dragTo(touch); }

void Slider::touchMoved(Touch* touch) { dragTo(touch); }

Rect Slider::getDrawnBounds() const {
    const Size content = getContentSize();
    Rect bounds = Rect(Vec2::ZERO, bar_.loaded() ? bar_.size() : content)
                      .unionWithRect(Rect(0, 0, content.width, content.height))
                      .unionWithRect(progressBox());
    const WidgetPicture& ball = shownBall();
    if (ball.loaded()) {
        const Vec2 cut = getCutPoint();
        const Size b = ball.size();
        bounds = bounds.unionWithRect(Rect(cut.x - b.width / 2, cut.y - b.height / 2, b.width, b.height));
    }
    return bounds;
}

void Slider::draw(Renderer& renderer, const AffineTransform& transform) {
    const Color3B color = getColor();
    const uint8_t opacity = getOpacity();
    bar_.draw(renderer, transform, Vec2::ZERO, color, opacity);
    if (progress_.loaded() && percent_ > 0) {
        const Rect box = progressBox();
        const float shown = box.size.width * float(percent_) / 100.0f;
        // Source and target have the same size, so the picture is cut off at the percentage
        // instead of squeezed.
        progress_.drawPart(renderer, transform, Rect(0, 0, shown, box.size.height),
                           Rect(box.origin, Size(shown, box.size.height)), color, opacity);
    }
    const WidgetPicture& ball = shownBall();
    if (ball.loaded()) {
        const Vec2 cut = getCutPoint();
        const Size b = ball.size();
        ball.draw(renderer, transform, Vec2(cut.x - b.width / 2, cut.y - b.height / 2), color, opacity);
    }
}

}  // namespace engine
