/*
 * Turns the dispatcher's one-by-one touch events into touch phases on a widget. Each listener
 * lambda leads to an on... method, which updates the map of held touches, then runs the subclass
 * hook, then the call-back, so a subclass has settled its own state before the call-back hears of
 * the phase. The map alone decides the pressed look.
 */
#include "engine/ui/Widget.h"

#include "engine/input/EventDispatcher.h"
#include "engine/input/Touch.h"

namespace engine {

Widget::Widget() = default;

// The listener's lambdas hold a plain pointer to this widget, so it must leave the dispatcher
// before the widget is gone.
Widget::~Widget() {
    if (listener_) EventDispatcher::instance().removeEventListener(listener_.get());
}

bool Widget::init() {
    if (!Node::init()) return false;
    setAnchorPoint(Vec2(0.5f, 0.5f));
    listener_ = EventListenerTouchOneByOne::create();
    listener_->setSwallowTouches(true);
    listener_->onTouchBegan = [this](Touch* t, Event*) { return onBegan(t); };
    listener_->onTouchMoved = [this](Touch* t, Event*) { onMoved(t); };
    listener_->onTouchEnded = [this](Touch* t, Event*) { onEnded(t); };
    listener_->onTouchCancelled = [this](Touch* t, Event*) { onCancelled(t); };
    return true;
}

void Widget::setEnabled(bool enabled) { enabled_ = enabled; }

bool Widget::isHighlighted() const {
    for (const auto& [id, inside] : held_)
        if (inside) return true;
    return false;
}

bool Widget::isShownWithAncestors() const {
    for (const Node* n = this; n; n = n->getParent())
        if (!n->isVisible()) return false;
    return true;
}

bool Widget::hitTest(const Vec2& worldPoint) const {
    const Size& s = getContentSize();
    return Rect(0, 0, s.width, s.height).containsPoint(convertToNodeSpace(worldPoint));
}

void Widget::onEnter() {
    Node::onEnter();
    // Cleanup unregisters the listener; a widget added again must take touches again.
    if (listener_ && !listener_->getNode())
        EventDispatcher::instance().addEventListenerWithSceneGraphPriority(listener_.get(), this);
}

void Widget::onExit() {
    Node::onExit();
    // Clearing before the hook lets isHighlighted answer false inside it.
    if (!held_.empty()) {
        held_.clear();
        highlightChanged();
    }
}

// Compares the look before and after, so with two fingers inside, lifting one leaves it pressed
// and highlightChanged does not run.
void Widget::setHeld(int id, bool inside, bool held) {
    const bool before = isHighlighted();
    if (held) held_[id] = inside;
    else held_.erase(id);
    if (isHighlighted() != before) highlightChanged();
}

bool Widget::onBegan(Touch* touch) {
    if (!enabled_ || !touchEnabled_ || !isShownWithAncestors() || !hitTest(touch->getLocation())) return false;
    // Keeps the widget alive to the end of the method, even if the hook or call-back drops the
    // last other reference.
    RefPtr<Widget> hold(this);
    setHeld(touch->getID(), true, true);
    touchBegan(touch);
    fireTouchEvent(TouchEventType::Began);
    return true;
}

void Widget::onMoved(Touch* touch) {
    RefPtr<Widget> hold(this);
    setHeld(touch->getID(), hitTest(touch->getLocation()), true);
    touchMoved(touch);
    fireTouchEvent(TouchEventType::Moved);
}

void Widget::onEnded(Touch* touch) {
    RefPtr<Widget> hold(this);
    // Tested before the hook runs, so a hook that moves or resizes the widget cannot change which
    // of Ended and Cancelled is sent.
    const bool inside = hitTest(touch->getLocation());
    setHeld(touch->getID(), false, false);
    touchEnded(touch, inside);
    fireTouchEvent(inside ? TouchEventType::Ended : TouchEventType::Cancelled);
}

void Widget::onCancelled(Touch* touch) {
    RefPtr<Widget> hold(this);
    setHeld(touch->getID(), false, false);
    touchCancelled(touch);
    fireTouchEvent(TouchEventType::Cancelled);
}

void Widget::touchBegan(Touch*) {}
void Widget::touchMoved(Touch*) {}
void Widget::touchEnded(Touch*, bool) {}
void Widget::touchCancelled(Touch*) {}

void Widget::fireTouchEvent(TouchEventType type) {
    if (!callback_) return;
    // Needed here too, since a subclass may call this outside the touch methods, where nothing
    // else holds the widget.
    RefPtr<Widget> hold(this);
    // A copy: the call-back may replace itself or drop the last other reference to its captures.
    TouchCallback callback = callback_;
    callback(this, type);
}

}  // namespace engine
