#include "engine/services/HttpClient.h"

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/services/CurlHttpTransport.h"
#include "engine/services/WebUrl.h"

namespace engine {

namespace {

HttpClient* g_instance = nullptr;
HttpTransport* g_testTransport = nullptr;

void hookIntoFrames() {
    // Hooks outlive director resets, so one registration serves every client of the process.
    static bool hooked = false;
    if (hooked) return;
    hooked = true;
    Director::getInstance()->addFrameEndHook([] { HttpClient::dispatchFinished(); });
}

}  // namespace

HttpClient* HttpClient::getInstance() {
    if (!g_instance) {
        hookIntoFrames();
        g_instance = new HttpClient();
    }
    return g_instance;
}

void HttpClient::destroyInstance() {
    HttpClient* client = g_instance;
    g_instance = nullptr;
    delete client;
}

bool HttpClient::hasInstance() { return g_instance != nullptr; }

void HttpClient::setTestTransport(HttpTransport* transport) { g_testTransport = transport; }

HttpTransport* HttpClient::testTransport() { return g_testTransport; }

HttpClient::HttpClient() {
    if (g_testTransport) {
        transport_ = g_testTransport;
    } else {
        ownTransport_ = std::make_unique<CurlHttpTransport>();
        transport_ = ownTransport_.get();
    }
}

HttpClient::~HttpClient() {
    // The transfer thread is gone when abortAll returns, so the requests can go after it.
    transport_->abortAll();
    pending_.clear();
}

void HttpClient::send(HttpRequest* request) {
    if (!request) {
        log("http: a null request was refused");
        return;
    }
    if (!isWebUrl(request->getUrl())) {
        // The address itself stays out of the log: it is outside text and may hold anything.
        log("http: request \"%s\" refused: only http: and https: addresses are sent", request->getTag().c_str());
        return;
    }
    const uint64_t id = nextId_++;
    pending_[id] = request;
    transport_->start(id, *request);
}

void HttpClient::dispatchFinished() {
    if (!g_instance) return;
    HttpClient* client = g_instance;
    for (const HttpResponse& response : client->transport_->takeFinished()) {
        client->deliver(response);
        // A call-back may have destroyed the client; the rest was dropped with it.
        if (g_instance != client) return;
    }
}

void HttpClient::deliver(const HttpResponse& response) {
    if (response.finished)
        log("http: status %ld", response.statusCode);
    else
        log("http: transfer failed: %s", response.error.c_str());
    auto it = pending_.find(response.transferId);
    if (it == pending_.end()) return;
    RefPtr<HttpRequest> request = it->second;
    pending_.erase(it);
    request->respond(response);
}

}  // namespace engine
