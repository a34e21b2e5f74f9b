// The view: the surface the game draws on, with its design resolution. The game works in
// a 960 x 640 design space stretched to fill the frame (exact fit: aspect not kept, no
// borders), so the visible size is the design size and the visible origin is (0, 0)
// whatever the frame's pixel size. A window backend derives from this; the base view is
// headless.
#pragma once
#include <functional>
#include <string>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"

namespace engine {

enum class ResolutionPolicy { ExactFit };

class View : public Ref {
public:
    /// A headless view of frame size 960 x 640 (autoreleased).
    static View* createHeadless(const std::string& title);
    /// A view titled title from the platform's factory (a window), else a headless one.
    static View* create(const std::string& title);
    /// Sets the factory create() uses; an empty one means headless views.
    static void setFactory(std::function<View*(const std::string&)> factory);
    ~View() override;

    /// Sets the design resolution and its policy.
    void setDesignResolutionSize(float width, float height, ResolutionPolicy policy);
    const Size& getDesignResolutionSize() const { return designSize_; }
    ResolutionPolicy getResolutionPolicy() const { return policy_; }
    /// The frame (window) size in screen pixels.
    virtual void setFrameSize(float width, float height);
    const Size& getFrameSize() const { return frameSize_; }
    /// The visible part of the design space (the whole of it under exact fit).
    Size getVisibleSize() const { return designSize_; }
    /// The lower-left corner of the visible part.
    Vec2 getVisibleOrigin() const { return Vec2(0, 0); }
    /// Screen pixels (origin top-left, y down) to design space (y up).
    Vec2 screenToDesign(float xs, float ys) const;
    const std::string& getTitle() const { return title_; }
    /// False for a window backend.
    virtual bool isHeadless() const { return true; }

protected:
    explicit View(const std::string& title);

private:
    std::string title_;
    Size designSize_{960, 640};
    Size frameSize_{960, 640};
    ResolutionPolicy policy_ = ResolutionPolicy::ExactFit;
};

}  // namespace engine
