// A bar-type progress bar over a sprite: it shows the part of the sprite that the
// percentage (0..100, clamped on every set) uncovers from its midpoint along its change
// rate. With midpoint (0, 0.5) and rate (1, 0) it fills from the left. Its content size
// is the sprite's.
#pragma once
#include "engine/base/RefPtr.h"
#include "engine/scene/Node.h"

namespace engine {

class Sprite;

class ProgressTimer : public Node {
public:
    enum class Type { Bar };

    /// A bar over sprite, at 0 percent (autoreleased).
    static ProgressTimer* create(Sprite* sprite);
    ~ProgressTimer() override;

    void setType(Type type) { type_ = type; }
    Type getType() const { return type_; }
    /// Where the bar starts, in fractions of the sprite.
    void setMidpoint(const Vec2& midpoint) { midpoint_ = midpoint; }
    const Vec2& getMidpoint() const { return midpoint_; }
    /// Which axes the bar grows along (1) or keeps whole (0).
    void setBarChangeRate(const Vec2& rate) { rate_ = rate; }
    const Vec2& getBarChangeRate() const { return rate_; }
    /// Sets the percentage, clamped to 0..100.
    void setPercentage(float percentage);
    float getPercentage() const { return percentage_; }
    /// The sprite the bar shows.
    Sprite* getSprite() const { return sprite_.get(); }
    /// The shown part in fractions of the sprite: (minX, minY) to (maxX, maxY).
    Rect visibleFraction() const;

    void draw(Renderer& renderer, const AffineTransform& transform) override;

protected:
    ProgressTimer();
    bool initWithSprite(Sprite* sprite);

private:
    RefPtr<Sprite> sprite_;
    Type type_ = Type::Bar;
    Vec2 midpoint_{0.5f, 0.5f};
    Vec2 rate_{1, 1};
    float percentage_ = 0;
};

}  // namespace engine
