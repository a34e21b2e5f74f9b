// Picture files decoded on a few worker threads, so that a screen's pictures are ready
// before it is shown instead of being decoded in the frame that first draws them.
//
// The caller (the main thread) starts a decode and gets a ticket; the result comes back
// through takeFinished, or at once through wait, and nothing else. The workers only run
// decodeImageQuietly on a path they were given: they log nothing and touch no engine
// state, so the caller never needs a lock. Results are handed back in ticket order.
#pragma once
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/io/Image.h"

namespace engine {

class BackgroundDecoder {
public:
    using Ticket = uint64_t;
    struct Finished {
        Ticket ticket = 0;
        DecodeResult result;
    };

    /// The decoder of the process; its workers are started on the first decode and
    /// joined when the process ends.
    static BackgroundDecoder& instance();
    ~BackgroundDecoder();
    BackgroundDecoder(const BackgroundDecoder&) = delete;
    BackgroundDecoder& operator=(const BackgroundDecoder&) = delete;

    /// Queues a decode of the file at fullPath into pixels of order; the ticket (never 0).
    Ticket start(const std::string& fullPath, PixelOrder order);
    /// The decodes finished since the last call, in ticket order; each is handed back once.
    std::vector<Finished> takeFinished();
    /// The result of ticket, waiting for it (and decoding it on this thread when no worker
    /// has begun it); it is not handed back by takeFinished. An unknown ticket gives an
    /// error result.
    DecodeResult wait(Ticket ticket);
    /// Forgets ticket: a queued decode is dropped, a running one's result thrown away.
    void cancel(Ticket ticket);
    /// Decodes started and not yet handed back or cancelled.
    size_t outstanding() const;
    /// True once no decode is queued or running, waiting up to cap for that (tests).
    bool waitUntilIdle(std::chrono::milliseconds cap);

    /// Runs hook on the worker, with the file's path, before each decode a worker makes
    /// (tests slow or hold a decode with it); an empty hook removes it.
    void setBeforeDecodeHook(std::function<void(const std::string&)> hook);
    /// Number of worker threads used (fixed once the first decode has started them).
    int workerCount() const { return workerCount_; }

private:
    struct Job {
        Ticket ticket = 0;
        std::string path;
        PixelOrder order = PixelOrder::RGBA;
    };

    BackgroundDecoder();
    void startWorkers();
    void work();

    const int workerCount_;
    mutable std::mutex mutex_;
    std::condition_variable workAvailable_;
    std::condition_variable jobDone_;
    std::deque<Job> queue_;
    std::unordered_set<Ticket> running_;
    std::unordered_set<Ticket> cancelled_;  // running, result to be thrown away
    std::unordered_map<Ticket, DecodeResult> done_;
    std::vector<std::thread> workers_;
    std::function<void(const std::string&)> hook_;
    Ticket next_ = 1;
    bool stopping_ = false;
};

}  // namespace engine
