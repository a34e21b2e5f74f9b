/*
 * Plays the game's sounds through the audio engine, subject to two switches kept in the key-value
 * store. Each effect function passes its Effect value to play, which makes sure the switches have
 * been read, stops there if sound is off, and otherwise looks up the file and loop flag in
 * kEffects. The music goes through background instead and obeys its own switch. The switches and
 * preload flags are process-wide globals, so every caller shares them; code that reads checkSound
 * or checkMusic directly sees the default of 1 until some function here has read the store.
 */
#include "game/shell/SoundManager.h"

#include <iterator>

#include "engine/services/AudioEngine.h"
#include "engine/services/KeyValueStore.h"

int checkSound = 1;
int checkMusic = 1;
bool isPreloadedMusic = false;
bool isPreloadedSound = false;
bool isReadSwitches = false;

namespace {

// These are the names under which players' settings are stored, so the spelling is part of the
// saved data: under a changed key the lookup finds nothing and the switch falls back to on.
const char* const SOUND = "sound_curent";
const char* const MUSIC = "music_curent";
const char* const kMusicFile = "bg1.mp3";
// Converting -1 to unsigned sets all bits, 4294967295 with a 32-bit int.
const unsigned int kSwitchedOff = static_cast<unsigned int>(-1);

// The values are row numbers in kEffects, counted from 0: Coin is 18, so play(Coin) reads row 18,
// coin.mp3. EffectCount must stay last, since its value is the number of effects, 46. A new effect
// needs its enumerator and its row at the same position.
enum Effect {
    CompleteLevel, Fire, Click, Invalid, EatMana, NinjaDead, NinjaJump, NinjaGroundOn, NinjaHurt, MonsterDead,
    BossWarning, Skill1, FullMana, Bossrongattack, Dragonattack, Dragondie, Lonattack, Londie, Coin, Ongbay, Sam,
    Skill3, Skill4, Tigerdie, Tuongcuopdie, Updatestar, Bosscaodie, ABird1, ADungeon, AForest, ARain, Bossmanhurt,
    ABird2, AMouse, Bosscaohurt, Bossmandeath, Bossnemriu, Bosstuongquanattack, Gauattack, Nemriu, Nemriu1,
    Phitieu1, Phitieu2, Phitieu3, Phitieu4, Skill,
    EffectCount
};

// A false preloaded only means that preloadMusicAndSound passes the row over; the effect can still
// be played.
struct EffectEntry {
    const char* file;
    bool loop;
    bool preloaded;  // part of the level's preload, which runs in this table's order
};

// One row per effect function, in the order of Effect.
const EffectEntry kEffects[] = {
    {"nextscene1.mp3", false, false},      // completeLevel
    {"fire.mp3", false, true},             // fire
    {"fire.mp3", false, false},            // click: the same file as fire, preloaded with it
    {"invalid.mp3", false, true},          // invalid
    {"eatmana.mp3", false, true},          // eatMana
    {"ninjadead.mp3", false, true},        // ninjaDead
    {"jump.mp3", false, true},             // ninjaJump
    {"groundon.mp3", false, true},         // ninjaGroundOn
    {"ninjahurt.mp3", false, true},        // ninjaHurt
    {"monsterdead.mp3", false, true},      // monsterDead
    {"bosswarning.mp3", false, true},      // bossWarning
    {"specialskill.mp3", false, true},     // skill1
    {"fullmana.mp3", false, false},        // fullMana
    {"bossrongattack.mp3", false, true},   // bossrongattack
    {"dragonattack.mp3", false, true},     // dragonattack
    {"dragondie.mp3", false, true},        // dragondie
    {"lonattack.mp3", false, true},        // lonattack
    {"londie.mp3", false, true},           // londie
    {"coin.mp3", false, true},             // coin
    {"ongbay.mp3", false, true},           // ongbay
    {"sam.mp3", true, false},              // sam
    {"skill3.mp3", false, true},           // skill3
    {"skill4.mp3", false, true},           // skill4
    {"tigerdie.mp3", false, true},         // tigerdie
    {"tuongcuopdie.mp3", false, false},    // tuongcuopdie
    {"updatestar.mp3", false, true},       // updatestar
    {"bosscaodie.mp3", false, true},       // bosscaodie
    {"aBird1.mp3", false, false},          // aBird1
    {"aDungeon.mp3", false, false},        // aDungeon
    {"aForest.mp3", false, false},         // aForest
    {"aRain.mp3", true, true},             // aRain
    {"bossmanhurt.mp3", false, true},      // bossmanhurt
    {"aBird2.mp3", false, false},          // aBird2
    {"aMouse.mp3", false, true},           // aMouse
    {"bosscaohurt.mp3", false, true},      // bosscaohurt
    {"bossmandeath.mp3", false, true},     // bossmandeath
    {"bossnemriu.mp3", false, false},      // bossnemriu
    {"bosstuongquanattack.mp3", false, false},  // bosstuongquanattack
    {"gauattack.mp3", false, false},       // gauattack
    {"nemriu.mp3", false, false},          // nemriu
    {"nemriu1.mp3", false, false},         // nemriu1
    {"phitieu1.mp3", false, false},        // phitieu1
    {"phitieu2.mp3", false, false},        // phitieu2
    {"phitieu3.mp3", false, false},        // phitieu3
    {"phitieu4.mp3", false, false},        // phitieu4
    {"skill.mp3", false, false},           // skill
};
// This compares the counts only. A forgotten row stops the build, but two swapped rows still
// compile, and each function would then play the other's file.
static_assert(std::size(kEffects) == EffectCount, "one table row per effect function");

engine::AudioEngine& audio() { return engine::AudioEngine::instance(); }

// The switches are read from the store on first use (default on), so that a player who
// turned the sound or the music off finds them off again at the next launch.
void readSwitches() {
    if (isReadSwitches) return;
    // Set before the reads, so the store is consulted once per process; afterwards the globals are
    // the working copy and only the setters change them here.
    isReadSwitches = true;
    checkSound = engine::KeyValueStore::instance().getIntegerForKey(SOUND, 1);
    checkMusic = engine::KeyValueStore::instance().getIntegerForKey(MUSIC, 1);
}

// The single path for all effects, so the sound switch is tested in one place. When it is off the
// engine is not called at all.
unsigned int play(Effect effect) {
    readSwitches();
    if (checkSound == 0) return kSwitchedOff;
    const EffectEntry& entry = kEffects[effect];
    return audio().playEffect(entry.file, entry.loop, 1.0f, 0.0f, 1.0f);
}

}  // namespace

