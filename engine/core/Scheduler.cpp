/*
 * Runs the per-frame updates and interval timers of live nodes from two separate lists. Both
 * follow one scheme: during a pass, removal only flags an entry and new entries are appended, and
 * compaction erases the flagged ones once the pass is over. This keeps the loop indices valid
 * while callbacks change the schedule. Entries hold plain node pointers and own no reference; a
 * node is retained only around the call into it.
 */
#include "engine/core/Scheduler.h"

#include <algorithm>

#include "engine/scene/Node.h"

namespace engine {

Scheduler& Scheduler::instance() {
    static Scheduler s;
    return s;
}

void Scheduler::scheduleUpdate(Node* target, int priority) {
    if (!target) return;
    for (const auto& e : updates_)
        if (e.target == target && !e.removed) return;
    // The order number only grows, so it can break ties between equal priorities when the list is
    // sorted again.
    UpdateEntry entry{target, priority, nextOrder_++};
    entry.addedDuringPass = inUpdatePass_;
    // Keep the list sorted by (priority, order): insert after every entry of a lower or
    // equal priority, so equal priorities stay in scheduling order.
    auto it = std::upper_bound(updates_.begin(), updates_.end(), entry,
                               [](const UpdateEntry& a, const UpdateEntry& b) { return a.priority < b.priority; });
    if (inUpdatePass_) {
        // Inserting mid-pass would shift indices under the running loop; append and let
        // the compaction after the pass restore the order.
        updates_.push_back(entry);
        updatesDirty_ = true;
    } else {
        updates_.insert(it, entry);
    }
}

void Scheduler::unscheduleUpdate(Node* target) {
    for (auto& e : updates_)
        if (e.target == target && !e.removed) {
            e.removed = true;
            updatesDirty_ = true;
        }
    // During the pass the flag alone is enough, as the loop skips removed entries.
    if (!inUpdatePass_) compactUpdates();
}

bool Scheduler::isUpdateScheduled(const Node* target) const {
    for (const auto& e : updates_)
        if (e.target == target && !e.removed) return true;
    return false;
}

void Scheduler::schedule(Node* target, TimerCallback callback, float interval, const std::string& key, int repeat,
                         float delay) {
    if (!target || !callback) return;
    // Drops a timer with the same key first, so a target has at most one active timer per key.
    unschedule(target, key);
    auto t = std::make_unique<TimerEntry>();
    t->target = target;
    t->key = key;
    t->callback = std::move(callback);
    // A negative interval becomes 0, which makes the timer due on every pass that counts it.
    t->interval = std::max(0.0f, interval);
    t->firstDelay = delay < 0 ? t->interval : delay;
    t->repeatsLeft = repeat;
    // Lets runTimers() skip the timer for the rest of this frame.
    t->scheduledFrame = frame_;
    timers_.push_back(std::move(t));
}

void Scheduler::unschedule(Node* target, const std::string& key) {
    for (auto& t : timers_)
        if (t->target == target && t->key == key && !t->removed) {
            t->removed = true;
            timersDirty_ = true;
        }
    if (!inTimerPass_) compactTimers();
}

bool Scheduler::isScheduled(const Node* target, const std::string& key) const {
    for (const auto& t : timers_)
        if (t->target == target && t->key == key && !t->removed) return true;
    return false;
}

void Scheduler::unscheduleAllForTarget(Node* target) {
    unscheduleUpdate(target);
    for (auto& t : timers_)
        if (t->target == target && !t->removed) {
            t->removed = true;
            timersDirty_ = true;
        }
    if (!inTimerPass_) compactTimers();
}

void Scheduler::runUpdates(float dt) {
    inUpdatePass_ = true;
    // Entries appended in the previous pass lose their flag here and run from now on.
    for (auto& e : updates_) e.addedDuringPass = false;
    // Entries appended during the pass are flagged and skipped; indices stay valid because
    // nothing is erased until the pass ends.
    for (size_t i = 0; i < updates_.size(); ++i) {
        if (updates_[i].removed || updates_[i].addedDuringPass) continue;
        // Copied out of the entry, because update() may schedule another node and the growing
        // vector may move its entries.
        Node* target = updates_[i].target;
        if (!target->isLive()) continue;
        target->retain();
        target->update(dt);
        target->release();
    }
    inUpdatePass_ = false;
    if (updatesDirty_) compactUpdates();
}

void Scheduler::runTimers(float dt) {
    inTimerPass_ = true;
    const size_t count = timers_.size();  // timers made during the pass wait for the next frame
    for (size_t i = 0; i < count && i < timers_.size(); ++i) {
        TimerEntry* t = timers_[i].get();
        // A timer made earlier in this frame, for example by an update, must not count a dt that
        // began before it existed.
        if (t->removed || t->scheduledFrame == frame_) continue;
        if (!t->target->isLive()) continue;
        t->elapsed += dt;
        // The first run waits for its own delay, later runs for the interval.
        double due = t->firstRunDone ? t->interval : t->firstDelay;
        if (t->elapsed < due) continue;
        // The remainder carries over so that the rhythm does not drift. With an interval of 0.5, a
        // sum of 0.6 runs once and leaves 0.1; a sum of 1.7 leaves 1.2, which is still a full
        // interval, so it becomes 0.
        t->elapsed -= due;
        if (t->elapsed >= t->interval) t->elapsed = 0;
        t->firstRunDone = true;
        bool last = false;
        // The count is of extra runs: repeat 2 goes to 1, then 0, and the third run is the last. A
        // negative count is never lowered, so the timer goes on until it is unscheduled.
        if (t->repeatsLeft == 0) last = true;
        else if (t->repeatsLeft > 0) --t->repeatsLeft;
        Node* target = t->target;
        // Copy the callback: it may unschedule (and so destroy) its own entry.
        TimerCallback cb = t->callback;
        float interval = static_cast<float>(t->interval);
        if (last) {
            // Flagged before the callback, which can therefore schedule the same key again as a
            // new timer and not lose it afterwards.
            t->removed = true;
            timersDirty_ = true;
        }
        target->retain();
        cb(interval);
        target->release();
    }
    inTimerPass_ = false;
    if (timersDirty_) compactTimers();
}

void Scheduler::compactUpdates() {
    updates_.erase(std::remove_if(updates_.begin(), updates_.end(), [](const UpdateEntry& e) { return e.removed; }),
                   updates_.end());
    // Puts entries appended during a pass in their place: priorities 0, 5 and an appended 0 become
    // 0, 0, 5, with the older 0 first.
    std::stable_sort(updates_.begin(), updates_.end(), [](const UpdateEntry& a, const UpdateEntry& b) {
        return a.priority != b.priority ? a.priority < b.priority : a.order < b.order;
    });
    updatesDirty_ = false;
}

void Scheduler::compactTimers() {
    timers_.erase(std::remove_if(timers_.begin(), timers_.end(), [](const auto& t) { return t->removed; }),
                  timers_.end());
    timersDirty_ = false;
}

// The frame number and the order counter keep their values.
void Scheduler::reset() {
    updates_.clear();
    timers_.clear();
    updatesDirty_ = timersDirty_ = false;
    inUpdatePass_ = inTimerPass_ = false;
}

}  // namespace engine
