// The test back end: plays nothing like the silent one, and records every call in order,
// both in its own list and in the engine's event log as lines such as
// "audio playEffect fire.mp3 loop=0".
#pragma once
#include <vector>

#include "engine/services/SilentAudioBackend.h"

namespace engine {

/// One recorded call, with every argument it had.
struct AudioCall {
    std::string name;  ///< "playBackgroundMusic", "playEffect", "stopAllEffects", ...
    std::string file;
    bool loop = false;
    bool releaseData = false;
    float pitch = 0, pan = 0, gain = 0;
    float volume = 0;
    std::string text;  ///< the event-log line of the call
};

class RecordingAudioBackend : public SilentAudioBackend {
public:
    /// Records "audio playBackgroundMusic <file> loop=<0|1>".
    void playBackgroundMusic(const std::string& file, bool loop) override;
    /// Records "audio stopBackgroundMusic release=<0|1>".
    void stopBackgroundMusic(bool releaseData) override;
    /// Records "audio setBackgroundMusicVolume <volume>".
    void setBackgroundMusicVolume(float volume) override;
    /// Records "audio preloadEffect <file>".
    void preloadEffect(const std::string& file) override;
    /// Records "audio playEffect <file> loop=<0|1>" (pitch, pan and gain in the call list).
    unsigned int playEffect(const std::string& file, bool loop, float pitch, float pan, float gain) override;
    /// Records "audio stopAllEffects".
    void stopAllEffects() override;
    /// Records "audio setEffectsVolume <volume>".
    void setEffectsVolume(float volume) override;

    /// Every call so far, in order.
    const std::vector<AudioCall>& calls() const { return calls_; }
    /// The event-log lines of every call so far, in order.
    std::vector<std::string> lines() const;
    /// The files given to playEffect, in order.
    std::vector<std::string> playedEffects() const;
    /// The files given to preloadEffect, in order.
    std::vector<std::string> preloadedEffects() const;
    /// Forgets the calls recorded so far.
    void clear() { calls_.clear(); }

private:
    void record(AudioCall call);
    std::vector<AudioCall> calls_;
};

}  // namespace engine
