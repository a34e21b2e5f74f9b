// A sprite frame: a named rectangle of a texture, as a sheet's frame list describes it.
// A frame holds its texture, so sprites and frame lists keep their pictures after the
// sheet that made the frame is unloaded.
#pragma once
#include <string>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/Texture.h"

namespace engine {

class SpriteFrame : public Ref {
public:
    /// A frame of texture (held; may be null) at rect in texture pixels; autoreleased.
    /// rect is stored as the frame list gives it: for a rotated frame it keeps the unrotated
    /// width and height, and the area it covers in the texture is height x width. The
    /// texture is told that the frame's rows are drawn together.
    static SpriteFrame* create(Texture* texture, const Rect& rect, bool rotated, const Vec2& offset,
                               const Size& originalSize);
    /// A frame with a name and a size but no texture (the test registry); autoreleased.
    static SpriteFrame* createWithSize(const std::string& name, const Size& size);

    /// The texture, or null for a registry frame.
    Texture* getTexture() const { return texture_.get(); }
    /// The rectangle in texture pixels (y down from the texture's top row).
    const Rect& getRect() const { return rect_; }
    /// True when the picture is stored turned a quarter clockwise in the texture.
    bool isRotated() const { return rotated_; }
    /// Offset of the trimmed picture's centre from the original picture's centre.
    const Vec2& getOffset() const { return offset_; }
    /// Size of the picture before trimming; a sprite showing the frame takes this size.
    const Size& getOriginalSize() const { return originalSize_; }
    /// The frame's name in its sheet ("" when never named).
    const std::string& getName() const { return name_; }
    /// Names the frame.
    void setName(const std::string& name) { name_ = name; }

private:
    SpriteFrame() = default;

    RefPtr<Texture> texture_;
    Rect rect_;
    bool rotated_ = false;
    Vec2 offset_;
    Size originalSize_;
    std::string name_;
};

}  // namespace engine
