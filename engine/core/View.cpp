/*
 * Makes views through an optional factory and maps screen points into the design space.
 */
#include "engine/core/View.h"

namespace engine {

namespace {
// Built on first use, so a factory can be set even during static initialisation.
std::function<View*(const std::string&)>& viewFactory() {
    static std::function<View*(const std::string&)> f;
    return f;
}
}  // namespace

View* View::create(const std::string& title) {
    if (viewFactory())
        if (View* v = viewFactory()(title)) return v;
    return createHeadless(title);
}

void View::setFactory(std::function<View*(const std::string&)> factory) { viewFactory() = std::move(factory); }

View::View(const std::string& title) : title_(title) {}
View::~View() = default;

View* View::createHeadless(const std::string& title) {
    auto* v = new View(title);
    v->autorelease();
    return v;
}

void View::setDesignResolutionSize(float width, float height, ResolutionPolicy policy) {
    // Sizes that are not positive are ignored, but the policy is still stored.
    if (width > 0 && height > 0) designSize_ = Size(width, height);
    policy_ = policy;
}

void View::setFrameSize(float width, float height) {
    // Keeps the divisors in screenToDesign() above zero.
    if (width > 0 && height > 0) frameSize_ = Size(width, height);
}

Vec2 View::screenToDesign(float xs, float ys) const {
    // With a 1920 x 1280 frame and the 960 x 640 design, (480, 320) becomes (240, 480).
    return Vec2(xs * designSize_.width / frameSize_.width,
                (frameSize_.height - ys) * designSize_.height / frameSize_.height);
}

}  // namespace engine
