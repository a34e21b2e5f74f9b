// A button: a widget that shows a normal, a pressed and a disabled picture, each a sprite
// frame or an image file. An empty name means no picture and is never looked up; without a
// pressed (or disabled) picture the normal one shows in that state. The content size is
// the normal picture's, also when it is changed at run time. There is no automatic zoom
// or tint on press: the game scales its buttons itself. Touch rules: see Widget.
#pragma once
#include <string>

#include "engine/ui/Widget.h"
#include "engine/ui/WidgetPicture.h"

namespace engine {

class Button : public Widget {
public:
    /// A button with no picture (autoreleased).
    static Button* create();
    /// A button with the three pictures from source ("" for none); autoreleased, never null.
    static Button* create(const std::string& normal, const std::string& pressed = "",
                          const std::string& disabled = "", PictureSource source = PictureSource::Frame);

    /// Sets all three pictures from source.
    void loadPictures(const std::string& normal, const std::string& pressed, const std::string& disabled,
                      PictureSource source = PictureSource::Frame);
    /// Sets the normal picture; the content size follows it (0 x 0 without one).
    void loadNormalPicture(const std::string& name, PictureSource source = PictureSource::Frame);
    /// Sets the picture shown while pressed.
    void loadPressedPicture(const std::string& name, PictureSource source = PictureSource::Frame);
    /// Sets the picture shown while disabled.
    void loadDisabledPicture(const std::string& name, PictureSource source = PictureSource::Frame);

    /// The normal picture's name ("" for none).
    const std::string& getNormalPictureName() const { return normal_.name(); }
    /// The pressed picture's name ("" for none).
    const std::string& getPressedPictureName() const { return pressed_.name(); }
    /// The disabled picture's name ("" for none).
    const std::string& getDisabledPictureName() const { return disabled_.name(); }
    /// The name of the picture the button shows now (disabled, pressed or normal).
    const std::string& getShownPictureName() const { return shownPicture().name(); }

    /// Draws the picture of the current state, centred on the content box.
    void draw(Renderer& renderer, const AffineTransform& transform) override;
    /// The content box together with the shown picture, which may be larger.
    Rect getDrawnBounds() const override;

protected:
    Button() = default;

private:
    const WidgetPicture& shownPicture() const;

    WidgetPicture normal_, pressed_, disabled_;
};

}  // namespace engine
