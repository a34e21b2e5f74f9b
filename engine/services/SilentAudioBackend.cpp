/*
 * Stands in for sound output with no more than a music flag and an id counter.
 */
#include "engine/services/SilentAudioBackend.h"

namespace engine {

// An empty file name counts as no music, so it also clears the flag of music already playing.
void SilentAudioBackend::playBackgroundMusic(const std::string& file, bool) { musicPlaying_ = !file.empty(); }

void SilentAudioBackend::stopBackgroundMusic(bool) { musicPlaying_ = false; }

void SilentAudioBackend::setBackgroundMusicVolume(float) {}

bool SilentAudioBackend::isBackgroundMusicPlaying() const { return musicPlaying_; }

void SilentAudioBackend::preloadEffect(const std::string&) {}

unsigned int SilentAudioBackend::playEffect(const std::string&, bool, float, float, float) {
    unsigned int id = nextId_++;
    // After the largest unsigned value the counter wraps to 0 and is moved on to 1.
    if (nextId_ == 0) nextId_ = 1;  // 0 means "nothing plays"
    return id;
}

void SilentAudioBackend::stopAllEffects() {}

void SilentAudioBackend::setEffectsVolume(float) {}

}  // namespace engine
