// The audio component: attached to a node, it silences the game when it goes with that
// node. When it is removed from its owner, the owner's destruction included, it stops the
// background music, releasing its data, and then stops every effect (looping ones too).
// It is never stepped and does nothing on enter or exit.
#pragma once
#include "engine/scene/Component.h"

namespace engine {

class AudioComponent : public Component {
public:
    /// A new audio component named "AudioComponent" (autoreleased).
    static AudioComponent* create();
    /// Stops the music (releasing it), then every effect.
    void onRemove() override;

protected:
    AudioComponent() = default;
};

}  // namespace engine
