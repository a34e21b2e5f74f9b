#include "engine/services/HostBridge.h"

namespace engine {

namespace {

// The desktop's host until a window gives it something to show: it knows no method.
class NullHostBridge : public HostBridge {
public:
    std::optional<HostMethod> lookupStaticMethod(const char*, const char*, const char*) override {
        return std::nullopt;
    }
    void callStaticVoidMethod(const HostMethod&) override {}
    void deleteLocalClassRef(const HostMethod&) override {}
};

NullHostBridge& nullHost() {
    static NullHostBridge host;
    return host;
}

// Main thread only, like every host call.
HostBridge* g_current = nullptr;

}  // namespace

HostBridge& HostBridge::current() { return g_current ? *g_current : nullHost(); }

void HostBridge::setCurrent(HostBridge* host) { g_current = host; }

bool HostBridge::isNullHostCurrent() { return g_current == nullptr; }

}  // namespace engine
