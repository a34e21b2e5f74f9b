// A parallax node: every child follows the node's movement by its own ratio. With P the
// node's position, a child appears at P x ratio + offset (componentwise) in the node's
// parent's space. Children are placed again at once whenever the node moves or an offset
// changes, never at draw time, so headless runs see the same places as drawn ones.
#pragma once
#include <memory>
#include <vector>

#include "engine/scene/Node.h"
#include "engine/scene/ParallaxEntry.h"

namespace engine {

class ParallaxNode : public Node {
public:
    /// A new empty parallax node (autoreleased).
    static ParallaxNode* create();
    ~ParallaxNode() override;

    /// Adds child at z with its ratio and offset and places it.
    void addChild(Node* child, int localZOrder, const Vec2& ratio, const Vec2& offset);
    /// Refused with a warning: a parallax child needs a ratio and an offset.
    void addChild(Node* child) override;
    /// Refused with a warning: a parallax child needs a ratio and an offset.
    void addChild(Node* child, int localZOrder) override;
    /// Refused with a warning: a parallax child needs a ratio and an offset.
    void addChild(Node* child, int localZOrder, int tag) override;
    /// Refused with a warning: a parallax child needs a ratio and an offset.
    void addChild(Node* child, int localZOrder, const std::string& name) override;
    /// Removes child and its entry.
    void removeChild(Node* child, bool cleanup = true) override;
    /// Removes every child and every entry.
    void removeAllChildrenWithCleanup(bool cleanup) override;
    /// Moves the node and places every child again.
    void setPosition(const Vec2& position) override;
    using Node::setPosition;

    /// The entries in the order the children were added.
    const std::vector<ParallaxEntry*>& getEntries() const { return view_; }
    /// The entry of child, or null.
    ParallaxEntry* getEntry(const Node* child) const;
    /// Places child from its entry (the entry calls it when its offset changes).
    void placeChild(const ParallaxEntry& entry);

protected:
    ParallaxNode() = default;

private:
    void refuse(Node* child);

    std::vector<std::unique_ptr<ParallaxEntry>> entries_;
    std::vector<ParallaxEntry*> view_;
};

}  // namespace engine
