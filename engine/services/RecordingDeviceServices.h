// Device services for tests: the language code is whatever the test sets ("en" at first),
// and every call is recorded, in order, in its own list and in the engine's event log:
//   "device languageCode <code>"
//   "device openURL <url>"              (only addresses that passed the check)
//   "device messageBox <title>|<text>"
#pragma once
#include <string>
#include <vector>

#include "engine/services/DeviceServices.h"

namespace engine {

class RecordingDeviceServices : public DeviceServices {
public:
    /// Makes itself the current services while it lives.
    RecordingDeviceServices();
    /// Gives the current services back to the ones that were current before.
    ~RecordingDeviceServices() override;
    RecordingDeviceServices(const RecordingDeviceServices&) = delete;
    RecordingDeviceServices& operator=(const RecordingDeviceServices&) = delete;

    /// Sets the code languageCode() answers with.
    void setLanguageCode(const std::string& code) { language_ = code; }
    /// Records the question and answers with the code set.
    std::string languageCode() override;
    /// Records the box.
    void messageBox(const std::string& text, const std::string& title) override;

    /// Every call so far, in order.
    const std::vector<std::string>& events() const { return events_; }
    /// The addresses opened so far, in order.
    const std::vector<std::string>& openedUrls() const { return urls_; }
    /// Forgets the calls recorded so far.
    void clear();

protected:
    /// Records the address.
    void openWebURL(const std::string& url) override;

private:
    void record(const std::string& event);

    DeviceServices* previous_;
    std::string language_ = "en";
    std::vector<std::string> events_;
    std::vector<std::string> urls_;
};

}  // namespace engine
