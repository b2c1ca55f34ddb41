// The console's SMTP client against a scripted mail server on 127.0.0.1:25.
// These tests run inside the suite's own network namespace and hold the
// "port25" resource lock.
#include "console/core/mail/smtp_client.h"
#include "support/fake_clock.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;
using vanta::clsComSMTP;

// What the server says at each step; an empty reply says nothing.
struct Script {
    std::vector<std::string> greeting{"220 sink ready\r\n"};
    std::string helo = "250 hello\r\n";
    std::string mail = "250 sender ok\r\n";
    std::string rcpt = "250 recipient ok\r\n";
    std::string data = "354 go ahead\r\n";
    std::string endOfData = "250 queued\r\n";
    std::string quit = "221 bye\r\n";
};

// Accepts one connection, answers by the script and records every byte the
// client sends until it closes the connection.
class ScriptedSink {
public:
    explicit ScriptedSink(Script script) : script_(std::move(script))
    {
        listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        const int on = 1;
        ::setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_port = htons(25);
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bound_ = ::bind(listener_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0 && ::listen(listener_, 4) == 0;
        if (bound_)
            thread_ = std::thread([this] { run(); });
    }

    ~ScriptedSink()
    {
        if (thread_.joinable())
            thread_.join();
        ::close(listener_);
    }

    bool bound() const { return bound_; }

    // Everything the client sent, once it has closed the connection.
    std::string transcript()
    {
        if (thread_.joinable())
            thread_.join();
        return received_;
    }

    bool sawConnection() const { return connected_; }

private:
    void send(int fd, const std::string& reply)
    {
        if (!reply.empty())
            ::send(fd, reply.data(), reply.size(), MSG_NOSIGNAL);
    }

    void run()
    {
        pollfd lp{listener_, POLLIN, 0};
        if (::poll(&lp, 1, 5000) <= 0)
            return;
        const int fd = ::accept(listener_, nullptr, nullptr);
        if (fd < 0)
            return;
        connected_ = true;
        for (std::size_t i = 0; i < script_.greeting.size(); ++i) {
            if (i > 0)
                std::this_thread::sleep_for(30ms); // arrives as a separate chunk
            send(fd, script_.greeting[i]);
        }
        std::string pending;
        bool inData = false;
        char buf[4096];
        for (;;) {
            pollfd pfd{fd, POLLIN, 0};
            if (::poll(&pfd, 1, 10000) <= 0)
                break;
            const ssize_t n = ::recv(fd, buf, sizeof buf, 0);
            if (n <= 0)
                break;
            received_.append(buf, static_cast<std::size_t>(n));
            pending.append(buf, static_cast<std::size_t>(n));
            for (;;) {
                if (inData) {
                    const auto end = pending.find("\r\n.\r\n");
                    if (end == std::string::npos)
                        break;
                    pending.erase(0, end + 5);
                    inData = false;
                    send(fd, script_.endOfData);
                    continue;
                }
                const auto eol = pending.find("\r\n");
                if (eol == std::string::npos)
                    break;
                const std::string line = pending.substr(0, eol);
                pending.erase(0, eol + 2);
                if (line.rfind("HELO", 0) == 0)
                    send(fd, script_.helo);
                else if (line.rfind("mail from:", 0) == 0)
                    send(fd, script_.mail);
                else if (line.rfind("rcpt to:", 0) == 0)
                    send(fd, script_.rcpt);
                else if (line == "data") {
                    inData = true;
                    send(fd, script_.data);
                } else if (line == "quit")
                    send(fd, script_.quit);
            }
        }
        ::close(fd);
    }

    Script script_;
    int listener_ = -1;
    bool bound_ = false;
    std::atomic<bool> connected_{false};
    std::string received_;
    std::thread thread_;
};

constexpr const char* kServer = "127.0.0.1";
constexpr const char* kSender = "admin@example.com";
constexpr const char* kRcpt = "rcpt to: ops@example.com\r\n";
constexpr const char* kTo = "To:<ops@example.com>\r\n";
constexpr const char* kBody = "This is a test e-mail.\r\n";

class SmtpClientTest : public ::testing::Test {
protected:
    SmtpClientTest()
    {
        // Tuesday 5 March 2024, 09:07:03.
        clock_.setWall({2024, 3, 5, 2, 9, 7, 3});
    }

