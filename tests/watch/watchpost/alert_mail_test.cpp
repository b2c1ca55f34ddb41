/*
 * Sends theft alerts through sendTheftMail to a local SmtpSink, which records each session, and
 * compares the whole dialogue byte for byte. The fixture gives the mail context a fake clock set
 * to a fixed wall time and a zone offset of nine hours. The Date header is therefore fixed, and
 * the pause before data can be read back from the clock. Each test points the context's port at
 * its own sink. The expected Japanese text goes through watchtest::jis before the comparison.
 * SmtpScript lets a sink answer in pieces, hang up or refuse a recipient for the failure cases.
 */
#include "support/fake_clock.h"
#include "support/smtp_sink.h"
#include "watch/watchpost/alert_mail.h"
#include "watch_test_support.h"

#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;
using watchtest::jis;

// The fixed wall time behind every Date header. Weekday 1 appears as Mon in the expected header.
platform::WallTime christmas()
{
    platform::WallTime w;
    w.year = 2006;
    w.month = 12;
    w.day = 25;
    w.weekday = 1;
    w.hour = 14;
    w.minute = 30;
    w.second = 5;
    return w;
}

struct MailFixture : ::testing::Test {
    MailFixture()
    {
        clock.setWall(christmas());
        context.clock = &clock;
        // 9 × 3600 seconds east of UTC, printed as +0900 in the Date header.
        context.zoneOffset = [] { return 9L * 3600; };
    }

    // Only the subject, group, name, server and time-out vary. The sender, recipient, MAC and IP
    // address stay fixed. The result is 0 when the mail went out and -1 on any failure.
    int send(const std::string& subject, const std::string& group, const std::string& name,
             const std::string& server = "127.0.0.1", int timeout = 5)
    {
        return watchpost::sendTheftMail(context, server, "watch@example.com", subject, "admin@example.com", timeout,
                                        group, name, "00-11-22-33-44-55", "10.0.0.5");
    }

    testsupport::FakeClock clock;
    watchpost::MailContext context;
};

// The client's commands in order. The recipient goes without angle brackets, unlike the sender,
// and quit follows the end-of-data dot.
const std::string kDialogueStart = "HELO 127.0.0.1\r\nmail from: <watch@example.com>\r\nrcpt to: admin@example.com\r\n"
                                   "data\r\n";
const std::string kDialogueEnd = "\r\n.\r\nquit\r\n";

TEST_F(MailFixture, EnglishMailByteForByte)
{
    testsupport::SmtpSink sink;
    ASSERT_TRUE(sink.ok());
    context.port = sink.port();
    // langKind 1 chooses the English texts, and 0 the Japanese ones.
    context.langKind = 1;
    EXPECT_EQ(send("Theft alert", "Hall", "Proj 1"), 0);
    ASSERT_TRUE(sink.waitForSessions(1));
    EXPECT_EQ(sink.sessions().at(0), kDialogueStart +
                                         "From: \"Lumerix Vanta+ Control System\" <watch@example.com>\r\n"
                                         "Date: Mon, 25 Dec 2006 14:30:05 +0900\r\n"
                                         "To:<admin@example.com>\r\n"
                                         "Subject: Theft alert \r\n\r\n"
                                         "Please check the projector.\r\n"
                                         " Group name : Hall\r\n"
                                         " Projector name : Proj 1\r\n"
                                         "   MAC address : 00-11-22-33-44-55\r\n"
                                         "   IP address : 10.0.0.5\r\n" +
                                         kDialogueEnd);
    // The client pauses 500 ms before data. The fake clock records the pause, so the test does not
    // wait it out.
    EXPECT_EQ(clock.sleptMs(), 500) << "the pause before data";
}

