/*
 * Takes the place of the network for HttpClient: start() notes the request and queues its id, the
 * test answers or fails the queued ids, and takeFinished() hands the responses over. An id moves
 * from waiting_ to answered_ once, so a second answer reaches only requests started since.
 */
#include "engine/services/RecordingHttpTransport.h"

#include "engine/base/EventLog.h"
#include "engine/services/HttpClient.h"

namespace engine {

RecordingHttpTransport::RecordingHttpTransport() : previous_(HttpClient::testTransport()) {
    // Drops any existing client, so that the next one is made with this transport installed.
    HttpClient::destroyInstance();
    HttpClient::setTestTransport(this);
}

RecordingHttpTransport::~RecordingHttpTransport() {
    // A client made while this was installed still points here.
    HttpClient::destroyInstance();
    HttpClient::setTestTransport(previous_);
}

void RecordingHttpTransport::start(uint64_t id, const HttpRequest& request) {
    requests_.push_back({request.getTag(), request.methodName(), request.getUrl()});
    record(std::string("http ") + request.methodName() + " " + request.getTag() + " " + request.getUrl());
    waiting_.push_back(id);
}

std::vector<HttpResponse> RecordingHttpTransport::takeFinished() {
    std::vector<HttpResponse> out;
    // The swap empties answered_, so each response is handed out once.
    out.swap(answered_);
    return out;
}

void RecordingHttpTransport::abortAll() {
    record("http abort");
    waiting_.clear();
    // Answers not yet collected are dropped along with the waiting requests.
    answered_.clear();
}

void RecordingHttpTransport::answerAll(long status, const std::string& body) {
    for (uint64_t id : waiting_) {
        HttpResponse r;
        r.transferId = id;
        r.finished = true;
        r.statusCode = status;
        r.body = body;
        answered_.push_back(r);
    }
    waiting_.clear();
}

void RecordingHttpTransport::failAll(const std::string& why) {
    for (uint64_t id : waiting_) {
        HttpResponse r;
        r.transferId = id;
        // finished and statusCode keep their defaults; only the error text is filled in.
        r.error = why;
        answered_.push_back(r);
    }
    waiting_.clear();
}

// Waiting requests are kept and can still be answered.
void RecordingHttpTransport::clear() {
    requests_.clear();
    events_.clear();
}

void RecordingHttpTransport::record(const std::string& event) {
    events_.push_back(event);
    recordEvent(event);
}

}  // namespace engine
