// The level's clock, attached to the game layer: it counts 90 seconds of play, then
// brings the map's boss, and once the boss is dead asks the level to end as won. The
// engine never steps components; the level steps this one from its own per-frame update
// while it is playing, so pauses and the closing conversations do not count.
#pragma once
#include "engine/base/RefPtr.h"
#include "engine/scene/Component.h"

class Monster;

class SceneController : public engine::Component {
public:
    /// A new controller named "SceneController" (autoreleased), or null.
    static SceneController* create();
    ~SceneController() override;

    /// Boss not yet added; 90 s to wait on every map.
    bool init() override;
    /// Counts playing time until the boss comes, then watches the boss's death.
    void update(float dt) override;

    /// Brings the boss of map level (1..7): the warning, the boss and its controller.
    void addBoss(int level);

    float getBossTime() const { return bossTime; }
    float getElapsed() const { return elapsed; }
    bool getBossAdded() const { return bossAdded; }
    /// The boss this controller brought, or null before it came.
    Monster* getBoss() const { return boss.get(); }

protected:
    SceneController();

private:
    float bossTime = 0;
    float elapsed = 0;
    bool bossAdded = false;
    // Held, so that nothing that takes the boss off the layer can leave this dangling.
    engine::RefPtr<Monster> boss;
};
