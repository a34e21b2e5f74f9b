// The base of the touchable widgets (buttons, sliders, edit boxes, table views): the
// enabled and touch-enabled flags, the touch call-back and the touch rules they share.
//
//   - A touch begins on a widget only when its point, in the widget's node space, lies in
//     (0, 0, w, h) (edges included), the widget is enabled and touch-enabled, and it and
//     every ancestor are visible. The touch is then claimed and swallowed; otherwise it
//     goes on to whatever lies behind, all-at-once listeners included.
//   - Visibility is checked at began only: a widget hidden during its touch (by its own
//     began, say) still gets the rest of it.
//   - Moved comes while the touch is held; the release gives ended when it lies inside the
//     widget's current rectangle and cancelled when it lies outside; a touch cancelled by
//     the system gives cancelled.
//   - Every touch is separate: two fingers on one widget give two series of calls.
//   - A widget without a call-back still claims and swallows.
//   - The widget is held during its call-back, which may remove it or replace the scene.
//
// The listener is registered whenever the widget comes on stage, so a widget removed with
// cleanup and added again takes touches again.
#pragma once
#include <functional>
#include <map>

#include "engine/base/RefPtr.h"
#include "engine/input/EventListener.h"
#include "engine/scene/Node.h"

namespace engine {

class Touch;

class Widget : public Node {
public:
    enum class TouchEventType { Began, Moved, Ended, Cancelled };
    using TouchCallback = std::function<void(Widget* sender, TouchEventType type)>;

    ~Widget() override;
    /// Initialiser run by the factories (anchor at the centre, enabled, touch-enabled).
    bool init() override;

    /// Sets the call-back of every touch phase (an empty one: none).
    void setTouchCallback(TouchCallback callback) { callback_ = std::move(callback); }
    /// A disabled widget takes no touch and shows its disabled look.
    virtual void setEnabled(bool enabled);
    /// True unless disabled.
    bool isEnabled() const { return enabled_; }
    /// A widget that is not touch-enabled lets every touch through.
    void setTouchEnabled(bool enabled) { touchEnabled_ = enabled; }
    /// True when the widget takes touches.
    bool isTouchEnabled() const { return touchEnabled_; }
    /// True while a touch held on the widget lies inside it (the pressed look).
    bool isHighlighted() const;
    /// True when the widget and every ancestor are visible.
    bool isShownWithAncestors() const;
    /// True when worldPoint (design space) lies in (0, 0, w, h) of the widget's node space.
    bool hitTest(const Vec2& worldPoint) const;

    /// Comes on stage and registers the touch listener when it is not registered.
    void onEnter() override;
    /// Leaves the stage; touches in progress are forgotten (the dispatcher drops them).
    void onExit() override;

protected:
    Widget();

    /// A touch began on the widget (after the rules above, before the call-back).
    virtual void touchBegan(Touch* touch);
    /// The touch moved (before the call-back).
    virtual void touchMoved(Touch* touch);
    /// The touch was released, inside the widget or not (before the call-back).
    virtual void touchEnded(Touch* touch, bool inside);
    /// The touch was cancelled by the system (before the call-back).
    virtual void touchCancelled(Touch* touch);
    /// The pressed look turned on or off.
    virtual void highlightChanged() {}
    /// Runs the call-back, if any, holding the widget.
    void fireTouchEvent(TouchEventType type);

private:
    bool onBegan(Touch* touch);
    void onMoved(Touch* touch);
    void onEnded(Touch* touch);
    void onCancelled(Touch* touch);
    void setHeld(int id, bool inside, bool held);

    RefPtr<EventListenerTouchOneByOne> listener_;
    TouchCallback callback_;
    std::map<int, bool> held_;  // touch id -> inside
    bool enabled_ = true;
    bool touchEnabled_ = true;
};

}  // namespace engine
