// The alert mails leave the watch through this outbox. A worker that finds a
// projector missing only hands its alert over, so neither the theft table nor
// the cycle's report (and with it Alarmpane) waits for a mail server, however
// slow or silent it is. Alerts are sent side by side by a few sender threads;
// each is taken by exactly one of them.
#pragma once

#include "watch/watchpost/alert_mail.h"

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace watchpost {

// Alerts sent at the same time; as many as there are ping workers.
inline constexpr std::size_t kMailSenders = 10;

// One missing projector's alert: one mail to each recipient, one after the
// other, with the texts as they stood when it went missing.
struct TheftAlert {
    std::string server;
    std::string sender;
    std::string subject;
    std::vector<std::string> recipients;
    int timeoutSeconds = 10;
    std::string group;
    std::string name;
    std::string mac;
    std::string ip;
};

class MailOutbox {
public:
    explicit MailOutbox(MailContext context, std::size_t senders = kMailSenders);
    // Sends what is still waiting, then ends its threads.
    ~MailOutbox();
    MailOutbox(const MailOutbox&) = delete;
    MailOutbox& operator=(const MailOutbox&) = delete;

    // Queues the alert and returns at once.
    void post(TheftAlert alert);

    // Returns once every alert posted so far has been sent (or has failed).
    void drain();

private:
    void sendLoop();

    MailContext context_;
    std::size_t maxSenders_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::deque<TheftAlert> queue_;
    std::size_t waiting_ = 0; // senders waiting for an alert
    std::size_t busy_ = 0;    // alerts being sent
    bool stopping_ = false;
    std::vector<std::thread> senders_;
};

} // namespace watchpost
