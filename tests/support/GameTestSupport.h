// Pieces shared by the game's test fixtures: the level's world step as a node, a fresh
// profile with the sound switches on and a recorder in place of the sound device, and the
// stand-in pack found the way the launch finds it.
#pragma once
#include <box2d/box2d.h>

#include "engine/scene/Node.h"
#include "engine/services/RecordingAudioBackend.h"

namespace testenv {

/// Steps a world the way the level does, once per frame from its own update: the step,
/// then every moving body's node follows its body (x 32, angle in degrees, sign turned),
/// then forces are cleared. Scheduled before the characters, as the level is.
class WorldStepper : public engine::Node {
public:
    /// A stepper for world, already scheduled (autoreleased).
    static WorldStepper* create(b2World* world);
    void update(float dt) override;

private:
    explicit WorldStepper(b2World* world) : world_(world) {}
    b2World* world_;
};

/// An empty in-memory store, both sound switches on (as read at start-up), and a
/// recording audio back end installed; returns the recorder (owned by the audio engine).
engine::RecordingAudioBackend* useFreshProfileAndRecordedSound();
/// The stand-in pack as the asset root, with the launch's search paths.
void useStandInPack();

}  // namespace testenv
