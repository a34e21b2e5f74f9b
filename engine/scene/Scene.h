// A scene: the root of what the director shows. Its content size is the visible size and
// its lower-left corner sits at its position.
#pragma once
#include "engine/scene/Node.h"

namespace engine {

class Scene : public Node {
public:
    /// A new empty scene (autoreleased).
    static Scene* create();
    bool init() override;

protected:
    Scene() = default;
};

}  // namespace engine
