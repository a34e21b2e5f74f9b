/*
 * Acts as the current host while it lives, playing out the life of a handle: a lookup opens a
 * numbered class reference, calls need it open, and a release closes it. Methods are owned by
 * methods_ and handles point into it, so entries are never erased while the bridge lives. A call
 * or release with a bad handle raises the misuse count but is still written to the events.
 */
#include "engine/services/RecordingHostBridge.h"

#include <algorithm>

#include "engine/base/EventLog.h"

namespace engine {

RecordingHostBridge::RecordingHostBridge()
    : previous_(HostBridge::isNullHostCurrent() ? nullptr : &HostBridge::current()) {
    HostBridge::setCurrent(this);
}

RecordingHostBridge::~RecordingHostBridge() { HostBridge::setCurrent(previous_); }

void RecordingHostBridge::addMethod(const std::string& classPath, const std::string& methodName,
                                    const std::string& signature) {
    // Each entry has its own allocation, so its address, used as the method id, survives growth of
    // the vector.
    methods_.push_back(std::make_unique<Method>(Method{classPath, methodName, signature, true}));
}

void RecordingHostBridge::addMethods(const std::string& classPath, const std::vector<std::string>& methodNames) {
    for (const auto& name : methodNames) addMethod(classPath, name);
}

void RecordingHostBridge::forgetMethods() {
    // Handles still open keep pointing at their entries, so retire them rather than free them.
    for (auto& m : methods_) m->known = false;
}

// Null arguments are read as empty strings. Class path, name and signature must all match exactly,
// and the lookup is recorded before the search, so a failed one shows too.
std::optional<HostMethod> RecordingHostBridge::lookupStaticMethod(const char* classPath, const char* methodName,
                                                                  const char* signature) {
    const std::string cls = classPath ? classPath : "";
    const std::string name = methodName ? methodName : "";
    const std::string sig = signature ? signature : "";
    record("host lookup " + cls + " " + name + " " + sig);
    for (const auto& m : methods_) {
        if (!m->known || m->classPath != cls || m->name != name || m->signature != sig) continue;
        // Each successful lookup gets a new number, even for the same method, so every handle
        // needs its own release. Counting from 1 keeps classRef from being null.
        const std::uintptr_t ref = nextRef_++;
        open_.push_back(ref);
        HostMethod handle;
        handle.env = this;
        handle.classRef = reinterpret_cast<void*>(ref);
        handle.methodId = m.get();
        return handle;
    }
    return std::nullopt;
}

void RecordingHostBridge::callStaticVoidMethod(const HostMethod& method) {
    const Method* m = methodOf(method);
    // A method retired by forgetMethods() can still be called through a handle opened earlier,
    // since only lookups test known.
    if (!m || !isOpen(method)) {
        ++misuse_;
        record("host call ?");
        return;
    }
    record("host call " + m->name);
}

void RecordingHostBridge::deleteLocalClassRef(const HostMethod& method) {
    record("host release");
    const auto ref = reinterpret_cast<std::uintptr_t>(method.classRef);
    auto it = std::find(open_.begin(), open_.end(), ref);
    if (method.env != this || it == open_.end()) {
        ++misuse_;
        return;
    }
    open_.erase(it);
}

// Compares whole event lines, so methods of the same name in different classes count together,
// misused calls ("host call ?") do not count, and clearEvents() resets the result.
int RecordingHostBridge::callCount(const std::string& methodName) const {
    const std::string wanted = "host call " + methodName;
    return static_cast<int>(std::count(events_.begin(), events_.end(), wanted));
}

void RecordingHostBridge::record(const std::string& event) {
    events_.push_back(event);
    recordEvent(event);
}

const RecordingHostBridge::Method* RecordingHostBridge::methodOf(const HostMethod& handle) const {
    if (handle.env != this) return nullptr;
    // Compares addresses without reading through methodId, so a handle with an unknown id gives
    // null.
    for (const auto& m : methods_)
        if (m.get() == handle.methodId) return m.get();
    return nullptr;
}

bool RecordingHostBridge::isOpen(const HostMethod& handle) const {
    const auto ref = reinterpret_cast<std::uintptr_t>(handle.classRef);
    return std::find(open_.begin(), open_.end(), ref) != open_.end();
}

}  // namespace engine
