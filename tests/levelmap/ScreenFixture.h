// What the level-map and high-score tests start from: a headless engine on the real
// stand-in pack with the launch's search paths, the loading and resident sheets loaded,
// an empty in-memory store, a recording HTTP transport and recording device services.
#pragma once
#include <memory>

#include "engine/base/Geometry.h"
#include "engine/input/Event.h"
#include "engine/services/RecordingDeviceServices.h"
#include "engine/services/RecordingHttpTransport.h"
#include "game/shell/LoadScene.h"
#include "support/EngineFixture.h"

namespace screentest {

class ScreenTest : public testenv::EngineTest {
protected:
    void SetUp() override;
    void TearDown() override;

    /// Makes scene the running one and runs the frame in which it enters.
    void show(engine::Scene* scene);
    /// The loading layer waiting to replace the running scene, or null when no hand-over is pending.
    static LoadScene* pendingLoader();
    /// Presses and releases code through the real dispatcher.
    static void pressKey(engine::KeyCode code);
    /// A tap (began, then ended) at point through the real dispatcher.
    static void tap(const engine::Vec2& point);

    std::unique_ptr<engine::RecordingHttpTransport> http;
    std::unique_ptr<engine::RecordingDeviceServices> device;
};

}  // namespace screentest
