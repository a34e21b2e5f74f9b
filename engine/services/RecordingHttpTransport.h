// The HTTP transport for tests: nothing goes on the network. It installs itself for the
// shared client while it lives (clients made from then on send to it), and records every
// request it is given, in order, with its tag, method and address, in its own list and in
// the engine's event log:
//   "http GET <tag> <url>"  (a request sent)
//   "http abort"            (the client that used it was destroyed; queued ones dropped)
// Recorded requests stay unanswered until a test calls answerAll or failAll; the answers
// then reach the client at the end of the next frame, like real ones.
#pragma once
#include <string>
#include <vector>

#include "engine/services/HttpTransport.h"

namespace engine {

/// One request as the transport saw it.
struct RecordedHttpRequest {
    std::string tag;
    std::string method;
    std::string url;
    /// True when tag, method and address are all equal.
    bool operator==(const RecordedHttpRequest& o) const {
        return tag == o.tag && method == o.method && url == o.url;
    }
};

class RecordingHttpTransport : public HttpTransport {
public:
    /// Destroys any shared client (so the next one uses this transport) and installs itself.
    RecordingHttpTransport();
    /// Destroys the shared client that uses it and restores the transport installed before.
    ~RecordingHttpTransport() override;
    RecordingHttpTransport(const RecordingHttpTransport&) = delete;
    RecordingHttpTransport& operator=(const RecordingHttpTransport&) = delete;

    /// Records the request; it waits for an answer.
    void start(uint64_t id, const HttpRequest& request) override;
    /// The answers given since the last call.
    std::vector<HttpResponse> takeFinished() override;
    /// Records "http abort" and forgets the waiting requests and answers.
    void abortAll() override;

    /// Answers every waiting request with status (a finished transfer) and body.
    void answerAll(long status, const std::string& body = "");
    /// Fails every waiting request with the reason why.
    void failAll(const std::string& why);

    /// Every request recorded so far, in order (aborted ones too).
    const std::vector<RecordedHttpRequest>& requests() const { return requests_; }
    /// The event lines recorded so far, in order.
    const std::vector<std::string>& events() const { return events_; }
    /// Requests waiting for an answer.
    size_t waitingCount() const { return waiting_.size(); }
    /// Forgets the records (not the waiting requests).
    void clear();

private:
    void record(const std::string& event);

    HttpTransport* previous_;
    std::vector<RecordedHttpRequest> requests_;
    std::vector<std::string> events_;
    std::vector<uint64_t> waiting_;
    std::vector<HttpResponse> answered_;
};

}  // namespace engine
