// The scheduler: per-frame updates and interval timers of nodes.
//
// Per-frame updates run by priority (negative first), then in the order in which they
// were scheduled. Scheduling a node that is already scheduled keeps its place; after an
// unschedule it goes to the back. An update scheduled during the update pass first runs
// in the next frame; one scheduled earlier in the frame runs in this frame's pass.
//
// Interval timers add the frame's dt (summed in double) from the frame after the one in
// which they were scheduled; when the sum reaches the interval the callback runs once with
// the interval as its dt and the sum drops by one interval (or to 0 after a long frame, so
// a stall never fires a burst).
//
// Nothing runs for a node that is not live (off stage or paused): its entries are held,
// time does not count, and they keep their place. Changing the schedule from inside any
// callback is safe; the node is retained around every call into it.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Node;

class Scheduler {
public:
    using TimerCallback = std::function<void(float)>;

    /// The scheduler of the process.
    static Scheduler& instance();

    /// Calls target->update(dt) every frame while it is live; already scheduled: no change.
    void scheduleUpdate(Node* target, int priority);
    /// Stops the per-frame update of target.
    void unscheduleUpdate(Node* target);
    /// True when target has a per-frame update.
    bool isUpdateScheduled(const Node* target) const;

    /// Runs callback every interval seconds (repeat: number of extra runs, -1 for ever;
    /// delay: time before the first run, or the interval when negative). Replaces a timer
    /// of the same key on the same target.
    void schedule(Node* target, TimerCallback callback, float interval, const std::string& key,
                  int repeat = -1, float delay = -1.0f);
    /// Removes the timer key of target.
    void unschedule(Node* target, const std::string& key);
    /// True when target has a timer named key.
    bool isScheduled(const Node* target, const std::string& key) const;
    /// Removes the per-frame update and every timer of target.
    void unscheduleAllForTarget(Node* target);

    /// Runs the per-frame update pass.
    void runUpdates(float dt);
    /// Runs the interval timer pass.
    void runTimers(float dt);
    /// Number of the current frame (the Director advances it once per frame).
    void setFrameNumber(uint64_t frame) { frame_ = frame; }

    /// Forgets everything (tests).
    void reset();

private:
    struct UpdateEntry {
        Node* target;
        int priority;
        uint64_t order;
        bool removed = false;
        bool addedDuringPass = false;
    };
    struct TimerEntry {
        Node* target;
        std::string key;
        TimerCallback callback;
        double interval;
        double firstDelay;
        double elapsed = 0;
        int repeatsLeft;  // -1: for ever
        bool firstRunDone = false;
        uint64_t scheduledFrame;
        bool removed = false;
    };

    void compactUpdates();
    void compactTimers();

    std::vector<UpdateEntry> updates_;
    std::vector<std::unique_ptr<TimerEntry>> timers_;
    uint64_t nextOrder_ = 0;
    uint64_t frame_ = 0;
    bool inUpdatePass_ = false;
    bool inTimerPass_ = false;
    bool updatesDirty_ = false;
    bool timersDirty_ = false;
};

}  // namespace engine
