/*
 * Turns queued touches and keys into listener calls, front to back over the running scene.
 * dispatchQueued hands each entry of queue_ to dispatchTouch or dispatchKey, which take their
 * listeners from the order cached by orderedListeners. A touch stays in active_ from began until
 * ended or cancelled, with the listeners that claimed it. Listener code may remove listeners or
 * forget input in mid-dispatch, so the loops walk retained snapshots and check each listener again
 * before calling it.
 */
#include "engine/input/EventDispatcher.h"

#include <algorithm>
#include <unordered_map>

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/input/EventListener.h"
#include "engine/input/Touch.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

namespace engine {

namespace {

// The number of children drawn before the node itself (those with z < 0; children are
// kept sorted by z).
size_t childrenBehind(const Node* node) {
    // partition_point is a binary search, so the count is right only while the children stay
    // sorted. With z values -2, -1, 0 and 5 it gives 2.
    const auto& children = node->getChildren();
    return size_t(std::partition_point(children.begin(), children.end(),
                                       [](const Node* c) { return c->getLocalZOrder() < 0; }) -
                  children.begin());
}

// Where node is drawn among the nodes of root's tree, as a path compared lexicographically
// (a later path is further in front): at each level the slot of the branch taken (the
// parent's own drawing takes the slot after the children behind it), then the node's own
// slot among its children. Empty when node is not in root's tree.
std::vector<size_t> drawOrderPath(const Node* node, const Node* root) {
    // Built from the node upwards, then reversed. For a scene whose leaf children A, B and C have
    // z -1, 0 and 0, the scene is at (1), A at (0,0), B at (2,0) and C at (3,0): front to back C,
    // B, scene, A.
    std::vector<size_t> path{childrenBehind(node)};
    for (const Node* n = node; n != root; n = n->getParent()) {
        const Node* parent = n->getParent();
        if (!parent) return {};
        const auto& siblings = parent->getChildren();
        const size_t index = size_t(std::find(siblings.begin(), siblings.end(), n) - siblings.begin());
        // Skipping the parent's own slot keeps a child from sharing it, so a parent's path is
        // never the start of a descendant's.
        path.push_back(index < childrenBehind(parent) ? index : index + 1);
    }
    std::reverse(path.begin(), path.end());
    return path;
}

// A snapshot of listeners, each retained while the dispatch walks it, so that a listener
// removed by an earlier call is still safe to look at (and is then skipped).
struct RetainedListeners {
    // Taking the list by value keeps the walk intact when a call makes orderedListeners rebuild
    // its cache. The struct must not be copied: a copy would release each listener a second time.
    explicit RetainedListeners(std::vector<EventListener*> v) : list(std::move(v)) {
        for (EventListener* l : list) l->retain();
    }
    ~RetainedListeners() {
        for (EventListener* l : list) l->release();
    }
    std::vector<EventListener*> list;
};

// setEnabled does not raise listenersRevision_, so this is asked before each call and not when the
// order is built. The node is null once removeEventListener has run.
bool listenerUsable(const EventListener* l) {
    return l->isEnabled() && l->getNode() && l->getNode()->isLive();
}

}  // namespace

EventDispatcher& EventDispatcher::instance() {
    static EventDispatcher d;
    return d;
}

void EventDispatcher::addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node) {
    if (!listener || !node) {
        warn(WarningKind::RefusedNull, "addEventListener refused a null listener or node");
        return;
    }
    if (listener->registered_) {
        warn(WarningKind::Other, "addEventListener refused a listener that is already registered");
        return;
    }
    listener->retain();
    // The node is not retained here, so its listeners must be unregistered before it is freed:
    // orderedListeners walks up from this pointer.
    listener->node_ = node;
    listener->registered_ = true;
    listener->order_ = nextOrder_++;
    listeners_.push_back(listener);
    ++listenersRevision_;
}

void EventDispatcher::removeEventListener(EventListener* listener) {
    auto it = std::find(listeners_.begin(), listeners_.end(), listener);
    if (it == listeners_.end()) return;
    listeners_.erase(it);
    ++listenersRevision_;
    // Each claim holds a retain of its own, apart from the one for listeners_, and has to be given
    // back separately.
    for (auto& [id, a] : active_) {
        auto c = std::find(a.claimers.begin(), a.claimers.end(), listener);
        if (c != a.claimers.end()) {
            a.claimers.erase(c);
            listener->release();
        }
    }
    listener->registered_ = false;
    listener->node_ = nullptr;
    // Last, because it may free the listener. During a dispatch the snapshot still holds it, and
    // the cleared registered_ makes the loop pass it over.
    listener->release();
}

