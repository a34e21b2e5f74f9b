#include "engine/scene/ParallaxNode.h"

#include <algorithm>

#include "engine/base/Log.h"

namespace engine {

void ParallaxEntry::setOffset(const Vec2& offset) {
    offset_ = offset;
    if (owner_) owner_->placeChild(*this);
}

ParallaxNode* ParallaxNode::create() {
    auto* n = new ParallaxNode();
    if (n->init()) {
        n->autorelease();
        return n;
    }
    delete n;
    return nullptr;
}

ParallaxNode::~ParallaxNode() {
    // The children go with the base destructor; no entry may call back into this node.
    for (auto& e : entries_) e->owner_ = nullptr;
}

void ParallaxNode::addChild(Node* child, int localZOrder, const Vec2& ratio, const Vec2& offset) {
    if (child && !child->getParent() && child != this) {
        // Placed before it enters, so that it never enters at a stale place.
        const Vec2& p = getPosition();
        child->setPosition(p.scaled(ratio) + offset - p);
    }
    Node::addChild(child, localZOrder);  // the base refuses null and parented children
    if (!child || child->getParent() != this || getEntry(child)) return;
    entries_.push_back(std::unique_ptr<ParallaxEntry>(new ParallaxEntry(this, child, ratio, offset)));
    view_.push_back(entries_.back().get());
}

void ParallaxNode::refuse(Node* child) {
    warn(WarningKind::Other, "parallax node refused a child (tag %d) added without a ratio and an offset",
         child ? child->getTag() : Node::kInvalidTag);
}

void ParallaxNode::addChild(Node* child) { refuse(child); }
void ParallaxNode::addChild(Node* child, int) { refuse(child); }
void ParallaxNode::addChild(Node* child, int, int) { refuse(child); }
void ParallaxNode::addChild(Node* child, int, const std::string&) { refuse(child); }

void ParallaxNode::removeChild(Node* child, bool cleanup) {
    auto it = std::find_if(entries_.begin(), entries_.end(), [&](const auto& e) { return e->child_ == child; });
    if (it != entries_.end()) {
        view_.erase(std::find(view_.begin(), view_.end(), it->get()));
        entries_.erase(it);
    }
    Node::removeChild(child, cleanup);
}

void ParallaxNode::removeAllChildrenWithCleanup(bool cleanup) {
    view_.clear();
    entries_.clear();
    Node::removeAllChildrenWithCleanup(cleanup);
}

void ParallaxNode::setPosition(const Vec2& position) {
    Node::setPosition(position);
    for (const auto& e : entries_) placeChild(*e);
}

ParallaxEntry* ParallaxNode::getEntry(const Node* child) const {
    for (const auto& e : entries_) {
        if (e->child_ == child) return e.get();
    }
    return nullptr;
}

void ParallaxNode::placeChild(const ParallaxEntry& entry) {
    // The child lives in this node's space, which is the parent's shifted by P.
    const Vec2& p = getPosition();
    entry.child_->setPosition(p.scaled(entry.ratio_) + entry.offset_ - p);
}

}  // namespace engine
