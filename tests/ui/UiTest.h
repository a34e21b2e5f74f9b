// Shared pieces of the widget tests: a running scene, frames with real (tiny) textures so
// that draws can be recorded, touches sent through the real dispatcher and frame order,
// and a recorder that also writes down clips.
#pragma once
#include <string>
#include <vector>

#include "engine/input/Event.h"
#include "engine/scene/Scene.h"
#include "support/DrawRecorder.h"
#include "support/EngineFixture.h"

namespace uitest {

/// A draw recorder that also keeps each clip as "push x y w h" (design space) and "pop".
class ClipRecorder : public testenv::DrawRecorder {
public:
    void pushClip(const engine::AffineTransform& transform, const engine::Rect& rect) override;
    void popClip() override;
    std::vector<std::string> clips;
};

class UiTest : public testenv::EngineTest {
protected:
    void SetUp() override;
    void TearDown() override;

    /// Registers a w x h frame under name, with a texture of its own.
    void addFrame(const std::string& name, int w, int h, bool rotated = false);
    /// Sends one touch phase through the dispatcher's queue and runs a frame.
    void touch(int id, engine::TouchPhase phase, const engine::Vec2& at);
    /// A touch that begins and ends at the same point.
    void tap(const engine::Vec2& at, int id = 0);
    /// A touch from one point to another, in steps moves.
    void drag(const engine::Vec2& from, const engine::Vec2& to, int steps = 4, int id = 0);
    /// Draws the running scene into recorder.
    void draw(testenv::DrawRecorder& recorder);

    engine::Scene* scene = nullptr;
    std::vector<std::string> log;
};

}  // namespace uitest
