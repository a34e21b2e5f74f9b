// What nodes draw through. The engine's nodes call these primitives from their draw()
// with their world transform; a window backend implements them with SDL, and headless
// runs have no renderer at all (nothing is drawn, nothing changes). Clipping (scrolling
// tables, text boxes) is optional for a renderer: the default keeps drawing everything.
#pragma once
#include <cstddef>
#include <cstdint>

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"

namespace engine {

class Texture;

struct QuadDraw {
    Texture* texture = nullptr;  // null draws nothing
    Rect textureRect;            // the area of the texture, in its pixels, y down from its top-left corner
    bool rotated = false;        // the picture is stored there turned 90 degrees clockwise
    Size size;                   // the quad in node space, from origin
    Vec2 origin;                 // where the quad's lower-left corner sits in node space
    bool flipX = false, flipY = false;
    Color3B color;
    uint8_t opacity = 255;
    bool additive = false;       // adds its light to what lies below (colour x opacity) instead of covering it
};

class Renderer {
public:
    virtual ~Renderer() = default;
    /// Draws part of a texture as a quad under transform.
    virtual void drawQuad(const AffineTransform& transform, const QuadDraw& quad) = 0;
    /// Fills rect (node space) with a colour under transform.
    virtual void drawSolidRect(const AffineTransform& transform, const Rect& rect, const Color3B& color,
                               uint8_t opacity) = 0;
    /// Limits later draws to rect (node space) under transform, inside any limit already set,
    /// until the matching popClip; a renderer that cannot clip draws everything.
    virtual void pushClip(const AffineTransform& /*transform*/, const Rect& /*rect*/) {}
    /// Ends the limit of the latest pushClip.
    virtual void popClip() {}

    /// Sends up to budgetBytes more of texture's pixels (at least one row) to the
    /// renderer's own copy of it, made in its native format, decoding them first if need
    /// be; the bytes it counts as spent (making the copy may count too). A renderer that
    /// keeps no copies sends nothing.
    virtual size_t uploadTexture(Texture& /*texture*/, size_t /*budgetBytes*/) { return 0; }
    /// True when the renderer holds a whole copy of texture (or a failed one), or keeps none.
    virtual bool hasUploaded(const Texture& /*texture*/) const { return true; }
};

}  // namespace engine