void EventDispatcher::removeEventListenersForTarget(Node* node) {
    std::vector<EventListener*> mine;
    for (EventListener* l : listeners_)
        if (l->node_ == node) mine.push_back(l);
    // Removal erases from listeners_, so the matches are collected before the first one is
    // removed.
    for (EventListener* l : mine) removeEventListener(l);
}

size_t EventDispatcher::listenerCount(const Node* node) const {
    size_t n = 0;
    for (const EventListener* l : listeners_)
        if (l->node_ == node) ++n;
    return n;
}

// kind is an EventListener::Kind used as an index. The returned reference points into the cache,
// which the next rebuild clears in place, so a caller that runs listener code must walk a copy.
const std::vector<EventListener*>& EventDispatcher::orderedListeners(int kind) {
    const Scene* scene = Director::getInstance()->getRunningScene();
    if (!orderValid_ || orderTreeRevision_ != Node::treeRevision() || orderListenersRevision_ != listenersRevision_ ||
        orderScene_ != scene) {
        orderValid_ = true;
        orderTreeRevision_ = Node::treeRevision();
        orderListenersRevision_ = listenersRevision_;
        orderScene_ = scene;
        ++orderComputations_;
        // Only the listeners' own nodes are placed, not the whole tree.
        std::unordered_map<const Node*, std::vector<size_t>> place;
        for (auto& list : ordered_) list.clear();
        for (EventListener* l : listeners_) {
            auto it = place.find(l->node_);
            if (it == place.end()) it = place.emplace(l->node_, scene ? drawOrderPath(l->node_, scene)
                                                                      : std::vector<size_t>()).first;
            // An empty path means the node is outside the running scene, or that there is no
            // running scene; such listeners stay registered but are left out of the order.
            if (!it->second.empty()) ordered_[static_cast<int>(l->getKind())].push_back(l);
        }
        for (auto& list : ordered_)
            std::stable_sort(list.begin(), list.end(), [&](const EventListener* a, const EventListener* b) {
                const auto& pa = place.at(a->node_);
                const auto& pb = place.at(b->node_);
                // The greater path is further in front and goes first. Equal paths mean the same
                // node, where the earlier registration wins.
                return pa != pb ? pa > pb : a->order_ < b->order_;
            });
    }
    return ordered_[kind];
}

void EventDispatcher::queueTouch(int id, TouchPhase phase, const Vec2& location) {
    // Input that arrives while the frame loop is stopped is dropped, never replayed later.
    if (!Director::getInstance()->isAnimating()) return;
    queue_.push_back({false, id, phase, location, KeyCode::None, false});
}

void EventDispatcher::queueKey(KeyCode code, bool pressed) {
    if (!Director::getInstance()->isAnimating()) return;
    queue_.push_back({true, 0, TouchPhase::Began, {}, code, pressed});
}

void EventDispatcher::dispatchQueued() {
    std::vector<Queued> queue;
    // Swapping first lets listener code queue more input during the loop: it lands in the emptied
    // queue_ and waits for the next call.
    queue.swap(queue_);
    for (const Queued& q : queue) {
        if (q.isKey) dispatchKey(q.code, q.pressed);
        else dispatchTouch(q.id, q.phase, q.location);
    }
}

// Leaves a.touch pointing at an object that may be gone, so callers must drop the entry from
// active_ straight afterwards.
void EventDispatcher::releaseActive(ActiveTouch& a) {
    for (EventListener* l : a.claimers) l->release();
    a.claimers.clear();
    a.touch->release();
}

