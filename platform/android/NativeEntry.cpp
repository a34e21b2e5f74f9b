#include "platform/android/NativeEntry.h"

#include "engine/base/Log.h"
#include "engine/services/HostBridge.h"
#include "platform/android/JniHostBridge.h"

namespace {
void (*g_delegateFactory)() = &createApplicationDelegate;
}

void setApplicationDelegateFactory(void (*factory)()) {
    g_delegateFactory = factory ? factory : &createApplicationDelegate;
}

extern "C" JNIEXPORT void JNICALL brightfall_native_entry(JNIEnv* env, jobject /*activity*/) {
    engine::logPriority(engine::LogPriority::Debug, "main", "%s", __func__);
    // The launch shows the banner, so the host must be reachable before the delegate exists.
    JavaVM* vm = nullptr;
    if (env && engine::HostBridge::isNullHostCurrent() && env->GetJavaVM(&vm) == JNI_OK)
        engine::installJniHostBridge(vm);
    g_delegateFactory();
}
