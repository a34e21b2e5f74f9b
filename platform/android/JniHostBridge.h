// The host bridge over JNI: static methods of the app's Java classes, found by class path,
// name and signature in the JVM the bridge is given, on the calling thread's environment.
// Java exceptions never escape into the game: a failed lookup clears its own exception
// and reports nothing; a host method that throws has its exception cleared with one
// engine warning, since a pending exception would break the next JNI call.
#pragma once
#include <jni.h>

#include <map>
#include <string>

#include "engine/services/HostBridge.h"

namespace engine {

class JniHostBridge : public HostBridge {
public:
    /// A bridge into vm (not owned); every lookup fails on threads not attached to it.
    explicit JniHostBridge(JavaVM* vm);

    /// FindClass then GetStaticMethodID; nothing pending or held when either fails.
    std::optional<HostMethod> lookupStaticMethod(const char* classPath, const char* methodName,
                                                 const char* signature) override;
    /// CallStaticVoidMethod, clearing whatever the method threw.
    void callStaticVoidMethod(const HostMethod& method) override;
    /// DeleteLocalRef of the looked-up class.
    void deleteLocalClassRef(const HostMethod& method) override;

private:
    JavaVM* vm_;
    std::map<jmethodID, std::string> names_;  // for the warning when a method throws
};

/// Makes a process-wide JniHostBridge over vm the current host.
void installJniHostBridge(JavaVM* vm);

}  // namespace engine
