// What the audio engine needs from a way of making sound: one background-music channel
// and any number of effects. The engine forwards each call unchanged, with names as the
// game gives them; a back end that plays files finds them itself.
#pragma once
#include <string>

namespace engine {

class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    /// Plays file as the background music, replacing what plays; loops for ever when loop.
    virtual void playBackgroundMusic(const std::string& file, bool loop) = 0;
    /// Stops the music; releaseData also frees its decoded data.
    virtual void stopBackgroundMusic(bool releaseData) = 0;
    /// The music volume, 0..1.
    virtual void setBackgroundMusicVolume(float volume) = 0;
    /// True while music plays.
    virtual bool isBackgroundMusicPlaying() const = 0;
    /// Loads file as an effect ahead of its first play.
    virtual void preloadEffect(const std::string& file) = 0;
    /// Plays file as an effect (loading it on demand); its id, or 0 when nothing plays.
    virtual unsigned int playEffect(const std::string& file, bool loop, float pitch, float pan, float gain) = 0;
    /// Stops every playing effect.
    virtual void stopAllEffects() = 0;
    /// The volume of every effect, 0..1.
    virtual void setEffectsVolume(float volume) = 0;
};

}  // namespace engine
