// Real sound through SDL2_mixer: MP3 (Debian's build decodes it with mpg123), mixed at
// 44.1 kHz stereo. Effects are decoded once and kept; music is streamed. A file that is
// missing or does not decode gives one log line naming it, the first time only, and no
// sound. Pitch is ignored (the game always asks for 1.0). Only one can be open at a time.
#pragma once
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <vector>

#include "engine/services/AudioBackend.h"

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;

namespace engine {

class MixerAudioBackend : public AudioBackend {
public:
    /// Turns a sound name into a readable path, or "" when there is no such file.
    using Resolver = std::function<std::string(const std::string& name)>;

    /// Opens the sound device; when none opens, SDL's dummy driver (one log line says
    /// so). Null, with one log line, when not even that opens or one is already open.
    /// Names are found through resolver (by default the engine's asset search).
    static std::unique_ptr<MixerAudioBackend> open(Resolver resolver = {});
    /// Stops everything, frees every sound and closes the device.
    ~MixerAudioBackend() override;

    /// Streams file as the music; the same file again restarts it without reloading.
    void playBackgroundMusic(const std::string& file, bool loop) override;
    /// Halts the music; releaseData frees it (the next play loads it again).
    void stopBackgroundMusic(bool releaseData) override;
    /// Sets the mixer's music volume.
    void setBackgroundMusicVolume(float volume) override;
    /// True while the mixer plays music.
    bool isBackgroundMusicPlaying() const override;
    /// Decodes file into memory once (nothing when it is already loaded).
    void preloadEffect(const std::string& file) override;
    /// Plays file on a free channel at gain times the effects volume, panned by pan.
    unsigned int playEffect(const std::string& file, bool loop, float pitch, float pan, float gain) override;
    /// Halts every channel.
    void stopAllEffects() override;
    /// Sets the effects volume, for playing effects too.
    void setEffectsVolume(float volume) override;

    /// The SDL audio driver in use ("alsa", "pulseaudio", "dummy", ...).
    const std::string& driver() const { return driver_; }
    /// Number of effects playing right now.
    int playingEffectCount() const;
    /// Number of effects decoded and kept.
    size_t loadedEffectCount() const { return effects_.size(); }
    /// True while music data is loaded.
    bool hasMusicLoaded() const { return music_ != nullptr; }

private:
    MixerAudioBackend(Resolver resolver, std::string driver);
    MixerAudioBackend(const MixerAudioBackend&) = delete;
    MixerAudioBackend& operator=(const MixerAudioBackend&) = delete;
    Mix_Chunk* effect(const std::string& file);
    std::string locate(const std::string& file);
    void applyVolume(int channel);
    int freeChannel();

    Resolver resolver_;
    std::string driver_;
    std::map<std::string, Mix_Chunk*> effects_;
    std::set<std::string> failed_;  // files already reported, never tried again
    Mix_Music* music_ = nullptr;
    std::string musicFile_;
    float effectsVolume_ = 1.0f;
    std::vector<float> channelGain_;
    unsigned int nextId_ = 1;
};

}  // namespace engine
