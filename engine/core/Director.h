// The director: the running scene, scene replacement, the frame loop and the view.
//
// One frame, in this order (frame(dt) below):
//   1. if the loop is stopped, nothing happens;
//   2. input queued since the last frame is dispatched, in arrival order;
//   3. the actions pass;
//   4. the per-frame updates;
//   5. the interval timers;
//   6. a pending scene switch: the old scene's exit-starts, exit and cleanup calls, its
//      release (it is destroyed if that was the last reference), then the new scene
//      becomes running and gets enter, then finished-entering;
//   7. the texture cache hands over finished background decodes and sends a budget of
//      decoded pixels to the renderer (told how long the frame has run, so that a frame
//      already long sends less), then drawing, when a renderer is set;
//   8. the release-pool drain;
//   9. the frame's end hooks, then the key-value store commits the frame's writes in one
//      transaction (so a value and its digest are saved together or not at all); the
//      file store hands them to its writer thread, so the frame does not wait for the disk.
// The first frame of the process and the first after startAnimation have dt = 0, so time
// spent stopped never arrives as one step. A replacement asked for during a frame takes
// effect at step 6 of that frame; the last request wins.
#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/base/Geometry.h"

namespace engine {

class Renderer;
class Scene;
class View;

class Director {
public:
    /// The director of the process.
    static Director* getInstance();

    /// Gives the director its view (retained); null until set.
    void setView(View* view);
    View* getView() const { return view_; }
    /// The design size (960 x 640 until a view says otherwise).
    Size getWinSize() const;
    /// The visible size: the design size under exact fit.
    Size getVisibleSize() const;
    /// The visible origin: (0, 0) under exact fit.
    Vec2 getVisibleOrigin() const;

    /// Sets the frame interval in seconds.
    void setAnimationInterval(double interval) { animationInterval_ = interval; }
    double getAnimationInterval() const { return animationInterval_; }

    /// Runs the first scene (retained now, entered at the next switch step).
    void runWithScene(Scene* scene);
    /// Replaces the running scene without transition at the next switch step; null refused.
    void replaceScene(Scene* scene);
    /// Refused with a warning: there is no scene stack beyond the running scene.
    void popScene();
    /// The running scene (the old one until the switch step), or null.
    Scene* getRunningScene() const { return running_; }
    /// The scene waiting for the switch step, or null.
    Scene* getPendingScene() const { return pending_; }

    /// Stops the frame loop: frames do nothing until startAnimation; input is dropped.
    /// The store is flushed and waited for first, since a stopped app may be killed.
    void stopAnimation();
    /// Starts the frame loop again; the next frame has dt = 0.
    void startAnimation();
    /// True while the loop runs.
    bool isAnimating() const { return animating_; }

    /// Runs one frame with dt seconds (see the order above).
    void frame(float dt);
    /// Number of frames run.
    uint64_t getTotalFrames() const { return frames_; }
    /// The dt of the current or last frame.
    float getDeltaTime() const { return deltaTime_; }

    /// Sets the renderer used at the draw step (not owned); null draws nothing.
    void setRenderer(Renderer* renderer) { renderer_ = renderer; }
    Renderer* getRenderer() const { return renderer_; }
    /// Draws the running scene with the renderer, if both exist.
    void drawScene();

    /// Adds a hook run at the very end of every frame (and by shutdown).
    void addFrameEndHook(std::function<void()> hook);

    /// Ends the run: the running scene exits and is released, the pool drains, the hooks
    /// run and the store flushes and waits for its disk.
    void shutdown();
    /// Exits and drops the scenes, the view and the frame state (tests).
    void reset();

private:
    Director() = default;
    void switchScene();
    void exitRunningScene();

    View* view_ = nullptr;
    Scene* running_ = nullptr;
    Scene* pending_ = nullptr;
    Renderer* renderer_ = nullptr;
    double animationInterval_ = 1.0 / 60.0;
    bool animating_ = true;
    bool nextDeltaZero_ = true;
    uint64_t frames_ = 0;
    float deltaTime_ = 0;
    std::vector<std::function<void()>> frameEndHooks_;
};

}  // namespace engine
