#include "watch/watchpost/mail_outbox.h"

namespace watchpost {

MailOutbox::MailOutbox(MailContext context, std::size_t senders)
    : context_(std::move(context)), maxSenders_(senders > 0 ? senders : 1)
{
}

MailOutbox::~MailOutbox()
{
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    for (auto& sender : senders_)
        sender.join();
}

void MailOutbox::post(TheftAlert alert)
{
    std::lock_guard lock(mutex_);
    queue_.push_back(std::move(alert));
    // A sender is started only when none is free, so a quiet watch keeps
    // no threads and a burst of alerts gets up to maxSenders_ of them.
    if (waiting_ < queue_.size() && senders_.size() < maxSenders_)
        senders_.emplace_back([this] { sendLoop(); });
    wake_.notify_one();
}

void MailOutbox::drain()
{
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [&] { return queue_.empty() && busy_ == 0; });
}

void MailOutbox::sendLoop()
{
    std::unique_lock lock(mutex_);
    for (;;) {
        ++waiting_;
        wake_.wait(lock, [&] { return stopping_ || !queue_.empty(); });
        --waiting_;
        if (queue_.empty())
            return; // stopping, and nothing left to send
        TheftAlert alert = std::move(queue_.front());
        queue_.pop_front();
        ++busy_;
        lock.unlock();
        for (const std::string& recipient : alert.recipients)
            sendTheftMail(context_, alert.server, alert.sender, alert.subject, recipient, alert.timeoutSeconds,
                          alert.group, alert.name, alert.mac, alert.ip);
        lock.lock();
        --busy_;
        if (queue_.empty() && busy_ == 0)
            idle_.notify_all();
    }
}

} // namespace watchpost
