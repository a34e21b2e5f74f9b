// What became of one request sent through the HTTP client, handed to the request's
// response call-back on the main thread. A transfer that got any HTTP status back,
// 500 included, has finished; only a transfer that got none (no connection, a timeout,
// a refused address) has failed.
#pragma once
#include <cstdint>
#include <string>

namespace engine {

struct HttpResponse {
    uint64_t transferId = 0;  ///< the client's number for the transfer, in order of sending
    bool finished = false;    ///< true when the server answered with a status
    long statusCode = 0;      ///< the HTTP status, or 0 when the transfer failed
    std::string error;        ///< why the transfer failed (never an address); empty when finished
    std::string body;         ///< the reply, kept only for a request with a call-back
};

}  // namespace engine
