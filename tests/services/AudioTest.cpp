/*
 * Covers audio at two levels: the AudioEngine singleton, which passes calls to whichever back end
 * is installed, and the back ends themselves. The engine tests swap in a recorder or let
 * openDefault() choose, and compare logged lines or the back end's type. The mixer tests open a
 * real MixerAudioBackend on fixture files, so effects end in real time and have to be waited for.
 * Across the back ends, a started effect gives a nonzero id, while 0 means nothing was played.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <thread>

#include "engine/base/EventLog.h"
#include "engine/base/Log.h"
#include "engine/services/AudioEngine.h"
#include "engine/services/MixerAudioBackend.h"
#include "engine/services/RecordingAudioBackend.h"
#include "engine/services/SilentAudioBackend.h"
#include "support/TestEnvironment.h"

using namespace engine;

namespace {

// Sound names are looked up in the fixture folder only.
std::string fixtureSound(const std::string& name) {
    std::string path = testenv::fixture("services/" + name);
    // A file that cannot be opened gives an empty path, not a path that leads nowhere.
    return std::ifstream(path).good() ? path : std::string();
}

// Waits (up to a few seconds of real mixing time) until done() holds.
bool eventually(const std::function<bool()>& done) {
    // At most 300 sleeps of 10 ms, so about 3 s. The condition is asked once more after the loop,
    // so one that comes true during the last sleep still counts.
    for (int i = 0; i < 300 && !done(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return done();
}

class MixerTest : public ::testing::Test {
protected:
    void SetUp() override {
        mixer = MixerAudioBackend::open(fixtureSound);
        // A fatal failure in SetUp skips the test body, so the tests can use mixer without
        // checking it.
        ASSERT_TRUE(mixer) << "neither a sound device nor SDL's dummy driver opened";
    }
    std::unique_ptr<MixerAudioBackend> mixer;
};

}  // namespace

TEST(AudioEngine, ForwardsEveryCallInOrderToTheRecorder) {
    auto recorder = std::make_unique<RecordingAudioBackend>();
    RecordingAudioBackend* calls = recorder.get();
    AudioEngine& audio = AudioEngine::instance();
    audio.useBackend(std::move(recorder));
    EventRecorder events;

    audio.preloadEffect("fire.mp3");
    EXPECT_NE(audio.playEffect("fire.mp3"), 0u);
    audio.playEffect("aRain.mp3", true, 1.0f, -0.5f, 0.25f);
    audio.setEffectsVolume(3.0f);  // clamped
    audio.playBackgroundMusic("bg1.mp3", true);
    EXPECT_TRUE(audio.isBackgroundMusicPlaying());
    audio.setBackgroundMusicVolume(0.2f);
    audio.stopBackgroundMusic(true);
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());
    audio.stopAllEffects();

    const std::vector<std::string> expected = {
        "audio preloadEffect fire.mp3",
        "audio playEffect fire.mp3 loop=0",
        "audio playEffect aRain.mp3 loop=1",
        "audio setEffectsVolume 1",
        "audio playBackgroundMusic bg1.mp3 loop=1",
        "audio setBackgroundMusicVolume 0.2",
        "audio stopBackgroundMusic release=1",
        "audio stopAllEffects",
    };
    EXPECT_EQ(events.events(), expected);
    // The event log and the recorder's own list must agree line for line, including the volume of
    // 3 that arrives as 1.
    EXPECT_EQ(calls->lines(), expected);
    // Index 2 is the third call, the looping aRain.mp3. Pan and gain do not appear in its text
    // line, so they are read from the call record. Both values are exact in binary, so plain
    // equality holds.
    EXPECT_EQ(calls->calls()[2].pan, -0.5f);
    EXPECT_EQ(calls->calls()[2].gain, 0.25f);
    // The engine outlives the test, so the recorder must not stay installed for the next one. The
    // calls pointer is not used after this.
    audio.useBackend(nullptr);
}

TEST(AudioEngine, SilentBackEndKeepsTheGameUnchanged) {
    SilentAudioBackend silent;
    EXPECT_FALSE(silent.isBackgroundMusicPlaying());
    silent.playBackgroundMusic("bg1.mp3", true);
    EXPECT_TRUE(silent.isBackgroundMusicPlaying());
    silent.stopBackgroundMusic(false);
    EXPECT_FALSE(silent.isBackgroundMusicPlaying());
    unsigned first = silent.playEffect("a.mp3", false, 1, 0, 1);
    EXPECT_NE(first, 0u);
    // Even without sound, each start gets its own id, so two plays of the same file can be told
    // apart.
    EXPECT_NE(silent.playEffect("a.mp3", false, 1, 0, 1), first);
}

TEST(AudioEngine, OpenDefaultGivesSoundOrOneLineAndSilence) {
    AudioEngine& audio = AudioEngine::instance();
    LogCapture log;
    bool opened = audio.openDefault();
    // Here there is no sound card: either SDL's dummy driver or silence, each said in one line.
    EXPECT_LE(log.lines().size(), 1u);
    // Either result is accepted, but it must match the back end installed: true exactly when that
    // is the mixer.
    EXPECT_EQ(opened, dynamic_cast<MixerAudioBackend*>(&audio.backend()) != nullptr);
    audio.playEffect("no-such-sound.mp3");
    audio.shutdown();
    // After shutdown the engine still has a back end, the silent one, so backend() can still be
    // called.
    EXPECT_NE(dynamic_cast<SilentAudioBackend*>(&audio.backend()), nullptr);
}

TEST_F(MixerTest, PlaysEffectsAndStopsThemAll) {
    unsigned once = mixer->playEffect("beep.mp3", false, 1, 0, 1);
    unsigned looping = mixer->playEffect("beep.mp3", true, 1, 0.5f, 1);
    EXPECT_NE(once, 0u);
    EXPECT_NE(looping, 0u);
    EXPECT_NE(once, looping);
    EXPECT_EQ(mixer->loadedEffectCount(), 1u);  // loaded on demand, once
    // Read straight after the two starts, while the short beep is still sounding.
    EXPECT_EQ(mixer->playingEffectCount(), 2);
    // The 0.15 s beep ends by itself; the looping one plays on until stopped.
    EXPECT_TRUE(eventually([&] { return mixer->playingEffectCount() == 1; }));
    mixer->stopAllEffects();
    EXPECT_EQ(mixer->playingEffectCount(), 0);
    mixer->stopAllEffects();  // nothing plays: a no-op
}

TEST_F(MixerTest, MusicStopsWithOrWithoutReleasingItsData) {
    mixer->setBackgroundMusicVolume(0.2f);
    mixer->playBackgroundMusic("tune.mp3", true);
    EXPECT_TRUE(mixer->isBackgroundMusicPlaying());
    mixer->stopBackgroundMusic(false);
    EXPECT_FALSE(mixer->isBackgroundMusicPlaying());
    // Stopping without release keeps the music data loaded; the later stop with true drops it.
    EXPECT_TRUE(mixer->hasMusicLoaded());
    mixer->playBackgroundMusic("tune.mp3", true);
    EXPECT_TRUE(mixer->isBackgroundMusicPlaying());
    mixer->stopBackgroundMusic(true);
    EXPECT_FALSE(mixer->hasMusicLoaded());
    // Music preloaded through the effect preloader is harmless.
    mixer->preloadEffect("tune.mp3");
    // The tune is counted as an effect here. The mixer is new for each test and this one loads no
    // other effect, so the count is 1.
    EXPECT_EQ(mixer->loadedEffectCount(), 1u);
}

TEST_F(MixerTest, MissingOrUndecodableFilesLogOnceAndPlayNothing) {
    struct Case {
        const char* file;
        const char* says;
    };
    // The second case asks only for the file name, leaving the rest of the message open.
    const Case cases[] = {{"missing.mp3", "sound file missing.mp3 not found"}, {"notsound.mp3", "notsound.mp3"}};
    for (const auto& c : cases) {
        // A fresh capture for each file. Four attempts follow (effect, preload, looping effect,
        // music) and together they may log only one line, so a failure already reported must stay
        // quiet on the music path too.
        LogCapture log;
        EXPECT_EQ(mixer->playEffect(c.file, false, 1, 0, 1), 0u) << c.file;
        mixer->preloadEffect(c.file);
        EXPECT_EQ(mixer->playEffect(c.file, true, 1, 0, 1), 0u) << c.file;
        mixer->playBackgroundMusic(c.file, true);
        EXPECT_FALSE(mixer->isBackgroundMusicPlaying());
        ASSERT_EQ(log.lines().size(), 1u) << c.file;
        EXPECT_NE(log.lines()[0].find(c.says), std::string::npos) << log.lines()[0];
    }
    EXPECT_EQ(mixer->playingEffectCount(), 0);
}
