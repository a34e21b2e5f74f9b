// The intro story's screen (scene kind Help): a layer holding the moving page text
// (IntroItem), its background and skip button, and at the end the intro conversation
// with its help picture, whose touch leaves through the loading screen.
#pragma once
#include "engine/scene/Layer.h"

namespace engine {
class Scene;
}

class IntroScene : public engine::Layer {
public:
    /// A new scene whose only child is a new intro layer (the loading screen's creator).
    static engine::Scene* createScene();
    /// The layer's factory: null when its initialisation fails.
    static IntroScene* create();

    /// Adds the page item with the stored "isHelp" mark and starts the first page.
    bool init() override;
    void onExit() override;
    /// Nothing schedules it.
    void update(float dt) override;

protected:
    IntroScene() = default;
};
