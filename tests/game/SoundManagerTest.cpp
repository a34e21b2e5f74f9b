/*
 * Checks the game's sound functions against a recorder that stands in for the audio device. A call
 * first passes the sound or music switch, then reaches the audio engine, and the recorder keeps
 * what arrives there. The switches live in globals that are filled from the key-value store and
 * written back to it, so a test can imitate a new launch by resetting the globals and keeping the
 * store. The flags for finished preloads are globals too.
 */
#include <gtest/gtest.h>

#include "engine/base/EventLog.h"
#include "engine/services/AudioEngine.h"
#include "engine/services/KeyValueStore.h"
#include "engine/services/MemoryKeyValueStore.h"
#include "engine/services/RecordingAudioBackend.h"
#include "game/shell/SoundManager.h"

using engine::AudioEngine;
using engine::KeyValueStore;
using engine::RecordingAudioBackend;

namespace {

// What an effect function returns when the sound switch keeps it from playing: -1 seen as
// unsigned.
const unsigned int kOff = static_cast<unsigned int>(-1);

// A fresh process as far as the sound functions can tell: new globals, an empty store,
// a recorder in place of the sound device.
class SoundManagerTest : public ::testing::Test {
protected:
    // Each test gets an empty store, which relaunch then leaves alone.
    void SetUp() override {
        KeyValueStore::setInstance(std::make_unique<engine::MemoryKeyValueStore>());
        relaunch();
    }
    void TearDown() override { AudioEngine::instance().useBackend(nullptr); }

    // What a new launch starts with; the store survives it, as it does on a device.
    void relaunch() {
        checkSound = 1;
        checkMusic = 1;
        isPreloadedMusic = false;
        isPreloadedSound = false;
        // Makes the next sound call read the stored switches again. Left true, the 1s set above
        // would hide a stored 0.
        isReadSwitches = false;
        auto recorder = std::make_unique<RecordingAudioBackend>();
        // The raw pointer is taken before the recorder is moved into the engine. After a relaunch
        // it points at the new recorder, so earlier calls are no longer seen.
        audio = recorder.get();
        AudioEngine::instance().useBackend(std::move(recorder));
    }

    // Owned by the audio engine, not by the test; it is of no use after TearDown or once another
    // backend is set.
    RecordingAudioBackend* audio = nullptr;
};

// The 27 effects preloaded for the levels, in the order of the calls: the test compares the whole
// list, so a new or moved preload must be changed here as well. Not each effect is in it; sam.mp3,
// for one, is played without being listed.
const std::vector<std::string> kLevelPreloads = {
    "fire.mp3", "invalid.mp3", "eatmana.mp3", "ninjadead.mp3", "jump.mp3", "groundon.mp3", "ninjahurt.mp3",
    "monsterdead.mp3", "bosswarning.mp3", "specialskill.mp3", "bossrongattack.mp3", "dragonattack.mp3",
    "dragondie.mp3", "lonattack.mp3", "londie.mp3", "coin.mp3", "ongbay.mp3", "skill3.mp3", "skill4.mp3",
    "tigerdie.mp3", "updatestar.mp3", "bosscaodie.mp3", "aRain.mp3", "bossmanhurt.mp3", "aMouse.mp3",
    "bosscaohurt.mp3", "bossmandeath.mp3"};

}  // namespace

