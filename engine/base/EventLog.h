// An ordered log of notable engine events for tests: sheets added and removed, textures
// removed, purges, host calls, scene replacement requests, audio calls. Nothing is kept
// unless a test installs a recorder, so the game pays nothing for it.
#pragma once
#include <string>
#include <vector>

namespace engine {

class EventRecorder {
public:
    EventRecorder();
    ~EventRecorder();
    EventRecorder(const EventRecorder&) = delete;
    EventRecorder& operator=(const EventRecorder&) = delete;
    /// Every event recorded while this recorder was installed, in order.
    const std::vector<std::string>& events() const { return events_; }
    /// The events that start with prefix, in order.
    std::vector<std::string> eventsStartingWith(const std::string& prefix) const;
    /// Number of events equal to text.
    int count(const std::string& text) const;
    /// Forgets the events recorded so far.
    void clear() { events_.clear(); }
    /// Appends one event (recordEvent does this for the installed recorder).
    void add(const std::string& event) { events_.push_back(event); }

private:
    EventRecorder* previous_;
    std::vector<std::string> events_;
};

/// Appends event to the installed recorder, if any.
void recordEvent(const std::string& event);
/// True when a recorder is installed (callers skip building costly texts otherwise).
bool eventRecordingOn();

}  // namespace engine
