// A renderer that only writes down what it was asked to draw, for tests of the nodes'
// draw calls (where a quad lands, with which colour, opacity and picture). It shows all of
// design space unless given a view, which nodes then cull against.
#pragma once
#include <vector>

#include "engine/render/Renderer.h"

namespace testenv {

class DrawRecorder : public engine::Renderer {
public:
    struct Quad {
        engine::AffineTransform transform;
        engine::QuadDraw quad;
        /// The centre of the quad in design space.
        engine::Vec2 centre() const;
    };
    struct Solid {
        engine::AffineTransform transform;
        engine::Rect rect;
        engine::Color3B color;
        uint8_t opacity;
        /// The centre of the rectangle in design space.
        engine::Vec2 centre() const;
    };

    /// Records a quad.
    void drawQuad(const engine::AffineTransform& transform, const engine::QuadDraw& quad) override;
    /// Records a filled rectangle.
    void drawSolidRect(const engine::AffineTransform& transform, const engine::Rect& rect,
                       const engine::Color3B& color, uint8_t opacity) override;
    /// Records a batch (its size in batches) and each of its quads.
    void drawQuads(const engine::AffineTransform& transform, const engine::QuadDraw* quads, size_t count) override;
    /// The view set below.
    engine::Rect viewRect() const override { return view; }
    /// Forgets what was recorded.
    void clear();

    std::vector<Quad> quads;
    std::vector<Solid> solids;
    std::vector<size_t> batches;
    engine::Rect view = engine::Renderer::kEverywhere;
};

}  // namespace testenv
