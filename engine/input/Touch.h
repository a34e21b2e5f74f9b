// One finger (or the mouse's left button) in design space: its id, where it is, where it
// was at the previous event and where it began.
#pragma once
#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"

namespace engine {

class Touch : public Ref {
public:
    /// A touch that begins at location.
    Touch(int id, const Vec2& location) : id_(id), location_(location), previous_(location), start_(location) {}
    int getID() const { return id_; }
    /// Where the touch is now.
    const Vec2& getLocation() const { return location_; }
    /// Where it was at the event before.
    const Vec2& getPreviousLocation() const { return previous_; }
    /// Where it began.
    const Vec2& getStartLocation() const { return start_; }
    /// Movement since the event before.
    Vec2 getDelta() const { return location_ - previous_; }
    /// Moves the touch (the dispatcher does this for every event).
    void moveTo(const Vec2& location) {
        previous_ = location_;
        location_ = location;
    }

private:
    int id_;
    Vec2 location_, previous_, start_;
};

}  // namespace engine
