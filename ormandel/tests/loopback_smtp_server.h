#pragma once
// A small SMTP responder on 127.0.0.1 for the transport's tests: it serves
// one session at a time on its own thread, answers every command with
// success and keeps what it was sent. It waits for a client a bounded time
// and stops by itself.
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace ormandel::fakes {

class LoopbackSmtpServer {
public:
    struct Session {
        std::vector<std::string> commands; // every line but the message
        std::string data;                  // the message as sent, dot-stuffed, without the final "."
    };

    LoopbackSmtpServer() {
        listen_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address {};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof address;
        if (bind(listen_, reinterpret_cast<sockaddr*>(&address), size) != 0 || listen(listen_, 4) != 0 ||
            getsockname(listen_, reinterpret_cast<sockaddr*>(&address), &size) != 0)
            return;
        port_ = ntohs(address.sin_port);
        thread_ = std::thread([this] { Serve(); });
    }
    ~LoopbackSmtpServer() {
        stop_ = true;
        if (thread_.joinable()) thread_.join();
        if (listen_ >= 0) close(listen_);
    }

    int Port() const { return port_; }
    std::string Url() const { return "smtp://127.0.0.1:" + std::to_string(port_); }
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
            pollfd waiting {listen_, POLLIN, 0};
            if (poll(&waiting, 1, 50) <= 0) continue;
            int client = accept4(listen_, nullptr, nullptr, SOCK_CLOEXEC);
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
            } else if (line.rfind("QUIT", 0) == 0) {
                Send(client, "221 bye\r\n");
                return;
            } else {
                Send(client, "250 ok\r\n");
            }
        }
    }

    int listen_ = -1;
    int port_ = 0;
    std::thread thread_;
    std::atomic<bool> stop_ {false};
    std::atomic<bool> busy_ {false};
    std::atomic<int> connections_ {0};
    std::string buffer_;
    std::vector<Session> sessions_;
};

} // namespace ormandel::fakes
