// The story screens on the real engine with the real stand-in pack: the resident sheets and
// the intro's sheets loaded through PlistManager, an in-memory store, a recording host in
// the same ordered event log as the scene replacements, and the log captured.
#pragma once
#include <memory>
#include <string>

#include "engine/base/EventLog.h"
#include "engine/base/Log.h"
#include "engine/services/RecordingHostBridge.h"
#include "engine/ui/Button.h"
#include "game/frontend/Dialogue.h"
#include "game/shell/LoadScene.h"
#include "support/EngineFixture.h"

namespace engine {
class Label;
class Layer;
class Sprite;
}

namespace storytest {

class StoryTest : public testenv::EngineTest {
protected:
    void SetUp() override;
    void TearDown() override;

    /// A running scene with one plain layer on it, the level's or the intro's stand-in.
    engine::Layer* runLayer();
    /// A new engine (no pending scene, no listeners) running a new layer; events cleared.
    engine::Layer* freshLayer();
    /// A dialogue of kind put where the level puts it: (480, 100) at z 101.
    Dialogue* openDialog(engine::Node* layer, Dialogue::DialogType kind, int level, bool help = false);

    /// A touch that begins and ends at p, dispatched at once.
    void tap(const engine::Vec2& p, int id = 0);
    /// A tap on the dialogue's next button, at (830, 95) on the screen.
    void pressNext() { tap({830, 95}); }

    /// The store's "CurrentLanguage".
    void setLanguage(int lang);

    /// The loading layer waiting to replace the running scene, or null.
    LoadScene* pendingLoader() const;
    /// The events of the ordered log that are scene replacements or host calls.
    std::vector<std::string> handOverEvents() const;

    engine::EventRecorder events;
    engine::RecordingHostBridge host;
    std::unique_ptr<engine::LogCapture> lines;
};

/// The first direct child of node of type T, or null.
template <typename T>
T* childOf(const engine::Node* node) {
    for (engine::Node* c : node->getChildren())
        if (auto* t = dynamic_cast<T*>(c)) return t;
    return nullptr;
}

/// The dialogue's text label.
engine::Label* labelOf(const Dialogue* box);
/// The dialogue's speech frame (the child showing "khung-nc.png").
engine::Sprite* frameOf(const Dialogue* box);
/// The direct child sprite of node that shows frameName, or null.
engine::Sprite* spriteShowing(const engine::Node* node, const std::string& frameName);

}  // namespace storytest
