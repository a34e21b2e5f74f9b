// The scene-graph node: position, anchor, size, scale, rotation, z-order, tag, name,
// visibility, colour and opacity, children, components, and the node's share of the
// scheduler, the action manager and the input listeners.
//
// Geometry: positions are design pixels in the parent's space (y up); the node's anchor
// point (anchor x content size) sits at its position. Transform to parent =
// translate(position) . rotate(-rotation) . scale . translate(-anchor x content size);
// rotation is in degrees, clockwise positive; a negative scale mirrors the subtree.
//
// Children are kept sorted by (z, order of arrival) at all times; of two equal z the
// later is in front. Tag lookups search direct children only, first in child order.
//
// Lifecycle: a node is on stage between onEnter and onExit; it is live when on stage and
// not paused. Updates, timers, actions and listeners of a node that is not live are held.
// Overrides of the lifecycle calls must call the base; a missed base is reported.
// Removal cleans up by default (actions, updates, timers and listeners removed).
// Removing a node from inside its own update, timer, action call-back or listener is safe:
// the engine holds a reference around every call it makes into a node.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"

namespace engine {

class Action;
class Component;
class Renderer;

class Node : public Ref {
public:
    static constexpr int kInvalidTag = -1;

    /// A new empty node (autoreleased).
    static Node* create();
    ~Node() override;

    /// Initialiser run by the factories; false makes the factory return null.
    virtual bool init();

    // --- geometry ---
    virtual void setPosition(const Vec2& position);
    void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
    const Vec2& getPosition() const { return position_; }
    float getPositionX() const { return position_.x; }
    float getPositionY() const { return position_.y; }
    void setPositionX(float x) { setPosition(Vec2(x, position_.y)); }
    void setPositionY(float y) { setPosition(Vec2(position_.x, y)); }
    /// Anchor in fractions of the content size.
    virtual void setAnchorPoint(const Vec2& anchor);
    const Vec2& getAnchorPoint() const { return anchorPoint_; }
    /// The anchor in points: anchor x content size.
    Vec2 getAnchorPointInPoints() const { return {anchorPoint_.x * contentSize_.width, anchorPoint_.y * contentSize_.height}; }
    virtual void setContentSize(const Size& size);
    const Size& getContentSize() const { return contentSize_; }
    /// Sets both scales.
    virtual void setScale(float scale);
    /// The x scale (meaningful when both scales are equal).
    float getScale() const { return scaleX_; }
    virtual void setScaleX(float sx);
    virtual void setScaleY(float sy);
    float getScaleX() const { return scaleX_; }
    float getScaleY() const { return scaleY_; }
    /// Rotation in degrees, clockwise positive.
    virtual void setRotation(float degrees);
    float getRotation() const { return rotation_; }

    /// The transform from this node's space to its parent's.
    AffineTransform getNodeToParentTransform() const;
    /// The transform from this node's space to design space (whole ancestor chain).
    AffineTransform getNodeToWorldTransform() const;
    /// The transform from design space to this node's space.
    AffineTransform getWorldToNodeTransform() const;
    /// A point of design space in this node's space.
    Vec2 convertToNodeSpace(const Vec2& worldPoint) const;
    /// A point of this node's space in design space.
    Vec2 convertToWorldSpace(const Vec2& nodePoint) const;
    /// The local rectangle (0, 0, w, h) in the parent's space, axis-aligned.
    Rect getBoundingBox() const;

    // --- tree ---
    /// Adds child at z 0 (refused with a warning when null or already parented).
    virtual void addChild(Node* child);
    /// Adds child at z.
    virtual void addChild(Node* child, int localZOrder);
    /// Adds child at z with a tag.
    virtual void addChild(Node* child, int localZOrder, int tag);
    /// Adds child at z with a name.
    virtual void addChild(Node* child, int localZOrder, const std::string& name);
    /// Removes child, cleaning it up unless cleanup is false.
    virtual void removeChild(Node* child, bool cleanup = true);
    /// Removes the first direct child with tag.
    void removeChildByTag(int tag, bool cleanup = true);
    /// Removes the first direct child with name.
    void removeChildByName(const std::string& name, bool cleanup = true);
    /// Removes every child.
    virtual void removeAllChildren();
    /// Removes every child, cleaning them up unless cleanup is false.
    virtual void removeAllChildrenWithCleanup(bool cleanup);
    /// Removes this node from its parent, with cleanup.
    void removeFromParent();
    /// Removes this node from its parent.
    void removeFromParentAndCleanup(bool cleanup);
    /// The first direct child with tag, or null.
    Node* getChildByTag(int tag) const;
    /// The first direct child with name, or null.
    Node* getChildByName(const std::string& name) const;
    /// Direct children in (z, arrival) order.
    const std::vector<Node*>& getChildren() const { return children_; }
    size_t getChildrenCount() const { return children_.size(); }
    Node* getParent() const { return parent_; }
    /// Moves the node to z among its siblings (it becomes the latest of that z).
    virtual void setLocalZOrder(int z);
    int getLocalZOrder() const { return localZOrder_; }
    /// Reorders child to z (same as child->setLocalZOrder).
    void reorderChild(Node* child, int localZOrder);

