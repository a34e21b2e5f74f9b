// Holds chosen background decodes at the door until the test opens it, so that tests can
// make a decode as slow as they like without waiting on the clock: the worker that picks
// up a held file tells the gate, then waits for it to open.
#pragma once
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <set>
#include <string>

namespace testenv {

class DecodeGate {
public:
    /// Holds every decode of a file whose path contains part (several gates may not coexist).
    explicit DecodeGate(std::string part);
    /// Opens the gate and waits for the decoder to go idle, then removes the hook.
    ~DecodeGate();
    DecodeGate(const DecodeGate&) = delete;
    DecodeGate& operator=(const DecodeGate&) = delete;

    /// True once a worker holds a decode of a file whose path contains part, waiting up to cap.
    bool waitUntilHeld(std::chrono::milliseconds cap = std::chrono::seconds(20));
    /// Lets every held decode, and every later one, go on.
    void open();

private:
    std::string part_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::set<std::string> held_;
    bool open_ = false;
};

/// Waits (up to a generous cap) until the background decoder has nothing queued or running.
bool waitForDecodes();

}  // namespace testenv
