// The application delegate: the surface's context attributes, the launch order, and the
// stop and restart of the frame loop when the app goes to the background and comes back.
#pragma once
#include "engine/core/Application.h"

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
};
