// The hero's touch controller, attached to the hero by the level: a touch on the right
// half of the screen throws the weapon in use, one on the left half jumps. It takes the
// touches that no swallowing listener claimed (the HUD's skill and pause buttons claim
// theirs first), and only while the level is playing.
#pragma once
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/input/EventListener.h"
#include "engine/scene/Component.h"

namespace engine {
class Touch;
class Event;
}  // namespace engine

class PlayerController : public engine::Component {
public:
    /// A new controller named "PlayerController" (autoreleased), or null.
    static PlayerController* create();
    ~PlayerController() override;

    /// Success.
    bool init() override;
    /// Turns the all-at-once touch input on, bound to the owner.
    void onEnter() override;
    /// Turns the touch input off.
    void onExit() override;
    /// Turns the touch input off (the owner's destruction included).
    void onRemove() override;
    /// Does nothing: the controller acts on touches only.
    void update(float dt) override;

    /// First touch of the event: x > 480 throws, otherwise jumps; ignored unless the
    /// owner's parent is a level that is playing.
    virtual void onTouchesBegan(const std::vector<engine::Touch*>& touches, engine::Event* event);

protected:
    PlayerController();

private:
    void stopListening();

    engine::RefPtr<engine::EventListenerTouchAllAtOnce> listener;
};
