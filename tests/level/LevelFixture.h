// What every level test starts from: a headless engine, an empty in-memory store, the
// sound switches on with a recorder in place of the sound device, the stand-in pack with
// the launch's search paths and the resident sheets loaded, and fixed random sources.
// startLevel loads a map's monster sheets as the loading screen does and runs its level.
#pragma once
#include <string>

#include "engine/base/Geometry.h"
#include "engine/services/RecordingAudioBackend.h"
#include "game/gameplay/GameScene.h"
#include "support/EngineFixture.h"

namespace leveltest {

class LevelTest : public testenv::EngineTest {
protected:
    void SetUp() override;
    void TearDown() override;

    /// The level of map, running and entered (one frame of dt 0 has passed).
    GameScene* startLevel(int map);
    /// Holds the hero afloat at (200, 400) with no gravity, so that the ground's gaps
    /// cannot end a test that is about something else.
    void keepHeroAfloat();
    /// Drops the running level and starts a fresh headless engine (the store stays).
    void restart();
    /// A touch that begins and ends at p (design space), one frame each.
    void tap(const engine::Vec2& p, int id = 0);
    /// How many times the effect file was played since the last clear.
    int timesPlayed(const std::string& file) const;
    /// The store's text under key, or "<none>".
    static std::string stored(const std::string& key);
    /// Runs frames of 1/60 s until seconds have passed.
    void run(float seconds);

    engine::RecordingAudioBackend* audio = nullptr;
    GameScene* level = nullptr;
};

}  // namespace leveltest
