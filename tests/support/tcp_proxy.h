// A TCP proxy between the program and a database server, for tests that cut the connection at a
// chosen moment: at once both ways (the server sees the client gone), or after the client's next
// request has reached the server and before any answer comes back.
#pragma once

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <condition_variable>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace qbk::test {

class TcpProxy {
public:
    // Listens on 127.0.0.1 (port() tells which port) and passes every connection on to
    // `host`:`port`.
    TcpProxy(const std::string& host, int port) {
        target_.sin_family = AF_INET;
        target_.sin_port = htons(static_cast<uint16_t>(port));
        if (inet_pton(AF_INET, host.c_str(), &target_.sin_addr) != 1) throw std::runtime_error("proxy: bad host " + host);
        listen_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in own{};
        own.sin_family = AF_INET;
        own.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof own;
        if (listen_ < 0 || ::bind(listen_, reinterpret_cast<sockaddr*>(&own), sizeof own) != 0 ||
            ::listen(listen_, 16) != 0 || ::getsockname(listen_, reinterpret_cast<sockaddr*>(&own), &len) != 0)
            throw std::runtime_error("proxy: cannot listen");
        port_ = ntohs(own.sin_port);
        if (::pipe2(wake_, O_CLOEXEC) != 0) throw std::runtime_error("proxy: no pipe");
        thread_ = std::thread([this] { run(); });
    }
    ~TcpProxy() {
        {
            std::lock_guard lock(mutex_);
            stop_ = true;
        }
        wake();
        thread_.join();
        for (const Pair& p : pairs_) closePair(p);
        ::close(listen_);
        ::close(wake_[0]);
        ::close(wake_[1]);
    }
    TcpProxy(const TcpProxy&) = delete;
    TcpProxy& operator=(const TcpProxy&) = delete;

    int port() const { return port_; }

    // Every connection open now is closed at once, on both sides; returns when it is done.
    void cutNow() {
        std::unique_lock lock(mutex_);
        const unsigned long asked = ++cutAsked_;
        wake();
        done_.wait(lock, [&] { return cutDone_ >= asked; });
    }
    // Every connection open now passes the next bytes its client sends on to the server, and is
    // then closed on both sides; nothing the server sends reaches the client any more.
    void cutAfterNextRequest() {
        std::unique_lock lock(mutex_);
        const unsigned long asked = ++armAsked_;
        wake();
        done_.wait(lock, [&] { return armDone_ >= asked; });
    }
    // How many connections were cut after a request so far.
    int cutAfterRequest() const {
        std::lock_guard lock(mutex_);
        return cutAfterRequest_;
    }

private:
    struct Pair {
        int client;
        int server;
        bool armed;
        bool gone;
    };

    void wake() {
        const char c = 1;
        [[maybe_unused]] auto n = ::write(wake_[1], &c, 1);
    }
    static void closePair(const Pair& p) {
        ::shutdown(p.client, SHUT_RDWR);
        ::shutdown(p.server, SHUT_RDWR);
        ::close(p.client);
        ::close(p.server);
    }
    // Writes all of `n` bytes; false when the peer is gone.
    static bool sendAll(int fd, const char* data, ssize_t n) {
        while (n > 0) {
            const ssize_t w = ::send(fd, data, static_cast<size_t>(n), MSG_NOSIGNAL);
            if (w <= 0) return false;
            data += w;
            n -= w;
        }
        return true;
    }

    void run() {
        char buffer[65536];
        for (;;) {
            {
                std::lock_guard lock(mutex_);
                if (stop_) return;
                if (cutDone_ < cutAsked_) {
                    for (Pair& p : pairs_)
                        if (!p.gone) {
                            closePair(p);
                            p.gone = true;
                        }
                    cutDone_ = cutAsked_;
                    done_.notify_all();
                }
                if (armDone_ < armAsked_) {
                    for (Pair& p : pairs_) p.armed = !p.gone;
                    armDone_ = armAsked_;
                    done_.notify_all();
                }
            }
            std::vector<pollfd> fds{{wake_[0], POLLIN, 0}, {listen_, POLLIN, 0}};
            std::vector<size_t> index;   // fds[2 + 2k] client, [3 + 2k] server of pairs_[index[k]]
            for (size_t k = 0; k < pairs_.size(); ++k) {
                if (pairs_[k].gone) continue;
                fds.push_back({pairs_[k].client, POLLIN, 0});
                fds.push_back({pairs_[k].server, POLLIN, 0});
                index.push_back(k);
            }
            if (::poll(fds.data(), fds.size(), -1) < 0) continue;
            if (fds[0].revents) {
                char drain[64];
                [[maybe_unused]] auto n = ::read(wake_[0], drain, sizeof drain);
            }
            if (fds[1].revents & POLLIN) {
                const int client = ::accept4(listen_, nullptr, nullptr, SOCK_CLOEXEC);
                if (client >= 0) {
                    const int server = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
                    if (server >= 0 && ::connect(server, reinterpret_cast<const sockaddr*>(&target_), sizeof target_) == 0) {
                        pairs_.push_back({client, server, false, false});
                    } else {
                        if (server >= 0) ::close(server);
                        ::close(client);
                    }
                }
            }
            std::lock_guard lock(mutex_);
            for (size_t k = 0; k < index.size(); ++k) {
                Pair& p = pairs_[index[k]];
                if (p.gone) continue;
                const pollfd& c = fds[2 + 2 * k];
                const pollfd& s = fds[3 + 2 * k];
                if (c.revents & (POLLIN | POLLHUP | POLLERR)) {
                    const ssize_t n = ::recv(p.client, buffer, sizeof buffer, 0);
                    const bool sent = n > 0 && sendAll(p.server, buffer, n);
                    if (!sent || p.armed) {
                        if (sent && p.armed) ++cutAfterRequest_;
                        closePair(p);
                        p.gone = true;
                        continue;
                    }
                }
                if (s.revents & (POLLIN | POLLHUP | POLLERR)) {
                    const ssize_t n = ::recv(p.server, buffer, sizeof buffer, 0);
                    if (n <= 0 || (!p.armed && !sendAll(p.client, buffer, n))) {
                        closePair(p);
                        p.gone = true;
                    }
                }
            }
        }
    }

    sockaddr_in target_{};
    int listen_ = -1;
    int port_ = 0;
    int wake_[2] = {-1, -1};
    std::thread thread_;
    std::vector<Pair> pairs_;   // touched by the proxy's thread only (and the destructor)
    mutable std::mutex mutex_;
    std::condition_variable done_;
    bool stop_ = false;
    unsigned long cutAsked_ = 0, cutDone_ = 0, armAsked_ = 0, armDone_ = 0;
    int cutAfterRequest_ = 0;
};

}  // namespace qbk::test
