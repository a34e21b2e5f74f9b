// A row of scenery that never ends: a parallax node that sends each picture which has
// left the screen on the left to the right-hand end of its row.
#pragma once
#include "engine/scene/ParallaxNode.h"

class InfiniteParallaxNode : public engine::ParallaxNode {
public:
    /// A new empty row (autoreleased).
    static InfiniteParallaxNode* create();

    /// Moves every child whose right side is more than 10 px past the left edge of the
    /// screen one row-length (its width x the number of children) to the right.
    void updatePosition();

protected:
    InfiniteParallaxNode() = default;
};
