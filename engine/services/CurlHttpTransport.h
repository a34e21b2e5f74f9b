// The real HTTP transport: one background thread that sends queued requests one after
// another with libcurl. curl_global_init runs once per process, on the main thread,
// before the first such thread starts. Each transfer gets its own easy handle, with
// signals off (the thread must never take the process's SIGALRM), a 5 s connect timeout,
// a 10 s total timeout and no protocol but http and https, redirects included.
// The thread drives the handle through a multi handle, so that abortAll() can wake it out
// of a wait at once: the abort flag is then seen by the transfer's progress call-back
// and the thread ends within milliseconds, not after a network timeout.
// The thread touches only what this object owns and is joined before it is freed.
#pragma once
#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>
#include <thread>

#include "engine/services/HttpTransport.h"

namespace engine {

class CurlHttpTransport : public HttpTransport {
public:
    /// Longest wait for a connection, in milliseconds.
    static constexpr long kConnectTimeoutMs = 5000;
    /// Longest time one transfer may take, in milliseconds.
    static constexpr long kTotalTimeoutMs = 10000;
    /// Largest reply kept for a call-back; a longer one fails the transfer.
    static constexpr size_t kMaxBodyBytes = 1 << 20;

    /// Initialises libcurl (once per process) and starts the transfer thread.
    CurlHttpTransport();
    /// Aborts whatever is left and joins the thread.
    ~CurlHttpTransport() override;
    CurlHttpTransport(const CurlHttpTransport&) = delete;
    CurlHttpTransport& operator=(const CurlHttpTransport&) = delete;

    /// Queues the transfer for the thread.
    void start(uint64_t id, const HttpRequest& request) override;
    /// The transfers the thread has ended since the last call.
    std::vector<HttpResponse> takeFinished() override;
    /// Drops the queue, aborts the running transfer and joins the thread.
    void abortAll() override;

private:
    struct Job {
        uint64_t id = 0;
        std::string url;
        bool keepBody = false;
    };

    void run();
    HttpResponse perform(const Job& job);

    void* multi_ = nullptr;  // CURLM*, made and freed on the main thread
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Job> queue_;
    std::vector<HttpResponse> finished_;
    bool stopping_ = false;
    std::atomic<bool> abort_{false};
    std::thread worker_;
};

}  // namespace engine
