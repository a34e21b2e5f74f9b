/*
 * Gives each widget test a fresh scene and clean shared state, and turns gestures into queued
 * touches. tap and drag are built on touch, which runs a frame after every phase, so a drag of n
 * steps takes n + 2 frames.
 */
#include "UiTest.h"

#include "engine/base/AutoreleasePool.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/TextInput.h"
#include "engine/scene/FrameCache.h"
#include "engine/scene/SpriteFrame.h"
#include "engine/scene/Texture.h"
#include "support/SheetWriter.h"

using namespace engine;

namespace uitest {

void ClipRecorder::pushClip(const AffineTransform& transform, const Rect& rect) {
    // The corner and size are cut to whole numbers for the log, so 180.9 is written as 180.
    const Rect r = transform.apply(rect);
    clips.push_back("push " + std::to_string(int(r.origin.x)) + " " + std::to_string(int(r.origin.y)) + " " +
                    std::to_string(int(r.size.width)) + " " + std::to_string(int(r.size.height)));
}

void ClipRecorder::popClip() { clips.push_back("pop"); }

void UiTest::SetUp() {
    EngineTest::SetUp();
    // The cache and the text input are singletons that outlive a test, so they are emptied on both
    // sides of it.
    FrameCache::instance().removeAll();
    TextInput::instance().reset();
    scene = runScene();
}

void UiTest::TearDown() {
    EngineTest::TearDown();
    FrameCache::instance().removeAll();
    TextInput::instance().reset();
}

void UiTest::addFrame(const std::string& name, int w, int h, bool rotated) {
    // A rotated frame is stored turned a quarter: its texture is h wide and w high.
    Texture* t = rotated ? Texture::createFromImage(testenv::patternImage(h, w), "ui:" + name)
                         : Texture::createFromImage(testenv::patternImage(w, h), "ui:" + name);
    // The rect keeps the upright size even when rotated: a 20 x 10 frame has a 10 x 20 texture but
    // a 20 x 10 rect.
    auto* f = SpriteFrame::create(t, Rect(0, 0, float(w), float(h)), rotated, Vec2(), Size(float(w), float(h)));
    f->setName(name);
    t->release();
    FrameCache::instance().addFrame(name, f);
}

void UiTest::touch(int id, TouchPhase phase, const Vec2& at) {
    EventDispatcher::instance().queueTouch(id, phase, at);
    frames(1);
}

void UiTest::tap(const Vec2& at, int id) {
    touch(id, TouchPhase::Began, at);
    touch(id, TouchPhase::Ended, at);
}

void UiTest::drag(const Vec2& from, const Vec2& to, int steps, int id) {
    touch(id, TouchPhase::Began, from);
    // The last move lands on the end point: 300 to 340 in 4 steps gives 310, 320, 330, 340.
    for (int i = 1; i <= steps; ++i) touch(id, TouchPhase::Moved, from + (to - from) * (float(i) / float(steps)));
    touch(id, TouchPhase::Ended, to);
}

void UiTest::draw(testenv::DrawRecorder& recorder) { scene->visit(recorder, AffineTransform::IDENTITY); }

}  // namespace uitest
