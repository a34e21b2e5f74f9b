// Sprites: a node that shows one sprite frame (or a whole image file). The content size is
// the frame's original size and follows every frame set, animations included; an empty
// sprite is 0 x 0 and draws nothing. The factories never return null: a missing frame or
// file gives an empty sprite and one warning naming it. A sprite holds its frame and its
// texture, so it keeps its picture after its sheet is unloaded.
#pragma once
#include <string>

#include "engine/base/RefPtr.h"
#include "engine/scene/Node.h"

namespace engine {

class SpriteFrame;
class Texture;

class Sprite : public Node {
public:
    /// An empty sprite (autoreleased).
    static Sprite* create();
    /// A sprite of a whole image file, found through the search paths.
    static Sprite* create(const std::string& imageFile);
    /// A sprite of the named frame of the loaded sheets.
    static Sprite* createWithSpriteFrameName(const std::string& frameName);
    /// A sprite of frame (empty when null).
    static Sprite* createWithSpriteFrame(SpriteFrame* frame);
    /// A sprite of a whole texture.
    static Sprite* createWithTexture(Texture* texture);
    ~Sprite() override;

    /// Initialises an empty sprite (anchor at the centre).
    bool init() override;
    /// Initialises with frame; a null frame leaves the sprite empty.
    virtual bool initWithSpriteFrame(SpriteFrame* frame);
    /// Initialises with the named frame (empty with a warning when missing).
    virtual bool initWithSpriteFrameName(const std::string& frameName);
    /// Initialises with an image file (empty with a warning when missing).
    virtual bool initWithFile(const std::string& imageFile);
    /// Initialises with a whole texture.
    virtual bool initWithTexture(Texture* texture);

    /// Shows frame: texture, rectangle and content size follow it; null is ignored.
    void setSpriteFrame(SpriteFrame* frame);
    /// Shows the named frame; a missing name warns and keeps the current picture.
    void setSpriteFrame(const std::string& frameName);
    /// The frame shown, or null.
    SpriteFrame* getSpriteFrame() const { return frame_.get(); }
    /// The name of the frame shown ("" when none).
    std::string getSpriteFrameName() const;
    /// The texture shown, or null.
    Texture* getTexture() const { return texture_.get(); }
    /// The part of the texture shown, in texture pixels.
    const Rect& getTextureRect() const { return textureRect_; }

    /// Mirrors the picture only (not the children).
    void setFlippedX(bool flipped) { flippedX_ = flipped; }
    bool isFlippedX() const { return flippedX_; }
    void setFlippedY(bool flipped) { flippedY_ = flipped; }
    bool isFlippedY() const { return flippedY_; }

    void draw(Renderer& renderer, const AffineTransform& transform) override;
    /// The picture's quad in node space (a trimmed frame's sits at its offset); empty without a picture.
    Rect getDrawnBounds() const override;

protected:
    Sprite();

private:
    template <typename Init>
    static Sprite* make(Init init);

    RefPtr<SpriteFrame> frame_;
    RefPtr<Texture> texture_;
    Rect textureRect_;
    bool rotated_ = false;
    bool flippedX_ = false, flippedY_ = false;
};

}  // namespace engine
