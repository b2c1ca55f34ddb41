// The mail settings window offscreen, in both languages: captions, loading,
// saving, the idle flag, and the test mail against a scripted SMTP server on
// port 25 in the test's own network namespace.
#include "console/config/mail_setting_window.h"
#include "console/core/console_state.h"
#include "console/core/mail/smtp_client.h"
#include "console/widgets/window_loop.h"
#include "prefs_window_fixture.h"
#include "support/controls.h"
#include "support/isolation.h"
#include "support/smtp_sink.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <thread>
#include <vector>

namespace {

using prefstest::WindowTest;
using testsupport::control;
using vanta::MailSetting;

// The six boxes, in the order of MailSetting.csv's fields.
std::vector<QLineEdit*> boxes(const MailSetting& w)
{
    // Looks up the six boxes by object name, so index i of the result is field i of a stored line
    // and element i of a MailFields value.
    std::vector<QLineEdit*> found;
    for (const char* name : {"TxtSrvIpAddr", "TxtFrom", "TxtSubject", "TxtToAddr1", "TxtToAddr2", "TxtToAddr3"})
        found.push_back(control<QLineEdit>(w, name));
    return found;
}

class MailWindowTest : public WindowTest {
protected:
    // The window caption in the parameter's language, which the tests also expect as the title of
    // every message box the window raises.
    std::string caption() const { return pick("メール設定", "E-mail Setting"); }
    // The prompt the window shows when it loads a stored line it cannot use.
    std::string error() const { return pick("エラーが発生しました", "Error"); }

    // Writes f[i] into box i in file order (server, From, Subject, recipients 1 to 3), so an empty
    // string in f leaves that box empty and that recipient unused.
    static void type(MailSetting& w, const vanta::MailFields& f)
    {
        const std::vector<QLineEdit*> shown = boxes(w);
        for (std::size_t i = 0; i < f.size(); ++i)
            shown[i]->setText(QString::fromStdString(f[i]));
    }
};

TEST_P(MailWindowTest, CaptionsFollowTheLanguageAndEveryControlIsReachable)
{
    MailSetting w;
    // Each pair holds the text the window shows and the text expected in the current language; the
    // From, Subject and recipient number labels are the same in both languages.
    const std::pair<QString, const char*> texts[] = {
        {w.windowTitle(), pick("メール設定", "E-mail Setting")},
        {control<QLabel>(w, "LblSrvIpAddr")->text(), pick("メールサーバIPアドレス", "SMTP IP address")},
        {control<QGroupBox>(w, "FrameToAddr")->title(), pick("宛先メールアドレス", "Destination E-mail addresses")},
        {control<QLabel>(w, "LblFrom")->text(), "From"},
        {control<QLabel>(w, "LblSubject")->text(), "Subject"},
        {control<QLabel>(w, "LblToAddr1")->text(), "1"},
        {control<QLabel>(w, "LblToAddr2")->text(), "2"},
        {control<QLabel>(w, "LblToAddr3")->text(), "3"},
        {control<QPushButton>(w, "BtnTest")->text(), pick("テストメール", "E-mail test")},
        {control<QPushButton>(w, "BtnSet")->text(), pick("登録", "Add")},
        {control<QPushButton>(w, "BtnCansel")->text(), pick("キャンセル", "Cancel")},
    };
    for (const auto& [shown, expected] : texts)
        EXPECT_EQ(shown.toStdString(), expected);
    EXPECT_EQ(w.msgTitle(), caption());
    // Recipient box 2's accessible name is the group title followed by " 2", which tells the three
    // recipient boxes apart though their visible labels are only digits.
    EXPECT_EQ(control<QLineEdit>(w, "TxtToAddr2")->accessibleName().toStdString(),
              std::string(pick("宛先メールアドレス", "Destination E-mail addresses")) + " 2");
    const std::vector<QLineEdit*> shown = boxes(w);
    std::vector<QWidget*> controls(shown.begin(), shown.end());
    for (const char* button : {"BtnTest", "BtnSet", "BtnCansel"})
        controls.push_back(control<QPushButton>(w, button));
    // All six boxes and all three buttons must be reachable from the keyboard and carry a name.
    prefstest::expectKeyboardReachableAndNamed(w, controls);
    EXPECT_TRUE(ui.boxes.empty());
}

TEST_P(MailWindowTest, LoadShowsWhatTheFileHoldsAndComplainsAboutAShortLine)
{
    {
        // The scope ends before the file is written, so this first window is built with no
        // MailSetting.csv at all.
        MailSetting w; // no file: empty boxes, no message
        for (QLineEdit* box : boxes(w))
            EXPECT_TRUE(box->text().isEmpty());
        EXPECT_TRUE(ui.boxes.empty());
    }
    // Only three of the six fields are on this line, and the subject's doubled quotes stand for
    // one quote each. The three fields still load into their boxes, and the short line raises the
    // error box once.
    writeFile("MailSetting.csv", "\"mx.example.com\",\"watch@example.com\",\"Alert \"\"A\"\"\"\r\n");
    MailSetting w;
    EXPECT_EQ(control<QLineEdit>(w, "TxtSrvIpAddr")->text(), "mx.example.com");
    EXPECT_EQ(control<QLineEdit>(w, "TxtFrom")->text(), "watch@example.com");
    EXPECT_EQ(control<QLineEdit>(w, "TxtSubject")->text(), "Alert \"A\"");
    EXPECT_TRUE(control<QLineEdit>(w, "TxtToAddr1")->text().isEmpty());
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].prompt, error());
    EXPECT_EQ(ui.boxes[0].title, caption());
}

