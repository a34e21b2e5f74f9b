#include "engine/services/DeviceServices.h"

#include "engine/base/Log.h"
#include "engine/services/WebUrl.h"

namespace engine {

namespace {

// Until a platform says otherwise there is no browser and no screen to show a box on.
class QuietDeviceServices : public DeviceServices {
public:
    std::string languageCode() override { return "en"; }
    void messageBox(const std::string& text, const std::string& title) override {
        log("message box \"%s\": %s", title.c_str(), text.c_str());
    }

protected:
    void openWebURL(const std::string& url) override { log("no browser to open %s", url.c_str()); }
};

QuietDeviceServices& quietServices() {
    static QuietDeviceServices services;
    return services;
}

DeviceServices* g_current = nullptr;

}  // namespace

bool DeviceServices::openURL(const std::string& url) {
    if (!isWebUrl(url)) {
        // Not echoed: a refused address may carry control characters or a whole script.
        log("not opening an address that is not http: or https:");
        return false;
    }
    openWebURL(url);
    return true;
}

DeviceServices& DeviceServices::current() { return g_current ? *g_current : quietServices(); }

void DeviceServices::setCurrent(DeviceServices* services) { g_current = services; }

bool DeviceServices::isDefaultCurrent() { return g_current == nullptr; }

}  // namespace engine
