// Work kept off the window's thread, with the real Qt event loop: what the
// window's thread does meanwhile, and the library's callbacks coming back to
// it during a real command run - the refusal box and the password prompt
// shown modally on the window's thread, in the run's order.
#include "console/core/console_state.h"
#include "console/core/files/csv.h"
#include "console/core/files/password_store.h"
#include "console/core/runs/status_runners.h"
#include "console/core/runs/window_wait.h"
#include "console/widgets/msgbox.h"
#include "console/widgets/password_window.h"
#include "console/widgets/window_loop.h"
#include "modal_driver.h"
#include "projsim/tcp_projector.h"
#include "projsim/udp_responder.h"
#include "support/console_wire.h"
#include "support/controls.h"
#include "support/fake_clock.h"
#include "support/fake_ui.h"
#include "support/held_window_thread.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QThread>
#include <QTimer>
#include <gtest/gtest.h>

#include <arpa/inet.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <future>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;
using testsupport::control;

class WindowLoopTest : public ::testing::Test {
protected:
    vanta::WindowLoopScope loop_;
};

TEST_F(WindowLoopTest, WindowEventsRunDuringTheWorkWhileTimersWait)
{
    QObject receiver;
    bool tickedDuringWork = false;
    bool working = false;
    bool ticked = false;
    QTimer::singleShot(1, &receiver, [&] {
        ticked = true;
        tickedDuringWork = working;
    });

    const Qt::HANDLE window = QThread::currentThreadId();
    Qt::HANDLE workThread = nullptr;
    std::vector<Qt::HANDLE> handledOn;
    bool heldMeanwhile = false;
    vanta::runOffWindowThread([&] {
        working = true;
        workThread = QThread::currentThreadId();
        // Three events posted to the window while the work goes on: each is
        // handled before the work ends.
        for (int i = 0; i < 3; ++i) {
            std::promise<void> handled;
            QMetaObject::invokeMethod(
                &receiver,
                [&] {
                    handledOn.push_back(QThread::currentThreadId());
                    heldMeanwhile = vanta::heldWaitRunning();
                    handled.set_value();
                },
                Qt::QueuedConnection);
            ASSERT_EQ(handled.get_future().wait_for(10s), std::future_status::ready);
        }
        std::this_thread::sleep_for(50ms);
        working = false;
    });

    EXPECT_NE(workThread, window);
    ASSERT_EQ(handledOn.size(), 3u);
    for (const Qt::HANDLE h : handledOn)
        EXPECT_EQ(h, window);
    EXPECT_TRUE(heldMeanwhile);
    EXPECT_FALSE(vanta::heldWaitRunning());
    // The timer was due all along and fires only once the work has ended.
    EXPECT_FALSE(ticked);
    QCoreApplication::processEvents();
    EXPECT_TRUE(ticked);
    EXPECT_FALSE(tickedDuringWork);
}

TEST_F(WindowLoopTest, FailuresComeBackToWhoeverWaited)
{
    // The work's failure reaches the window's thread.
    EXPECT_THROW(vanta::runOffWindowThread([] { throw std::runtime_error("work"); }), std::runtime_error);
    // A carried call's failure reaches the work; the window's thread goes on.
    std::string caught;
    vanta::runOffWindowThread([&] {
        try {
            vanta::callOnWindowThread([] { throw std::invalid_argument("call"); });
        } catch (const std::invalid_argument& e) {
            caught = e.what();
        }
    });
    EXPECT_EQ(caught, "call");
}

TEST_F(WindowLoopTest, FixedWaitKeepsTheWindowAnswering)
{
    QObject receiver;
    std::promise<Qt::HANDLE> handled;
    std::thread poster([&] {
        std::this_thread::sleep_for(50ms);
        QMetaObject::invokeMethod(
            &receiver, [&] { handled.set_value(QThread::currentThreadId()); }, Qt::QueuedConnection);
    });
    vanta::waitOffWindowThread(300ms);
    poster.join();
    auto answer = handled.get_future();
    ASSERT_EQ(answer.wait_for(0s), std::future_status::ready) << "not handled during the wait";
    EXPECT_EQ(answer.get(), QThread::currentThreadId());
}

