// One picture of a widget (a button state, a slider part, a nine-slice source): a sprite
// frame by name or an image file, drawn whole or in parts. Widgets draw their pictures
// themselves instead of holding sprite children, so their child lists stay the game's.
// An empty name means no picture and is never looked up; a missing one warns once, through
// the frame or texture cache, and then counts as no picture.
#pragma once
#include <cstdint>
#include <string>

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/SpriteFrame.h"
#include "engine/scene/Texture.h"

namespace engine {

class Renderer;

/// Where a widget's picture comes from.
enum class PictureSource { Frame, File };

class WidgetPicture {
public:
    /// Takes the picture name from source; "" clears it without any lookup.
    void load(const std::string& name, PictureSource source);
    /// The name asked for ("" for none).
    const std::string& name() const { return name_; }
    /// True when a picture was found for the name.
    bool loaded() const { return frame_ || texture_; }
    /// The picture's size (its frame's original size); 0 x 0 when there is none.
    Size size() const { return size_; }

    /// Draws the whole picture with its lower-left corner at origin (node space).
    void draw(Renderer& renderer, const AffineTransform& transform, const Vec2& origin, const Color3B& color,
              uint8_t opacity) const;
    /// Draws the part of the picture (its pixels, y up from its lower-left corner) stretched
    /// over target (node space). Nothing is drawn for an empty part or target.
    void drawPart(Renderer& renderer, const AffineTransform& transform, const Rect& part, const Rect& target,
                  const Color3B& color, uint8_t opacity) const;

private:
    std::string name_;
    RefPtr<SpriteFrame> frame_;
    RefPtr<Texture> texture_;
    Rect rect_;        // in the texture; for a rotated frame with the picture's own width and height
    bool rotated_ = false;
    Vec2 offset_;      // of a trimmed picture's centre from the original's
    Size size_;        // the original size
};

}  // namespace engine