void EventDispatcher::dispatchTouch(int id, TouchPhase phase, const Vec2& location) {
    auto it = active_.find(id);
    if (phase == TouchPhase::Began) {
        if (it != active_.end()) {  // a began without an end: forget the old touch silently
            releaseActive(it->second);
            active_.erase(it);
        }
        ActiveTouch a;
        a.touch = new Touch(id, location);
        it = active_.emplace(id, std::move(a)).first;
    } else {
        if (it == active_.end()) return;  // a touch we never saw begin, or one forgotten
        it->second.touch->moveTo(location);
    }
    Touch* touch = it->second.touch;
    // Listener code may call forgetInput or begin the same id again, which releases the entry's
    // reference; this one keeps the touch valid to the end of the method.
    touch->retain();
    EventTouch event(phase, {touch});

    // One-by-one listeners.
    if (phase == TouchPhase::Began) {
        RetainedListeners ordered(orderedListeners(static_cast<int>(EventListener::Kind::TouchOneByOne)));
        for (EventListener* l : ordered.list) {
            if (!l->registered_ || !listenerUsable(l)) continue;
            auto* one = static_cast<EventListenerTouchOneByOne*>(l);
            if (!one->onTouchBegan) continue;
            Node* node = one->getNode();
            node->retain();
            one->retain();
            bool claimed = one->onTouchBegan(touch, &event);
            bool stillThere = one->registered_;
            node->release();
            // A listener that removed itself during the call gets no claim: removeEventListener
            // has already gone through the claimers and would not find a later one.
            if (claimed && stillThere) {
                auto at = active_.find(id);
                // The id alone is not enough: the callback may have forgotten this touch and begun
                // another under the same id.
                if (at != active_.end() && at->second.touch == touch) {
                    one->retain();
                    at->second.claimers.push_back(one);
                    if (one->isSwallowTouches()) at->second.swallowed = true;
                }
            }
            bool stop = claimed && one->isSwallowTouches();
            one->release();
            if (stop) break;
        }
    } else {
        auto at = active_.find(id);
        // Claimers stand in the order they claimed at began; nodes that move in the scene during
        // the touch do not change it.
        RetainedListeners claimers(at != active_.end() ? at->second.claimers : std::vector<EventListener*>{});
        for (EventListener* l : claimers.list) {
            if (!l->registered_ || !listenerUsable(l)) continue;  // claimer gone or paused: dropped
            auto* one = static_cast<EventListenerTouchOneByOne*>(l);
            auto& fn = phase == TouchPhase::Moved ? one->onTouchMoved
                       : phase == TouchPhase::Ended ? one->onTouchEnded
                                                    : one->onTouchCancelled;
            if (!fn) continue;
            Node* node = one->getNode();
            node->retain();
            fn(touch, &event);
            node->release();
        }
    }

    // All-at-once listeners get the touch unless a swallowing claimer took it at began.
    auto at = active_.find(id);
    // The flag belongs to the touch, not to the claimer: when a swallowing listener is removed
    // after began, all-at-once listeners still do not get the touch's later phases.
    bool swallowed = at != active_.end() && at->second.touch == touch ? at->second.swallowed : false;
    if (!swallowed) {
        std::vector<Touch*> touches{touch};
        RetainedListeners ordered(orderedListeners(static_cast<int>(EventListener::Kind::TouchAllAtOnce)));
        for (EventListener* l : ordered.list) {
            if (!l->registered_ || !listenerUsable(l)) continue;
            auto* all = static_cast<EventListenerTouchAllAtOnce*>(l);
            auto& fn = phase == TouchPhase::Began   ? all->onTouchesBegan
                       : phase == TouchPhase::Moved ? all->onTouchesMoved
                       : phase == TouchPhase::Ended ? all->onTouchesEnded
                                                    : all->onTouchesCancelled;
            if (!fn) continue;
            Node* node = all->getNode();
            node->retain();
            all->retain();
            fn(touches, &event);
            all->release();
            node->release();
        }
    }

    // The entry goes only after the calls, since the ended and cancelled phases need its claimers
    // and flag. Comparing the object spares a new touch that a listener began under the same id.
    if (phase == TouchPhase::Ended || phase == TouchPhase::Cancelled) {
        auto done = active_.find(id);
        if (done != active_.end() && done->second.touch == touch) {
            releaseActive(done->second);
            active_.erase(done);
        }
    }
    touch->release();
}

void EventDispatcher::dispatchKey(KeyCode code, bool pressed) {
    EventKeyboard event(code, pressed);
    RetainedListeners ordered(orderedListeners(static_cast<int>(EventListener::Kind::Keyboard)));
    for (EventListener* l : ordered.list) {
        if (!l->registered_ || !listenerUsable(l)) continue;
        auto* key = static_cast<EventListenerKeyboard*>(l);
        // Neither callback returns a value, so a key listener has no way to stop the key for those
        // behind it.
        auto& fn = pressed ? key->onKeyPressed : key->onKeyReleased;
        if (!fn) continue;
        Node* node = key->getNode();
        node->retain();
        key->retain();
        fn(code, &event);
        key->release();
        node->release();
    }
}

void EventDispatcher::forgetInput() {
    queue_.clear();
    // No cancelled phase is sent. If touch 3 is down here, its later moved and ended find no entry
    // in dispatchTouch and are ignored until 3 begins again.
    for (auto& [id, a] : active_) releaseActive(a);
    active_.clear();
}

void EventDispatcher::reset() {
    forgetInput();
    std::vector<EventListener*> all(listeners_);
    for (EventListener* l : all) removeEventListener(l);
}

}  // namespace engine
