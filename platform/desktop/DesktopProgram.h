// The desktop program's run: the game in a window, or headless. In a window the loop
// aims at the director's frame interval (60 Hz) with dt from a monotonic clock; headless
// runs take fixed 1/60 s frames with no window, no sound device and no drawing. Without a
// display the program says so in one line and runs headless. A screenshot is always
// drawn by the software renderer, so it is the same on every machine.
#pragma once
#include <string>

struct DesktopOptions {
    bool headless = false;
    long frames = -1;  ///< -1: run until quit
    std::string screenshot;
    std::string dataDir;
    std::string saveDir;
    std::string start = "menu";  ///< the first screen, as --start names it
};

namespace engine {
class View;
}

/// The name the desktop window carries.
inline constexpr const char* kWindowCaption = "Brightfall";

/// True when text names a first screen: menu, shop, map, highscore, help or game:N (N 1..7).
bool isStartScreen(const std::string& text);

/// Runs the game as the options say; the program's exit status.
int runDesktop(const DesktopOptions& options);
/// The view factory of a run with a display: a window captioned with the game's name,
/// whatever title the launch asks for (the view keeps that title); null without a window.
engine::View* createDesktopWindow(const std::string& title);
