/*
 * Holds the current application and the requested surface attributes, and launches by asking for
 * the attributes before finishing the launch.
 */
#include "engine/core/Application.h"

namespace engine {

namespace {
Application* g_app = nullptr;
ContextAttributes g_attrs;
}  // namespace

Application::Application() { g_app = this; }

Application::~Application() {
    // A later application may have taken the pointer over, in which case it stays.
    if (g_app == this) g_app = nullptr;
}

Application* Application::getInstance() { return g_app; }

void Application::initGLContextAttrs() {}

void Application::setGLContextAttrs(const ContextAttributes& attrs) { g_attrs = attrs; }

ContextAttributes Application::getGLContextAttrs() { return g_attrs; }

bool Application::launch() {
    initGLContextAttrs();
    return applicationDidFinishLaunching();
}

}  // namespace engine
