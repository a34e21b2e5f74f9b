// The shared asynchronous HTTP client. It is made on first use and lives until
// destroyInstance(); the next getInstance() makes a new one. send() takes a reference to
// the request and returns at once; the transfer runs on the client's one background
// thread, and the reference is dropped on the main thread once the transfer has ended.
// Every finished transfer writes one log line with its status code, 500 included; a
// failed one writes one line with the reason. Addresses never reach the log.
// Main thread only, except for what the transport does inside itself.
//
// Finished transfers are handed back at the end of every frame (the director's frame-end
// hook), where the requests' optional call-backs run.
#pragma once
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>

#include "engine/base/RefPtr.h"
#include "engine/services/HttpRequest.h"
#include "engine/services/HttpTransport.h"

namespace engine {

class HttpClient {
public:
    /// The shared client, made (with a libcurl transport, or the installed test one) on first use.
    static HttpClient* getInstance();
    /// Drops every queued request, aborts the running transfer and frees the client; no
    /// call-back runs. Returns within milliseconds, whatever the network does.
    static void destroyInstance();
    /// True while a shared client exists (asking does not make one).
    static bool hasInstance();
    /// Hands the shared client's ended transfers to their requests; nothing when none
    /// exists. The director calls it at the end of every frame.
    static void dispatchFinished();

    /// Makes clients created from now on use transport (not owned) instead of libcurl;
    /// null goes back to libcurl. Tests use RecordingHttpTransport, which does this itself.
    static void setTestTransport(HttpTransport* transport);
    /// The test transport installed, or null.
    static HttpTransport* testTransport();

    /// Sends request (retained until its transfer ends); an address that is not http: or
    /// https:, or a null request, is refused with one log line and nothing is kept.
    void send(HttpRequest* request);
    /// Requests sent whose transfer has not ended yet.
    size_t pendingCount() const { return pending_.size(); }

    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

private:
    HttpClient();
    ~HttpClient();
    void deliver(const HttpResponse& response);

    std::unique_ptr<HttpTransport> ownTransport_;
    HttpTransport* transport_ = nullptr;
    std::map<uint64_t, RefPtr<HttpRequest>> pending_;
    uint64_t nextId_ = 1;
};

}  // namespace engine
