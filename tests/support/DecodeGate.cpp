/*
 * Makes chosen background decodes wait in a hook on the decoder's side, with one mutex and
 * condition variable carrying both signals: held, for the test, and open, for the worker.
 */
#include "support/DecodeGate.h"

#include "engine/io/BackgroundDecoder.h"

namespace testenv {

DecodeGate::DecodeGate(std::string part) : part_(std::move(part)) {
    engine::BackgroundDecoder::instance().setBeforeDecodeHook([this](const std::string& path) {
        if (path.find(part_) == std::string::npos) return;
        std::unique_lock<std::mutex> lock(mutex_);
        held_.insert(path);
        changed_.notify_all();
        changed_.wait(lock, [this] { return open_; });
    });
}

DecodeGate::~DecodeGate() {
    // Opening comes first, or the held workers could never go idle; the hook captures this, so it
    // is removed before the members go.
    open();
    waitForDecodes();
    engine::BackgroundDecoder::instance().setBeforeDecodeHook({});
}

bool DecodeGate::waitUntilHeld(std::chrono::milliseconds cap) {
    std::unique_lock<std::mutex> lock(mutex_);
    return changed_.wait_for(lock, cap, [this] { return !held_.empty(); });
}

void DecodeGate::open() {
    std::lock_guard<std::mutex> lock(mutex_);
    open_ = true;
    changed_.notify_all();
}

bool waitForDecodes() { return engine::BackgroundDecoder::instance().waitUntilIdle(std::chrono::seconds(30)); }

}  // namespace testenv
