// A walker's controller, attached by the spawner: the walker keeps the ground's pace
// (12 m/s to the left) while it is off screen to the right, and runs at its own speed on
// top of that once it is on screen. The walker's own update finds it by name and steps it.
#pragma once
#include "engine/scene/Component.h"

class Monster;

class RunMonsterController : public engine::Component {
public:
    /// A new controller named "RunMonsterController" (autoreleased), or null.
    static RunMonsterController* create();
    ~RunMonsterController() override;

    /// Success.
    bool init() override;
    /// Takes the walker from the owner and gives it the ground's velocity.
    void onEnter() override;
    /// On screen: -(0.7 x speed + 12) m/s; right of the screen the velocity stays.
    void update(float dt) override;

protected:
    RunMonsterController();

private:
    Monster* monster = nullptr;  // the owner
};
