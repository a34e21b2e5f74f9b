// The main menu on the real engine, headless: a fresh in-memory store, the stand-in pack's
// resident, loading and menu sheets, and recorders in place of the sound device, the phone
// host and the device services. Touches and keys go through the real dispatcher, one
// phase per frame, so hand-overs and scene switches happen as they do in the game.
#pragma once
#include <memory>
#include <string>

#include "engine/base/EventLog.h"
#include "engine/input/Event.h"
#include "engine/services/RecordingAudioBackend.h"
#include "engine/services/RecordingDeviceServices.h"
#include "engine/services/RecordingHostBridge.h"
#include "game/frontend/MenuScene.h"
#include "game/shell/LoadScene.h"
#include "support/EngineFixture.h"

class SettingLayer;

namespace menutest {

class MenuTest : public testenv::EngineTest {
protected:
    void SetUp() override;
    void TearDown() override;

    /// Builds the menu's scene as the loading screen does and makes it the running scene.
    MenuScene* showMenu();
    /// The menu layer of the running scene, or null.
    MenuScene* menu() const;
    /// The loading layer of the pending or running scene, or null when there is none.
    LoadScene* loader() const;
    /// The settings overlay on the menu's scene, or null.
    SettingLayer* overlay() const;
    /// Number of name dialogs on the menu layer.
    int dialogCount() const;

    /// One touch phase through the dispatcher, then a frame.
    void touch(engine::TouchPhase phase, const engine::Vec2& at, int id = 0);
    /// A touch that begins and ends at one point.
    void tap(const engine::Vec2& at);
    /// A key pressed or released through the dispatcher, then a frame.
    void key(engine::KeyCode code, bool pressed);
    /// Types text into the open name box, as the keyboard does.
    void type(const std::string& text);
    /// The text stored under key, or "<none>".
    static std::string stored(const std::string& key);

    // Where things are on the screen.
    static const engine::Vec2 kPlay, kMoreGame, kSetting, kHelp, kRate, kNameBox, kNameOk;

    engine::RecordingAudioBackend* audio = nullptr;
    std::unique_ptr<engine::RecordingHostBridge> host;
    std::unique_ptr<engine::RecordingDeviceServices> device;
    std::unique_ptr<engine::EventRecorder> events;
};

}  // namespace menutest
