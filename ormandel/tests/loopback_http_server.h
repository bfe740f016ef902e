#pragma once
// A small HTTP server on 127.0.0.1 for the update check's tests: it answers
// every request with the status and body the test set, or, when told to,
// reads the request and never answers (the connection stays open until the
// client gives up or the server stops). It counts the requests.
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "ormandel/tests/loopback_listener.h"

namespace ormandel::fakes {

class LoopbackHttpServer {
public:
    LoopbackHttpServer() {
        if (listener_.Port()) thread_ = std::thread([this] { Serve(); });
    }
    ~LoopbackHttpServer() {
        stop_ = true;
        if (thread_.joinable()) thread_.join();
        for (int client : silent_) close(client);
    }

    std::string Url(const std::string& path = "/updates/feed.xml") const {
        return "http://127.0.0.1:" + std::to_string(listener_.Port()) + path;
    }
    // The answer to the next requests; status 0 answers nothing at all.
    void Answer(int status, std::string body) {
        std::lock_guard lock(mutex_);
        status_ = status;
        body_ = std::move(body);
    }
    int Requests() const { return requests_; }

private:
    void Serve() {
        while (!stop_) {
            pollfd waiting {listener_.Fd(), POLLIN, 0};
            if (poll(&waiting, 1, 20) <= 0) continue;
            int client = accept4(listener_.Fd(), nullptr, nullptr, SOCK_CLOEXEC);
            if (client < 0) continue;
            ReadRequest(client);
            ++requests_;
            int status;
            std::string body;
            {
                std::lock_guard lock(mutex_);
                status = status_;
                body = body_;
            }
            if (status == 0) {
                silent_.push_back(client); // closed when the server stops
                continue;
            }
            const std::string reply = "HTTP/1.1 " + std::to_string(status) + (status < 400 ? " OK" : " Not Found") +
                                      "\r\nContent-Type: application/rss+xml\r\nContent-Length: " +
                                      std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
            (void)!write(client, reply.data(), reply.size());
            close(client);
        }
    }

    // Up to the blank line that ends the request's head.
    static void ReadRequest(int client) {
        std::string head;
        while (head.find("\r\n\r\n") == std::string::npos) {
            pollfd readable {client, POLLIN, 0};
            if (poll(&readable, 1, 2000) <= 0) return;
            char chunk[2048];
            ssize_t n = read(client, chunk, sizeof chunk);
            if (n <= 0) return;
            head.append(chunk, static_cast<size_t>(n));
        }
    }

    LoopbackListener listener_;
    std::thread thread_;
    std::atomic<bool> stop_ {false};
    std::atomic<int> requests_ {0};
    std::mutex mutex_;
    int status_ = 200;
    std::string body_;
    std::vector<int> silent_; // only the server's thread touches it until it is joined
};

} // namespace ormandel::fakes
