// The desktop's device services.
// - Language: the first of LC_ALL, LC_MESSAGES and LANG that is set and not empty decides,
//   as in the C library; its language part ("vi" of "vi_VN.UTF-8") is the code. "C",
//   "POSIX", or anything that does not start with exactly two letters, gives "en".
// - Web pages: xdg-open, started with posix_spawnp and an argument vector, never through a
//   shell, and not waited for; its own output goes nowhere, so the terminal stays quiet.
//   Children that have ended are reaped by collectEnded() (the desktop loop calls it every
//   frame) and at the next openURL. A page that cannot be opened (xdg-open missing, or
//   ending with a failure) is one warning line.
// - Message box: a native SDL box over the window. It blocks the loop until closed; then
//   the box-closed handler runs, with which the program gives the next frame dt = 0.
//   Without a window the box is one log line and the game goes on.
// It becomes the current device services while it lives.
#pragma once
#include <sys/types.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/services/DeviceServices.h"

struct SDL_Window;

namespace engine {

class DesktopDeviceServices : public DeviceServices {
public:
    /// Looks up one environment variable; null when it is not set.
    using Environment = std::function<const char*(const char* name)>;
    /// Shows a box in place of SDL (tests).
    using BoxShower = std::function<void(const std::string& text, const std::string& title)>;

    /// Becomes the current device services.
    DesktopDeviceServices();
    /// Gives the current services back to the ones that were current before.
    ~DesktopDeviceServices() override;
    DesktopDeviceServices(const DesktopDeviceServices&) = delete;
    DesktopDeviceServices& operator=(const DesktopDeviceServices&) = delete;

    /// The language code the variables that environment gives describe (rules above).
    static std::string languageFromEnvironment(const Environment& environment);
    /// The language code of this process's environment.
    std::string languageCode() override;
    /// Shows the box over the window and waits for it to close, or logs it when headless.
    void messageBox(const std::string& text, const std::string& title) override;

    /// The window boxes are shown over; null means headless (boxes are logged).
    void setWindow(SDL_Window* window) { window_ = window; }
    /// Called after a box that blocked the loop has closed.
    void setBoxClosedHandler(std::function<void()> onClosed) { onBoxClosed_ = std::move(onClosed); }
    /// Replaces the SDL box with shower (tests); an empty one restores SDL.
    void setBoxShower(BoxShower shower) { shower_ = std::move(shower); }

    /// Browser commands started and not yet reaped.
    size_t childCount() const { return children_.size(); }
    /// Reaps the browser commands that have ended, saying which pages failed to open.
    void collectEnded();
    /// Waits until every browser command started has ended (tests).
    void waitForChildren();

protected:
    /// Starts "xdg-open <url>" from PATH.
    void openWebURL(const std::string& url) override;

private:
    struct Child {
        pid_t pid;
        std::string url;
    };
    void reapEnded();
    static void reportEnd(const Child& child, int status);

    DeviceServices* previous_;
    SDL_Window* window_ = nullptr;
    std::function<void()> onBoxClosed_;
    BoxShower shower_;
    std::vector<Child> children_;
};

}  // namespace engine
