#pragma once
// A small SMTP responder on 127.0.0.1 for the transport's tests: it serves
// one session at a time on its own thread, answers every command with
// success (after a stall, when asked; recipients refused, when asked) and
// keeps what it was sent. It waits for a client a bounded time
// and stops by itself.
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "ormandel/tests/loopback_listener.h"

namespace ormandel::fakes {

class LoopbackSmtpServer {
public:
    struct Session {
        std::vector<std::string> commands; // every line but the message
        std::string data;                  // the message as sent, dot-stuffed, without the final "."
    };

    LoopbackSmtpServer() {
        if (listener_.Port()) thread_ = std::thread([this] { Serve(); });
    }
    ~LoopbackSmtpServer() {
        stop_ = true;
        if (thread_.joinable()) thread_.join();
    }

    int Port() const { return listener_.Port(); }
    // Each session's greeting comes only after this long: a server that
    // accepts and then stays silent.
    void StallGreeting(std::chrono::milliseconds stall) { stall_ = stall; }
    // Every recipient is refused (550).
    void RefuseRecipients() { refuseRecipients_ = true; }
    std::string Url() const { return "smtp://127.0.0.1:" + std::to_string(Port()); }
    // Waits until the sessions begun have ended.
    std::vector<Session> Sessions() {
        for (int i = 0; i < 500 && busy_; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        return busy_ ? std::vector<Session>() : sessions_;
    }
    int Connections() const { return connections_; }

private:
    void Serve() {
        // At most 20 seconds, or until the test ends.
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!stop_ && std::chrono::steady_clock::now() < end) {
            pollfd waiting {listener_.Fd(), POLLIN, 0};
            if (poll(&waiting, 1, 50) <= 0) continue;
            int client = accept4(listener_.Fd(), nullptr, nullptr, SOCK_CLOEXEC);
            if (client < 0) continue;
            busy_ = true;
            ++connections_;
            Session session;
            Talk(client, session);
            close(client);
            sessions_.push_back(std::move(session));
            busy_ = false;
        }
    }

    void Send(int client, const std::string& line) { (void)!write(client, line.data(), line.size()); }

    // The next line without its CRLF; false when the client went or is silent.
    bool ReadLine(int client, std::string& line) {
        for (;;) {
            size_t end = buffer_.find("\r\n");
            if (end != std::string::npos) {
                line = buffer_.substr(0, end);
                buffer_.erase(0, end + 2);
                return true;
            }
            pollfd readable {client, POLLIN, 0};
            if (poll(&readable, 1, 5000) <= 0) return false;
            char chunk[4096];
            ssize_t n = read(client, chunk, sizeof chunk);
            if (n <= 0) return false;
            buffer_.append(chunk, static_cast<size_t>(n));
        }
    }

    void Talk(int client, Session& session) {
        buffer_.clear();
        for (auto end = std::chrono::steady_clock::now() + stall_.load();
             !stop_ && std::chrono::steady_clock::now() < end;)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        Send(client, "220 localhost test responder\r\n");
        std::string line;
        while (ReadLine(client, line)) {
            if (line.rfind("DATA", 0) == 0) {
                session.commands.push_back(line);
                Send(client, "354 go on\r\n");
                while (ReadLine(client, line) && line != ".") session.data += line + "\r\n";
                Send(client, "250 kept\r\n");
                continue;
            }
            session.commands.push_back(line);
            if (line.rfind("EHLO", 0) == 0) {
                Send(client, "250-localhost\r\n250 8BITMIME\r\n");
            } else if (refuseRecipients_ && line.rfind("RCPT", 0) == 0) {
                Send(client, "550 no such user\r\n");
            } else if (line.rfind("QUIT", 0) == 0) {
                Send(client, "221 bye\r\n");
                return;
            } else {
                Send(client, "250 ok\r\n");
            }
        }
    }

    LoopbackListener listener_;
    std::thread thread_;
    std::atomic<bool> stop_ {false};
    std::atomic<bool> busy_ {false};
    std::atomic<bool> refuseRecipients_ {false};
    std::atomic<int> connections_ {0};
    std::atomic<std::chrono::milliseconds> stall_ {std::chrono::milliseconds(0)};
    std::string buffer_;
    std::vector<Session> sessions_;
};

} // namespace ormandel::fakes
