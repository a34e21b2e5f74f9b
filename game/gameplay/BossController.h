// The boss's controller, attached by the scene controller when the boss comes: it places
// the boss just right of the screen, flies it round a loop of three waypoints (or lets
// the two ground bosses walk to and fro), and makes it attack every 1 to 2 seconds. The
// boss's own update finds it by name and steps it; it goes when the dying boss drops its
// components.
#pragma once
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/scene/Component.h"

class Monster;

class BossController : public engine::Component {
public:
    /// A new controller named "BossController" (autoreleased), or null.
    static BossController* create();
    ~BossController() override;

    /// Success.
    bool init() override;
    /// Takes the boss from the owner, places it at (1000, 250) and sets its waypoints.
    void onEnter() override;
    /// The boss's movement, then its attack timer; nothing once the boss is dying.
    void update(float dt) override;

    /// The boss's attack animation, whose end fires its projectiles.
    void attack();
    /// A float drawn uniformly from [a, b) with the system generator.
    static float randFloat(float a, float b);

    const std::vector<engine::Vec2>& getWaypoints() const { return waypoints; }
    int getWaypointIndex() const { return waypointIndex; }
    float getAttackTimer() const { return attackTimer; }

protected:
    BossController();

private:
    Monster* monster = nullptr;  // the owner
    std::vector<engine::Vec2> waypoints;
    engine::Vec2 startPosition;
    int waypointIndex = 0;
    float attackTimer = 0;
};
