/*
 * Passes each event to the recorder installed last, and drops it when there is none.
 */
#include "engine/base/EventLog.h"

namespace engine {

namespace {
EventRecorder* g_recorder = nullptr;
}

// Recorders nest: each remembers the one before and puts it back when destroyed, so they must be
// destroyed in reverse order of creation.
EventRecorder::EventRecorder() : previous_(g_recorder) { g_recorder = this; }

EventRecorder::~EventRecorder() { g_recorder = previous_; }

std::vector<std::string> EventRecorder::eventsStartingWith(const std::string& prefix) const {
    std::vector<std::string> out;
    for (const auto& e : events_)
        if (e.compare(0, prefix.size(), prefix) == 0) out.push_back(e);
    return out;
}

int EventRecorder::count(const std::string& text) const {
    int n = 0;
    for (const auto& e : events_)
        if (e == text) ++n;
    return n;
}

void recordEvent(const std::string& event) {
    if (g_recorder) g_recorder->add(event);
}

bool eventRecordingOn() { return g_recorder != nullptr; }

}  // namespace engine
