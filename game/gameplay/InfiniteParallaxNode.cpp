/*
 * Recycles the pictures of a scenery row by raising the offset in their parallax entry, not by
 * setting their position.
 */
#include "game/gameplay/InfiniteParallaxNode.h"

#include "game/gameplay/PointObject.h"

InfiniteParallaxNode* InfiniteParallaxNode::create() {
    auto* node = new InfiniteParallaxNode();
    if (node->init()) {
        node->autorelease();
        return node;
    }
    delete node;
    return nullptr;
}

void InfiniteParallaxNode::updatePosition() {
    const float count = static_cast<float>(getChildrenCount());
    for (engine::Node* child : getChildren()) {
        // The child's position is its centre (sprites are anchored there), in world space.
        engine::Vec2 world = convertToWorldSpace(child->getPosition());
        float width = child->getContentSize().width;
        // With 3 pictures 800 px wide, one moves 2400 px right once its centre is below -810; the
        // row stays even only with equal widths.
        if (world.x + width < -10) {
            PointObject* entry = getEntry(child);
            if (entry) entry->setOffset(entry->getOffset() + engine::Vec2(width * count, 0));
        }
    }
}