// The end comes while a run waits: the run is abandoned (its next call back
// to the window is never made), while a window closing at the end may still
// send one last command - its calls are made - within the end's budget, after
// which work that does not finish is left behind and later work is not
// started. The end cannot be undone, so this runs in a process of its own.
void endDuringARun()
{
    vanta::WindowLoopScope loop;
    QObject receiver;
    std::atomic<bool> abandonedCallMade{false};
    vanta::runOffWindowThread([&] {
        QMetaObject::invokeMethod(
            &receiver,
            [&] {
                vanta::markConsoleEnding();
                bool lastCallMade = false;
                const bool sent =
                    vanta::runOffWindowThread([&] { vanta::callOnWindowThread([&] { lastCallMade = true; }); });
                const bool hung = vanta::runOffWindowThread([] { std::this_thread::sleep_for(1h); });
                // The budget is spent: later work is not even started, so no
                // thread is left holding what this frame handed it.
                static std::atomic<bool> lateStarted{false};
                const bool late = vanta::runOffWindowThread([] { lateStarted = true; });
                std::this_thread::sleep_for(100ms);
                std::fflush(nullptr);
                std::_Exit(
                    sent && lastCallMade && !hung && !late && !lateStarted.load() && !abandonedCallMade.load() ? 0 : 1);
            },
            Qt::QueuedConnection);
        while (!vanta::consoleEnding())
            std::this_thread::sleep_for(1ms);
        vanta::callOnWindowThread([&] { abandonedCallMade = true; });
    });
    std::_Exit(2); // the abandoned run must never come back
}

TEST(WindowLoopEnd, RunUnderWayIsAbandonedAndTheLastCommandStillGoesOut)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(endDuringARun(), ::testing::ExitedWithCode(0), "");
}

// ---- The library's callbacks during a real run ---------------------------------

constexpr const char* kMac = "00-0b-4c-00-00-07";
constexpr const char* kAddress = "127.0.0.9";

std::string readAll(const char* path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

class CallbacksFixture : public WindowLoopTest {
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/vanta-loop-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        dir_ = pattern;
        saved_ = std::filesystem::current_path();
        std::filesystem::current_path(dir_);
        vanta::resetConsoleState();
        if (const std::string why = field_.enter(clock_); !why.empty())
            GTEST_SKIP() << why;
        vanta::setMessageBoxService(&boxes_);
        vanta::setPasswordPromptLink(&prompt_);
    }
    void TearDown() override
    {
        vanta::setPasswordPromptLink(nullptr);
        vanta::setMessageBoxService(nullptr);
        if (udp_)
            udp_->stop();
        if (projector_)
            projector_->stop();
        field_.leave();
        std::filesystem::current_path(saved_);
        std::filesystem::remove_all(dir_);
    }

    testsupport::FakeUi ui_;
    testsupport::FakeClock clock_;
    testsupport::ConsoleWireField field_;
    vanta::QtMessageBoxService boxes_;
    vanta::QtPasswordPromptLink prompt_;
    std::unique_ptr<projsim::TcpProjector> projector_;
    std::unique_ptr<projsim::UdpResponder> udp_;
    std::filesystem::path dir_;
    std::filesystem::path saved_;
};

// The library's callbacks of a run against a new-system projector whose
// password is "right": the box telling of a refusal and the password prompt,
// each modal on the window's thread, in the run's order, the run waiting for
// each. The window's thread is held at the start of the run until the run's
// first call back (the password load) is queued, so the calls that come at
// once are certain to come before the window's thread waits.
struct CallbackCase {
    const char* name;
    const char* stored = nullptr; // the password passwd.dat holds, none when null
    std::vector<std::string> shown;
};

class CallbacksOnTheWindowThread : public CallbacksFixture, public ::testing::WithParamInterface<CallbackCase> {};