int SoundManager::getIsSound() {
    readSwitches();
    return checkSound;
}

int SoundManager::getIsMusic() {
    readSwitches();
    return checkMusic;
}

void SoundManager::setIsSound(int v) {
    // Reading first marks the switches as read, so no later first use can load a stored value over
    // v. It also brings in the music switch, which this function leaves alone.
    readSwitches();
    checkSound = v;
    engine::KeyValueStore::instance().setIntegerForKey(SOUND, v);
}

void SoundManager::setIsMusic(int v) {
    readSwitches();
    checkMusic = v;
    engine::KeyValueStore::instance().setIntegerForKey(MUSIC, v);
}

void SoundManager::preloadMusicAndSound() {
    readSwitches();
    // The flag is set only when the preload really happens. If music is off at the first call, the
    // flag stays false, and a later call made after the player turns music on still preloads the
    // file. The effects below follow the same rule independently.
    if (checkMusic != 0 && !isPreloadedMusic) {
        isPreloadedMusic = true;
        // The engine has one preloader, the effects' one: it decodes the music file ahead
        // of the level's first background() call.
        audio().preloadEffect(kMusicFile);
    }
    if (checkSound != 0 && !isPreloadedSound) {
        isPreloadedSound = true;
        // fire and click share fire.mp3, but only the fire row is marked, so the file is requested
        // once.
        for (const EffectEntry& entry : kEffects)
            if (entry.preloaded) audio().preloadEffect(entry.file);
    }
}