TEST_P(MailWindowTest, SaveStoresTheTypedLineAndCloses)
{
    writeFile("MailSetting.csv", "\"old\",\"o@x\",\"o\",\"o@x\",\"\",\"\"\r\n");
    MailSetting w;
    w.show();
    type(w, {"010.000.000.005", "  ", "Alert", "", "b@example.com", "c@example.com"});
    control<QPushButton>(w, "BtnSet")->click();
    EXPECT_TRUE(ui.boxes.empty()) << ui.lastPrompt();
    // A good save accepts the dialog and hides it, replacing the old line entirely.
    EXPECT_EQ(w.result(), QDialog::Accepted);
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(readFile("MailSetting.csv"),
              "\"10.0.0.5\",\"  \",\"Alert\",\"\",\"b@example.com\",\"c@example.com\"\r\n");
}

// With no subject the save stops at the first refusal: one prompt, the window stays open, and no
// file is created.
TEST_P(MailWindowTest, RefusedValuesAreNeitherStoredNorClosed)
{
    MailSetting w;
    w.show();
    type(w, {"mx.example.com", "f@example.com", "", "a@example.com", "", ""});
    control<QPushButton>(w, "BtnSet")->click();
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].prompt, pick("Subject を入力してください", "Please enter the e-mail subject."));
    EXPECT_TRUE(w.isVisible());
    EXPECT_FALSE(std::filesystem::exists("MailSetting.csv"));

    // A bad recipient takes the focus.
    control<QLineEdit>(w, "TxtSubject")->setText("Alert");
    // A recipient with no '@' is refused, and the refusal puts the focus on that box.
    control<QLineEdit>(w, "TxtToAddr1")->setText("a.example.com");
    // The window is active when the refusal moves the focus, so focusWidget reports the box it
    // picked.
    w.activateWindow();
    control<QPushButton>(w, "BtnSet")->click();
    EXPECT_EQ(ui.boxes.size(), 2u);
    EXPECT_EQ(w.focusWidget(), control<QLineEdit>(w, "TxtToAddr1"));
    EXPECT_FALSE(std::filesystem::exists("MailSetting.csv"));
}