// Function names and file names do not always match: click shares fire.mp3 with fire, and skill1
// plays specialskill.mp3.
TEST_F(SoundManagerTest, EveryEffectPlaysItsFileOnceExceptTheTwoWeatherLoops) {
    struct Case {
        unsigned int (*play)();
        const char* file;
        bool loop;
    };
    const Case cases[] = {
        {SoundManager::completeLevel, "nextscene1.mp3", false}, {SoundManager::fire, "fire.mp3", false},
        {SoundManager::click, "fire.mp3", false}, {SoundManager::invalid, "invalid.mp3", false},
        {SoundManager::eatMana, "eatmana.mp3", false}, {SoundManager::ninjaDead, "ninjadead.mp3", false},
        {SoundManager::ninjaJump, "jump.mp3", false}, {SoundManager::ninjaGroundOn, "groundon.mp3", false},
        {SoundManager::ninjaHurt, "ninjahurt.mp3", false}, {SoundManager::monsterDead, "monsterdead.mp3", false},
        {SoundManager::bossWarning, "bosswarning.mp3", false}, {SoundManager::skill1, "specialskill.mp3", false},
        {SoundManager::fullMana, "fullmana.mp3", false}, {SoundManager::bossrongattack, "bossrongattack.mp3", false},
        {SoundManager::dragonattack, "dragonattack.mp3", false}, {SoundManager::dragondie, "dragondie.mp3", false},
        {SoundManager::lonattack, "lonattack.mp3", false}, {SoundManager::londie, "londie.mp3", false},
        {SoundManager::coin, "coin.mp3", false}, {SoundManager::ongbay, "ongbay.mp3", false},
        {SoundManager::sam, "sam.mp3", true}, {SoundManager::skill3, "skill3.mp3", false},
        {SoundManager::skill4, "skill4.mp3", false}, {SoundManager::tigerdie, "tigerdie.mp3", false},
        {SoundManager::tuongcuopdie, "tuongcuopdie.mp3", false}, {SoundManager::updatestar, "updatestar.mp3", false},
        {SoundManager::bosscaodie, "bosscaodie.mp3", false}, {SoundManager::aBird1, "aBird1.mp3", false},
        {SoundManager::aDungeon, "aDungeon.mp3", false}, {SoundManager::aForest, "aForest.mp3", false},
        {SoundManager::aRain, "aRain.mp3", true}, {SoundManager::bossmanhurt, "bossmanhurt.mp3", false},
        {SoundManager::aBird2, "aBird2.mp3", false}, {SoundManager::aMouse, "aMouse.mp3", false},
        {SoundManager::bosscaohurt, "bosscaohurt.mp3", false}, {SoundManager::bossmandeath, "bossmandeath.mp3", false},
        {SoundManager::bossnemriu, "bossnemriu.mp3", false},
        {SoundManager::bosstuongquanattack, "bosstuongquanattack.mp3", false},
        {SoundManager::gauattack, "gauattack.mp3", false}, {SoundManager::nemriu, "nemriu.mp3", false},
        {SoundManager::nemriu1, "nemriu1.mp3", false}, {SoundManager::phitieu1, "phitieu1.mp3", false},
        {SoundManager::phitieu2, "phitieu2.mp3", false}, {SoundManager::phitieu3, "phitieu3.mp3", false},
        {SoundManager::phitieu4, "phitieu4.mp3", false}, {SoundManager::skill, "skill.mp3", false},
    };
    // Catches a row lost from the table, which the loop alone would not notice.
    ASSERT_EQ(std::size(cases), 46u);
    for (const auto& c : cases) {
        // Without this the first call looked at below would still be that of the first effect.
        audio->clear();
        EXPECT_NE(c.play(), kOff) << c.file;
        // At least one rather than exactly one, because aRain also sets the effects volume after
        // it plays.
        ASSERT_GE(audio->calls().size(), 1u) << c.file;
        const engine::AudioCall& call = audio->calls()[0];
        EXPECT_EQ(call.name, "playEffect");
        EXPECT_EQ(call.file, c.file);
        EXPECT_EQ(call.loop, c.loop) << c.file;
        // Effects go out unchanged: normal pitch, centred, full gain.
        EXPECT_EQ(call.pitch, 1.0f);
        EXPECT_EQ(call.pan, 0.0f);
        EXPECT_EQ(call.gain, 1.0f);
    }
}

// Fixes the exact calls and their order. Of the two loops only aRain sets the effects volume, and
// starting the music also sets its volume to 0.2. background returns -1 in all three uses here, so
// its result does not tell whether music started.
TEST_F(SoundManagerTest, RepresentativeCallSequences) {
    engine::EventRecorder events;
    SoundManager::fire();
    SoundManager::aRain();
    SoundManager::sam();
    EXPECT_EQ(SoundManager::background(1), -1);
    EXPECT_EQ(SoundManager::background(0), -1);
    EXPECT_EQ(SoundManager::background(2), -1);
    SoundManager::stopAllSound();
    const std::vector<std::string> expected = {
        "audio playEffect fire.mp3 loop=0",
        "audio playEffect aRain.mp3 loop=1",
        "audio setEffectsVolume 1",
        "audio playEffect sam.mp3 loop=1",
        "audio playBackgroundMusic bg1.mp3 loop=1",
        "audio setBackgroundMusicVolume 0.2",
        "audio stopBackgroundMusic release=0",
        "audio stopBackgroundMusic release=0",
        "audio stopAllEffects",
    };
    // The same lines must appear in the general event log and in the recorder's own list.
    EXPECT_EQ(events.events(), expected);
    EXPECT_EQ(audio->lines(), expected);
}

