/*
 * Implements the scene tree: ownership of children and components, enter and exit calls,
 * transforms and the drawing walk. A parent retains each child and keeps children_ sorted by z
 * order, then by arrival, and both lookup and visit rely on that order. Adding to a running node
 * enters the child at once, and removing from one runs the exit calls before the child is
 * unlinked. Actions, timers and listeners live in process-wide managers under the node's pointer,
 * so cleanup and the destructor must withdraw them there.
 */
#include "engine/scene/Node.h"

#include <algorithm>
#include <cmath>

#include "engine/actions/Action.h"
#include "engine/base/Log.h"
#include "engine/core/ActionManager.h"
#include "engine/core/Scheduler.h"
#include "engine/input/EventDispatcher.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Component.h"

namespace engine {

namespace {

long g_liveNodes = 0;
unsigned long g_nextArrival = 1;
// Raised whenever a child list changes or a z order is set, so a caller can compare two readings
// to learn whether something derived from the tree is out of date.
unsigned long g_treeRevision = 0;

constexpr float kDegreesToRadians = 3.14159265358979323846f / 180.0f;

// Calls fn on every child of a snapshot of node's children, each retained for the call,
// so that a lifecycle call that adds or removes siblings cannot invalidate the walk.
template <typename Fn>
void forEachChildSnapshot(const std::vector<Node*>& children, Fn fn) {
    // A child removed during the walk is still passed to fn, so the enter and exit walks test
    // parent_ themselves.
    std::vector<Node*> snapshot(children);
    for (Node* c : snapshot) c->retain();
    for (Node* c : snapshot) fn(c);
    for (Node* c : snapshot) c->release();
}

// The base onEnter sets running_, so a child that is not running afterwards points to an override
// that left out the base call.
void enterChild(Node* child) {
    child->onEnter();
    if (!child->isRunning())
        warn(WarningKind::Other, "node tag %d name '%s' did not run the base enter", child->getTag(),
             child->getName().c_str());
}

void exitChild(Node* child) {
    child->onExit();
    if (child->isRunning())
        warn(WarningKind::Other, "node tag %d name '%s' did not run the base exit", child->getTag(),
             child->getName().c_str());
}

}  // namespace

Node::Node() { ++g_liveNodes; }

Node* Node::create() {
    auto* n = new Node();
    if (n->init()) {
        n->autorelease();
        return n;
    }
    delete n;
    return nullptr;
}

// The managers are told first, so that none of them keeps a pointer to a destroyed node. The
// children are moved out of children_ before being released, and one retained elsewhere lives on
// with no parent. No exit calls run on the children here.
Node::~Node() {
    ActionManager::instance().removeAllActionsFromTarget(this);
    Scheduler::instance().unscheduleAllForTarget(this);
    EventDispatcher::instance().removeEventListenersForTarget(this);
    removeAllComponents();
    std::vector<Node*> children;
    children.swap(children_);
    if (!children.empty()) ++g_treeRevision;
    for (Node* c : children) {
        c->parent_ = nullptr;
        c->release();
    }
    --g_liveNodes;
}

long Node::liveNodeCount() { return g_liveNodes; }

unsigned long Node::treeRevision() { return g_treeRevision; }

bool Node::init() { return true; }

void Node::setPosition(const Vec2& position) { position_ = position; }
void Node::setAnchorPoint(const Vec2& anchor) { anchorPoint_ = anchor; }
void Node::setContentSize(const Size& size) { contentSize_ = size; }
void Node::setScale(float scale) {
    setScaleX(scale);
    setScaleY(scale);
}
void Node::setScaleX(float sx) { scaleX_ = sx; }
void Node::setScaleY(float sy) { scaleY_ = sy; }
void Node::setRotation(float degrees) { rotation_ = degrees; }

// The factors apply from right to left: shift the anchor to the origin, scale, rotate, then move
// to the position. With an anchor at (50, 25), scale 2, no rotation and position (200, 100), the
// corner (0, 0) goes to (-50, -25), then (-100, -50), then (100, 50).
AffineTransform Node::getNodeToParentTransform() const {
    Vec2 anchor = getAnchorPointInPoints();
    return AffineTransform::translation(position_.x, position_.y) *
           AffineTransform::rotation(-rotation_ * kDegreesToRadians) * AffineTransform::scaling(scaleX_, scaleY_) *
           AffineTransform::translation(-anchor.x, -anchor.y);
}

AffineTransform Node::getNodeToWorldTransform() const {
    AffineTransform t = getNodeToParentTransform();
    for (const Node* p = parent_; p; p = p->parent_) t = p->getNodeToParentTransform() * t;
    return t;
}

AffineTransform Node::getWorldToNodeTransform() const { return getNodeToWorldTransform().inverted(); }

Vec2 Node::convertToNodeSpace(const Vec2& worldPoint) const { return getWorldToNodeTransform().apply(worldPoint); }

Vec2 Node::convertToWorldSpace(const Vec2& nodePoint) const { return getNodeToWorldTransform().apply(nodePoint); }

// Given in the parent's space and built from the content size alone; children that reach outside
// it are not counted.
Rect Node::getBoundingBox() const {
    return getNodeToParentTransform().apply(Rect(0, 0, contentSize_.width, contentSize_.height));
}

void Node::addChild(Node* child) { addChild(child, 0); }

void Node::addChild(Node* child, int localZOrder) {
    if (!child) {
        warn(WarningKind::RefusedNull, "addChild refused a null child");
        return;
    }
    if (child->parent_) {
        warn(WarningKind::RefusedParented, "addChild refused a child (tag %d) that already has a parent",
             child->getTag());
        return;
    }
    if (child == this) {
        warn(WarningKind::RefusedParented, "addChild refused a node as its own child");
        return;
    }
    child->retain();
    child->parent_ = this;
    insertChild(child, localZOrder);
    // Under a node that is not running the child just waits: this node's onEnter will enter it
    // later.
    if (running_) {
        enterChild(child);
        if (child->parent_ == this) child->onEnterTransitionDidFinish();
    }
}

void Node::addChild(Node* child, int localZOrder, int tag) {
    // Set before the checks of the two-argument version, so a refused child carries the new tag as
    // well.
    if (child) child->setTag(tag);
    addChild(child, localZOrder);
}

void Node::addChild(Node* child, int localZOrder, const std::string& name) {
    if (child) child->setName(name);
    addChild(child, localZOrder);
}

// The child must not be in children_ yet, since changing its keys in place would break the order
// that upper_bound needs. A fresh arrival number is the highest so far, so the child lands after
// its equals: z 0 put into -1, 0, 0, 5 goes to index 3.
void Node::insertChild(Node* child, int z) {
    ++g_treeRevision;
    child->localZOrder_ = z;
    child->orderOfArrival_ = g_nextArrival++;
    auto it = std::upper_bound(children_.begin(), children_.end(), child, [](const Node* a, const Node* b) {
        return a->localZOrder_ != b->localZOrder_ ? a->localZOrder_ < b->localZOrder_
                                                  : a->orderOfArrival_ < b->orderOfArrival_;
    });
    children_.insert(it, child);
}

// Setting the same z again is not idle: the child gets a new arrival number and moves behind its
// equals, so A, B at z 0 become B, A when A is set to 0. No enter or exit calls run.
void Node::setLocalZOrder(int z) {
    ++g_treeRevision;
    if (!parent_) {
        localZOrder_ = z;
        return;
    }
    auto& siblings = parent_->children_;
    auto it = std::find(siblings.begin(), siblings.end(), this);
    if (it != siblings.end()) siblings.erase(it);
    parent_->insertChild(this, z);
}

void Node::reorderChild(Node* child, int localZOrder) {
    if (child && child->parent_ == this) child->setLocalZOrder(localZOrder);
}

// The index is only a hint, checked again after the exit calls. Without cleanup the child keeps
// its actions, timers and listeners, which suits a node that will be added again.
void Node::detachChild(Node* child, size_t index, bool cleanup) {
    // Exit calls run while the child is still in the tree, as on a scene switch.
    if (running_ && child->running_) {
        child->onExitTransitionDidStart();
        exitChild(child);
    }
    if (cleanup) child->cleanup();
    // The exit calls may have reordered the children; find the child again.
    if (index >= children_.size() || children_[index] != child) {
        auto it = std::find(children_.begin(), children_.end(), child);
        if (it == children_.end()) return;
        index = static_cast<size_t>(it - children_.begin());
    }
    children_.erase(children_.begin() + static_cast<std::ptrdiff_t>(index));
    ++g_treeRevision;
    child->parent_ = nullptr;
    // Comes last because it may drop the final reference and destroy the child.
    child->release();
}

void Node::removeChild(Node* child, bool cleanup) {
    if (!child) return;
    auto it = std::find(children_.begin(), children_.end(), child);
    if (it == children_.end()) return;
    detachChild(child, static_cast<size_t>(it - children_.begin()), cleanup);
}

void Node::removeChildByTag(int tag, bool cleanup) {
    if (Node* c = getChildByTag(tag)) removeChild(c, cleanup);
}

void Node::removeChildByName(const std::string& name, bool cleanup) {
    if (Node* c = getChildByName(name)) removeChild(c, cleanup);
}

void Node::removeAllChildren() { removeAllChildrenWithCleanup(true); }

// Taking the last child spares moving the others. The list is read afresh each time round, so
// children added by an exit call are removed too.
void Node::removeAllChildrenWithCleanup(bool cleanup) {
    while (!children_.empty()) detachChild(children_.back(), children_.size() - 1, cleanup);
}

void Node::removeFromParent() { removeFromParentAndCleanup(true); }

void Node::removeFromParentAndCleanup(bool cleanup) {
    if (parent_) parent_->removeChild(this, cleanup);
}

// With duplicate tags the first in drawing order wins: lowest z, then earliest arrival.
Node* Node::getChildByTag(int tag) const {
    if (tag == kInvalidTag) return nullptr;
    for (Node* c : children_)
        if (c->tag_ == tag) return c;
    return nullptr;
}

Node* Node::getChildByName(const std::string& name) const {
    if (name.empty()) return nullptr;
    for (Node* c : children_)
        if (c->name_ == name) return c;
    return nullptr;
}

void Node::onEnter() {
    // Set before the components and children are entered, so a child added by one of those calls
    // is entered at once by addChild. The walk below then skips it because it is already running.
    running_ = true;
    std::vector<Component*> comps(components_);
    for (Component* c : comps) c->retain();
    for (Component* c : comps)
        if (c->getOwner() == this) c->onEnter();
    for (Component* c : comps) c->release();
    forEachChildSnapshot(children_, [this](Node* c) {
        if (c->parent_ == this && running_ && !c->running_) enterChild(c);
    });
}

void Node::onEnterTransitionDidFinish() {
    forEachChildSnapshot(children_, [this](Node* c) {
        if (c->parent_ == this) c->onEnterTransitionDidFinish();
    });
}

void Node::onExitTransitionDidStart() {
    forEachChildSnapshot(children_, [this](Node* c) {
        if (c->parent_ == this) c->onExitTransitionDidStart();
    });
}

void Node::onExit() {
    std::vector<Component*> comps(components_);
    for (Component* c : comps) c->retain();
    for (Component* c : comps)
        if (c->getOwner() == this) c->onExit();
    for (Component* c : comps) c->release();
    forEachChildSnapshot(children_, [this](Node* c) {
        if (c->parent_ == this && c->running_) exitChild(c);
    });
    // Cleared last: while its components and children are exiting, this node still counts as
    // running.
    running_ = false;
}

// Works down the whole subtree but leaves every child attached and runs no exit calls.
void Node::cleanup() {
    stopAllActions();
    unscheduleAllCallbacks();
    EventDispatcher::instance().removeEventListenersForTarget(this);
    forEachChildSnapshot(children_, [](Node* c) { c->cleanup(); });
}

void Node::pause() { paused_ = true; }
void Node::resume() { paused_ = false; }

void Node::update(float) {}

void Node::scheduleUpdate() { scheduleUpdateWithPriority(0); }
void Node::scheduleUpdateWithPriority(int priority) { Scheduler::instance().scheduleUpdate(this, priority); }
void Node::unscheduleUpdate() { Scheduler::instance().unscheduleUpdate(this); }

void Node::schedule(const std::function<void(float)>& callback, float interval, const std::string& key) {
    Scheduler::instance().schedule(this, callback, interval, key);
}

void Node::schedule(const std::function<void(float)>& callback, float interval, int repeat, float delay,
                    const std::string& key) {
    Scheduler::instance().schedule(this, callback, interval, key, repeat, delay);
}

void Node::scheduleOnce(const std::function<void(float)>& callback, float delay, const std::string& key) {
    Scheduler::instance().schedule(this, callback, 0, key, 0, delay);
}

void Node::unschedule(const std::string& key) { Scheduler::instance().unschedule(this, key); }
bool Node::isScheduled(const std::string& key) const { return Scheduler::instance().isScheduled(this, key); }
void Node::unscheduleAllCallbacks() { Scheduler::instance().unscheduleAllForTarget(this); }

Action* Node::runAction(Action* action) {
    ActionManager::instance().addAction(action, this);
    return action;
}

void Node::stopAllActions() { ActionManager::instance().removeAllActionsFromTarget(this); }
// An action started on another node is left alone.
void Node::stopAction(Action* action) {
    if (action && action->getOriginalTarget() == this) ActionManager::instance().removeAction(action);
}
void Node::stopActionByTag(int tag) { ActionManager::instance().removeActionByTag(tag, this); }
Action* Node::getActionByTag(int tag) const { return ActionManager::instance().getActionByTag(tag, this); }
size_t Node::getNumberOfRunningActions() const { return ActionManager::instance().getNumberOfRunningActions(this); }

bool Node::addComponent(Component* component) {
    if (!component) {
        warn(WarningKind::RefusedNull, "addComponent refused a null component");
        return false;
    }
    if (component->getOwner()) {
        warn(WarningKind::RefusedParented, "addComponent refused a component that already has an owner");
        return false;
    }
    component->retain();
    components_.push_back(component);
    // The owner is set before onAdd and onEnter, so both can reach the node through getOwner.
    component->setOwner(this);
    component->onAdd();
    if (running_) component->onEnter();
    return true;
}

Component* Node::getComponent(const std::string& name) const {
    for (Component* c : components_)
        if (c->getName() == name) return c;
    return nullptr;
}

bool Node::removeComponent(const std::string& name) { return removeComponent(getComponent(name)); }

bool Node::removeComponent(Component* component) {
    auto it = std::find(components_.begin(), components_.end(), component);
    if (!component || it == components_.end()) return false;
    // Unlisted before its last calls, so getComponent no longer finds it, yet its owner stays set
    // until onExit and onRemove have returned.
    components_.erase(it);
    if (running_) component->onExit();
    component->onRemove();
    component->setOwner(nullptr);
    component->release();
    return true;
}

void Node::removeAllComponents() {
    while (!components_.empty()) removeComponent(components_.front());
}

// Since children_ is sorted by z, one index splits it: with z -2, -1, 0, 3 the first two are drawn
// behind this node and the others in front. An invisible node hides its whole subtree, but one out
// of view skips only its own draw, as its children may lie elsewhere.
void Node::visit(Renderer& renderer, const AffineTransform& parentTransform) {
    if (!visible_) return;
    AffineTransform world = parentTransform * getNodeToParentTransform();
    size_t i = 0;
    for (; i < children_.size() && children_[i]->localZOrder_ < 0; ++i) children_[i]->visit(renderer, world);
    if (renderer.isInView(world, getDrawnBounds())) draw(renderer, world);
    for (; i < children_.size(); ++i) children_[i]->visit(renderer, world);
}

void Node::draw(Renderer&, const AffineTransform&) {}

// visit skips draw when this area is out of view, so a node that paints beyond its content size
// must override it or vanish too early.
Rect Node::getDrawnBounds() const { return Rect(0, 0, contentSize_.width, contentSize_.height); }

}  // namespace engine