// Each box takes 32 767 characters, far more than the theft watch reads of
// the stored line: such a line is refused, the file keeps what the watch can
// use, and the window reopens on it.
TEST_P(MailWindowTest, LineTooWideForTheWatchIsNeitherStoredNorMailed)
{
    const std::string stored = "\"mx.example.com\",\"f@example.com\",\"Alert\",\"a@example.com\",\"\",\"\"\r\n";
    writeFile("MailSetting.csv", stored);
    const std::string tooLong = pick("メール設定は全項目の合計を半角1005文字以内で入力してください",
                                     "Unable to set the e-mail settings more than 1005 characters in total.");
    MailSetting w;
    w.show();
    // A subject as long as the box allows, 32 767 's' characters, which is QLineEdit's default
    // maximum length and far above the 1005-character total in the prompt.
    const QString subject(control<QLineEdit>(w, "TxtSubject")->maxLength(), QLatin1Char('s'));
    ASSERT_EQ(subject.size(), 32767);
    control<QLineEdit>(w, "TxtSubject")->setText(subject);
    ASSERT_EQ(control<QLineEdit>(w, "TxtSubject")->text(), subject);
    control<QPushButton>(w, "BtnSet")->click();
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].prompt, tooLong);
    EXPECT_EQ(ui.boxes[0].title, caption());
    // The refusal keeps the typed text, puts the focus on the oversized box and leaves the stored
    // line untouched.
    EXPECT_EQ(w.focusWidget(), control<QLineEdit>(w, "TxtSubject"));
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(control<QLineEdit>(w, "TxtSubject")->text(), subject);
    EXPECT_EQ(readFile("MailSetting.csv"), stored);

    // The test mail refuses it the same way, before any connection.
    control<QPushButton>(w, "BtnTest")->click();
    ASSERT_EQ(ui.boxes.size(), 2u);
    EXPECT_EQ(ui.boxes[1].prompt, tooLong);
    // The length check runs before the console is marked busy, so the idle flag and the pointer
    // end the same as they began.
    EXPECT_TRUE(vanta::state().OperateEnable);
    EXPECT_FALSE(ui.busy);
    control<QPushButton>(w, "BtnCansel")->click();

    // Reopening shows the line stored before the refusals, and no third box appears because that
    // line is complete.
    MailSetting again;
    EXPECT_EQ(ui.boxes.size(), 2u) << ui.lastPrompt();
    EXPECT_EQ(control<QLineEdit>(again, "TxtSrvIpAddr")->text(), "mx.example.com");
    EXPECT_EQ(control<QLineEdit>(again, "TxtSubject")->text(), "Alert");
    EXPECT_EQ(control<QLineEdit>(again, "TxtToAddr1")->text(), "a@example.com");
}

TEST_P(MailWindowTest, ButtonsDoNothingWhileTheConsoleIsBusy)
{
    MailSetting w;
    w.show();
    type(w, {"mx.example.com", "f@example.com", "Alert", "a@example.com", "", ""});
    // With the idle flag cleared, all three buttons are ignored: no box is shown, the timer is not
    // touched and nothing is written.
    vanta::state().OperateEnable = false;
    control<QPushButton>(w, "BtnSet")->click();
    control<QPushButton>(w, "BtnTest")->click();
    control<QPushButton>(w, "BtnCansel")->click();
    EXPECT_TRUE(w.isVisible());
    EXPECT_TRUE(ui.boxes.empty());
    EXPECT_TRUE(ui.timerCalls.empty());
    EXPECT_FALSE(std::filesystem::exists("MailSetting.csv"));
    // The close box still closes, storing nothing.
    w.close();
    EXPECT_FALSE(w.isVisible());
    EXPECT_FALSE(std::filesystem::exists("MailSetting.csv"));

    // Once the flag is set again, Cancel works in a new window.
    vanta::state().OperateEnable = true;
    MailSetting again;
    again.show();
    control<QPushButton>(again, "BtnCansel")->click();
    EXPECT_FALSE(again.isVisible());
}

