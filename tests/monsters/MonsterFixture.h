// What every monster test starts from: a headless engine with a running scene, an empty
// in-memory store, the sound switches on with a recorder in place of the sound device,
// the stand-in pack found as the launch finds it with the resident sheets loaded, the
// system generator at its start state, and a level-like world stepped as the level does.
#pragma once
#include <box2d/box2d.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/services/RecordingAudioBackend.h"
#include "game/gameplay/Monster.h"
#include "support/EngineFixture.h"
#include "support/GameTestSupport.h"

namespace montest {

using Name = Monster::MonsterName;

using WorldStepper = testenv::WorldStepper;

/// The map whose sheets hold name's frames (a boss's own map, a walker's or flier's spawn map).
int mapOf(Name name);

class MonsterTest : public testenv::EngineTest {
protected:
    void SetUp() override;
    void TearDown() override;

    /// Loads the monster sheets of map (the loading screen's loadDataQuai).
    void loadMap(int map);
    /// A world as the level makes it (gravity (0, -10), continuous, no sleeping), stepped
    /// every frame from now on unless stepped is false (bodies then stay where they are put).
    b2World* makeWorld(bool stepped = true);
    /// A monster of name made in the world (made on first use), its sheets loaded, held
    /// like the level's pool holds it, added to the scene at z 10 and placed at point.
    Monster* spawn(Name name, engine::Vec2 point, int levelDifference = 0);
    /// The effect files played since the last clear.
    std::vector<std::string> played() const { return audio->playedEffects(); }
    /// The file a sound function plays (run once, then forgotten by the recorder).
    std::string fileOf(unsigned int (*sound)());
    /// Number of bodies in the world.
    int bodyCount() const;

    engine::Scene* scene = nullptr;
    engine::RecordingAudioBackend* audio = nullptr;
    std::unique_ptr<b2World> world;
    std::vector<engine::RefPtr<Monster>> pool;
    int loadedMap = 0;
};

}  // namespace montest