    clsComSMTP::Options options(int timeoutSeconds = 1)
    {
        clsComSMTP::Options o;
        o.timeoutSeconds = timeoutSeconds;
        o.clock = &clock_;
        o.timezone = [] { return std::string("+0900"); };
        return o;
    }

    int send(const std::string& subject = "Test mail", const std::string& body = kBody,
             const std::string& name = "Vanta", const std::string& rcpt = kRcpt, int timeoutSeconds = 1)
    {
        clsComSMTP smtp(options(timeoutSeconds));
        return smtp.SendEmail(kServer, name, kSender, "Admin", subject, body, rcpt, kTo);
    }

    static std::string header(const std::string& from, const std::string& subjectBytes)
    {
        return from + "Date: Tue, 05 Mar 2024 09:07:03 +0900\r\n" + kTo + "Subject: " + subjectBytes + " \r\n\r\n";
    }

    testsupport::FakeClock clock_;
};

TEST_F(SmtpClientTest, SendsTheExactDialogue)
{
    ScriptedSink sink{Script{}};
    ASSERT_TRUE(sink.bound());
    EXPECT_EQ(send(), 0);
    EXPECT_EQ(sink.transcript(), std::string("HELO 127.0.0.1\r\n"
                                             "mail from: <admin@example.com>\r\n"
                                             "rcpt to: ops@example.com\r\n"
                                             "data\r\n") +
                                     header("From: \"Vanta\" <admin@example.com>\r\n", "Test mail") +
                                     "This is a test e-mail.\r\n"
                                     "\r\n.\r\n"
                                     "quit\r\n");
    // The pause after the recipients goes through the clock.
    EXPECT_EQ(clock_.sleptMs(), 500);
}

TEST_F(SmtpClientTest, EmptySenderNameLeavesTwoBlanksAndSeveralRecipientsGoInOnePiece)
{
    ScriptedSink sink{Script{}};
    ASSERT_TRUE(sink.bound());
    const std::string rcpt = "rcpt to: a@example.com\r\nrcpt to: b@example.com\r\nrcpt to: c@example.com\r\n";
    EXPECT_EQ(send("Test mail", kBody, "", rcpt), 0);
    const std::string t = sink.transcript();
    EXPECT_NE(t.find("mail from: <admin@example.com>\r\n" + rcpt + "data\r\nFrom:  <admin@example.com>\r\n"),
              std::string::npos)
        << t;
    EXPECT_TRUE(t.ends_with("quit\r\n"));
}

TEST_F(SmtpClientTest, MultiLineGreetingIsAccepted)
{
    Script script;
    script.greeting = {"220-mail.example.com first line\r\n", "220 second line\r\n"};
    ScriptedSink sink{script};
    ASSERT_TRUE(sink.bound());
    EXPECT_EQ(send(), 0);
    EXPECT_TRUE(sink.transcript().starts_with("HELO 127.0.0.1\r\n"));
}

TEST_F(SmtpClientTest, ReplySplitByTheNetworkIsStillRead)
{
    Script script;
    script.greeting = {"2", "20 split greeting\r\n"};
    ScriptedSink sink{script};
    ASSERT_TRUE(sink.bound());
    EXPECT_EQ(send(), 0);
}

TEST_F(SmtpClientTest, OverlongReplyLineIsReadByItsCode)
{
    // A greeting line of 4 MiB: the client keeps only the start of a line
    // still waiting for its end, and the reply is still read by its code.
    Script script;
    script.greeting = {"220-" + std::string(4u << 20, 'x'), "\r\n220 ready\r\n"};
    script.helo = "250" + std::string(1u << 20, 'y') + "\r\n";
    ScriptedSink sink{script};
    ASSERT_TRUE(sink.bound());
    EXPECT_EQ(send("Test mail", kBody, "Vanta", kRcpt, 5), 0);
    EXPECT_TRUE(sink.transcript().ends_with("quit\r\n"));
}

TEST_F(SmtpClientTest, JapaneseSubjectAndHalfWidthKanaGoOutAsIso2022Jp)
{
    ScriptedSink sink{Script{}};
    ASSERT_TRUE(sink.bound());
    EXPECT_EQ(send("テスト", "ｶﾞｯ ﾃｽﾄ\r\n"), 0);
    const std::string t = sink.transcript();
    EXPECT_NE(t.find(header("From: \"Vanta\" <admin@example.com>\r\n", "\x1b$B%F%9%H\x1b(B")), std::string::npos) << t;
    // Half-width kana become full-width, the voiced mark joined: ガッ テスト.
    EXPECT_NE(t.find("\r\n\r\n\x1b$B%,%C\x1b(B \x1b$B%F%9%H\x1b(B\r\n\r\n.\r\n"), std::string::npos) << t;
}

// Failures: the exchange stops at once, the connection is closed and no
// "quit" is sent.
struct FailureCase {
    const char* name;
    Script script;
    const char* lastSent; // the transcript ends with this
};

class SmtpFailureTest : public SmtpClientTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(SmtpFailureTest, EndsWithoutQuitAfterTheTimeOut)
{
    ScriptedSink sink{GetParam().script};
    ASSERT_TRUE(sink.bound());
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(send(), -1);
    const auto took = std::chrono::steady_clock::now() - start;
    const std::string t = sink.transcript(); // returns once the client has closed
    EXPECT_TRUE(t.ends_with(GetParam().lastSent)) << t;
    EXPECT_EQ(t.find("quit"), std::string::npos);
    // A reply with another code is dropped and the wait runs to its end.
    EXPECT_GE(took, 1s);
    EXPECT_LT(took, 5s);
}

Script withRcpt(std::string reply)
{
    Script s;
    s.rcpt = std::move(reply);
    return s;
}
Script silent()
{
    Script s;
    s.greeting = {};
    return s;
}
Script withEndOfData(std::string reply)
{
    Script s;
    s.endOfData = std::move(reply);
    return s;
}

INSTANTIATE_TEST_SUITE_P(Replies, SmtpFailureTest,
                         ::testing::Values(FailureCase{"RecipientRefused", withRcpt("550 no such user\r\n"),
                                                       "rcpt to: ops@example.com\r\n"},
                                           FailureCase{"SilentServer", silent(), ""},
                                           FailureCase{"MailRefused", withEndOfData("554 rejected\r\n"), "\r\n.\r\n"}),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

// The caller calls the exchange off (the operator closed the window): it ends
// once the step in flight is done, with nothing more sent, not even "quit".
TEST_F(SmtpClientTest, StopRequestedEndsTheExchangeAfterTheStepInFlight)
{
    // What the server has seen when the stop is asked for the n-th time.
    const std::pair<int, const char*> cases[] = {
        {1, ""},
        {2, "HELO 127.0.0.1\r\n"},
        {3, "mail from: <admin@example.com>\r\n"},
        {4, "rcpt to: ops@example.com\r\n"},
        {5, "rcpt to: ops@example.com\r\n"}, // after the pause
        {6, "data\r\n"},
        {7, "This is a test e-mail.\r\n\r\n.\r\n"},
    };
    for (const auto& [stopAt, lastSent] : cases) {
        SCOPED_TRACE(stopAt);
        ScriptedSink sink{Script{}};
        ASSERT_TRUE(sink.bound());
        int asked = 0;
        clsComSMTP::Options o = options();
        o.stopRequested = [&asked, n = stopAt] { return ++asked == n; };
        clsComSMTP smtp(o);
        EXPECT_EQ(smtp.SendEmail(kServer, "Vanta", kSender, "Admin", "Test mail", kBody, kRcpt, kTo), -1);
        const std::string full = std::string("HELO 127.0.0.1\r\n"
                                             "mail from: <admin@example.com>\r\n"
                                             "rcpt to: ops@example.com\r\n"
                                             "data\r\n") +
                                 header("From: \"Vanta\" <admin@example.com>\r\n", "Test mail") + kBody + "\r\n.\r\n";
        const std::string sentUpTo = full.substr(0, full.find(lastSent) + std::strlen(lastSent));
        EXPECT_EQ(sink.transcript(), sentUpTo); // returns once the client has closed
        EXPECT_EQ(asked, stopAt);
    }
}

TEST_F(SmtpClientTest, RefusedConnectionFailsAtOnce)
{
    // Nothing listens on port 25.
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(send("Test mail", kBody, "Vanta", kRcpt, 10), -1);
    EXPECT_LT(std::chrono::steady_clock::now() - start, 2s);
}

TEST_F(SmtpClientTest, ConnectThatCannotCompleteIsBoundedByTheTimeOut)
{
    // A listener that never accepts and whose queue is full drops further
    // handshakes, so the client's connect can never complete.
    const int listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const int on = 1;
    ::setsockopt(listener, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(25);
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    ASSERT_EQ(::listen(listener, 0), 0);
    std::vector<int> fillers;
    for (int i = 0; i < 8; ++i) {
        const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        ::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        fillers.push_back(fd);
        pollfd pfd{fd, POLLOUT, 0};
        if (::poll(&pfd, 1, 200) == 0)
            break; // this one hangs: the queue is full
    }

    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(send(), -1);
    const auto took = std::chrono::steady_clock::now() - start;
    EXPECT_GE(took, 900ms);
    EXPECT_LT(took, 3s);
    for (const int fd : fillers)
        ::close(fd);
    ::close(listener);
}

TEST_F(SmtpClientTest, EmptyBodyFailsAfterTheHeader)
{
    ScriptedSink sink{Script{}};
    ASSERT_TRUE(sink.bound());
    EXPECT_EQ(send("Test mail", ""), -1);
    EXPECT_TRUE(sink.transcript().ends_with(header("From: \"Vanta\" <admin@example.com>\r\n", "Test mail")));
}

// Calls that end before any connection is made. What a case leaves out is a
// call that would send: the test server, sender "Vanta" <kSender>, subject
// "s", one recipient and its To line; it ends with -1.
struct NoConnectionCase {
    const char* name = "";
    std::string server = kServer;
    std::string senderName = "Vanta";
    std::string sender = kSender;
    std::string subject = "s";
    std::string rcpt = kRcpt;
    std::string to = kTo;
    int result = -1;
};

class SmtpNoConnectionTest : public SmtpClientTest, public ::testing::WithParamInterface<NoConnectionCase> {};

TEST_P(SmtpNoConnectionTest, EndsWithoutConnecting)
{
    ScriptedSink sink{silent()};
    ASSERT_TRUE(sink.bound());
    const auto& c = GetParam();
    clsComSMTP smtp(options());
    EXPECT_EQ(smtp.SendEmail(c.server, c.senderName, c.sender, "Admin", c.subject, kBody, c.rcpt, c.to), c.result);
    // Let the sink give up on its own: poke it with a connection of our own
    // so its thread ends, then check the client never came.
    EXPECT_FALSE(sink.sawConnection());
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(25);
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    ::close(fd);
    EXPECT_EQ(sink.transcript(), "");
}

INSTANTIATE_TEST_SUITE_P(
    Fields, SmtpNoConnectionTest,
    ::testing::Values(NoConnectionCase{.name = "EmptyServer", .server = ""},
                      NoConnectionCase{.name = "NoRecipients", .rcpt = "", .result = 0},
                      NoConnectionCase{.name = "NoToLine", .to = "", .result = 0},
                      NoConnectionCase{.name = "LineBreakInSubject", .subject = "s\r\nBcc: x@y"},
                      NoConnectionCase{.name = "LineBreakInSender", .sender = "a@b\r\nrcpt to: x@y"},
                      NoConnectionCase{.name = "TabInName", .senderName = "Va\tnta"},
                      NoConnectionCase{.name = "DelInServer", .server = "127.0.0.1\x7f"},
                      NoConnectionCase{.name = "RecipientWithoutLineEnd", .rcpt = "rcpt to: a@b"},
                      NoConnectionCase{.name = "RecipientWithBareLf", .rcpt = "rcpt to: a@b\ndata\r\n"},
                      NoConnectionCase{.name = "TwoToLines", .to = "To:<a@b>\r\nBcc: c@d\r\n"}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST_F(SmtpClientTest, SecondExchangeWhileOneIsOpenIsRefused)
{
    ScriptedSink sink{Script{}};
    ASSERT_TRUE(sink.bound());
    int nested = 1;
    auto o = options();
    // A window event that runs while the first exchange waits tries to send.
    o.pumpEvents = [&] {
        if (nested == 1) {
            nested = 2;
            clsComSMTP other(options());
            nested = other.SendEmail(kServer, "x", kSender, "", "s", kBody, kRcpt, kTo);
        }
    };
    clsComSMTP smtp(o);
    EXPECT_EQ(smtp.SendEmail(kServer, "Vanta", kSender, "Admin", "Test mail", kBody, kRcpt, kTo), 0);
    EXPECT_EQ(nested, -1);
}

} // namespace