TEST_P(MailWindowTest, BoxesRefuseControlCharacters)
{
    MailSetting w;
    for (QLineEdit* box : boxes(w)) {
        // Each insert that holds a control character is refused whole, not stripped. "a", "b" and
        // "c" never reach the box, so only "ok" from the third insert remains.
        box->insert(QStringLiteral("a\r\nrcpt to: x@y"));
        box->insert(QStringLiteral("b\tc"));
        box->insert(QStringLiteral("ok"));
        EXPECT_EQ(box->text(), "ok");
    }
}

// ---- Test mail ----------------------------------------------------------------

// The console's own window loop is installed, as at a real start: the mail
// goes out on a thread of its own while the window thread handles events.
class TestMailTest : public MailWindowTest {
protected:
    // The window loop scope is built after the base fixture has set up and destroyed before it
    // tears down, so the loop lives strictly inside the base fixture's state.
    void SetUp() override
    {
        MailWindowTest::SetUp();
        loop_.emplace();
    }
    void TearDown() override
    {
        loop_.reset();
        MailWindowTest::TearDown();
    }

    // The expected result prompt for recipient n, which is the box's position from 1 to 3 and not
    // the count of mails sent.
    std::string sent(int n) const { return vanta::testMailResultText(lang(), n, true); }
    std::string failed(int n) const { return vanta::testMailResultText(lang(), n, false); }

    // Collects the prompts in the order they were shown, checking that every box carried the
    // window caption as its title.
    std::vector<std::string> prompts() const
    {
        std::vector<std::string> out;
        for (const auto& box : ui.boxes) {
            EXPECT_EQ(box.title, caption());
            out.push_back(box.prompt);
        }
        return out;
    }

    // The window is back to idle: unlocked, idle flag set, pointer normal, and
    // the cycle paused over the test with its countdown kept.
    void expectRestored(MailSetting& w)
    {
        EXPECT_TRUE(w.isEnabled());
        EXPECT_FALSE(w.testing());
        EXPECT_TRUE(vanta::state().OperateEnable);
        EXPECT_FALSE(ui.busy);
        ASSERT_FALSE(ui.timerCalls.empty());
        // The cycle timer is paused first and resumed last around the test mail, and no other call
        // may come after the resume.
        EXPECT_EQ(ui.timerCalls.front(), "disable");
        EXPECT_EQ(ui.timerCalls.back(), "enable");
    }

    // Optional, so the scope can be built in SetUp and released in TearDown rather than living as
    // long as the fixture object.
    std::optional<vanta::WindowLoopScope> loop_;
};

