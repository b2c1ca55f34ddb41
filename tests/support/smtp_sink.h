// A scripted SMTP server for tests: listens on a loopback address (127.0.0.1
// unless told otherwise), talks with each client on a thread of its own,
// answers each client step with the scripted reply and keeps every byte each
// client sent.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstring>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace testsupport {

struct SmtpScript {
    std::vector<std::string> greeting{"220 sink ready\r\n"}; // sent in these chunks
    std::string rcptReply = "250 ok\r\n";
    // Replies to single recipients, by the whole "rcpt to: ..." line; the
    // others get rcptReply.
    std::map<std::string, std::string> rcptReplyByLine;
    bool closeAtOnce = false; // accept, then close without a word
    bool silent = false;      // accept, then never answer
    // A slow server: every reply, the greeting too, comes this much later.
    std::chrono::milliseconds replyDelay{0};
};

class SmtpSink {
public:
    explicit SmtpSink(std::uint16_t port = 0, SmtpScript script = {}, const char* host = "127.0.0.1")
        : script_(std::move(script))
    {
        listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        const int on = 1;
        ::setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(port);
        ok_ = ::inet_pton(AF_INET, host, &address.sin_addr) == 1 &&
              ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
              ::listen(listener_, 16) == 0;
        socklen_t length = sizeof address;
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
        port_ = ntohs(address.sin_port);
        if (ok_)
            thread_ = std::thread([this] { serve(); });
    }

    ~SmtpSink()
    {
        stop_ = true;
        if (thread_.joinable())
            thread_.join();
        for (auto& client : clients_)
            client.join();
        ::close(listener_);
    }

    bool ok() const { return ok_; }
    std::uint16_t port() const { return port_; }

    // What each finished connection sent, in the order they finished.
    std::vector<std::string> sessions()
    {
        std::lock_guard lock(mutex_);
        return sessions_;
    }

    // Waits (real time, bounded) until `count` sessions have finished.
    bool waitForSessions(std::size_t count, std::chrono::milliseconds limit = std::chrono::seconds(20))
    {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, limit, [&] { return sessions_.size() >= count; });
    }

    // The connections accepted so far. A client that was answered at all has
    // been counted.
    std::size_t accepted()
    {
        std::lock_guard lock(mutex_);
        return accepted_;
    }

    // The most connections that were open at the same time.
    std::size_t mostOpenAtOnce()
    {
        std::lock_guard lock(mutex_);
        return mostOpen_;
    }

private:
    void serve()
    {
        while (!stop_) {
            pollfd pfd{listener_, POLLIN, 0};
            if (::poll(&pfd, 1, 20) <= 0)
                continue;
            const int client = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
            if (client < 0)
                continue;
            {
                std::lock_guard lock(mutex_);
                ++accepted_;
                mostOpen_ = std::max(mostOpen_, ++open_);
            }
            clients_.emplace_back([this, client] {
                std::string received = talk(client);
                ::close(client);
                std::lock_guard lock(mutex_);
                --open_;
                sessions_.push_back(std::move(received));
                changed_.notify_all();
            });
        }
    }

    void reply(int client, const std::string& text)
    {
        if (script_.replyDelay.count() > 0)
            std::this_thread::sleep_for(script_.replyDelay);
        ::send(client, text.data(), text.size(), MSG_NOSIGNAL);
    }

    // Reads until `pending` holds a full line (or, in data mode, the end
    // mark); false when the client went away or the sink stops.
    bool readUntil(int client, std::string& all, std::size_t& consumed, const std::string& end)
    {
        for (;;) {
            const auto at = all.find(end, consumed);
            if (at != std::string::npos) {
                consumed = at + end.size();
                return true;
            }
            if (stop_)
                return false;
            pollfd pfd{client, POLLIN, 0};
            if (::poll(&pfd, 1, 20) <= 0)
                continue;
            char buffer[4096];
            const ssize_t n = ::recv(client, buffer, sizeof buffer, 0);
            if (n <= 0)
                return false;
            all.append(buffer, static_cast<std::size_t>(n));
        }
    }

    std::string talk(int client)
    {
        std::string all;
        if (script_.closeAtOnce)
            return all;
        if (script_.silent) {
            std::size_t consumed = 0;
            readUntil(client, all, consumed, "\n\n\n"); // until the client gives up
            return all;
        }
        for (const auto& chunk : script_.greeting) {
            reply(client, chunk);
            std::this_thread::sleep_for(std::chrono::milliseconds(30));
        }
        std::size_t consumed = 0;
        for (;;) {
            const std::size_t start = consumed;
            if (!readUntil(client, all, consumed, "\r\n"))
                break;
            const std::string line = all.substr(start, consumed - 2 - start);
            if (line.rfind("HELO", 0) == 0 || line.rfind("mail from:", 0) == 0) {
                reply(client, "250 ok\r\n");
            } else if (line.rfind("rcpt to:", 0) == 0) {
                const auto own = script_.rcptReplyByLine.find(line);
                reply(client, own != script_.rcptReplyByLine.end() ? own->second : script_.rcptReply);
            } else if (line == "data") {
                reply(client, "354 go ahead\r\n");
                if (!readUntil(client, all, consumed, "\r\n.\r\n"))
                    break;
                reply(client, "250 queued\r\n");
            } else if (line == "quit") {
                reply(client, "221 bye\r\n");
                break;
            } else {
                reply(client, "500 what\r\n");
            }
        }
        return all;
    }

    SmtpScript script_;
    int listener_ = -1;
    bool ok_ = false;
    std::uint16_t port_ = 0;
    std::atomic<bool> stop_{false};
    std::thread thread_;
    std::vector<std::thread> clients_; // touched by the accepting thread only
    std::mutex mutex_;
    std::size_t open_ = 0;
    std::size_t accepted_ = 0;
    std::size_t mostOpen_ = 0;
    std::condition_variable changed_;
    std::vector<std::string> sessions_;
};

} // namespace testsupport
