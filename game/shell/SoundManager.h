// Everything audible in the game: the sound-effects and music switches, the one-time
// preloads, the background music and one function per sound effect. Effect functions
// return the audio engine's id, or -1 (all bits set) when the sound switch is off; no
// caller keeps the id.
#pragma once

/// Sound-effects switch (non-zero = on).
extern int checkSound;
/// Music switch (non-zero = on).
extern int checkMusic;
/// The music file has been preloaded (once per process).
extern bool isPreloadedMusic;
/// The effect files have been preloaded (once per process).
extern bool isPreloadedSound;
/// The stored switches have been read; the first use of the switches reads them.
extern bool isReadSwitches;

class SoundManager {
public:
    SoundManager() {}
    ~SoundManager() {}

    /// The sound-effects switch.
    static int getIsSound();
    /// The music switch.
    static int getIsMusic();
    /// Sets the sound-effects switch and stores it; playing effects go on.
    static void setIsSound(int v);
    /// Sets the music switch and stores it; playing music goes on and nothing starts.
    static void setIsMusic(int v);

    /// Preloads the music and the level's effects, each at most once, while its switch is on.
    static void preloadMusicAndSound();
    /// Mode 1 starts the looping music (when the music switch is on); any other mode stops it.
    static int background(int mode);
    /// Stops every playing effect.
    static void stopAllSound();

    /// One function per sound effect: plays its file from the table in SoundManager.cpp.
    static unsigned int completeLevel();
    static unsigned int fire();
    static unsigned int click();
    static unsigned int invalid();
    static unsigned int eatMana();
    static unsigned int ninjaDead();
    static unsigned int ninjaJump();
    static unsigned int ninjaGroundOn();
    static unsigned int ninjaHurt();
    static unsigned int monsterDead();
    static unsigned int bossWarning();
    static unsigned int skill1();
    static unsigned int fullMana();
    static unsigned int bossrongattack();
    static unsigned int dragonattack();
    static unsigned int dragondie();
    static unsigned int lonattack();
    static unsigned int londie();
    static unsigned int coin();
    static unsigned int ongbay();
    /// Thunder of map 3; loops until every effect is stopped.
    static unsigned int sam();
    static unsigned int skill3();
    static unsigned int skill4();
    static unsigned int tigerdie();
    static unsigned int tuongcuopdie();
    static unsigned int updatestar();
    static unsigned int bosscaodie();
    static unsigned int aBird1();
    static unsigned int aDungeon();
    static unsigned int aForest();
    /// Rain of map 3; loops, then sets the effects volume to 1.0.
    static unsigned int aRain();
    static unsigned int bossmanhurt();
    static unsigned int aBird2();
    static unsigned int aMouse();
    static unsigned int bosscaohurt();
    static unsigned int bossmandeath();
    static unsigned int bossnemriu();
    static unsigned int bosstuongquanattack();
    static unsigned int gauattack();
    static unsigned int nemriu();
    static unsigned int nemriu1();
    static unsigned int phitieu1();
    static unsigned int phitieu2();
    static unsigned int phitieu3();
    static unsigned int phitieu4();
    static unsigned int skill();
};
