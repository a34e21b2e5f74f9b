// The engine's bridge to its host: on a phone, the app's activity, reached through its
// static methods by class path, method name and signature. A lookup either yields a
// handle (host environment, a local reference to the class, the method's identifier) or
// fails; a failed lookup leaves nothing to call and nothing to release. Calls are fire and
// forget, made on the main thread, and nothing is ever read back.
// One host is current for the whole process. Until a platform installs its own, the
// current host is a null host whose lookups always fail, so every host call is a no-op.
#pragma once
#include <optional>

namespace engine {

/// What a successful lookup hands back; the fields are opaque to everyone but the host.
struct HostMethod {
    void* env = nullptr;       ///< the host environment the method was found in
    void* classRef = nullptr;  ///< a local reference to the class, freed by deleteLocalClassRef
    void* methodId = nullptr;  ///< the host's identifier of the method
};

class HostBridge {
public:
    virtual ~HostBridge() = default;

    /// Finds a static method; on failure nothing is left pending, allocated or reported.
    virtual std::optional<HostMethod> lookupStaticMethod(const char* classPath, const char* methodName,
                                                         const char* signature) = 0;
    /// Calls a method found by lookupStaticMethod with no arguments and no result.
    virtual void callStaticVoidMethod(const HostMethod& method) = 0;
    /// Frees the local class reference of a successful lookup; call it once per handle.
    virtual void deleteLocalClassRef(const HostMethod& method) = 0;

    /// The host the game's calls go to; never null.
    static HostBridge& current();
    /// Makes host (not owned) the current one; null restores the null host.
    static void setCurrent(HostBridge* host);
    /// True while the null host is current.
    static bool isNullHostCurrent();
};

}  // namespace engine
