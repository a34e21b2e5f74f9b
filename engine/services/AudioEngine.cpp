/*
 * Forwards sound calls to the back end in use and remembers the two volumes itself. A silent back
 * end stands in whenever no other is chosen, so the forwarding methods need no null check.
 * Switching closes the old back end before installing the next. Volumes are clamped here, while
 * effect pitch, pan and gain pass through as given.
 */
#include "engine/services/AudioEngine.h"

#include <algorithm>

#include "engine/services/MixerAudioBackend.h"
#include "engine/services/SilentAudioBackend.h"

namespace engine {

AudioEngine& AudioEngine::instance() {
    static AudioEngine engine;
    return engine;
}

AudioEngine::AudioEngine() : backend_(std::make_unique<SilentAudioBackend>()) {}

void AudioEngine::useBackend(std::unique_ptr<AudioBackend> backend) {
    // The old back end goes first: only one mixer may hold the device at a time.
    backend_.reset();
    // Null selects silence, so backend_ is never left empty.
    backend_ = backend ? std::move(backend) : std::make_unique<SilentAudioBackend>();
}

bool AudioEngine::openDefault() {
    // The old back end is closed before the mixer opens, for the same reason as in useBackend;
    // both paths below refill the pointer.
    backend_.reset();
    std::unique_ptr<MixerAudioBackend> mixer = MixerAudioBackend::open();
    if (!mixer) {  // the mixer has said why, in one line
        backend_ = std::make_unique<SilentAudioBackend>();
        return false;
    }
    backend_ = std::move(mixer);
    // The new mixer has not seen earlier settings, so a volume of 0.4 set while silent is applied
    // now.
    backend_->setBackgroundMusicVolume(musicVolume_);
    backend_->setEffectsVolume(effectsVolume_);
    return true;
}

// The stored volumes survive this, and a later openDefault applies them again.
void AudioEngine::shutdown() { useBackend(nullptr); }

void AudioEngine::playBackgroundMusic(const std::string& file, bool loop) { backend_->playBackgroundMusic(file, loop); }

void AudioEngine::stopBackgroundMusic(bool releaseData) { backend_->stopBackgroundMusic(releaseData); }

void AudioEngine::setBackgroundMusicVolume(float volume) {
    // The clamped value is both stored and sent, so setting 1.5 plays at 1 and the getter reports
    // 1.
    musicVolume_ = std::clamp(volume, 0.0f, 1.0f);
    backend_->setBackgroundMusicVolume(musicVolume_);
}

bool AudioEngine::isBackgroundMusicPlaying() const { return backend_->isBackgroundMusicPlaying(); }

void AudioEngine::preloadEffect(const std::string& file) { backend_->preloadEffect(file); }

unsigned int AudioEngine::playEffect(const std::string& file, bool loop, float pitch, float pan, float gain) {
    return backend_->playEffect(file, loop, pitch, pan, gain);
}

void AudioEngine::stopAllEffects() { backend_->stopAllEffects(); }

void AudioEngine::setEffectsVolume(float volume) {
    effectsVolume_ = std::clamp(volume, 0.0f, 1.0f);
    backend_->setEffectsVolume(effectsVolume_);
}

}  // namespace engine
