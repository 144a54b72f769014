/*
 * Listens on a loopback port and runs one accepting thread, which starts a further thread for each
 * connection. That thread reads the request head, looks its path up among the routes and lets the
 * handler write to the socket, or answers 404. Handlers can run at the same time, so state they
 * share needs its own locking. Destruction waits for them all to return.
 */
#pragma once
// A small HTTP/1.1 server on 127.0.0.1 for tests: each path has a handler that writes the raw reply to
// the connection, so tests can send whatever a hostile or broken server would.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace testing_support {

class LocalHttpServer {
public:
    using Handler = std::function<void(int connection)>;

    explicit LocalHttpServer(std::map<std::string, Handler> routes) : routes_(std::move(routes)) {
        listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(listener_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        ::listen(listener_, 64);
        // No port was set before bind, so the system picked a free one; getsockname tells which.
        // Listening starts before the thread does, so clients can connect as soon as the
        // constructor returns.
        socklen_t len = sizeof addr;
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&addr), &len);
        port_ = ntohs(addr.sin_port);
        acceptor_ = std::thread([this] { acceptLoop(); });
    }
    ~LocalHttpServer() {
        // The order matters: once the acceptor has ended, no thread can be added to the list being
        // joined.
        stopping_ = true;
        acceptor_.join();
        std::lock_guard lock(mutex_);
        for (auto& t : connections_) t.join();
        ::close(listener_);
    }

    std::string url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }

    // Writes everything, ignoring a peer that has gone (a client that gave up is part of the tests).
    static bool send(int fd, const std::string& bytes) {
        std::size_t sent = 0;
        while (sent < bytes.size()) {
            // A send may take only part of the bytes, hence the loop. MSG_NOSIGNAL turns a closed
            // peer into an error return instead of a SIGPIPE that would end the test process.
            const ssize_t n = ::send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
            if (n <= 0) return false;
            sent += static_cast<std::size_t>(n);
        }
        return true;
    }
    // Extra headers must each end in CRLF. Without a length, the client can tell the body's end
    // only by the connection closing.
    static void reply(int fd, int status, const std::string& body, const std::string& headers = "", bool withLength = true) {
        std::string head = "HTTP/1.1 " + std::to_string(status) + " X\r\nConnection: close\r\n" + headers;
        if (withLength) head += "Content-Length: " + std::to_string(body.size()) + "\r\n";
        send(fd, head + "\r\n" + body);
    }

private:
    void acceptLoop() {
        while (!stopping_) {
            pollfd p{listener_, POLLIN, 0};
            // Waits at most 20 ms, so the loop soon notices stopping_ even when nobody connects.
            if (::poll(&p, 1, 20) <= 0) continue;
            const int fd = ::accept(listener_, nullptr, nullptr);
            if (fd < 0) continue;
            std::lock_guard lock(mutex_);
            connections_.emplace_back([this, fd] { serve(fd); });
        }
    }
    void serve(int fd) {
        std::string request;
        char buf[1024];
        while (request.find("\r\n\r\n") == std::string::npos) {
            const ssize_t n = ::recv(fd, buf, sizeof buf, 0);
            if (n <= 0) break;
            request.append(buf, static_cast<std::size_t>(n));
        }
        // For "GET /a HTTP/1.1" start is 4 and the path is "/a". A query string stays part of the
        // path, so a route must include it to match.
        const std::size_t start = request.find(' ') + 1;
        const std::string path = request.substr(start, request.find(' ', start) - start);
        auto it = routes_.find(path);
        if (it != routes_.end())
            it->second(fd);
        else
            reply(fd, 404, "not here");
        ::shutdown(fd, SHUT_RDWR);
        ::close(fd);
    }

    std::map<std::string, Handler> routes_;
    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> stopping_{false};
    std::thread acceptor_;
    std::mutex mutex_;
    std::vector<std::thread> connections_;
};

}  // namespace testing_support