TEST_P(TestMailTest, MailsEachFilledRecipientWithTheTypedValuesAndStoresNothing)
{
    if (testsupport::runIsolated())
        return;
    testsupport::SmtpSink sink(25);
    ASSERT_TRUE(sink.ok());
    const std::string stored = "\"stored.example.com\",\"s@x\",\"s\",\"s@x\",\"\",\"\"\r\n";
    writeFile("MailSetting.csv", stored);
    MailSetting w;
    w.show();
    // Recipient 1 is left empty, so only boxes 2 and 3 are mailed, and their results are numbered
    // 2 and 3.
    type(w, {"127.0.0.1", "watch@example.com", "Alert", "", "b@example.com", "c@example.com"});
    control<QPushButton>(w, "BtnTest")->click();

    EXPECT_EQ(prompts(), (std::vector<std::string>{sent(2), sent(3)}));
    ASSERT_TRUE(sink.waitForSessions(2));
    const auto sessions = sink.sessions();
    ASSERT_EQ(sessions.size(), 2u);
    // The display name and body are converted with toMailJis before comparing, because the session
    // holds the bytes the client sent.
    const std::string name = vanta::toMailJis(pick("Lumerix Vanta+ 制御システム", "Lumerix Vanta+ Control System"));
    const std::string body = vanta::toMailJis(pick("これはテストメールです\r\n", "This is a test e-mail.\r\n"));
    for (int i = 0; i < 2; ++i) {
        const std::string address = i == 0 ? "b@example.com" : "c@example.com";
        const std::string& t = sessions[static_cast<std::size_t>(i)];
        // Each session is the client's side of one connection: HELO with the server address,
        // envelope sender and recipient, data, headers ending in "Subject: Alert " with its
        // trailing space, a blank line, the body, the lone dot, and quit.
        EXPECT_TRUE(
            t.starts_with("HELO 127.0.0.1\r\nmail from: <watch@example.com>\r\nrcpt to: " + address + "\r\ndata\r\n"))
            << t;
        EXPECT_NE(t.find("From: \"" + name + "\" <watch@example.com>\r\n"), std::string::npos) << t;
        EXPECT_NE(t.find("\r\nTo:<" + address + ">\r\nSubject: Alert \r\n\r\n" + body + "\r\n.\r\nquit\r\n"),
                  std::string::npos)
            << t;
    }
    // The test mail uses the typed values but never saves them, and the window stays open.
    EXPECT_EQ(readFile("MailSetting.csv"), stored);
    EXPECT_TRUE(w.isVisible());
    expectRestored(w);
}

TEST_P(TestMailTest, EachRecipientGetsItsOwnResultAfterARefusalOrWithoutServer)
{
    if (testsupport::runIsolated())
        return;
    vanta::settings().MailSendTimeout = 1;
    testsupport::SmtpScript script;
    // Only the rcpt step for b is refused with 550. That fails recipient 2 alone, and recipient 3
    // is still tried on a new exchange.
    script.rcptReplyByLine["rcpt to: b@example.com"] = "550 no such user\r\n";
    testsupport::SmtpSink sink(25, script);
    ASSERT_TRUE(sink.ok());
    MailSetting w;
    w.show();
    type(w, {"127.0.0.1", "watch@example.com", "Alert", "a@example.com", "b@example.com", "c@example.com"});
    control<QPushButton>(w, "BtnTest")->click();
    EXPECT_EQ(prompts(), (std::vector<std::string>{sent(1), failed(2), sent(3)}));
    expectRestored(w);

    // Nothing listens at the server's address: every recipient fails.
    ui.boxes.clear();
    ui.timerCalls.clear();
    control<QLineEdit>(w, "TxtSrvIpAddr")->setText("127.0.0.2");
    control<QPushButton>(w, "BtnTest")->click();
    EXPECT_EQ(prompts(), (std::vector<std::string>{failed(1), failed(2), failed(3)}));
    expectRestored(w);
}

TEST_P(TestMailTest, SilentServerEndsAfterTheTimeOutWhileTheWindowStaysLive)
{
    if (testsupport::runIsolated())
        return;
    vanta::settings().MailSendTimeout = 1;
    testsupport::SmtpScript script;
    // The silent server accepts the connection but never replies, so recipient 1 fails once the 1
    // s time-out passes.
    script.silent = true;
    testsupport::SmtpSink sink(25, script);
    ASSERT_TRUE(sink.ok());
    MailSetting w;
    w.show();
    type(w, {"127.0.0.1", "watch@example.com", "Alert", "a@example.com", "", ""});

    // Events keep running on the window thread during the wait: a call
    // posted from elsewhere runs while the test mail is under way and finds
    // the window locked and the console busy.
    bool ranDuringTest = false;
    bool lockedAndBusy = false;
    // After 300 ms this thread queues a call on the window's thread. The click is still running
    // then, so the call can only run if the loop keeps handling events during the mail.
    std::thread poster([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        QMetaObject::invokeMethod(
            &w,
            [&] {
                ranDuringTest = w.testing();
                lockedAndBusy = !w.isEnabled() && !vanta::state().OperateEnable && ui.busy;
            },
            Qt::QueuedConnection);
    });
    control<QPushButton>(w, "BtnTest")->click();
    poster.join();

    EXPECT_TRUE(ranDuringTest);
    EXPECT_TRUE(lockedAndBusy);
    EXPECT_EQ(prompts(), std::vector<std::string>{failed(1)});
    EXPECT_TRUE(w.isVisible());
    EXPECT_FALSE(std::filesystem::exists("MailSetting.csv"));
    expectRestored(w);
}

