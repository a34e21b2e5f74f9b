// The input dispatcher. Platform input is queued and dispatched at the start of each
// frame, in arrival order. Listeners go front to back: the reverse of the draw order over
// the whole running scene (a later sibling's subtree is in front, a child with z >= 0 in
// front of its parent, one with z < 0 behind it); several on one node in registration
// order. Listeners of nodes that are not live are skipped.
//
// Touches: each touch of an event is offered to the one-by-one listeners on its own;
// later phases reach only the listeners that claimed it, and a claim with swallowing
// stops the touch for every listener behind, all-at-once ones included, for the touch's
// whole life. Then each all-at-once listener gets, in one call, the touches nobody
// swallowed. A claimed touch whose claimer has gone or is paused is dropped without a
// call. Keys reach every live key listener, front to back, and are never swallowed.
// A listener added during dispatch misses the current event; one removed gets nothing
// more; the node of the listener being called is held until the call returns.
// The order is worked out once and kept until the scene tree, the running scene or the
// listeners change, so a frame's events do not each number the whole tree.
#pragma once
#include <map>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/input/Event.h"

namespace engine {

class EventListener;
class Node;
class Touch;

class EventDispatcher {
public:
    /// The dispatcher of the process.
    static EventDispatcher& instance();

    /// Registers listener (retained) for node; the node's place in the scene sets its priority.
    void addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node);
    /// Unregisters listener.
    void removeEventListener(EventListener* listener);
    /// Unregisters every listener of node.
    void removeEventListenersForTarget(Node* node);
    /// Number of listeners registered for node.
    size_t listenerCount(const Node* node) const;

    /// Queues a touch for the next frame (id, phase, design point); dropped while the loop is stopped.
    void queueTouch(int id, TouchPhase phase, const Vec2& location);
    /// Queues a key press or release for the next frame; dropped while the loop is stopped.
    void queueKey(KeyCode code, bool pressed);
    /// Dispatches everything queued, in arrival order (the Director calls this).
    void dispatchQueued();
    /// Dispatches one touch at once (tests and the queue).
    void dispatchTouch(int id, TouchPhase phase, const Vec2& location);
    /// Dispatches one key at once.
    void dispatchKey(KeyCode code, bool pressed);
    /// Drops queued input and forgets touches in progress, without calls.
    void forgetInput();
    /// True when some input waits for the next frame.
    bool hasQueuedInput() const { return !queue_.empty(); }

    /// Drops every listener and touch (tests).
    void reset();
    /// Times the listeners' order was worked out since the process began (tests).
    unsigned long orderComputations() const { return orderComputations_; }

private:
    struct Queued {
        bool isKey;
        int id;
        TouchPhase phase;
        Vec2 location;
        KeyCode code;
        bool pressed;
    };
    struct ActiveTouch {
        Touch* touch;
        std::vector<EventListener*> claimers;  // retained
        bool swallowed = false;
    };

    static constexpr int kKinds = 3;

    const std::vector<EventListener*>& orderedListeners(int kind);
    void releaseActive(ActiveTouch& a);

    std::vector<EventListener*> listeners_;  // retained, in registration order
    std::vector<Queued> queue_;
    std::map<int, ActiveTouch> active_;
    unsigned long nextOrder_ = 1;

    // The listeners of the running scene front to back, by kind, and what they were worked
    // out from: a change of any of these works them out again.
    std::vector<EventListener*> ordered_[kKinds];
    bool orderValid_ = false;
    unsigned long orderTreeRevision_ = 0, listenersRevision_ = 0, orderListenersRevision_ = 0;
    const Node* orderScene_ = nullptr;
    unsigned long orderComputations_ = 0;
};

}  // namespace engine