    // --- identity and looks ---
    void setTag(int tag) { tag_ = tag; }
    int getTag() const { return tag_; }
    void setName(const std::string& name) { name_ = name; }
    const std::string& getName() const { return name_; }
    virtual void setVisible(bool visible) { visible_ = visible; }
    bool isVisible() const { return visible_; }
    virtual void setColor(const Color3B& color) { color_ = color; }
    const Color3B& getColor() const { return color_; }
    virtual void setOpacity(uint8_t opacity) { opacity_ = opacity; }
    uint8_t getOpacity() const { return opacity_; }

    // --- lifecycle ---
    /// The node comes on stage (recursive: components, then children).
    virtual void onEnter();
    /// The whole tree has entered (recursive).
    virtual void onEnterTransitionDidFinish();
    /// The node is about to leave the stage (recursive).
    virtual void onExitTransitionDidStart();
    /// The node leaves the stage (recursive: components, children, then the node's own work is held).
    virtual void onExit();
    /// Removes actions, updates, timers and listeners (recursive).
    virtual void cleanup();
    /// True while the node is on stage.
    bool isRunning() const { return running_; }
    /// Holds this node's updates, timers, actions and listeners (not its children's).
    virtual void pause();
    /// Releases what pause held.
    virtual void resume();
    /// True after pause and before resume.
    bool isPaused() const { return paused_; }
    /// On stage and not paused.
    bool isLive() const { return running_ && !paused_; }

    // --- scheduling ---
    /// The per-frame update; called once per frame while scheduled and live.
    virtual void update(float dt);
    /// Schedules update(dt) at priority 0.
    void scheduleUpdate();
    /// Schedules update(dt) at priority.
    void scheduleUpdateWithPriority(int priority);
    /// Stops update(dt).
    void unscheduleUpdate();
    /// Runs callback every interval seconds under key.
    void schedule(const std::function<void(float)>& callback, float interval, const std::string& key);
    /// Runs callback every interval seconds, repeat extra times, after delay.
    void schedule(const std::function<void(float)>& callback, float interval, int repeat, float delay,
                  const std::string& key);
    /// Runs callback once after delay seconds.
    void scheduleOnce(const std::function<void(float)>& callback, float delay, const std::string& key);
    /// Removes the timer key.
    void unschedule(const std::string& key);
    /// True when a timer key exists.
    bool isScheduled(const std::string& key) const;
    /// Removes the update and every timer.
    void unscheduleAllCallbacks();

    // --- actions ---
    /// Runs action on this node (refused when the action already runs somewhere); returns it.
    Action* runAction(Action* action);
    /// Stops every action of this node (not of its children).
    void stopAllActions();
    /// Stops one action.
    void stopAction(Action* action);
    /// Stops the first action with tag.
    void stopActionByTag(int tag);
    /// The first running action with tag, or null.
    Action* getActionByTag(int tag) const;
    /// Number of actions running on this node.
    size_t getNumberOfRunningActions() const;

    // --- components ---
    /// Attaches component (retained); it gets onAdd, and onEnter when the node is running.
    bool addComponent(Component* component);
    /// The first component with name, or null.
    Component* getComponent(const std::string& name) const;
    /// Detaches the first component with name (onExit when running, then onRemove).
    bool removeComponent(const std::string& name);
    /// Detaches component.
    bool removeComponent(Component* component);
    /// Detaches every component.
    void removeAllComponents();
    const std::vector<Component*>& getComponents() const { return components_; }

    // --- drawing ---
    /// Draws the subtree: children with z < 0, the node, then the rest; hidden subtrees skip.
    /// The node's own draw is skipped when its drawn bounds lie wholly outside the
    /// renderer's view; its children are each tested on their own.
    virtual void visit(Renderer& renderer, const AffineTransform& parentTransform);
    /// Draws this node alone with its world transform (the base node draws nothing).
    virtual void draw(Renderer& renderer, const AffineTransform& transform);
    /// The node-space rectangle that draw() covers (the content box unless a subclass
    /// draws elsewhere; Renderer::kEverywhere when it cannot say).
    virtual Rect getDrawnBounds() const;

    /// A count that grows whenever any node's children or z-order change (listener order
    /// follows it).
    static unsigned long treeRevision();

    /// Number of live nodes (tests look for leaks with it).
    static long liveNodeCount();

protected:
    Node();

    /// Inserts child keeping (z, arrival) order.
    void insertChild(Node* child, int z);

private:
    void detachChild(Node* child, size_t index, bool cleanup);

    Node* parent_ = nullptr;
    std::vector<Node*> children_;
    std::vector<Component*> components_;
    Vec2 position_;
    Vec2 anchorPoint_;
    Size contentSize_;
    float scaleX_ = 1, scaleY_ = 1;
    float rotation_ = 0;
    int localZOrder_ = 0;
    unsigned long orderOfArrival_ = 0;
    int tag_ = kInvalidTag;
    std::string name_;
    bool visible_ = true;
    Color3B color_;
    uint8_t opacity_ = 255;
    bool running_ = false;
    bool paused_ = false;
};

}  // namespace engine