TEST_F(MailFixture, JapaneseMailByteForByte)
{
    testsupport::SmtpSink sink;
    ASSERT_TRUE(sink.ok());
    context.port = sink.port();
    context.langKind = 0;
    EXPECT_EQ(send("盗難警報", "第1会議室", "Proj 1"), 0);
    ASSERT_TRUE(sink.waitForSessions(1));
    const std::string header = jis("From: \"Lumerix Vanta+ 制御システム\" <watch@example.com>\r\n"
                                   "Date: Mon, 25 Dec 2006 14:30:05 +0900\r\n"
                                   "To:<admin@example.com>\r\n"
                                   "Subject: 盗難警報 \r\n\r\n");
    const std::string body = jis("プロジェクタを確認してください\r\n"
                                 " グループ名 : 第1会議室\r\n"
                                 " プロジェクタ名 : Proj 1\r\n"
                                 "   MAC アドレス : 00-11-22-33-44-55\r\n"
                                 "   IP アドレス : 10.0.0.5\r\n");
    EXPECT_EQ(sink.sessions().at(0), kDialogueStart + header + body + kDialogueEnd);
    // Spot check against hand-written bytes: the subject run is shifted in and out.
    EXPECT_NE(header.find("Subject: \x1B$BEpFq7YJs\x1B(B \r\n"), std::string::npos);
}

TEST_F(MailFixture, HalfWidthKatakanaGoOutUnchanged)
{
    testsupport::SmtpSink sink;
    ASSERT_TRUE(sink.ok());
    context.port = sink.port();
    // Searches the raw session for hand-written bytes rather than building them with jis.
    EXPECT_EQ(send("Alert", "ｶﾅ", "第ｶ"), 0);
    ASSERT_TRUE(sink.waitForSessions(1));
    const std::string session = sink.sessions().at(0);
    EXPECT_NE(session.find(" Group name : \xB6\xC5\r\n"), std::string::npos);
    EXPECT_NE(session.find(" Projector name : \x1B$BBh\x1B(B\xB6\r\n"), std::string::npos);
}

// A character the mail's code page cannot carry goes out as "?", as the
// console's own mail client writes it: the alert is sent all the same.
TEST_F(MailFixture, CharactersBeyondTheCodePageBecomeQuestionMarks)
{
    struct Case {
        const char* what;
        std::string subject, group, name;
        std::string subjectOut, groupOut, nameOut;
    };
    // Each case puts text outside the code page into one field, and only that field changes. Each
    // such character becomes one question mark whatever its UTF-8 length, so the four-byte emoji
    // also gives a single mark.
    const Case cases[] = {
        {"name", "Alert", "Hall", "Café", "Alert", "Hall", "Caf?"},
        {"group", "Alert", "Zürich 2", "P1", "Alert", "Z?rich 2", "P1"},
        {"subject", "Alerte – vol", "Hall", "P1", "Alerte ? vol", "Hall", "P1"},
        {"emoji among Japanese", "盗難😀警報", "会議室", "ProjÃ", "盗難?警報", "会議室", "Proj?"},
    };
    for (const auto& c : cases) {
        testsupport::SmtpSink sink;
        ASSERT_TRUE(sink.ok());
        context.port = sink.port();
        // Every case uses English, yet the expected header and body also pass through jis, because
        // Japanese text may stand in the fields.
        context.langKind = 1;
        EXPECT_EQ(send(c.subject, c.group, c.name), 0) << c.what;
        ASSERT_TRUE(sink.waitForSessions(1)) << c.what;
        const std::string header = jis("From: \"Lumerix Vanta+ Control System\" <watch@example.com>\r\n"
                                       "Date: Mon, 25 Dec 2006 14:30:05 +0900\r\n"
                                       "To:<admin@example.com>\r\n"
                                       "Subject: " +
                                       c.subjectOut + " \r\n\r\n");
        const std::string body = jis("Please check the projector.\r\n"
                                     " Group name : " +
                                     c.groupOut +
                                     "\r\n"
                                     " Projector name : " +
                                     c.nameOut +
                                     "\r\n"
                                     "   MAC address : 00-11-22-33-44-55\r\n"
                                     "   IP address : 10.0.0.5\r\n");
        EXPECT_EQ(sink.sessions().at(0), kDialogueStart + header + body + kDialogueEnd) << c.what;
    }
}