// A server that answers each step late but within MailSendTimeout: every
// reply keeps its whole time-out, and the mail goes out.
TEST_P(TestMailTest, SlowServerThatAnswersStillSucceeds)
{
    if (testsupport::runIsolated())
        return;
    vanta::settings().MailSendTimeout = 1;
    testsupport::SmtpScript script;
    // 700 ms per reply is below the 1 s time-out. Over the several replies of one exchange the
    // total passes 1 s, so the test fails if the time-out covers the whole exchange and passes
    // only if it applies to each reply.
    script.replyDelay = std::chrono::milliseconds(700);
    testsupport::SmtpSink sink(25, script);
    ASSERT_TRUE(sink.ok());
    MailSetting w;
    w.show();
    type(w, {"127.0.0.1", "watch@example.com", "Alert", "", "b@example.com", ""});
    control<QPushButton>(w, "BtnTest")->click();
    EXPECT_EQ(prompts(), std::vector<std::string>{sent(2)});
    ASSERT_TRUE(sink.waitForSessions(1));
    EXPECT_TRUE(sink.sessions().at(0).ends_with("quit\r\n"));
    expectRestored(w);
}

// The close box during a test mail: the exchange ends after the step under
// way, no further recipient is tried, no result is shown, and the window
// closes once the console is idle again, storing nothing.
TEST_P(TestMailTest, CloseDuringTheTestStopsAfterTheStepUnderWayAndCloses)
{
    if (testsupport::runIsolated())
        return;
    vanta::settings().MailSendTimeout = 1;
    testsupport::SmtpScript script;
    script.replyDelay = std::chrono::milliseconds(300);
    testsupport::SmtpSink sink(25, script);
    ASSERT_TRUE(sink.ok());
    const std::string stored = "\"stored.example.com\",\"s@x\",\"s\",\"s@x\",\"\",\"\"\r\n";
    // A stored line that the close must leave as it is.
    writeFile("MailSetting.csv", stored);
    MailSetting w;
    w.show();
    type(w, {"127.0.0.1", "watch@example.com", "Alert", "a@example.com", "b@example.com", "c@example.com"});

    bool stayedOpen = false;
    std::thread closer([&] {
        // Within the first recipient's exchange (its first reply comes after
        // 300 ms, each further one 300 ms later).
        std::this_thread::sleep_for(std::chrono::milliseconds(450));
        QMetaObject::invokeMethod(
            &w,
            [&] {
                w.close();
                // Read right after close() returns: the window must still be visible while the
                // exchange winds down.
                stayedOpen = w.isVisible();
            },
            Qt::QueuedConnection);
    });
    control<QPushButton>(w, "BtnTest")->click();
    closer.join();

    EXPECT_TRUE(stayedOpen) << "the window closes only once the test has ended";
    EXPECT_TRUE(prompts().empty()) << ui.lastPrompt();
    EXPECT_FALSE(w.isVisible());
    ASSERT_TRUE(sink.waitForSessions(1));
    // A short wait gives any further connection time to appear before the sessions are counted.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    const auto sessions = sink.sessions();
    ASSERT_EQ(sessions.size(), 1u) << "no further recipient is tried";
    EXPECT_TRUE(sessions[0].starts_with("HELO 127.0.0.1\r\n")) << sessions[0];
    EXPECT_EQ(sessions[0].find("quit"), std::string::npos) << sessions[0];
    // At most one connection was ever open, so no later recipient started alongside the one that
    // was stopped.
    EXPECT_EQ(sink.mostOpenAtOnce(), 1u);
    EXPECT_EQ(readFile("MailSetting.csv"), stored);
    expectRestored(w);
}

