// What the game asks of the device itself: its two-letter language code, opening a web
// page in the browser, and a message box. Every call is made on the main thread and is
// fire and forget: nothing is read back but the language code.
// One set of services is current for the whole process. Until a platform installs its own
// (the desktop program installs DesktopDeviceServices), the current one is a quiet default:
// the language is "en", and pages and boxes are only written to the log.
// Only http: and https: addresses are opened, whatever the back end: openURL refuses
// anything else with one log line before the back end sees it.
#pragma once
#include <string>

namespace engine {

class DeviceServices {
public:
    virtual ~DeviceServices() = default;

    /// The device's language as two lower-case letters ("vi", "en", "ja", ...).
    virtual std::string languageCode() = 0;
    /// Opens url in the browser and returns at once; false (and one log line) when it
    /// is not an http: or https: address, which then goes nowhere.
    bool openURL(const std::string& url);
    /// Shows text under title; fire and forget.
    virtual void messageBox(const std::string& text, const std::string& title) = 0;

    /// The services the game's calls go to; never null.
    static DeviceServices& current();
    /// Makes services (not owned) the current ones; null restores the quiet default.
    static void setCurrent(DeviceServices* services);
    /// True while the quiet default is current.
    static bool isDefaultCurrent();

protected:
    /// Opens an address that openURL has already checked.
    virtual void openWebURL(const std::string& url) = 0;
};

}  // namespace engine
