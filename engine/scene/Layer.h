// Layers: a plain layer (960 x 640, anchored at its lower-left corner, takes no touches
// unless a listener is bound to it) and a colour layer that fills its size.
#pragma once
#include "engine/scene/Node.h"

namespace engine {

class Layer : public Node {
public:
    /// A new layer (autoreleased).
    static Layer* create();
    bool init() override;

protected:
    Layer() = default;
};

class LayerColor : public Layer {
public:
    /// A new colour layer covering the visible size (autoreleased).
    static LayerColor* create(const Color4B& color);
    /// A new colour layer of a given size (autoreleased).
    static LayerColor* create(const Color4B& color, float width, float height);
    /// Takes colour and opacity from color, and the size.
    virtual bool initWithColor(const Color4B& color, float width, float height);
    void draw(Renderer& renderer, const AffineTransform& transform) override;

protected:
    LayerColor() = default;
};

}  // namespace engine
