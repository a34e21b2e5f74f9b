// What the shared HTTP client hands its checked requests to. The client owns a libcurl
// transport unless a test has installed another one (RecordingHttpTransport). Every call
// comes from the main thread; a transport copies what it needs from the request and never
// touches the request (or any other reference-counted object) from another thread.
#pragma once
#include <cstdint>
#include <vector>

#include "engine/services/HttpRequest.h"
#include "engine/services/HttpResponse.h"

namespace engine {

class HttpTransport {
public:
    virtual ~HttpTransport() = default;

    /// Queues request as transfer id and returns at once; its address is already checked.
    virtual void start(uint64_t id, const HttpRequest& request) = 0;
    /// The transfers that have ended since the last call, in the order they ended.
    virtual std::vector<HttpResponse> takeFinished() = 0;
    /// Drops the queued transfers and aborts the running one; returns once none runs.
    /// A client calls it when it is destroyed, and starts nothing more on it after that.
    virtual void abortAll() = 0;
};

}  // namespace engine
