// The main window's close box during a refresh, on a real X display as the
// operator meets it: the close box is a request from the desktop, which the
// console holds back with the operator's other input while the refresh's runs
// wait, and a box or password prompt the run puts up is a real modal window,
// under which Qt drops a request for the main window. Each case runs in a pid
// and network namespace of its own with its own X server; the library is a
// stand-in that calls the console's password callbacks as the real one does.
#include "console/core/console_state.h"
#include "console/core/core_clock.h"
#include "console/core/files/password_store.h"
#include "console/core/files/settings.h"
#include "console/core/runs/beamwire_api.h"
#include "console/core/runs/refresh_cycle.h"
#include "console/core/runs/window_wait.h"
#include "console/main/console_app.h"
#include "console/main/main_window.h"
#include "console/widgets/msgbox.h"
#include "console/widgets/password_window.h"
#include "console/widgets/window_loop.h"
#include "e2e/desktop_test_main.h"
#include "e2e/x_display.h"
#include "support/cwd_fixture.h"
#include "support/fake_clock.h"
#include "support/isolation.h"

#include <QApplication>
#include <QDialog>
#include <QGuiApplication>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <cstdlib>
#include <optional>
#include <ostream>
#include <string>
#include <utility>

namespace {

using e2e::Desktop;

// ---- The stand-in library: every run of the refresh succeeds at once; the
// first one calls back into the console first, as a refused password does.

CbAuthError g_authError = nullptr;
CbAskPassword g_askPassword = nullptr;
// What the refresh's first run calls back; null: nothing.
void (*g_firstRunCalls)() = nullptr;
int g_runs = 0;

int32_t keepCallBacks(CbStart, CbEnd, CbAskPassword ask, CbAuthError authError)
{
    g_askPassword = ask;
    g_authError = authError;
    return 0;
}
int32_t runAtOnce(int32_t, int32_t)
{
    ++g_runs;
    if (auto* call = std::exchange(g_firstRunCalls, nullptr))
        call();
    return 0;
}
int32_t takeList(const IssueList*)
{
    return 0;
}
int32_t giveList(IssueList*)
{
    return 0;
}
int32_t takeLamp(const LampLifeStatus*)
{
    return 0;
}
int32_t giveLamp(LampLifeStatus*)
{
    return 0;
}

void passwordRefused()
{
    g_authError(1);
}
void passwordAsked()
{
    g_askPassword(0, 200);
}

enum class CloseComes {
    DuringTheWait,      // while the run waits for the library, before any box
    WhileTheBoxIsShown, // while the run's box covers the window
};

struct CloseCase {
    const char* name;
    void (*firstRunCalls)();
    CloseComes comes;
    // What the run puts up: the box's text or the prompt's name; empty when
    // nothing.
    std::string shown;
};

void PrintTo(const CloseCase& c, std::ostream* os)
{
    *os << c.name;
}

class MainCloseBox : public testsupport::TempCwdTest, public ::testing::WithParamInterface<CloseCase> {};

// Refresh Status with nothing registered (four runs and the pause between
// them). The close box is clicked at the moment the case names; the run's box
// is then answered by its own close box. The desktop's requests reach the
// console in the order they were sent, so nothing here depends on how long
// anything takes. The refresh goes to its end, then the console ends.
TEST_P(MainCloseBox, ClickedDuringARefreshEndsTheConsoleOnceTheRefreshIsOver)
{
    if (testsupport::runIsolated())
        return;
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << "needs an X server (Xvfb)";
    const CloseCase& c = GetParam();
    vanta::settings().LangKind = 1;
    testsupport::FakeClock clock;
    vanta::setClockForTesting(&clock);
    vanta::QtMessageBoxService boxes;
    vanta::setMessageBoxService(&boxes);
    vanta::QtPasswordPromptLink prompt;
    vanta::setPasswordPromptLink(&prompt);
    const vanta::WindowLoopScope loop;

    vanta::BeamwireApi& api = vanta::beamwireApi();
    api.setCallBack = &keepCallBacks;
    api.cmdSendRecv = &runAtOnce;
    api.setDataIssueList = &takeList;
    api.getDataIssueList = &giveList;
    api.setLampLifeStatus = &takeLamp;
    api.getLampLifeStatus = &giveLamp;
    vanta::registerPasswordCallbacks();
    g_firstRunCalls = c.firstRunCalls;

    vanta::Main window;
    vanta::ConsoleApp console(window, dir_);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    const auto mainWindow = static_cast<xcb_window_t>(window.winId());
    Desktop desktop;

    bool closeSent = false;
    if (c.comes == CloseComes::DuringTheWait) {
        // The first run has started and the window's thread is about to wait.
        vanta::setWorkStartedHook([&] {
            if (!std::exchange(closeSent, true))
                desktop.askToClose(mainWindow);
        });
    }
    // Answers the run's box from inside its own loop, once it is up.
    std::string shown;
    QTimer boxWatch;
    boxWatch.setInterval(10);
    QObject::connect(&boxWatch, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (box == nullptr || !box->isVisible())
            return;
        boxWatch.stop();
        auto* message = qobject_cast<QMessageBox*>(box);
        shown = message ? message->text().toStdString() : box->objectName().toStdString();
        if (!std::exchange(closeSent, true))
            desktop.askToClose(mainWindow);
        desktop.askToClose(static_cast<xcb_window_t>(box->winId()));
    });
    boxWatch.start();

    vanta::MenuReload_Click();
    vanta::setWorkStartedHook({});

    // The refresh was not cut short: its box was answered and every run made.
    EXPECT_TRUE(closeSent);
    EXPECT_EQ(shown, c.shown);
    EXPECT_EQ(g_runs, 4);
    EXPECT_EQ(window.statusText(), "Done");
    EXPECT_TRUE(vanta::state().OperateEnable);
    EXPECT_FALSE(console.unloaded()) << "closed before the refresh was over";

    // The desktop has the window paint a patch again, as a desktop does now
    // and then: X events come in, and with them input held back meanwhile.
    e2e::WindowProbe(std::getenv("DISPLAY")).smear(mainWindow);
    EXPECT_TRUE(QTest::qWaitFor([&] { return console.unloaded(); }, 20000)) << "the close box was lost";
    EXPECT_FALSE(window.isVisible());

    vanta::setPasswordPromptLink(nullptr);
    vanta::setMessageBoxService(nullptr);
    vanta::setClockForTesting(nullptr);
}

INSTANTIATE_TEST_SUITE_P(Refreshes, MainCloseBox,
                         ::testing::Values(
                             // The stored password is refused: the run tells so in a box.
                             CloseCase{"RefusalBoxAfterTheClose", &passwordRefused, CloseComes::DuringTheWait,
                                       "The password you entered is incorrect."},
                             CloseCase{"PasswordPromptAfterTheClose", &passwordAsked, CloseComes::DuringTheWait,
                                       "frmPassword"},
                             CloseCase{"CloseWhileTheRefusalBoxShows", &passwordRefused, CloseComes::WhileTheBoxIsShown,
                                       "The password you entered is incorrect."},
                             // The control: a refresh that shows nothing.
                             CloseCase{"NoBox", nullptr, CloseComes::DuringTheWait, ""}),
                         [](const ::testing::TestParamInfo<CloseCase>& run) { return std::string(run.param.name); });

} // namespace

int main(int argc, char** argv)
{
    return e2e::runDesktopTests(argc, argv);
}
