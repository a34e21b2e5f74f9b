/*
 * Supplies a world stepper and two set-up helpers that replace process-wide state: the store, the
 * sound switches, the audio back end and the asset search.
 */
#include "support/GameTestSupport.h"

#include <memory>

#include "engine/io/AssetLocator.h"
#include "engine/services/AudioEngine.h"
#include "engine/services/KeyValueStore.h"
#include "engine/services/MemoryKeyValueStore.h"
#include "game/shell/SoundManager.h"
#include "support/TestEnvironment.h"

namespace testenv {

WorldStepper* WorldStepper::create(b2World* world) {
    auto* s = new WorldStepper(world);
    s->init();
    s->autorelease();
    s->scheduleUpdate();
    return s;
}

void WorldStepper::update(float dt) {
    world_->Step(dt, 10, 10);
    for (b2Body* b = world_->GetBodyList(); b; b = b->GetNext()) {
        auto* node = reinterpret_cast<engine::Node*>(b->GetUserData().pointer);
        // Static bodies do not move, and a body without user data has no node to place.
        if (b->GetType() == b2_staticBody || !node) continue;
        node->setPosition(b->GetPosition().x * 32, b->GetPosition().y * 32);
        // The sign turns because the two angles run in opposite directions: 0.5 rad becomes about
        // -28.65 degrees.
        node->setRotation(-(b->GetAngle() * 57.29578f));
    }
    world_->ClearForces();
}

engine::RecordingAudioBackend* useFreshProfileAndRecordedSound() {
    engine::KeyValueStore::setInstance(std::make_unique<engine::MemoryKeyValueStore>());
    checkSound = 1;
    checkMusic = 1;
    isReadSwitches = true;
    auto recorder = std::make_unique<engine::RecordingAudioBackend>();
    // Taken before the move below, which leaves the unique_ptr empty. The pointer is valid only
    // while the audio engine keeps this back end.
    engine::RecordingAudioBackend* view = recorder.get();
    engine::AudioEngine::instance().useBackend(std::move(recorder));
    return view;
}

void useStandInPack() {
    auto& locator = engine::AssetLocator::instance();
    locator.reset();
    locator.setRoot(assetDir());
    locator.setSearchPaths({"Resources", "fonts", "sound", "Map", "map1", "map2", "map3", "map4", "map5"});
}

}  // namespace testenv
