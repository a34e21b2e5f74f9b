// The audio engine: one background-music channel and any number of sound effects, over a
// replaceable back end. Until a back end is chosen it is silent. The desktop program
// calls openDefault() at launch (or keeps it silent when headless) and shutdown() before
// SDL quits; tests install a RecordingAudioBackend with useBackend().
#pragma once
#include <memory>
#include <string>

#include "engine/services/AudioBackend.h"

namespace engine {

class AudioEngine {
public:
    /// The one audio engine of the process.
    static AudioEngine& instance();

    /// Uses backend from now on (null means silent); the previous one is closed.
    void useBackend(std::unique_ptr<AudioBackend> backend);
    /// Opens real sound through SDL2_mixer; true when it opened (possibly into SDL's dummy
    /// driver). Otherwise one log line and the silent back end, and the game goes on.
    bool openDefault();
    /// Closes the back end (freeing every sound) and goes silent.
    void shutdown();
    /// The back end in use.
    AudioBackend& backend() { return *backend_; }

    /// Plays file as the one background music, replacing what plays.
    void playBackgroundMusic(const std::string& file, bool loop = false);
    /// Stops the music; releaseData also frees its data (false keeps it for the next play).
    void stopBackgroundMusic(bool releaseData = false);
    /// Sets the music volume, clamped to 0..1.
    void setBackgroundMusicVolume(float volume);
    /// The last music volume set (1 at start).
    float getBackgroundMusicVolume() const { return musicVolume_; }
    /// True while music plays.
    bool isBackgroundMusicPlaying() const;

    /// Decodes file ahead of its first play (an effect that was not preloaded loads on demand).
    void preloadEffect(const std::string& file);
    /// Plays file as an effect; its id, or 0 when the file is missing or does not decode.
    unsigned int playEffect(const std::string& file, bool loop = false, float pitch = 1.0f, float pan = 0.0f,
                            float gain = 1.0f);
    /// Stops every playing effect (looping ones included); a no-op when none plays.
    void stopAllEffects();
    /// Sets the volume of every effect, clamped to 0..1.
    void setEffectsVolume(float volume);
    /// The last effects volume set (1 at start).
    float getEffectsVolume() const { return effectsVolume_; }

private:
    AudioEngine();
    std::unique_ptr<AudioBackend> backend_;
    float musicVolume_ = 1.0f;
    float effectsVolume_ = 1.0f;
};

}  // namespace engine