// A close that reaches the window while a result shows is kept until that box
// is answered: then no further recipient is tried and the window closes.
TEST_P(TestMailTest, CloseWhileAResultShowsTriesNoFurtherRecipientAndCloses)
{
    if (testsupport::runIsolated())
        return;
    testsupport::SmtpSink sink(25);
    ASSERT_TRUE(sink.ok());
    MailSetting w;
    w.show();
    type(w, {"127.0.0.1", "watch@example.com", "Alert", "a@example.com", "b@example.com", "c@example.com"});
    bool stayedOpen = false;
    // The close is sent from inside the first result box, before the click returns. Boxes for
    // later recipients would only be recorded.
    ui.onBox = [&](const testsupport::ShownBox&) {
        if (ui.boxes.size() == 1) {
            w.close();
            stayedOpen = w.isVisible();
        }
    };
    control<QPushButton>(w, "BtnTest")->click();

    EXPECT_TRUE(stayedOpen) << "the window closes only once the box is answered";
    EXPECT_EQ(prompts(), std::vector<std::string>{sent(1)});
    EXPECT_FALSE(w.isVisible());
    // Every connection the test made was answered before the click returned.
    EXPECT_EQ(sink.accepted(), 1u) << "no further recipient is tried";
    expectRestored(w);
}

TEST_P(TestMailTest, DottedServerWithLeadingZerosIsReadAsDecimal)
{
    if (testsupport::runIsolated())
        return;
    // Read as octal, "127.0.0.010" would be 127.0.0.8, where nothing listens.
    testsupport::SmtpSink sink(25, {}, "127.0.0.10");
    ASSERT_TRUE(sink.ok());
    MailSetting w;
    w.show();
    type(w, {"127.0.0.010", "watch@example.com", "Alert", "a@example.com", "", ""});
    control<QPushButton>(w, "BtnTest")->click();
    EXPECT_EQ(prompts(), std::vector<std::string>{sent(1)});
    ASSERT_TRUE(sink.waitForSessions(1));
    // HELO carries the address in its decimal form, not as typed.
    EXPECT_TRUE(sink.sessions().at(0).starts_with("HELO 127.0.0.10\r\n"));

    control<QPushButton>(w, "BtnSet")->click();
    EXPECT_EQ(readFile("MailSetting.csv"),
              "\"127.0.0.10\",\"watch@example.com\",\"Alert\",\"a@example.com\",\"\",\"\"\r\n");
}

TEST_P(TestMailTest, RefusedValuesSendNothing)
{
    MailSetting w;
    w.show();
    // An empty server address is refused before any connection is made.
    type(w, {"", "watch@example.com", "Alert", "a@example.com", "", ""});
    control<QPushButton>(w, "BtnTest")->click();
    ASSERT_EQ(ui.boxes.size(), 1u);
    // This refusal's title is "Settings" in both languages, not the window caption.
    EXPECT_EQ(ui.boxes[0].title, "Settings");
    EXPECT_EQ(w.focusWidget(), control<QLineEdit>(w, "TxtSrvIpAddr"));
    // Even a refused test pauses and then resumes the cycle timer and leaves the console idle.
    expectRestored(w);
}

// Both suites run once per language value, 0 and 1, and languageName names each run.
INSTANTIATE_TEST_SUITE_P(Languages, MailWindowTest, ::testing::Values(0, 1), prefstest::languageName);
INSTANTIATE_TEST_SUITE_P(Languages, TestMailTest, ::testing::Values(0, 1), prefstest::languageName);

} // namespace
