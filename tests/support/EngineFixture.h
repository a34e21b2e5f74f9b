// A headless engine for one test: a fresh director with a headless 960 x 640 view, empty
// scheduler, action manager and dispatcher, and a frame clock the test drives itself.
#pragma once
#include <gtest/gtest.h>

#include "engine/base/Log.h"
#include "engine/scene/Scene.h"

namespace testenv {

/// Resets every engine singleton that holds nodes or callbacks.
void resetEngine();

class EngineTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    /// Runs n frames of dt seconds each.
    void frames(int n, float dt = 1.0f / 60.0f);
    /// A new scene made running (it has entered after this returns).
    engine::Scene* runScene();
};

}  // namespace testenv
