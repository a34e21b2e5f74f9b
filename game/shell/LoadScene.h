// The loading screen, through which every change of scene passes. It loads the next
// screen's sheets and unloads those of the screen being left, builds the next screen
// while its 1.5 s bar runs, and replaces itself with it at 99 percent, once the engine
// says the pictures it loaded are ready to draw (decoded, and uploaded when a renderer
// draws). No screen builds another directly: callers use LoadScene::handOver (or
// runAtLaunch at start-up).
#pragma once
#include <functional>

#include "engine/scene/Layer.h"

namespace engine {
class ProgressTimer;
class Scene;
}

class LoadScene : public engine::Layer {
public:
    enum class SceneType { Menu = 0, Shop = 1, Map = 2, Game = 3, Help = 4, HighScore = 5, Startup = 6 };

    /// Builds the screen of a kind; level is the map number for Game, ignored otherwise.
    using SceneCreator = std::function<engine::Scene*(int level)>;

    static constexpr int LOAD_LAYER_TAG = 11231;

    /// A plain scene holding a new loading layer with tag 11231.
    static engine::Scene* createScene();
    /// The layer's factory: null when its initialisation fails.
    static LoadScene* create();
    ~LoadScene() override;

    /// The hand-over: a new loading scene to next (with level for Game), leaving current,
    /// replacing the running scene without transition. Refused with a log line while an
    /// earlier replacement is still pending, so two touches in one frame hand over once.
    static bool handOver(SceneType next, SceneType current, int level = 1);
    /// The first hand-over, at launch: runs the loading scene as the first scene (with
    /// level for Game).
    static bool runAtLaunch(SceneType next, SceneType current, int level = 1);
    /// Registers the creation function of a kind (each screen registers its own).
    static void registerSceneCreator(SceneType kind, SceneCreator creator);
    /// Forgets every registered creation function (tests).
    static void clearSceneCreators();

    bool init() override;
    void onEnterTransitionDidFinish() override;
    void update(float dt) override;

    void setNextScene(SceneType kind) { nextScene = kind; }
    void setCurrentScene(SceneType kind) { currentScene = kind; }
    /// The level for Game, 1..7; anything else keeps the level and is logged.
    void setGameLevel(int level);

    /// Loads the next kind's sheets, then unloads the current kind's.
    void loadData();
    /// Unloads the current kind's sheets (Startup unloads nothing).
    void removeData();
    /// Builds the next screen and holds one reference on it.
    void createNextScene();
    /// Replaces the running scene with the built screen.
    void replaceNextScene();

    int getThreshold() const { return threshold; }
    bool getIsLoaded() const { return isLoaded; }
    int getGameLevel() const { return gameLevel; }
    SceneType getNextScene() const { return nextScene; }
    SceneType getCurrentScene() const { return currentScene; }
    bool getIsReplaced() const { return isReplaced; }
    engine::Scene* getBuiltScene() const { return builtScene; }
    bool getIsCreated() const { return isCreated; }
    engine::ProgressTimer* getProgressBar() const { return progressBar; }

protected:
    LoadScene() = default;

private:
    int threshold = 0;
    bool isLoaded = false;
    int gameLevel = 1;
    SceneType nextScene = SceneType::Menu;
    SceneType currentScene = SceneType::Startup;
    bool isReplaced = false;
    engine::Scene* builtScene = nullptr;
    bool isCreated = false;
    engine::ProgressTimer* progressBar = nullptr;
};
