// The back end that plays nothing: used headless and when no sound device opens. It keeps
// the music's playing state and hands out effect ids, so the game behaves exactly as it
// does with sound.
#pragma once
#include "engine/services/AudioBackend.h"

namespace engine {

class SilentAudioBackend : public AudioBackend {
public:
    /// Marks the music as playing.
    void playBackgroundMusic(const std::string& file, bool loop) override;
    /// Marks the music as stopped.
    void stopBackgroundMusic(bool releaseData) override;
    /// Does nothing.
    void setBackgroundMusicVolume(float volume) override;
    /// True between a play and a stop of the music.
    bool isBackgroundMusicPlaying() const override;
    /// Does nothing.
    void preloadEffect(const std::string& file) override;
    /// The next id (1, 2, ...); nothing plays.
    unsigned int playEffect(const std::string& file, bool loop, float pitch, float pan, float gain) override;
    /// Does nothing.
    void stopAllEffects() override;
    /// Does nothing.
    void setEffectsVolume(float volume) override;

private:
    bool musicPlaying_ = false;
    unsigned int nextId_ = 1;
};

}  // namespace engine
