// The application delegate: the surface's context attributes, the launch order, and the
// stop and restart of the frame loop when the app goes to the background and comes back.
#pragma once
#include "engine/core/Application.h"
#include "game/shell/LoadScene.h"

class AppDelegate : public engine::Application {
public:
    AppDelegate();
    ~AppDelegate() override;

    void initGLContextAttrs() override;
    bool applicationDidFinishLaunching() override;
    /// Stops the frame loop and nothing else: audio is neither paused nor resumed.
    void applicationDidEnterBackground() override;
    /// Starts the frame loop again and nothing else.
    void applicationWillEnterForeground() override;

    /// Makes the launch's loading screen lead to kind (level for Game) instead of the
    /// menu; the desktop's --start uses it to reach a screen headless.
    void setFirstScreen(LoadScene::SceneType kind, int level = 1) {
        firstScreen_ = kind;
        firstLevel_ = level;
    }

private:
    LoadScene::SceneType firstScreen_ = LoadScene::SceneType::Menu;
    int firstLevel_ = 1;
};
