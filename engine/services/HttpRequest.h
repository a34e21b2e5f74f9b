// One request for the shared HTTP client: an address, the method (GET) and a tag that
// names the request to whoever reads the records. A request is reference-counted: the
// client holds one reference from send() until the transfer has finished or been dropped,
// so the sender may release its own at once. The response call-back is optional; when
// set, it runs on the main thread at the end of a frame, never on the transfer thread.
#pragma once
#include <functional>
#include <string>

#include "engine/base/Ref.h"
#include "engine/services/HttpResponse.h"

namespace engine {

class HttpRequest : public Ref {
public:
    enum class Method { Get };
    using ResponseCallback = std::function<void(HttpRequest* request, const HttpResponse& response)>;

    /// A GET request with no address, no tag and no call-back, holding one reference.
    HttpRequest() = default;

    /// Sets the address the request goes to.
    void setUrl(const std::string& url) { url_ = url; }
    /// The address the request goes to.
    const std::string& getUrl() const { return url_; }
    /// Sets the request's name for logs and records.
    void setTag(const std::string& tag) { tag_ = tag; }
    /// The request's name.
    const std::string& getTag() const { return tag_; }
    /// Sets the method; GET is the only one.
    void setMethod(Method method) { method_ = method; }
    /// The method.
    Method getMethod() const { return method_; }
    /// The method as it goes on the wire ("GET").
    const char* methodName() const;

    /// Sets the call-back run on the main thread when the transfer ends; empty for none.
    void setResponseCallback(ResponseCallback callback) { callback_ = std::move(callback); }
    /// True when a call-back is set.
    bool hasResponseCallback() const { return static_cast<bool>(callback_); }
    /// Runs the call-back with response, if one is set (the client does this).
    void respond(const HttpResponse& response);

private:
    std::string url_;
    std::string tag_;
    Method method_ = Method::Get;
    ResponseCallback callback_;
};

}  // namespace engine
