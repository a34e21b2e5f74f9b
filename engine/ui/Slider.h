// A slider: a bar picture, a progress picture shown up to the percentage, and an optional
// ball (normal, pressed and disabled pictures) at that point; each picture a sprite frame
// or an image file. The content size is the bar's. The progress picture sits centred on
// the bar and is cut at the percentage from its left edge; the ball's centre is on the cut,
// half-way up the bar.
//
// A slider starts with touch disabled: used as a bar it must never swallow a touch meant
// for what lies behind it. setTouchEnabled(true) makes it draggable: a touch that begins on
// it (Widget's rules) and every move set the percentage under the finger.
#pragma once
#include <functional>
#include <string>

#include "engine/ui/Widget.h"
#include "engine/ui/WidgetPicture.h"

namespace engine {

class Slider : public Widget {
public:
    using PercentCallback = std::function<void(Slider* sender, int percent)>;

    /// A slider with no pictures, at 0 percent (autoreleased).
    static Slider* create();
    /// A slider with a bar and a progress picture from source (autoreleased, never null).
    static Slider* create(const std::string& bar, const std::string& progress,
                          PictureSource source = PictureSource::Frame);
    /// Initialiser: anchor at the centre, touch disabled.
    bool init() override;

    /// Sets the bar picture; the content size follows it.
    void loadBarPicture(const std::string& name, PictureSource source = PictureSource::Frame);
    /// Sets the progress picture.
    void loadProgressBarPicture(const std::string& name, PictureSource source = PictureSource::Frame);
    /// Sets the ball's pictures ("" for none; without a pressed or disabled one the normal shows).
    void loadBallPictures(const std::string& normal, const std::string& pressed, const std::string& disabled,
                          PictureSource source = PictureSource::Frame);

    /// Sets the percentage, clamped to 0..100.
    void setPercent(int percent);
    /// The percentage, 0..100.
    int getPercent() const { return percent_; }
    /// Called when a drag changes the percentage (not on setPercent).
    void setPercentCallback(PercentCallback callback) { percentCallback_ = std::move(callback); }

    /// The bar picture's name.
    const std::string& getBarPictureName() const { return bar_.name(); }
    /// The progress picture's name.
    const std::string& getProgressBarPictureName() const { return progress_.name(); }
    /// The ball's normal picture name.
    const std::string& getBallNormalPictureName() const { return ballNormal_.name(); }
    /// The ball picture shown now ("" when the slider has no ball).
    const std::string& getShownBallPictureName() const { return shownBall().name(); }
    /// Where the progress picture is cut, in node space: the ball's centre.
    Vec2 getCutPoint() const;

    /// Draws the bar, the progress up to the cut, and the ball.
    void draw(Renderer& renderer, const AffineTransform& transform) override;
    /// The bar together with the ball, which stands out past the bar's ends.
    Rect getDrawnBounds() const override;

protected:
    Slider() = default;
    void touchBegan(Touch* touch) override;
    void touchMoved(Touch* touch) override;

private:
    const WidgetPicture& shownBall() const;
    Rect progressBox() const;
    void dragTo(Touch* touch);

    WidgetPicture bar_, progress_, ballNormal_, ballPressed_, ballDisabled_;
    int percent_ = 0;
    PercentCallback percentCallback_;
};

}  // namespace engine