TEST_F(MailFixture, GreetingInTwoChunksIsTakenAtTheFirst)
{
    testsupport::SmtpScript script;
    // The greeting comes as a continuation line and a final line, sent as two pieces. The client
    // goes on after the first piece and the mail still succeeds.
    script.greeting = {"220-first part\r\n", "220 second part\r\n"};
    testsupport::SmtpSink sink(0, script);
    ASSERT_TRUE(sink.ok());
    context.port = sink.port();
    EXPECT_EQ(send("Alert", "G", "N"), 0);
}

TEST_F(MailFixture, FailuresEndTheDialogue)
{
    {
        // The server hangs up: the wait ends at once, not after the time-out.
        testsupport::SmtpScript script;
        script.closeAtOnce = true;
        testsupport::SmtpSink sink(0, script);
        ASSERT_TRUE(sink.ok());
        context.port = sink.port();
        const auto start = std::chrono::steady_clock::now();
        // A 30 s time-out is given, yet the call must return well under 5 s, so it is the closed
        // connection that ends the wait.
        EXPECT_EQ(send("Alert", "G", "N", "127.0.0.1", 30), -1);
        EXPECT_LT(std::chrono::steady_clock::now() - start, 5s);
    }
    {
        // A refused recipient runs into the time-out of its step.
        testsupport::SmtpScript script;
        script.rcptReply = "550 no such user\r\n";
        testsupport::SmtpSink sink(0, script);
        ASSERT_TRUE(sink.ok());
        context.port = sink.port();
        const auto start = std::chrono::steady_clock::now();
        // With a one-second time-out, the failure takes at least one second and less than five.
        EXPECT_EQ(send("Alert", "G", "N", "127.0.0.1", 1), -1);
        const auto waited = std::chrono::steady_clock::now() - start;
        EXPECT_GE(waited, 1s);
        EXPECT_LT(waited, 5s);
    }
    {
        // Nobody listens.
        testsupport::SmtpSink sink;
        context.port = sink.port();
    }
    // The sink was destroyed at the end of the block above, so its port has no listener when this
    // send connects.
    EXPECT_EQ(send("Alert", "G", "N"), -1);
}

TEST_F(MailFixture, RefusedFieldsNeverReachTheServer)
{
    testsupport::SmtpSink sink;
    ASSERT_TRUE(sink.ok());
    context.port = sink.port();
    // Each send below puts a line break, a control character, or an empty value into one field.
    // Each is refused with -1 before any connection is made.
    EXPECT_EQ(send("Alert", "G", "N", ""), -1) << "no server";
    EXPECT_EQ(send("Alert\r\nBcc: x@example.com", "G", "N"), -1);
    EXPECT_EQ(send("Alert\x7F", "G", "N"), -1);
    EXPECT_EQ(send("Alert", "G", "N", "127.0.0.1\r\nrcpt to: x"), -1);
    EXPECT_EQ(watchpost::sendTheftMail(context, "127.0.0.1", "w@example.com\n", "Alert", "a@example.com", 5, "G", "N",
                                       "m", "i"),
              -1);
    EXPECT_EQ(watchpost::sendTheftMail(context, "127.0.0.1", "w@example.com", "Alert", "a@example.com\tb", 5, "G", "N",
                                       "m", "i"),
              -1);
    // Gives any connection that was made in error time to reach the sink before the sink is
    // checked for sessions.
    std::this_thread::sleep_for(100ms);
    EXPECT_TRUE(sink.sessions().empty());
}

TEST(MailDate, ZoneTextAndEnglishNames)
{
    platform::WallTime w = christmas();
    w.weekday = 6;
    w.month = 1;
    w.day = 6;
    w.hour = 0;
    // A negative offset of five hours prints as -0500. Weekday 6 and month 1 take the English
    // names Sat and Jan.
    EXPECT_EQ(watchpost::mailDateText(w, -5 * 3600), "Sat, 06 Jan 2006 00:30:05 -0500");

    char out[16];
    // The buffer is filled with x first, so the checks see only what GetTimezoneStr wrote. That is
    // five characters, the length of a text such as +0900, plus a zero in the buffer's last byte.
    std::memset(out, 'x', sizeof out);
    EXPECT_EQ(watchpost::GetTimezoneStr(out), 0);
    EXPECT_EQ(std::strlen(out), 5u);
    EXPECT_EQ(out[15], '\0');
}

} // namespace
