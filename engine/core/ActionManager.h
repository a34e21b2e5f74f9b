// The action manager: steps every running action once per frame.
//
// Nodes are stepped in the order in which each got its first currently running action; a
// node whose list has emptied goes to the back when it gets a new one. A node's actions
// step in the order they were run. So call-backs, and the random draws inside them, come
// in a fixed order. An action run during the pass first steps in the next frame.
// A call-back may remove its own node, stop its node's actions, run new actions or ask
// for a scene switch: the node and the action are retained around every step.
#pragma once
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

namespace engine {

class Action;
class Node;

class ActionManager {
public:
    /// The action manager of the process.
    static ActionManager& instance();

    /// Records action on target (retained); refused with a warning when already running.
    void addAction(Action* action, Node* target);
    /// Stops and removes one action.
    void removeAction(Action* action);
    /// Stops and removes every action of target (each gets its stop call).
    void removeAllActionsFromTarget(Node* target);
    /// Stops and removes the first action of target with tag.
    void removeActionByTag(int tag, Node* target);
    /// The first running action of target with tag, or null.
    Action* getActionByTag(int tag, const Node* target) const;
    /// Number of actions running on target.
    size_t getNumberOfRunningActions(const Node* target) const;

    /// Steps every action of every live node.
    void update(float dt);
    /// Forgets everything without stop calls (tests).
    void reset();

private:
    struct Slot {
        Action* action;     // null once removed
        uint64_t addedPass;  // the pass during which it was added, or 0
    };
    struct Record {
        Node* target;
        std::vector<Slot> slots;
        size_t live = 0;
        bool dead = false;
    };

    Record* liveRecord(const Node* target) const;
    void removeSlot(Record* r, size_t index);
    void compact();

    std::vector<std::unique_ptr<Record>> records_;
    std::unordered_map<const Node*, Record*> byTarget_;
    uint64_t pass_ = 0;
    bool inPass_ = false;
};

}  // namespace engine
