/*
 * Stands in for the device services from construction to destruction, answering from a set
 * language code and writing each call to its own list and the event log.
 */
#include "engine/services/RecordingDeviceServices.h"

#include "engine/base/EventLog.h"

namespace engine {

// A null previous_ stands for the default services, and the destructor hands that null back to
// setCurrent().
RecordingDeviceServices::RecordingDeviceServices()
    : previous_(DeviceServices::isDefaultCurrent() ? nullptr : &DeviceServices::current()) {
    DeviceServices::setCurrent(this);
}

RecordingDeviceServices::~RecordingDeviceServices() { DeviceServices::setCurrent(previous_); }

std::string RecordingDeviceServices::languageCode() {
    record("device languageCode " + language_);
    return language_;
}

void RecordingDeviceServices::messageBox(const std::string& text, const std::string& title) {
    record("device messageBox " + title + "|" + text);
}

void RecordingDeviceServices::openWebURL(const std::string& url) {
    urls_.push_back(url);
    record("device openURL " + url);
}

// The language code and the lines already in the event log stay.
void RecordingDeviceServices::clear() {
    events_.clear();
    urls_.clear();
}

void RecordingDeviceServices::record(const std::string& event) {
    events_.push_back(event);
    recordEvent(event);
}

}  // namespace engine
