// One child of a parallax node with its ratio and offset. Changing the offset moves the
// child at once, so that a test (or a wrap-around) reads the new place in the same frame.
#pragma once
#include "engine/base/Geometry.h"

namespace engine {

class Node;
class ParallaxNode;

class ParallaxEntry {
public:
    /// How much of the parallax node's movement the child follows, per axis.
    const Vec2& getRatio() const { return ratio_; }
    /// Where the child sits when the parallax node is at the origin.
    const Vec2& getOffset() const { return offset_; }
    /// Sets the offset and moves the child to its new place.
    void setOffset(const Vec2& offset);
    /// The child (owned by the parallax node).
    Node* getChild() const { return child_; }

private:
    friend class ParallaxNode;
    ParallaxEntry(ParallaxNode* owner, Node* child, const Vec2& ratio, const Vec2& offset)
        : owner_(owner), child_(child), ratio_(ratio), offset_(offset) {}

    ParallaxNode* owner_;
    Node* child_;
    Vec2 ratio_;
    Vec2 offset_;
};

}  // namespace engine
