// A tiny HTTP server on 127.0.0.1 and an ephemeral port, for the HTTP client's tests.
// One thread serves every connection with poll(), so a held connection never stops the
// others; every answer closes its connection. Request targets:
//   /status/<n>  status n, empty body
//   /delay/<ms>  200 "hello" after ms milliseconds
//   /hang        no answer ever; the connection is held until the client or server closes it
//   anything else: 200 "hello"
#pragma once
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace testenv {

class LocalHttpServer {
public:
    /// Listens and starts serving; throws std::runtime_error when it cannot.
    LocalHttpServer();
    /// Closes every connection and stops.
    ~LocalHttpServer();
    LocalHttpServer(const LocalHttpServer&) = delete;
    LocalHttpServer& operator=(const LocalHttpServer&) = delete;

    /// The port it listens on.
    int port() const { return port_; }
    /// "http://127.0.0.1:<port>" followed by target.
    std::string url(const std::string& target) const;
    /// The request targets received so far, in order of arrival.
    std::vector<std::string> targets() const;
    /// Waits until at least n requests have arrived; false when timeout passed first.
    bool waitForRequests(size_t n, std::chrono::milliseconds timeout) const;

    /// A port on 127.0.0.1 that nothing listens on (it was bound, then closed).
    static int closedPort();

private:
    struct Connection {
        int fd = -1;
        std::string input;
        bool hanging = false;
        bool delayed = false;
        std::chrono::steady_clock::time_point due;
    };

    void serve();
    void accept();
    bool readFrom(Connection& c);  // false when the connection is done
    void answer(Connection& c, int status);

    int listenFd_ = -1;
    int wakeFds_[2] = {-1, -1};
    int port_ = 0;
    std::vector<Connection> connections_;
    mutable std::mutex mutex_;
    mutable std::condition_variable arrived_;
    std::vector<std::string> targets_;
    std::thread thread_;
};

}  // namespace testenv
