// The application: the delegate that the platform starts. The platform first asks for
// the drawing surface's context attributes (before any window exists), then calls the end
// of launching once, then runs the frame loop; it reports going to the background and
// coming back to the foreground.
#pragma once

namespace engine {

struct ContextAttributes {
    int red = 8, green = 8, blue = 8, alpha = 8, depth = 24, stencil = 8;
};

class Application {
public:
    Application();
    virtual ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    /// The application of the process, or null before one exists.
    static Application* getInstance();

    /// Sets the context attributes the surface will be made with.
    virtual void initGLContextAttrs();
    /// The launch; false when the game cannot start.
    virtual bool applicationDidFinishLaunching() = 0;
    /// The app went to the background.
    virtual void applicationDidEnterBackground() = 0;
    /// The app came back to the foreground.
    virtual void applicationWillEnterForeground() = 0;

    /// Records the attributes the delegate asks for.
    static void setGLContextAttrs(const ContextAttributes& attrs);
    /// The attributes last set.
    static ContextAttributes getGLContextAttrs();

    /// Asks for the context attributes, then runs the end of launching; its result.
    bool launch();
};

}  // namespace engine
