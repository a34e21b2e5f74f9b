#include "engine/services/HttpRequest.h"

#include "engine/base/RefPtr.h"

namespace engine {

const char* HttpRequest::methodName() const {
    switch (method_) {
        case Method::Get: return "GET";
    }
    return "GET";
}

void HttpRequest::respond(const HttpResponse& response) {
    if (!callback_) return;
    // The call-back may replace itself or drop the last outside reference; keep both alive.
    RefPtr<HttpRequest> hold(this);
    ResponseCallback callback = callback_;
    callback(this, response);
}

}  // namespace engine