// The result is -1 in every case and tells nothing about success. With music off, mode 1 neither
// starts nor stops anything.
int SoundManager::background(int mode) {
    readSwitches();
    if (mode == 1) {
        if (checkMusic != 0) {
            audio().playBackgroundMusic(kMusicFile, true);
            audio().setBackgroundMusicVolume(0.2f);
        }
    } else {
        // Stopping does not depend on the switch. setIsMusic(0) leaves running music playing, so
        // this branch must still work once the switch is off.
        audio().stopBackgroundMusic(false);
    }
    return -1;
}

// Also works with the sound switch off, which matters for the looping sam and aRain: turning the
// switch off does not end them, and their ids are not kept here.
void SoundManager::stopAllSound() { audio().stopAllEffects(); }

unsigned int SoundManager::completeLevel() { return play(CompleteLevel); }
unsigned int SoundManager::fire() { return play(Fire); }
unsigned int SoundManager::click() { return play(Click); }
unsigned int SoundManager::invalid() { return play(Invalid); }
unsigned int SoundManager::eatMana() { return play(EatMana); }
unsigned int SoundManager::ninjaDead() { return play(NinjaDead); }
unsigned int SoundManager::ninjaJump() { return play(NinjaJump); }
unsigned int SoundManager::ninjaGroundOn() { return play(NinjaGroundOn); }
unsigned int SoundManager::ninjaHurt() { return play(NinjaHurt); }
unsigned int SoundManager::monsterDead() { return play(MonsterDead); }
unsigned int SoundManager::bossWarning() { return play(BossWarning); }
// Plays specialskill.mp3; the file skill.mp3 belongs to skill().
unsigned int SoundManager::skill1() { return play(Skill1); }
unsigned int SoundManager::fullMana() { return play(FullMana); }
unsigned int SoundManager::bossrongattack() { return play(Bossrongattack); }
unsigned int SoundManager::dragonattack() { return play(Dragonattack); }
unsigned int SoundManager::dragondie() { return play(Dragondie); }
unsigned int SoundManager::lonattack() { return play(Lonattack); }
unsigned int SoundManager::londie() { return play(Londie); }
unsigned int SoundManager::coin() { return play(Coin); }
unsigned int SoundManager::ongbay() { return play(Ongbay); }
unsigned int SoundManager::sam() { return play(Sam); }
unsigned int SoundManager::skill3() { return play(Skill3); }
unsigned int SoundManager::skill4() { return play(Skill4); }
unsigned int SoundManager::tigerdie() { return play(Tigerdie); }
unsigned int SoundManager::tuongcuopdie() { return play(Tuongcuopdie); }
unsigned int SoundManager::updatestar() { return play(Updatestar); }
unsigned int SoundManager::bosscaodie() { return play(Bosscaodie); }
unsigned int SoundManager::aBird1() { return play(ABird1); }
unsigned int SoundManager::aDungeon() { return play(ADungeon); }
unsigned int SoundManager::aForest() { return play(AForest); }
unsigned int SoundManager::aRain() {
    unsigned int id = play(ARain);
    // This test must follow play, which reads the stored switch on first use; tested earlier,
    // checkSound could still hold its default. With sound off the volume is left as it was.
    if (checkSound != 0) audio().setEffectsVolume(1.0f);
    return id;
}
unsigned int SoundManager::bossmanhurt() { return play(Bossmanhurt); }
unsigned int SoundManager::aBird2() { return play(ABird2); }
unsigned int SoundManager::aMouse() { return play(AMouse); }
unsigned int SoundManager::bosscaohurt() { return play(Bosscaohurt); }
unsigned int SoundManager::bossmandeath() { return play(Bossmandeath); }
unsigned int SoundManager::bossnemriu() { return play(Bossnemriu); }
unsigned int SoundManager::bosstuongquanattack() { return play(Bosstuongquanattack); }
unsigned int SoundManager::gauattack() { return play(Gauattack); }
unsigned int SoundManager::nemriu() { return play(Nemriu); }
unsigned int SoundManager::nemriu1() { return play(Nemriu1); }
unsigned int SoundManager::phitieu1() { return play(Phitieu1); }
unsigned int SoundManager::phitieu2() { return play(Phitieu2); }
unsigned int SoundManager::phitieu3() { return play(Phitieu3); }
unsigned int SoundManager::phitieu4() { return play(Phitieu4); }
unsigned int SoundManager::skill() { return play(Skill); }
