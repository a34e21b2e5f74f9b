/*
 * Resolves static Java methods into handles and calls them through those handles. A lookup packs
 * the thread's environment, a local class reference and the method ID into one handle; the call
 * and the release unpack them again. Both the environment and a local reference belong to one
 * thread, so a handle must be called and then released on the thread that looked it up.
 */
#include "platform/android/JniHostBridge.h"

#include "engine/base/Log.h"

namespace engine {

namespace {

JNIEnv* envOf(const HostMethod& method) { return static_cast<JNIEnv*>(method.env); }
jclass classOf(const HostMethod& method) { return static_cast<jclass>(method.classRef); }
jmethodID idOf(const HostMethod& method) { return static_cast<jmethodID>(method.methodId); }

}  // namespace

JniHostBridge::JniHostBridge(JavaVM* vm) : vm_(vm) {}

std::optional<HostMethod> JniHostBridge::lookupStaticMethod(const char* classPath, const char* methodName,
                                                            const char* signature) {
    if (!vm_ || !classPath || !methodName || !signature) return std::nullopt;
    JNIEnv* env = nullptr;
    if (vm_->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6) != JNI_OK || !env) return std::nullopt;
    // Someone else's exception is theirs to handle; any JNI call made over it is undefined.
    if (env->ExceptionCheck()) return std::nullopt;

    jclass cls = env->FindClass(classPath);
    if (!cls) {
        env->ExceptionClear();  // NoClassDefFoundError
        return std::nullopt;
    }
    jmethodID id = env->GetStaticMethodID(cls, methodName, signature);
    if (!id) {
        env->ExceptionClear();  // NoSuchMethodError, or the class's initialiser threw
        // The caller gets no handle on this path, so the class reference has to be released here.
        env->DeleteLocalRef(cls);
        return std::nullopt;
    }
    // The map holds its own copy of the name, so methodName need not outlive the lookup. An ID
    // already present keeps its entry.
    names_.emplace(id, methodName);

    HostMethod method;
    method.env = env;
    // The local reference passes to the caller with the handle and stays held until
    // deleteLocalClassRef.
    method.classRef = cls;
    method.methodId = id;
    return method;
}

void JniHostBridge::callStaticVoidMethod(const HostMethod& method) {
    JNIEnv* env = envOf(method);
    env->CallStaticVoidMethod(classOf(method), idOf(method));
    if (!env->ExceptionCheck()) return;
    env->ExceptionClear();
    auto it = names_.find(idOf(method));
    warn(WarningKind::Other, "host method %s threw; the exception was cleared",
         it != names_.end() ? it->second.c_str() : "?");
}

void JniHostBridge::deleteLocalClassRef(const HostMethod& method) { envOf(method)->DeleteLocalRef(classOf(method)); }

void installJniHostBridge(JavaVM* vm) {
    // Never freed, like the JVM it talks to: no exit-time code may find it gone.
    static JniHostBridge* host = nullptr;
    delete host;
    host = new JniHostBridge(vm);
    HostBridge::setCurrent(host);
}

}  // namespace engine
