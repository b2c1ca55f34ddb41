// The mail settings window on a real X display, as the operator meets it: the
// close box is a request from the desktop, which the console holds back with
// the operator's other input while a test mail runs off the window's thread,
// and the result messages are real modal boxes. Each case runs in a pid and
// network namespace of its own with its own X server, its mail server on
// port 25 there.
#include "console/config/mail_setting_window.h"
#include "console/config/mail_settings.h"
#include "console/core/console_state.h"
#include "console/core/files/settings.h"
#include "console/widgets/msgbox.h"
#include "console/widgets/window_loop.h"
#include "e2e/desktop_test_main.h"
#include "e2e/x_display.h"
#include "support/controls.h"
#include "support/cwd_fixture.h"
#include "support/isolation.h"
#include "support/smtp_sink.h"
#include "support/wait_until.h"

#include <QApplication>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <thread>

namespace {

using namespace std::chrono_literals;
using e2e::Desktop;
using testsupport::control;
using vanta::MailSetting;

class MailCloseBox : public testsupport::TempCwdTest {
protected:
    static void showWithThreeRecipients(MailSetting& w)
    {
        w.show();
        QApplication::processEvents();
        for (auto [box, text] : {std::pair{control<QLineEdit>(w, "TxtSrvIpAddr"), "127.0.0.1"},
                                 {control<QLineEdit>(w, "TxtFrom"), "watch@example.com"},
                                 {control<QLineEdit>(w, "TxtSubject"), "Alert"},
                                 {control<QLineEdit>(w, "TxtToAddr1"), "a@example.com"},
                                 {control<QLineEdit>(w, "TxtToAddr2"), "b@example.com"},
                                 {control<QLineEdit>(w, "TxtToAddr3"), "c@example.com"}})
            box->setText(QString::fromLatin1(text));
    }
};

// Three recipients and a server that answers every step 1 s late, each reply
// within MailSendTimeout (2 s). The close box is clicked while the first
// mail waits for its second reply; meanwhile the desktop has the window
// repaint a patch.
TEST_F(MailCloseBox, ClickedDuringTheTestMailEndsTheTestAndClosesTheWindow)
{
    if (testsupport::runIsolated())
        return;
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << "needs an X server (Xvfb)";
    vanta::settings().LangKind = 1;
    vanta::settings().MailSendTimeout = 2;
    const vanta::WindowLoopScope loop;
    testsupport::SmtpScript script;
    script.replyDelay = 1s;
    testsupport::SmtpSink sink(25, script);
    ASSERT_TRUE(sink.ok());

    MailSetting w;
    showWithThreeRecipients(w);
    // Each result is the console's own modal box, which closes by itself.
    ui.onBox = [&w](const testsupport::ShownBox& shown) {
        vanta::MsgBoxEx(&w, shown.prompt, shown.style, shown.title, 1);
    };

    const auto window = static_cast<xcb_window_t>(w.winId());
    std::atomic<bool> repainted = false;
    std::thread desktop([&] {
        Desktop closer;
        e2e::WindowProbe probe(std::getenv("DISPLAY"));
        // Before the greeting arrives: the window must paint while it waits.
        std::this_thread::sleep_for(200ms);
        probe.smear(window);
        const auto until = std::chrono::steady_clock::now() + 700ms;
        repainted = testsupport::waitUntil([&] { return probe.repainted(window); }, 700ms, 20ms);
        // After the greeting, while HELO waits for its answer.
        std::this_thread::sleep_until(until + 200ms);
        closer.askToClose(window);
    });
    control<QPushButton>(w, "BtnTest")->click();
    desktop.join();

    EXPECT_TRUE(repainted) << "the window did not repaint during the test mail";
    EXPECT_FALSE(w.isVisible()) << "the close box was lost";
    EXPECT_TRUE(ui.boxes.empty()) << ui.lastPrompt();
    ASSERT_TRUE(sink.waitForSessions(1));
    std::this_thread::sleep_for(300ms);
    const auto sessions = sink.sessions();
    ASSERT_EQ(sessions.size(), 1u) << "no further recipient is tried";
    EXPECT_TRUE(sessions[0].starts_with("HELO 127.0.0.1\r\n")) << sessions[0];
    EXPECT_EQ(sessions[0].find("quit"), std::string::npos) << sessions[0];
    EXPECT_TRUE(vanta::state().OperateEnable);
    EXPECT_FALSE(ui.busy);
    EXPECT_FALSE(std::filesystem::exists("MailSetting.csv"));
}

// Runs `then` on the window thread with the message box the console has put
// up, once it is up.
void onceTheBoxIsUp(std::function<void(QMessageBox&)> then)
{
    QTimer::singleShot(0, [then = std::move(then)]() mutable {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box && box->isVisible())
            then(*box);
        else
            onceTheBoxIsUp(std::move(then));
    });
}

// The close box clicked while the first result shows, which covers the window
// as a modal box, and that box answered after it (by its own close box, which
// is its OK). The desktop's two requests reach the console in the order they
// were sent, so nothing here depends on how long anything takes.
TEST_F(MailCloseBox, ClickedWhileAResultShowsEndsTheTestOnceTheBoxIsAnsweredAndClosesTheWindow)
{
    if (testsupport::runIsolated())
        return;
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << "needs an X server (Xvfb)";
    vanta::settings().LangKind = 1;
    const vanta::WindowLoopScope loop;
    testsupport::SmtpSink sink(25);
    ASSERT_TRUE(sink.ok());

    MailSetting w;
    showWithThreeRecipients(w);
    Desktop desktop;
    const auto window = static_cast<xcb_window_t>(w.winId());
    // Each result is the box the console shows, with no owner; a later one is
    // only answered, so the test ends whatever the window does.
    ui.onBox = [&](const testsupport::ShownBox& shown) {
        const bool first = ui.boxes.size() == 1;
        onceTheBoxIsUp([&desktop, window, first](QMessageBox& box) {
            if (first)
                desktop.askToClose(window);
            desktop.askToClose(static_cast<xcb_window_t>(box.winId()));
        });
        vanta::QtMessageBoxService().showMessageBox(shown.prompt, shown.style, shown.title);
    };
    control<QPushButton>(w, "BtnTest")->click();

    EXPECT_FALSE(w.isVisible()) << "the close box was lost";
    ASSERT_EQ(ui.boxes.size(), 1u) << ui.lastPrompt();
    EXPECT_EQ(ui.boxes[0].prompt, vanta::testMailResultText(1, 1, true));
    // Every connection the test made was answered before the click returned.
    EXPECT_EQ(sink.accepted(), 1u) << "no further recipient is tried";
    ASSERT_TRUE(sink.waitForSessions(1));
    EXPECT_TRUE(sink.sessions().at(0).ends_with("quit\r\n")) << sink.sessions().at(0);
    EXPECT_TRUE(vanta::state().OperateEnable);
    EXPECT_FALSE(ui.busy);
    EXPECT_FALSE(std::filesystem::exists("MailSetting.csv"));
}

} // namespace

int main(int argc, char** argv)
{
    return e2e::runDesktopTests(argc, argv);
}
