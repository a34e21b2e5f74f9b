/*
 * Answers HTTP requests on a background thread, so a client can be tested against real sockets.
 * The constructor listens before starting the thread; serve() then polls, accepts, reads and
 * answers until the destructor writes to the wake pipe. A connection goes from accept() to
 * readFrom(), which answers at once or marks it hanging or delayed for later rounds. connections_
 * belongs to the thread until it is joined, while targets_ is shared with the test's thread and
 * guarded by mutex_.
 */
#include "support/LocalHttpServer.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <stdexcept>

namespace testenv {

namespace {

using Clock = std::chrono::steady_clock;

// Port 0 lets the kernel pick a free port, and getsockname() reads back which one it was. Returns
// -1 on failure; otherwise the caller owns the descriptor.
int boundSocket(int& port) {
    int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return -1;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;
    socklen_t length = sizeof address;
    if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        close(fd);
        return -1;
    }
    port = ntohs(address.sin_port);
    return fd;
}

const char* reason(int status) {
    switch (status) {
        case 200: return "OK";
        case 404: return "Not Found";
        case 500: return "Internal Server Error";
        default: return "Status";
    }
}

bool startsWith(const std::string& text, const std::string& prefix) { return text.compare(0, prefix.size(), prefix) == 0; }

}  // namespace

LocalHttpServer::LocalHttpServer() {
    listenFd_ = boundSocket(port_);
    if (listenFd_ < 0 || listen(listenFd_, 16) != 0 || pipe2(wakeFds_, O_CLOEXEC) != 0)
        throw std::runtime_error("the local HTTP server cannot listen");
    // accept() loops until no connection is pending; on a blocking socket its last call would
    // stall the whole thread.
    fcntl(listenFd_, F_SETFL, O_NONBLOCK);
    thread_ = std::thread([this] { serve(); });
}

LocalHttpServer::~LocalHttpServer() {
    const char stop = 'x';
    (void)!write(wakeFds_[1], &stop, 1);
    // The byte makes serve() return. Descriptors are closed after the join, since the thread may
    // use them until then.
    thread_.join();
    for (auto& c : connections_) close(c.fd);
    close(listenFd_);
    close(wakeFds_[0]);
    close(wakeFds_[1]);
}

std::string LocalHttpServer::url(const std::string& target) const {
    return "http://127.0.0.1:" + std::to_string(port_) + target;
}

std::vector<std::string> LocalHttpServer::targets() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return targets_;
}

bool LocalHttpServer::waitForRequests(size_t n, std::chrono::milliseconds timeout) const {
    std::unique_lock<std::mutex> lock(mutex_);
    // The predicate is tested before sleeping, so earlier requests count too: n is a total since
    // the start, not a number of new ones.
    return arrived_.wait_for(lock, timeout, [&] { return targets_.size() >= n; });
}

int LocalHttpServer::closedPort() {
    int port = 0;
    const int fd = boundSocket(port);
    if (fd < 0) throw std::runtime_error("cannot find a free port");
    close(fd);  // never listened on, and now free again
    return port;
}

void LocalHttpServer::serve() {
    for (;;) {
        std::vector<pollfd> fds{{wakeFds_[0], POLLIN, 0}, {listenFd_, POLLIN, 0}};
        int timeoutMs = 50;
        const auto now = Clock::now();
        for (const auto& c : connections_) {
            fds.push_back({c.fd, POLLIN, 0});
            if (c.delayed) {
                // With 20 ms left the wait shrinks from 50 to 20. An overdue answer gives a
                // negative number, raised to 0 because poll() takes a negative timeout as no
                // limit.
                const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(c.due - now).count();
                timeoutMs = std::max(0, std::min(timeoutMs, int(left)));
            }
        }
        poll(fds.data(), fds.size(), timeoutMs);
        if (fds[0].revents) return;
        if (fds[1].revents & POLLIN) accept();
        std::vector<Connection> open;
        for (size_t i = 0; i < connections_.size(); ++i) {
            Connection& c = connections_[i];
            // Connection i was polled in slot i + 2, but accept() may have appended more since.
            // With two old ones fds has 4 slots, so for new index 2 the test 4 < 4 fails and it is
            // read next round.
            const short events = i + 2 < fds.size() && fds[i + 2].fd == c.fd ? fds[i + 2].revents : 0;
            bool keep = true;
            if (events) keep = readFrom(c);
            if (keep && c.delayed && Clock::now() >= c.due) {
                answer(c, 200);
                keep = false;
            }
            if (keep) open.push_back(c);
            else close(c.fd);
        }
        connections_.swap(open);
    }
}

void LocalHttpServer::accept() {
    for (;;) {
        const int fd = accept4(listenFd_, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd < 0) return;
        Connection c;
        c.fd = fd;
        connections_.push_back(c);
    }
}

bool LocalHttpServer::readFrom(Connection& c) {
    char buffer[4096];
    const ssize_t n = read(c.fd, buffer, sizeof buffer);
    if (n == 0) return false;  // the client went away
    if (n < 0) return errno == EAGAIN || errno == EINTR;
    // The request is already recorded; later bytes are dropped, and reading goes on to notice when
    // the client closes.
    if (c.hanging || c.delayed) return true;
    c.input.append(buffer, size_t(n));
    if (c.input.find("\r\n\r\n") == std::string::npos) return true;
    // "GET <target> HTTP/1.1"
    const size_t first = c.input.find(' ');
    // In "GET /status/404 HTTP/1.1" the spaces are at 3 and 15, so 11 characters are taken from 4.
    const size_t second = c.input.find(' ', first + 1);
    const std::string target = c.input.substr(first + 1, second - first - 1);
    {
        // Recorded before the answer goes out, so a client that has its reply finds its target in
        // targets().
        std::lock_guard<std::mutex> lock(mutex_);
        targets_.push_back(target);
    }
    arrived_.notify_all();
    if (startsWith(target, "/hang")) {
        c.hanging = true;
        return true;
    }
    if (startsWith(target, "/delay/")) {
        c.delayed = true;
        c.due = Clock::now() + std::chrono::milliseconds(std::atoi(target.c_str() + 7));
        return true;
    }
    answer(c, startsWith(target, "/status/") ? std::atoi(target.c_str() + 8) : 200);
    return false;
}

// The body depends on the status alone, so "/status/200" gets "hello" too. The caller closes the
// connection. MSG_NOSIGNAL makes sending to a departed client fail instead of raising SIGPIPE.
void LocalHttpServer::answer(Connection& c, int status) {
    const std::string body = status == 200 ? "hello" : "";
    const std::string reply = "HTTP/1.1 " + std::to_string(status) + " " + reason(status) +
                              "\r\nContent-Length: " + std::to_string(body.size()) +
                              "\r\nConnection: close\r\n\r\n" + body;
    (void)!send(c.fd, reply.data(), reply.size(), MSG_NOSIGNAL);
}

}  // namespace testenv
