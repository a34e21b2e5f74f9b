// A host for tests: it knows the static methods a test gives it and writes every lookup,
// call and release, in order, to its own list and to the engine's event log, where they
// sit between the scene replacements and audio calls of the same run:
//   "host lookup <class path> <method> <signature>"  (for every lookup, found or not)
//   "host call <method>"
//   "host release"
// It also counts what a real host would punish: class references never released, and
// calls or releases made with a handle that is unknown or already released.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/services/HostBridge.h"

namespace engine {

class RecordingHostBridge : public HostBridge {
public:
    /// Makes itself the current host while it lives; it knows no method until told.
    RecordingHostBridge();
    /// Gives the current host back to the one that was current before.
    ~RecordingHostBridge() override;
    RecordingHostBridge(const RecordingHostBridge&) = delete;
    RecordingHostBridge& operator=(const RecordingHostBridge&) = delete;

    /// Lets lookups of that static method succeed from now on.
    void addMethod(const std::string& classPath, const std::string& methodName,
                   const std::string& signature = "()V");
    /// Lets lookups of these "()V" methods of one class succeed.
    void addMethods(const std::string& classPath, const std::vector<std::string>& methodNames);
    /// Forgets every method, so that every later lookup fails.
    void forgetMethods();

    /// Records the lookup; a handle only for a method that was added.
    std::optional<HostMethod> lookupStaticMethod(const char* classPath, const char* methodName,
                                                 const char* signature) override;
    /// Records the call of the handle's method.
    void callStaticVoidMethod(const HostMethod& method) override;
    /// Records the release and closes the handle's class reference.
    void deleteLocalClassRef(const HostMethod& method) override;

    /// Every lookup, call and release so far, in order.
    const std::vector<std::string>& events() const { return events_; }
    /// Forgets the events (not the methods, nor the open references).
    void clearEvents() { events_.clear(); }
    /// How many times the method of that name was called.
    int callCount(const std::string& methodName) const;
    /// Class references handed out and not yet released.
    int openClassRefs() const { return static_cast<int>(open_.size()); }
    /// Calls and releases made with a handle that was unknown or already released.
    int misuseCount() const { return misuse_; }

private:
    struct Method {
        std::string classPath;
        std::string name;
        std::string signature;
        bool known;
    };

    void record(const std::string& event);
    const Method* methodOf(const HostMethod& handle) const;
    bool isOpen(const HostMethod& handle) const;

    HostBridge* previous_;  // null when the null host was current
    std::vector<std::unique_ptr<Method>> methods_;
    std::vector<std::uintptr_t> open_;
    std::uintptr_t nextRef_ = 1;
    std::vector<std::string> events_;
    int misuse_ = 0;
};

}  // namespace engine
