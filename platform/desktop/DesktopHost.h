// The desktop's host: what a phone's activity does for the game's four host methods,
// done the desktop way. "showBanner", "hideBanner" and "showInterstitital" only log the
// call (the desktop shows no adverts); "clickBackOnMenuScene" asks "Quit?" in a yes/no
// message box over the window, in the game's current language, and quits on yes. Without
// a window it logs and the game stays. The method names, misspellings included, are the contract with the game.
// Any other method, or another signature than "()V", is not found.
#pragma once
#include <functional>
#include <optional>
#include <string>

#include <SDL.h>

#include "engine/services/HostBridge.h"

class DesktopHost : public engine::HostBridge {
public:
    /// The exit prompt's texts in one language.
    struct QuitPrompt {
        const char* question;
        const char* yes;
        const char* no;
    };
    /// The prompt for the game's stored "CurrentLanguage": 1 Vietnamese, 2 Japanese,
    /// English for 0 and any other value.
    static QuitPrompt quitPrompt(int language);

    /// Answers the exit prompt: true for yes.
    using Asker = std::function<bool(const char* question)>;

    /// Becomes the current host while it lives.
    DesktopHost();
    /// Gives the current host back to the one that was current before.
    ~DesktopHost() override;
    DesktopHost(const DesktopHost&) = delete;
    DesktopHost& operator=(const DesktopHost&) = delete;

    /// The window the exit prompt is shown over; null means headless (no prompt).
    void setWindow(SDL_Window* window) { window_ = window; }
    /// Replaces the message box with asker (tests); an empty one restores the box.
    void setAsker(Asker asker) { asker_ = std::move(asker); }
    /// Called when the player chose to quit.
    void setQuitHandler(std::function<void()> onQuit) { onQuit_ = std::move(onQuit); }
    /// Called after a prompt that blocked the loop has closed, whatever the answer.
    void setPromptClosedHandler(std::function<void()> onClosed) { onPromptClosed_ = std::move(onClosed); }

    /// Finds one of the four host methods, in any class, with signature "()V".
    std::optional<engine::HostMethod> lookupStaticMethod(const char* classPath, const char* methodName,
                                                         const char* signature) override;
    /// Does what the desktop does for the method.
    void callStaticVoidMethod(const engine::HostMethod& method) override;
    /// Nothing to free on the desktop.
    void deleteLocalClassRef(const engine::HostMethod& method) override;

private:
    void askToQuit();
    bool showQuitBox(const QuitPrompt& prompt);

    engine::HostBridge* previous_ = nullptr;
    SDL_Window* window_ = nullptr;
    Asker asker_;
    std::function<void()> onQuit_;
    std::function<void()> onPromptClosed_;
};
