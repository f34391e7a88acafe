// A small HTTP/1.0 server on 127.0.0.1 for tests: serves bodies from a table, and can be told to
// close the connection part-way through a body (a server that dies mid-file). Started and stopped
// by the test; every wait is bounded.
#pragma once

#include <arpa/inet.h>
#include <atomic>
#include <chrono>
#include <cstring>
#include <map>
#include <mutex>
#include <netinet/in.h>
#include <poll.h>
#include <string>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

// Listens on a loopback port and answers from a table of replies on one background thread, one
// connection at a time. The test thread fills the table and reads request counts while the server
// runs, so both maps are guarded by one mutex and the stop flag is atomic. Each accepted
// connection gets at most one reply and is then closed, which also marks the end of a shortened
// body.
class TestHttpServer {
public:
    struct Reply {
        std::string body;
        // Close after this many body bytes although Content-Length promised all of them.
        size_t dieAfter = std::string::npos;
        // Send the body in pieces of this size with a pause between them (0: all at once).
        size_t chunk = 0;
        int pauseMs = 0;
    };

    TestHttpServer() {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        int one = 1;
        ::setsockopt(fd_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // Port 0 lets the kernel pick a free port, so parallel tests don't collide; getsockname
        // below reads back the number for Url.
        addr.sin_port = 0;
        ::bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        socklen_t len = sizeof addr;
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len);
        port_ = ntohs(addr.sin_port);
        ::listen(fd_, 16);
        // Started last, once the socket is listening and port_ is set.
        thread_ = std::thread([this] { Run(); });
    }

    ~TestHttpServer() {
        // The flag must be set before the join or Run would never return, and the socket is closed
        // only when the thread no longer uses it.
        stop_ = true;
        thread_.join();
        ::close(fd_);
    }

    void Set(const std::string& path, Reply reply) {
        std::lock_guard lock(mutex_);
        replies_[path] = std::move(reply);
    }

    std::string Url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }

    int Requests(const std::string& path) {
        std::lock_guard lock(mutex_);
        return counts_[path];
    }

private:
    void Run() {
        while (!stop_) {
            pollfd p{fd_, POLLIN, 0};
            // The 50 ms limit lets the loop notice stop_ even when no client connects.
            if (::poll(&p, 1, 50) <= 0) {
                continue;
            }
            const int c = ::accept(fd_, nullptr, nullptr);
            if (c >= 0) {
                Serve(c);
                ::close(c);
            }
        }
    }

    void Serve(int c) {
        std::string request;
        char buf[2048];
        // A request may arrive in several pieces, so reading goes on until the blank line that
        // ends the headers, or until 64 KiB have been gathered.
        while (request.find("\r\n\r\n") == std::string::npos && request.size() < 65536) {
            pollfd p{c, POLLIN, 0};
            if (::poll(&p, 1, 2000) <= 0) {
                return;
            }
            const ssize_t n = ::recv(c, buf, sizeof buf, 0);
            if (n <= 0) {
                return;
            }
            request.append(buf, size_t(n));
        }
        const size_t a = request.find(' ');
        const size_t b = request.find(' ', a + 1);
        const std::string path = request.substr(a + 1, b - a - 1);
        Reply reply;
        bool found = false;
        {
            // The reply is copied out under the lock, so a slow, paused send doesn't block Set or
            // Requests.
            std::lock_guard lock(mutex_);
            // Counted before the lookup, so requests answered with 404 are included.
            ++counts_[path];
            auto it = replies_.find(path);
            if (it != replies_.end()) {
                reply = it->second;
                found = true;
            }
        }
        if (!found) {
            Send(c, "HTTP/1.0 404 Not Found\r\nContent-Length: 0\r\n\r\n");
            return;
        }
        Send(c, "HTTP/1.0 200 OK\r\nContent-Length: " + std::to_string(reply.body.size()) +
                    "\r\n\r\n");
        // The header above gives the full size even when the body is cut: with 10 bytes and
        // dieAfter 4, the client is promised 10, receives 4 and then sees the connection close.
        // The default npos keeps the whole body.
        const std::string body = reply.body.substr(0, reply.dieAfter);
        if (reply.chunk == 0) {
            Send(c, body);
            return;
        }
        // Checking stop_ between pieces keeps a long, slow reply from holding up the destructor.
        for (size_t at = 0; at < body.size() && !stop_; at += reply.chunk) {
            Send(c, body.substr(at, reply.chunk));
            std::this_thread::sleep_for(std::chrono::milliseconds(reply.pauseMs));
        }
    }

    static void Send(int c, const std::string& s) {
        size_t done = 0;
        while (done < s.size()) {
            // A send may take only part of the data, hence the loop. MSG_NOSIGNAL turns a client
            // hanging up into an error return instead of a SIGPIPE that would end the test
            // process.
            const ssize_t n = ::send(c, s.data() + done, s.size() - done, MSG_NOSIGNAL);
            if (n <= 0) {
                return;
            }
            done += size_t(n);
        }
    }

    int fd_ = -1;
    uint16_t port_ = 0;
    std::atomic<bool> stop_{false};
    std::thread thread_;
    std::mutex mutex_;
    std::map<std::string, Reply> replies_;
    std::map<std::string, int> counts_;
};
