/*
 * Appends each draw call to public lists in call order; a batch leaves its size in one list and
 * its single quads in another.
 */
#include "support/DrawRecorder.h"

namespace testenv {

engine::Vec2 DrawRecorder::Quad::centre() const {
    // A quad at (10, 20) sized 40 x 30 has its local centre at (30, 35), which the transform then
    // maps.
    return transform.apply(quad.origin + engine::Vec2(quad.size.width / 2, quad.size.height / 2));
}

engine::Vec2 DrawRecorder::Solid::centre() const {
    return transform.apply(engine::Vec2(rect.getMidX(), rect.getMidY()));
}

void DrawRecorder::drawQuad(const engine::AffineTransform& transform, const engine::QuadDraw& quad) {
    quads.push_back({transform, quad});
}

void DrawRecorder::drawSolidRect(const engine::AffineTransform& transform, const engine::Rect& rect,
                                 const engine::Color3B& color, uint8_t opacity) {
    solids.push_back({transform, rect, color, opacity});
}

void DrawRecorder::drawQuads(const engine::AffineTransform& transform, const engine::QuadDraw* batch, size_t count) {
    batches.push_back(count);
    for (size_t i = 0; i < count; ++i) drawQuad(transform, batch[i]);
}

void DrawRecorder::clear() {
    quads.clear();
    solids.clear();
    batches.clear();
}

}  // namespace testenv
