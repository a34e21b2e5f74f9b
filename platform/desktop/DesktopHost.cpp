/*
 * Answers the game's static-method calls on the desktop by matching names against one small table.
 * A lookup hands out the address of a table entry as the method's handle, and a later call turns
 * that address back into an index, so no state is kept per lookup. Calls are logged, and the exit
 * prompt's entry goes on to ask the player and run the quit handler on yes.
 */
#include "platform/desktop/DesktopHost.h"

#include <cstring>

#include "engine/base/Log.h"
#include "engine/services/KeyValueStore.h"

namespace {

// The four host methods; a handle's methodId points at its entry here.
const char* const kMethods[] = {"showBanner", "hideBanner", "showInterstitital", "clickBackOnMenuScene"};
// Position of "clickBackOnMenuScene" in kMethods, counted from 0; reordering the table must change
// it too.
constexpr int kExitPrompt = 3;

int methodIndex(const engine::HostMethod& m) {
    for (int i = 0; i < 4; ++i)
        if (m.methodId == static_cast<const void*>(&kMethods[i])) return i;
    // The handle's methodId is no entry of this table, so the call is dropped without a log line.
    return -1;
}

}  // namespace

DesktopHost::QuitPrompt DesktopHost::quitPrompt(int language) {
    switch (language) {
        case 1: return {"Thoát game?", "Có", "Không"};
        case 2: return {"ゲームを終了しますか？", "はい", "いいえ"};
        default: return {"Quit?", "Yes", "No"};
    }
}

DesktopHost::DesktopHost() {
    // A null previous_ records that the null host was current; the destructor passes that null
    // back.
    previous_ = engine::HostBridge::isNullHostCurrent() ? nullptr : &engine::HostBridge::current();
    engine::HostBridge::setCurrent(this);
}

DesktopHost::~DesktopHost() {
    // A host made current after this one is left in place.
    if (&engine::HostBridge::current() == this) engine::HostBridge::setCurrent(previous_);
}

std::optional<engine::HostMethod> DesktopHost::lookupStaticMethod(const char*, const char* methodName,
                                                                  const char* signature) {
    if (!methodName || !signature || std::strcmp(signature, "()V") != 0) return std::nullopt;
    // The loop variable must be a reference: its address becomes the handle, and a copy's address
    // would match no entry in methodIndex.
    for (const char* const& name : kMethods)
        if (std::strcmp(name, methodName) == 0) {
            engine::HostMethod m;
            m.env = this;
            m.classRef = this;
            m.methodId = const_cast<void*>(static_cast<const void*>(&name));
            return m;
        }
    return std::nullopt;
}

void DesktopHost::callStaticVoidMethod(const engine::HostMethod& method) {
    const int i = methodIndex(method);
    if (i < 0) return;
    engine::log("desktop host: %s", kMethods[i]);
    if (i == kExitPrompt) askToQuit();
}

void DesktopHost::deleteLocalClassRef(const engine::HostMethod&) {}

void DesktopHost::askToQuit() {
    const QuitPrompt prompt = quitPrompt(engine::KeyValueStore::instance().getIntegerForKey("CurrentLanguage", 0));
    const char* question = prompt.question;
    bool yes = false;
    // An asker wins over the window, so it also answers when headless.
    if (asker_) {
        yes = asker_(question);
    } else if (window_) {
        yes = showQuitBox(prompt);
    } else {
        engine::log("desktop host: no window to ask \"%s\" in; the game goes on", question);
        return;
    }
    // The prompt held the loop; the frame after it must not be stepped by that time.
    if (onPromptClosed_) onPromptClosed_();
    if (yes) {
        engine::log("desktop host: quitting");
        if (onQuit_) onQuit_();
    }
}

bool DesktopHost::showQuitBox(const QuitPrompt& prompt) {
    const char* question = prompt.question;
    const SDL_MessageBoxButtonData buttons[] = {
        {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, 0, prompt.no},
        {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, 1, prompt.yes},
    };
    SDL_MessageBoxData box{};
    box.flags = SDL_MESSAGEBOX_INFORMATION;
    box.window = window_;
    box.title = SDL_GetWindowTitle(window_);
    box.message = question;
    box.numbuttons = 2;
    box.buttons = buttons;
    // Only the yes button's id, 1, counts as yes; Escape yields 0.
    int chosen = 0;
    // On X11 the box needs the server's core fonts (xfonts-base under Xvfb); without them
    // SDL refuses, and the game goes on as after a "No".
    if (SDL_ShowMessageBox(&box, &chosen) != 0) {
        engine::logWarning("desktop host: cannot ask \"%s\" (%s); the game goes on", question, SDL_GetError());
        return false;
    }
    return chosen == 1;
}
