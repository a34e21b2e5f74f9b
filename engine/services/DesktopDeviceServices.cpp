/*
 * Answers language, message-box and web-page requests through environment variables, SDL and a
 * spawned xdg-open. The object makes itself current on construction and hands back to its
 * predecessor on destruction. Each command started is kept in children_ until waitpid has
 * collected it: without blocking at every new page, in collectEnded() and in the destructor, and
 * with blocking in waitForChildren().
 */
#include "engine/services/DesktopDeviceServices.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include <SDL.h>

#include "engine/base/Log.h"

extern char** environ;

namespace engine {

DesktopDeviceServices::DesktopDeviceServices()
    : previous_(DeviceServices::isDefaultCurrent() ? nullptr : &DeviceServices::current()) {
    DeviceServices::setCurrent(this);
}

DesktopDeviceServices::~DesktopDeviceServices() {
    reapEnded();
    // Services made current after this object stay in place; only its own registration is undone.
    if (&DeviceServices::current() == this) DeviceServices::setCurrent(previous_);
}

std::string DesktopDeviceServices::languageFromEnvironment(const Environment& environment) {
    const char* locale = nullptr;
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = environment ? environment(name) : nullptr;
        // The first non-empty value decides even when it names no language: LC_ALL=C with
        // LANG=vi_VN gives "en".
        if (value && *value) {
            locale = value;
            break;
        }
    }
    if (!locale) return "en";
    // language[_territory][.codeset][@modifier]; "C.UTF-8" and "POSIX" name no language.
    size_t n = 0;
    while (locale[n] && std::isalpha(static_cast<unsigned char>(locale[n]))) ++n;
    const char end = locale[n];
    // For "vi_VN.UTF-8" n is 2 and end is '_', so the code is "vi"; "POSIX" has n = 5 and gives
    // "en".
    if (n != 2 || (end != '\0' && end != '_' && end != '.' && end != '@' && end != '-')) return "en";
    std::string code;
    for (size_t i = 0; i < 2; ++i) code += char(std::tolower(static_cast<unsigned char>(locale[i])));
    return code;
}

std::string DesktopDeviceServices::languageCode() {
    return languageFromEnvironment([](const char* name) { return static_cast<const char*>(std::getenv(name)); });
}

void DesktopDeviceServices::messageBox(const std::string& text, const std::string& title) {
    if (shower_) {
        shower_(text, title);
    } else if (window_) {
        // On X11 the box needs the server's core fonts; without them SDL refuses at once.
        if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, title.c_str(), text.c_str(), window_) != 0)
            logWarning("cannot show the message box (%s): %s", SDL_GetError(), text.c_str());
    } else {
        log("message box \"%s\": %s", title.c_str(), text.c_str());
        // Nothing blocked the loop, so the box-closed handler is not run.
        return;
    }
    // The box held the loop; the frame after it must not be stepped by that time.
    if (onBoxClosed_) onBoxClosed_();
}

void DesktopDeviceServices::openWebURL(const std::string& url) {
    reapEnded();
    // The address is one argument of its own: no shell ever reads it.
    char program[] = "xdg-open";
    // A copy, since argv takes pointers to writable characters and url is const.
    std::string address = url;
    char* argv[] = {program, address.data(), nullptr};
    // What xdg-open and the browser print is theirs, not the game's: it goes nowhere.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int rc = posix_spawnp(&pid, program, &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) {
        // posix_spawnp returns the error number instead of setting errno, so rc is what strerror
        // gets.
        logWarning("cannot start xdg-open to open a web page (%s)", std::strerror(rc));
        return;
    }
    children_.push_back({pid, url});
    log("opening %s", url.c_str());
}

void DesktopDeviceServices::collectEnded() { reapEnded(); }

void DesktopDeviceServices::reportEnd(const Child& child, int status) {
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return;
    // WEXITSTATUS holds only after a normal exit and WTERMSIG only after a signal, so the two
    // endings are told apart first.
    if (WIFEXITED(status))
        logWarning("cannot open %s: xdg-open ended with status %d", child.url.c_str(), WEXITSTATUS(status));
    else
        logWarning("cannot open %s: xdg-open was stopped by signal %d", child.url.c_str(), WTERMSIG(status));
}

void DesktopDeviceServices::reapEnded() {
    std::vector<Child> running;
    for (const Child& child : children_) {
        int status = 0;
        const pid_t r = waitpid(child.pid, &status, WNOHANG);
        // A result of 0 means still running, and an interrupted call is tried again at the next
        // reap. Another error, such as a child already collected elsewhere, drops the entry
        // without a warning.
        if (r == 0 || (r < 0 && errno == EINTR)) running.push_back(child);
        else if (r == child.pid) reportEnd(child, status);
    }
    children_.swap(running);
}

void DesktopDeviceServices::waitForChildren() {
    for (const Child& child : children_) {
        int status = 0;
        pid_t r;
        // A signal can interrupt the blocking wait, which then starts again for the same child.
        while ((r = waitpid(child.pid, &status, 0)) < 0 && errno == EINTR) {
        }
        if (r == child.pid) reportEnd(child, status);
    }
    children_.clear();
}

}  // namespace engine