// With sound off an effect returns kOff and nothing reaches the backend, while music still starts
// because it has its own switch.
TEST_F(SoundManagerTest, SoundSwitchGatesEffectsOnly) {
    SoundManager::setIsSound(0);
    EXPECT_EQ(SoundManager::fire(), kOff);
    EXPECT_EQ(SoundManager::aRain(), kOff);  // and no effects volume either
    EXPECT_TRUE(audio->calls().empty());
    SoundManager::background(1);
    EXPECT_TRUE(AudioEngine::instance().isBackgroundMusicPlaying());
    SoundManager::setIsSound(1);
    EXPECT_NE(SoundManager::coin(), kOff);
}

// The switch decides only whether a later background(1) may start music. Whoever turns it off must
// also call background(0) to silence what is playing, and whoever turns it on must call
// background(1) to hear it again.
TEST_F(SoundManagerTest, MusicSwitchNeitherStopsNorStartsMusicItself) {
    SoundManager::background(1);
    audio->clear();
    SoundManager::setIsMusic(0);
    EXPECT_TRUE(audio->calls().empty());
    EXPECT_TRUE(AudioEngine::instance().isBackgroundMusicPlaying());  // still playing

    SoundManager::background(1);  // does not start (nor restart) it
    EXPECT_TRUE(audio->calls().empty());
    // Stopping works even with the switch off; otherwise music left playing could not be ended.
    SoundManager::background(0);
    EXPECT_FALSE(AudioEngine::instance().isBackgroundMusicPlaying());

    SoundManager::setIsMusic(1);
    EXPECT_EQ(audio->calls().size(), 1u);  // only the stop above
    SoundManager::background(1);
    EXPECT_TRUE(AudioEngine::instance().isBackgroundMusicPlaying());
}

TEST_F(SoundManagerTest, PreloadsRunOnceEachAndOnlyWhileTheirSwitchIsOn) {
    SoundManager::setIsSound(0);
    SoundManager::setIsMusic(0);
    // With both switches off this loads nothing, and it must not mark the preloads as done either,
    // or the calls below would find no work left.
    SoundManager::preloadMusicAndSound();
    EXPECT_TRUE(audio->preloadedEffects().empty());

    SoundManager::setIsMusic(1);
    SoundManager::preloadMusicAndSound();
    // The music file is preloaded through the same call as the effects, which is why it is found
    // in this list.
    EXPECT_EQ(audio->preloadedEffects(), std::vector<std::string>{"bg1.mp3"});

    SoundManager::setIsSound(1);
    audio->clear();
    SoundManager::preloadMusicAndSound();
    // The second call adds nothing, and bg1.mp3 does not come back although the music switch is
    // still on.
    SoundManager::preloadMusicAndSound();
    EXPECT_EQ(audio->preloadedEffects(), kLevelPreloads);
}

// A player's choice of switches is stored and read back at the next launch.
TEST_F(SoundManagerTest, SwitchesAreStoredAndSurviveARelaunch) {
    EXPECT_EQ(SoundManager::getIsSound(), 1);  // nothing stored: on
    EXPECT_EQ(SoundManager::getIsMusic(), 1);
    SoundManager::setIsSound(0);
    SoundManager::setIsMusic(0);
    // The default of -1 tells a stored 0 from a key that was never written. The keys are matched
    // letter by letter, so changing their spelling would lose the choices players have already
    // stored.
    EXPECT_EQ(KeyValueStore::instance().getIntegerForKey("sound_curent", -1), 0);
    EXPECT_EQ(KeyValueStore::instance().getIntegerForKey("music_curent", -1), 0);

    relaunch();
    // The globals are back at 1 and no getter has been called yet, so this passes only if the
    // effect call itself reads the store.
    EXPECT_EQ(SoundManager::fire(), kOff);
    SoundManager::background(1);
    EXPECT_TRUE(audio->calls().empty());
    EXPECT_EQ(SoundManager::getIsSound(), 0);
    EXPECT_EQ(SoundManager::getIsMusic(), 0);

    // The switches are stored separately: turning music on must leave the stored 0 for sound
    // alone.
    SoundManager::setIsMusic(1);
    relaunch();
    EXPECT_EQ(SoundManager::getIsSound(), 0);
    EXPECT_EQ(SoundManager::getIsMusic(), 1);
}
