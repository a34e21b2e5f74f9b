// What nodes draw through. The engine's nodes call these primitives from their draw()
// with their world transform; a window backend implements them with SDL, and headless
// runs have no renderer at all (nothing is drawn, nothing changes). Clipping (scrolling
// tables, text boxes) is optional for a renderer: the default keeps drawing everything.
// A renderer that knows what part of design space it shows says so in viewRect(); nodes
// then skip what lies wholly outside it (the default shows everything, so nothing is skipped).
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
    /// Draws count quads under one transform, in order, as one batch where the renderer can.
    virtual void drawQuads(const AffineTransform& transform, const QuadDraw* quads, size_t count) {
        for (size_t i = 0; i < count; ++i) drawQuad(transform, quads[i]);
    }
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

    /// The part of design space that can show now (inside the clip); unbounded by default.
    virtual Rect viewRect() const { return kEverywhere; }
    /// True when rect (node space) under transform may show: its box, widened by a design
    /// pixel on every side, meets viewRect().
    bool isInView(const AffineTransform& transform, const Rect& rect) const {
        const Rect box = transform.apply(rect);
        const Rect view = viewRect();
        return box.getMaxX() + 1 >= view.getMinX() && box.getMinX() - 1 <= view.getMaxX() &&
               box.getMaxY() + 1 >= view.getMinY() && box.getMinY() - 1 <= view.getMaxY();
    }

    /// A rectangle larger than any design space, for a view or bounds that have no limit.
    static constexpr Rect kEverywhere{-5e29f, -5e29f, 1e30f, 1e30f};
};

}  // namespace engine