TEST_P(CallbacksOnTheWindowThread, BoxesAndPromptModalInTheRunsOrder)
{
    const CallbackCase& c = GetParam();
    projector_ = std::make_unique<projsim::TcpProjector>(projsim::TcpProjector::Options{kAddress, true, 0});
    projector_->editState([](projsim::ProjectorState& s) {
        s.power = 1;
        s.password = "right";
    });
    ASSERT_TRUE(projector_->start());
    projsim::UdpProjector np;
    np.address = kAddress;
    np.mac = {0x00, 0x0b, 0x4c, 0x00, 0x00, 0x07};
    udp_ = std::make_unique<projsim::UdpResponder>(std::vector<projsim::UdpProjector>{np});
    ASSERT_EQ(udp_->start(), "");

    std::ofstream(vanta::kProjSettingFile)
        << "\"P1\",\"" << kMac << "\",\"" << kAddress << "\",\"\",\"\",\"1\",\"0\",\"0\"\r\n";
    if (c.stored)
        std::ofstream(vanta::kPasswdFile) << "\"" << kMac << "\",\"" << c.stored << "\"\r\n";
    const std::string before = readAll(vanta::kPasswdFile);

    vanta::ConsoleState& s = vanta::state();
    XportEntry& device = s.xportInfo.entries[0];
    std::snprintf(device.mac, sizeof device.mac, "%s", kMac);
    std::snprintf(device.ipText, sizeof device.ipText, "%s", kAddress);
    device.ip = inet_addr(kAddress);
    s.issueList.entries[0].number = 1;
    s.issueList.entries[0].newSystem = -1;
    s.xportInfo.count = s.issueList.count = 1;
    s.issueList.mode = ISSUE_MODE_STATUS;
    vanta::beamwireApi().setDataXportInfo(&s.xportInfo);

    struct Shown {
        std::string what;
        bool modal;
        bool onWindowThread;
        bool runWaiting;
    };
    std::vector<Shown> shown;
    const Qt::HANDLE window = QThread::currentThreadId();
    const auto answerPrompt = [&](vanta::frmPassword* prompt) {
        shown.push_back({"prompt " + control<QLabel>(*prompt, "lblMAC")->text().toStdString(), prompt->isModal(),
                         QThread::currentThreadId() == window, vanta::heldWaitRunning()});
        control<QLineEdit>(*prompt, "txtPassword")->setText(QStringLiteral("right"));
        control<QPushButton>(*prompt, "cmdOK")->click();
    };
    if (c.stored) {
        widgettest::whenModalShown<QMessageBox>([&](QMessageBox* box) {
            shown.push_back({box->text().toStdString(), box->isModal() || box->windowModality() != Qt::NonModal,
                             QThread::currentThreadId() == window, vanta::heldWaitRunning()});
            widgettest::whenModalShown<vanta::frmPassword>(answerPrompt);
            box->defaultButton()->click();
        });
    } else {
        widgettest::whenModalShown<vanta::frmPassword>(answerPrompt);
    }

    {
        const testsupport::WindowThreadHeldAtStart held;
        vanta::ReloadPower(CMD_POWER_STATUS);
    }

    std::vector<std::string> what;
    for (const Shown& w : shown) {
        what.push_back(w.what);
        EXPECT_TRUE(w.modal) << w.what;
        EXPECT_TRUE(w.onWindowThread) << w.what;
        EXPECT_TRUE(w.runWaiting) << w.what;
    }
    EXPECT_EQ(what, c.shown);
    // The typed password opened the projector, and the end of the run saved it.
    EXPECT_EQ(s.ProjInfoTbl[0].cur.power, 1);
    const std::string after = readAll(vanta::kPasswdFile);
    EXPECT_NE(after, before);
    EXPECT_NE(after.find(kMac), std::string::npos) << after;
    EXPECT_EQ(after.find("wrong"), std::string::npos) << after;
}

INSTANTIATE_TEST_SUITE_P(Runs, CallbacksOnTheWindowThread,
                         ::testing::Values(
                             // The stored password is refused: a box, then the prompt.
                             CallbackCase{
                                 .name = "StoredPasswordRefused",
                                 .stored = "wrong",
                                 .shown = {"The password you entered is incorrect.", std::string("prompt ") + kMac}},
                             // No password stored: the prompt comes at once, before any exchange.
                             CallbackCase{.name = "NoPasswordStored", .shown = {std::string("prompt ") + kMac}}),
                         [](const ::testing::TestParamInfo<CallbackCase>& run) { return std::string(run.param.name); });

} // namespace
