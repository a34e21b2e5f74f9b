/*
 * Steps the running actions of each live node once per update(). The records_ list gives the
 * stepping order, while byTarget_ finds the one record still in use for a node. Removal only
 * empties a slot or marks a record dead; compact() erases them afterwards, either straight away
 * or, during a pass, when update() ends. Each filled slot owns one reference to its action.
 */
#include "engine/core/ActionManager.h"

#include <algorithm>

#include "engine/actions/Action.h"
#include "engine/base/Log.h"
#include "engine/scene/Node.h"

namespace engine {

ActionManager& ActionManager::instance() {
    static ActionManager m;
    return m;
}

// Null means that the node has no running action: a record leaves byTarget_ as soon as its last
// action is removed.
ActionManager::Record* ActionManager::liveRecord(const Node* target) const {
    auto it = byTarget_.find(target);
    return it == byTarget_.end() ? nullptr : it->second;
}

void ActionManager::addAction(Action* action, Node* target) {
    if (!action || !target) return;
    if (action->getTarget()) {
        warn(WarningKind::ActionRunning, "runAction refused: the action is already running");
        return;
    }
    Record* r = liveRecord(target);
    if (!r) {
        records_.push_back(std::make_unique<Record>());
        r = records_.back().get();
        r->target = target;
        byTarget_[target] = r;
    }
    action->retain();
    // Passes are numbered from 1, so 0 never equals the current pass and an action added between
    // passes steps in the next one.
    r->slots.push_back({action, inPass_ ? pass_ : 0});
    ++r->live;
    // Started last, when the slot is already filled and counted, so lookups made from the start
    // call find the action.
    action->startWithTarget(target);
}

void ActionManager::removeSlot(Record* r, size_t index) {
    Action* a = r->slots[index].action;
    if (!a) return;
    // The slot is emptied before the action is stopped, so a removal made from within the stop
    // call cannot find the action again and release it twice.
    r->slots[index].action = nullptr;
    --r->live;
    if (r->live == 0) {
        r->dead = true;
        // With the link gone, an action run on this node from now on gets a new record at the back
        // of the list.
        byTarget_.erase(r->target);
    }
    a->stop();
    a->release();
}

void ActionManager::removeAction(Action* action) {
    if (!action) return;
    // Only the record of the action's original target is searched; an action that is not running
    // there is left alone.
    Record* r = liveRecord(action->getOriginalTarget());
    if (!r) return;
    for (size_t i = 0; i < r->slots.size(); ++i)
        if (r->slots[i].action == action) {
            removeSlot(r, i);
            break;
        }
    if (!inPass_) compact();
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    Record* r = liveRecord(target);
    if (!r) return;
    // The size is read again on each turn, so an action that a stop call adds to this same record
    // is removed too. The loop ends once the record is dead.
    for (size_t i = 0; i < r->slots.size() && !r->dead; ++i) removeSlot(r, i);
    if (!inPass_) compact();
}

void ActionManager::removeActionByTag(int tag, Node* target) {
    Record* r = liveRecord(target);
    if (!r) return;
    for (size_t i = 0; i < r->slots.size(); ++i)
        if (r->slots[i].action && r->slots[i].action->getTag() == tag) {
            removeSlot(r, i);
            break;
        }
    if (!inPass_) compact();
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
    Record* r = liveRecord(target);
    if (!r) return nullptr;
    // Emptied slots are skipped, and the returned pointer carries no extra reference.
    for (const Slot& s : r->slots)
        if (s.action && s.action->getTag() == tag) return s.action;
    return nullptr;
}

size_t ActionManager::getNumberOfRunningActions(const Node* target) const {
    Record* r = liveRecord(target);
    // The live counter is used because emptied slots stay in the list until compaction: three
    // slots with one emptied during a pass give 2.
    return r ? r->live : 0;
}

void ActionManager::update(float dt) {
    ++pass_;
    inPass_ = true;
    // Records and slots appended during the pass are not visited this pass (slots carry
    // the pass number); nothing is erased until the pass ends, so indices stay valid.
    for (size_t i = 0; i < records_.size(); ++i) {
        Record* r = records_[i].get();
        // Tested before the target is touched, since a dead record no longer stands for a node
        // with actions.
        if (r->dead) continue;
        Node* target = r->target;
        if (!target->isLive()) continue;
        target->retain();
        for (size_t j = 0; j < r->slots.size() && !r->dead; ++j) {
            Action* a = r->slots[j].action;
            if (!a || r->slots[j].addedPass == pass_) continue;
            // A step may remove its own action and drop the slot's reference; this one keeps it
            // valid for the isDone() test.
            a->retain();
            a->step(dt);
            // The step may have stopped this action (its call-back stopped all actions).
            if (r->slots[j].action == a && a->isDone()) removeSlot(r, j);
            a->release();
        }
        target->release();
    }
    inPass_ = false;
    compact();
}

void ActionManager::compact() {
    for (auto& r : records_) {
        if (r->dead) continue;
        // The remaining slots keep their relative order, and with it the order of stepping.
        r->slots.erase(std::remove_if(r->slots.begin(), r->slots.end(), [](const Slot& s) { return !s.action; }),
                       r->slots.end());
    }
    records_.erase(std::remove_if(records_.begin(), records_.end(), [](const auto& r) { return r->dead; }),
                   records_.end());
}

void ActionManager::reset() {
    for (auto& r : records_)
        for (Slot& s : r->slots)
            if (s.action) s.action->release();
    records_.clear();
    byTarget_.clear();
}

}  // namespace engine
