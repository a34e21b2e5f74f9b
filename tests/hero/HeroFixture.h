// What every hero test starts from: a headless engine, an empty in-memory store, the
// sound switches on with a recorder in place of the sound device, the hero's fixture
// sheets loaded, and a level-like world (gravity (0, -10)) when a test asks for one.
#pragma once
#include <box2d/box2d.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Node.h"
#include "engine/services/RecordingAudioBackend.h"
#include "support/EngineFixture.h"
#include "support/GameTestSupport.h"

namespace herotest {

using WorldStepper = testenv::WorldStepper;

class HeroTest : public testenv::EngineTest {
protected:
    void SetUp() override;
    void TearDown() override;

    /// A world as the level makes it: gravity (0, -10), continuous physics, no sleeping.
    b2World* makeWorld();
    /// The effect files played since the last clear.
    std::vector<std::string> played() const { return audio->playedEffects(); }
    /// How many times file was played since the last clear.
    int timesPlayed(const std::string& file) const;
    /// The store's text under key, or "<none>".
    static std::string stored(const std::string& key);

    engine::RecordingAudioBackend* audio = nullptr;
    std::unique_ptr<b2World> world;
};

}  // namespace herotest
