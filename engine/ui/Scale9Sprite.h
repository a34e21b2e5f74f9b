// A nine-slice sprite: one picture (a sprite frame or an image file) stretched to a
// preferred size without stretching its corners. Cap insets cut the picture into a 3 x 3
// grid: the corners keep their size, the edges stretch along their side and the centre
// both ways. By default each cap is a third of the picture's side. When the preferred size
// is smaller than two caps, the caps shrink in proportion. The content size is the
// preferred size (the picture's own size until one is set).
#pragma once
#include <string>

#include "engine/scene/Node.h"
#include "engine/ui/WidgetPicture.h"

namespace engine {

/// The widths of the four caps, in the picture's pixels.
struct CapInsets {
    float left = 0, right = 0, top = 0, bottom = 0;
};

class Scale9Sprite : public Node {
public:
    /// A nine-slice sprite of an image file (autoreleased, never null; empty when missing).
    static Scale9Sprite* create(const std::string& imageFile);
    /// A nine-slice sprite of a sprite frame (autoreleased, never null; empty when missing).
    static Scale9Sprite* createWithSpriteFrameName(const std::string& frameName);
    /// A nine-slice sprite of a picture from source ("" for none); autoreleased, never null.
    static Scale9Sprite* create(const std::string& name, PictureSource source);

    /// Changes the picture; the preferred size stays unless none was set.
    void loadPicture(const std::string& name, PictureSource source);
    /// The picture's name ("" for none).
    const std::string& getPictureName() const { return picture_.name(); }
    /// The picture's own size.
    Size getOriginalSize() const { return picture_.size(); }

    /// The size to stretch to; it is the content size.
    void setPreferredSize(const Size& size);
    /// The size stretched to.
    const Size& getPreferredSize() const { return getContentSize(); }
    /// Sets the content size and so the preferred size.
    void setContentSize(const Size& size) override;
    /// Sets the caps (clamped to the picture).
    void setCapInsets(const CapInsets& insets);
    /// Goes back to the default caps of a third of each side.
    void resetCapInsets();
    /// The caps in use.
    CapInsets getCapInsets() const;

    /// Draws the nine parts (empty ones are left out).
    void draw(Renderer& renderer, const AffineTransform& transform) override;

protected:
    Scale9Sprite() = default;

private:
    WidgetPicture picture_;
    CapInsets insets_;
    bool customInsets_ = false;
    bool sizeSet_ = false;
};

}  // namespace engine
