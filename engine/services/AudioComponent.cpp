/*
 * Ties the process-wide audio engine to a node's lifetime: removal silences all music and effects,
 * including those started elsewhere, but leaves the volume settings unchanged.
 */
#include "engine/services/AudioComponent.h"

#include "engine/services/AudioEngine.h"

namespace engine {

AudioComponent* AudioComponent::create() {
    auto* component = new AudioComponent();
    component->init();
    component->setName("AudioComponent");
    component->autorelease();
    return component;
}

void AudioComponent::onRemove() {
    Component::onRemove();
    AudioEngine::instance().stopBackgroundMusic(true);
    AudioEngine::instance().stopAllEffects();
}

}  // namespace engine
