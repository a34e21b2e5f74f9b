/*
 * Runs HTTP GET transfers one at a time on a worker thread and keeps the results until the owner
 * polls for them. start() puts a Job in queue_, run() takes it out and perform() carries it
 * through, and the response waits in finished_ for takeFinished(). mutex_ guards both containers
 * and stopping_; abort_ is atomic because the transfer reads it without the lock. After abortAll()
 * has joined the worker nothing restarts it, so a later start() leaves no trace.
 */
#include "engine/services/CurlHttpTransport.h"

#include <curl/curl.h>

namespace engine {

namespace {

// The first result is kept for the whole process, so a failed initialisation is not tried again by
// a later transport.
bool initialiseCurlOnce() {
    // Main thread, before any transfer thread exists: curl_global_init is not safe later.
    static const bool ok = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    return ok;
}

// Returning non-zero makes libcurl end the transfer with CURLE_ABORTED_BY_CALLBACK.
int onProgress(void* abortFlag, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    return static_cast<std::atomic<bool>*>(abortFlag)->load() ? 1 : 0;
}

struct BodySink {
    bool keep = false;
    std::string* body = nullptr;
};

size_t onBody(char* data, size_t size, size_t count, void* sinkPointer) {
    auto* sink = static_cast<BodySink*>(sinkPointer);
    const size_t n = size * count;
    if (!sink->keep) return n;  // nobody reads the reply: let it pass
    // The limit is 1,048,576 bytes: with 1,048,000 held, a chunk of 576 still fits, but one of 577
    // ends the transfer.
    if (sink->body->size() + n > CurlHttpTransport::kMaxBodyBytes) return 0;  // fails with a write error
    sink->body->append(data, n);
    return n;
}

HttpResponse failed(uint64_t id, const std::string& why) {
    HttpResponse r;
    r.transferId = id;
    r.error = why;
    return r;
}

}  // namespace

CurlHttpTransport::CurlHttpTransport() {
    if (!initialiseCurlOnce()) return;
    multi_ = curl_multi_init();
    if (!multi_) return;
    worker_ = std::thread([this] { run(); });
}

CurlHttpTransport::~CurlHttpTransport() {
    abortAll();
    if (multi_) curl_multi_cleanup(static_cast<CURLM*>(multi_));
}

void CurlHttpTransport::start(uint64_t id, const HttpRequest& request) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!worker_.joinable()) {
        // libcurl could not start (or this transport was aborted): the transfer fails at once.
        if (!stopping_) finished_.push_back(failed(id, "libcurl is not available"));
        return;
    }
    // The address is copied here, and whether to keep the body is decided now: a call-back set
    // after this point would receive an empty body.
    queue_.push_back(Job{id, request.getUrl(), request.hasResponseCallback()});
    wake_.notify_one();
}

std::vector<HttpResponse> CurlHttpTransport::takeFinished() {
    std::lock_guard<std::mutex> lock(mutex_);
    std::vector<HttpResponse> out;
    out.swap(finished_);
    return out;
}

void CurlHttpTransport::abortAll() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Changed under the lock, so the worker cannot test its wait condition, miss the change
        // and then sleep through the notification.
        stopping_ = true;
        queue_.clear();
        finished_.clear();
    }
    abort_ = true;
    wake_.notify_all();
    // Covers a second call, such as the destructor's after an explicit abort, and a transport
    // whose worker never started and whose multi_ may be null.
    if (!worker_.joinable()) return;
    // Wakes the thread if it waits in curl_multi_poll; remembered if it is not there yet.
    curl_multi_wakeup(static_cast<CURLM*>(multi_));
    worker_.join();
}

void CurlHttpTransport::run() {
    for (;;) {
        Job job;
        {
            std::unique_lock<std::mutex> lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
            if (stopping_) return;
            job = std::move(queue_.front());
            queue_.pop_front();
        }
        // Runs without the lock, so start() and takeFinished() on the main thread do not wait for
        // the network.
        HttpResponse response = perform(job);
        std::lock_guard<std::mutex> lock(mutex_);
        // abortAll() has already emptied finished_, so a result arriving after it must not be
        // added.
        if (stopping_) return;
        finished_.push_back(std::move(response));
    }
}

HttpResponse CurlHttpTransport::perform(const Job& job) {
    CURL* easy = curl_easy_init();
    if (!easy) return failed(job.id, "cannot make a libcurl handle");
    HttpResponse response;
    response.transferId = job.id;
    // libcurl writes through this pointer into response.body; both locals outlive the transfer
    // because the loop below ends before they do.
    BodySink sink{job.keepBody, &response.body};

    curl_easy_setopt(easy, CURLOPT_URL, job.url.c_str());
    curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, kConnectTimeoutMs);
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, kTotalTimeoutMs);
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    // Progress reports are off by default, and without them onProgress would never see abort_.
    curl_easy_setopt(easy, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(easy, CURLOPT_XFERINFOFUNCTION, onProgress);
    curl_easy_setopt(easy, CURLOPT_XFERINFODATA, &abort_);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, onBody);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &sink);
    // An abort during a name lookup must not wait for the lookup to give up.
    curl_easy_setopt(easy, CURLOPT_QUICK_EXIT, 1L);

    CURLM* multi = static_cast<CURLM*>(multi_);
    if (curl_multi_add_handle(multi, easy) != CURLM_OK) {
        curl_easy_cleanup(easy);
        return failed(job.id, "cannot start a libcurl transfer");
    }
    bool done = false;
    CURLcode result = CURLE_OK;
    while (!done) {
        int running = 0;
        if (curl_multi_perform(multi, &running) != CURLM_OK) {
            result = CURLE_FAILED_INIT;
            break;
        }
        int left = 0;
        // Messages are read before abort_ is tested, so a transfer that has just completed keeps
        // its own result.
        while (CURLMsg* message = curl_multi_info_read(multi, &left))
            if (message->msg == CURLMSG_DONE && message->easy_handle == easy) {
                result = message->data.result;
                done = true;
            }
        if (done) break;
        if (abort_) {
            result = CURLE_ABORTED_BY_CALLBACK;
            break;
        }
        if (curl_multi_poll(multi, nullptr, 0, 1000, nullptr) != CURLM_OK) {
            result = CURLE_FAILED_INIT;
            break;
        }
    }
    if (done && result == CURLE_OK) {
        // Any status counts as an answer: libcurl reports 500 as CURLE_OK too.
        long status = 0;
        curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
        response.finished = true;
        response.statusCode = status;
    } else {
        response.error = curl_easy_strerror(result);
        // A transfer can fail after part of the body has arrived; the partial text is dropped.
        response.body.clear();
    }
    // The easy handle must leave the multi handle before it is freed, since the next job uses the
    // same multi handle.
    curl_multi_remove_handle(multi, easy);
    curl_easy_cleanup(easy);
    return response;
}

}  // namespace engine
