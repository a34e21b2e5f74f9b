// Actions: timed changes of a node, stepped once per frame by the action manager.
//
// The timing rule, the same for every action:
// - runAction records the action and takes its start values; nothing on the node changes.
// - Its first step comes in the next action pass in which the node is live, never in the
//   pass in which it was run, and uses elapsed = 0. Each later step adds the frame's dt
//   (summed in double).
// - Progress t = min(1, elapsed / duration); a duration of 0 gives t = 1 at once.
// - It is done when elapsed >= duration and is removed in that same step.
// Inner actions of a sequence or repeat take fresh start values each time they are
// reached and receive the time left over by the one before.
#pragma once
#include "engine/base/Ref.h"

namespace engine {

class Node;

class Action : public Ref {
public:
    static constexpr int kInvalidTag = -1;

    /// Takes the start values from target; called by runAction and by outer actions.
    virtual void startWithTarget(Node* target);
    /// Called when the action is stopped or finishes; clears the target.
    virtual void stop();
    /// Advances by one frame (the first step after starting uses elapsed 0).
    virtual void step(float dt) = 0;
    /// True once the action has finished.
    virtual bool isDone() const = 0;

    /// The node the action runs on, or null.
    Node* getTarget() const { return target_; }
    /// The node the action was started on; kept after stop, for outer actions.
    Node* getOriginalTarget() const { return originalTarget_; }
    int getTag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }

protected:
    Action() = default;
    Node* target_ = nullptr;
    Node* originalTarget_ = nullptr;
    int tag_ = kInvalidTag;
};

/// An action with a duration (0 for instant ones).
class FiniteTimeAction : public Action {
public:
    /// Length in seconds.
    double getDuration() const { return duration_; }
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    bool isDone() const override;
    /// Sets the elapsed time directly (outer actions drive inner ones with this).
    virtual void advanceTo(double elapsed);
    /// Time elapsed since the start.
    double getElapsed() const { return elapsed_; }

protected:
    explicit FiniteTimeAction(double duration) : duration_(duration < 0 ? 0 : duration) {}
    /// Applies progress t in [0, 1].
    virtual void update(float t) = 0;
    /// Progress for an elapsed time.
    float progressAt(double elapsed) const;

    double duration_;
    double elapsed_ = 0;
    bool firstTick_ = true;
};

/// An action that does its work once, at the step that reaches it.
class ActionInstant : public FiniteTimeAction {
public:
    void startWithTarget(Node* target) override;
    void advanceTo(double elapsed) override;

protected:
    ActionInstant() : FiniteTimeAction(0) {}
    /// The one-time work.
    virtual void fire() = 0;
    void update(float) override {}

private:
    bool fired_ = false;
};

}  // namespace engine
