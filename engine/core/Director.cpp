/*
 * Drives the game one frame at a time and owns the scene life cycle around it. Scene requests are
 * parked in a pending slot and take effect at one fixed point in the frame, so a running callback
 * never loses its scene midway. The view, the running scene and the pending scene each hold one
 * reference; the renderer is borrowed.
 */
#include "engine/core/Director.h"

#include <chrono>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/EventLog.h"
#include "engine/base/Log.h"
#include "engine/core/ActionManager.h"
#include "engine/core/Scheduler.h"
#include "engine/core/View.h"
#include "engine/input/EventDispatcher.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/TextureCache.h"
#include "engine/services/KeyValueStore.h"

namespace engine {

Director* Director::getInstance() {
    static Director d;
    return &d;
}

void Director::setView(View* view) {
    // Retaining first keeps the view alive when the same one is set again: a count of 1 goes to 2
    // and back to 1, never through 0.
    if (view) view->retain();
    if (view_) view_->release();
    view_ = view;
}

Size Director::getWinSize() const { return view_ ? view_->getDesignResolutionSize() : Size(960, 640); }
Size Director::getVisibleSize() const { return view_ ? view_->getVisibleSize() : Size(960, 640); }
Vec2 Director::getVisibleOrigin() const { return view_ ? view_->getVisibleOrigin() : Vec2(0, 0); }

void Director::runWithScene(Scene* scene) { replaceScene(scene); }

void Director::replaceScene(Scene* scene) {
    if (!scene) {
        warn(WarningKind::RefusedReplace, "replaceScene refused a null scene; the running scene stays");
        return;
    }
    recordEvent("replaceScene");
    // Taken before the earlier request is released, so asking twice for the same scene cannot
    // delete it.
    scene->retain();
    // The last request wins: an earlier pending scene is released without ever entering.
    if (pending_) pending_->release();
    pending_ = scene;
}

void Director::popScene() { warn(WarningKind::RefusedPop, "popScene refused: only one scene is running"); }

void Director::stopAnimation() {
    animating_ = false;
    // A stopped app may be killed without another word: what the player did is on disk
    // before the loop stops.
    KeyValueStore::flushCurrent();
    EventDispatcher::instance().forgetInput();
}

void Director::startAnimation() {
    // Calling this while the loop already runs leaves the next dt untouched.
    if (!animating_) nextDeltaZero_ = true;
    animating_ = true;
}

void Director::exitRunningScene() {
    if (Scene* old = running_) {
        old->onExitTransitionDidStart();
        old->onExit();
        old->cleanup();
        // Still set during the three exit calls, so they see the old scene as running; cleared
        // before the release, which may delete it.
        running_ = nullptr;
        old->release();
    }
}

void Director::switchScene() {
    Scene* next = pending_;
    // Emptied before any scene callback runs, so a replacement requested during exit or enter
    // stays pending for the next frame. The reference held by the pending slot passes to the
    // running one, hence no retain here.
    pending_ = nullptr;
    exitRunningScene();
    running_ = next;
    next->onEnter();
    next->onEnterTransitionDidFinish();
}

void Director::frame(float dt) {
    if (!animating_) return;
    if (nextDeltaZero_) {
        dt = 0;
        nextDeltaZero_ = false;
    }
    ++frames_;
    deltaTime_ = dt;
    // Measured from before input dispatch, so the texture cache sees the time spent on game logic
    // and on any scene switch.
    const auto start = std::chrono::steady_clock::now();
    Scheduler::instance().setFrameNumber(frames_);
    EventDispatcher::instance().dispatchQueued();
    ActionManager::instance().update(dt);
    Scheduler::instance().runUpdates(dt);
    Scheduler::instance().runTimers(dt);
    // After the update and timer passes and before drawing: the new scene is drawn in this frame,
    // with its first updates in the next.
    if (pending_) switchScene();
    TextureCache::instance().update(
        renderer_, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    drawScene();
    AutoreleasePool::instance().drain();
    for (auto& hook : frameEndHooks_) hook();
    // Runs after the hooks so that their writes join the same commit.
    KeyValueStore::commitCurrent();
}

void Director::drawScene() {
    if (renderer_ && running_) running_->visit(*renderer_, AffineTransform::IDENTITY);
}

void Director::addFrameEndHook(std::function<void()> hook) {
    // An empty function is dropped, since calling one would throw.
    if (hook) frameEndHooks_.push_back(std::move(hook));
}

void Director::shutdown() {
    if (pending_) {
        pending_->release();
        pending_ = nullptr;
    }
    exitRunningScene();
    AutoreleasePool::instance().drain();
    for (auto& hook : frameEndHooks_) hook();
    // Comes last to include what the exit calls and hooks wrote.
    KeyValueStore::flushCurrent();
}

// Unlike shutdown, this skips the exit-start call, the hooks and the store flush, and the
// registered hooks stay in place.
void Director::reset() {
    if (pending_) pending_->release();
    pending_ = nullptr;
    if (running_) {
        Scene* old = running_;
        running_ = nullptr;
        old->onExit();
        old->cleanup();
        old->release();
    }
    AutoreleasePool::instance().drain();
    setView(nullptr);
    renderer_ = nullptr;
    animating_ = true;
    nextDeltaZero_ = true;
    frames_ = 0;
    deltaTime_ = 0;
    animationInterval_ = 1.0 / 60.0;
}

}  // namespace engine
