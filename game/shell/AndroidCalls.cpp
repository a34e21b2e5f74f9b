#include "game/shell/AndroidCalls.h"

#include "engine/services/HostBridge.h"

namespace {

const char* const kHostClass = BRIGHTFALL_HOST_CLASS;
const char* const kNoArgsNoResult = "()V";

void callHost(const char* methodName) {
    engine::HostBridge& host = engine::HostBridge::current();
    const auto method = host.lookupStaticMethod(kHostClass, methodName, kNoArgsNoResult);
    // A host without the method is not an error worth a line: the game goes on as if called.
    if (!method) return;
    host.callStaticVoidMethod(*method);
    host.deleteLocalClassRef(*method);
}

}  // namespace

void AndroidCalls::showBanner() { callHost("showBanner"); }

void AndroidCalls::hideBanner() { callHost("hideBanner"); }

// The host's method really is spelt "showInterstitital"; keep it, it is the contract.
void AndroidCalls::showInterstitital() { callHost("showInterstitital"); }

void AndroidCalls::alertOnClickBack() { callHost("clickBackOnMenuScene"); }
