/*
 * Opens an SDL window with a renderer on it and shows each finished frame there. Creation brings
 * up video, window, renderer and view in that order, and a failure in any of the first three
 * yields null. The renderer is warmed up and presented once before the view is handed out.
 */
#include "engine/render/WindowView.h"

#include "engine/base/Log.h"
#include "engine/core/Application.h"

namespace engine {

namespace {

// The surface attributes the application asked for; they only matter to a GL renderer.
void requestContextAttributes() {
    ContextAttributes a = Application::getGLContextAttrs();
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, a.red);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, a.green);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, a.blue);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, a.alpha);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, a.depth);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, a.stencil);
}

}  // namespace

WindowView* WindowView::create(const std::string& title, int width, int height, const std::string& caption) {
    if (!SDL_WasInit(SDL_INIT_VIDEO) && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        logWarning("window: no display (%s)", SDL_GetError());
        return nullptr;
    }
    // SDL reads these attributes when it makes a GL window or context, so they have to be set once
    // video is up but before the window exists.
    requestContextAttributes();
    SDL_Window* window = SDL_CreateWindow((caption.empty() ? title : caption).c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                                          height, SDL_WINDOW_RESIZABLE);
    if (!window) {
        logWarning("window: cannot open a %dx%d window (%s)", width, height, SDL_GetError());
        return nullptr;
    }
    SDL_Renderer* sdl = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
    if (!sdl) sdl = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (!sdl) {
        logWarning("window: no renderer for the window (%s)", SDL_GetError());
        SDL_DestroyWindow(window);
        return nullptr;
    }
    auto* view = new WindowView(title);
    view->window_ = window;
    // Ownership of sdl passes to the view here; the raw pointer stays usable below because the
    // view keeps it alive.
    view->renderer_ = std::make_unique<SdlRenderer>(sdl);
    view->renderer_->warmUp();
    // The first present sets up the window's buffers; it shows the warm-up's black.
    SDL_RenderPresent(sdl);
    // The window may not get the size asked for: if 960x640 comes out as 960x600, the frame size
    // becomes 960x600.
    int w = width, h = height;
    SDL_GetWindowSize(window, &w, &h);
    view->setFrameSize(float(w), float(h));
    log("window: %dx%d, %s renderer, %s video", w, h, view->renderer_->driverName().c_str(),
        SDL_GetCurrentVideoDriver());
    view->autorelease();
    return view;
}

WindowView::~WindowView() {
    // Members are destroyed only after this body, so without the reset the window would go before
    // the renderer drawing into it.
    renderer_.reset();
    if (window_) SDL_DestroyWindow(window_);
}

void WindowView::present() {
    // Sends quads still batched or held back, which the present would otherwise miss.
    renderer_->finishFrame();
    SDL_RenderPresent(renderer_->sdl());
}

}  // namespace engine
