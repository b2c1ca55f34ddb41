// The remote controller and the Overtext window over the real main window,
// the real library and simulated projectors (old- and new-system, refusing
// and silent ones), offscreen, in a network namespace of the test's own.
#include "console/core/runs/error_log.h"
#include "console/core/runs/status_runners.h"
#include "console/netctl/overtext_run.h"
#include "console/netctl/overtext_window.h"
#include "console/netctl/remote_ctrl_window.h"
#include "main_fixture.h"
#include "projsim/tcp_projector.h"
#include "projsim/udp_responder.h"
#include "support/console_wire.h"
#include "support/controls.h"
#include "support/fake_clock.h"

#include <QPushButton>
#include <QTextEdit>
#include <QWindow>

#include <algorithm>
#include <fstream>
#include <functional>

namespace {

using namespace vanta;
using testsupport::control;

std::string addressOf(int row)
{
    return "127.0.0." + std::to_string(row + 2);
}
std::string macOf(int row)
{
    return "00-0b-4c-00-00-0" + std::to_string(row + 1);
}

class DirectControl : public maintest::MainFixture {
protected:
    void SetUp() override
    {
        MainFixture::SetUp();
        if (const std::string why = field_.enter(clock_); !why.empty())
            GTEST_SKIP() << why;
        clock_.setWall({2024, 3, 4, 1, 9, 0, 0});
        vanta::OvertextStopResult().fill({});
    }
    void TearDown() override
    {
        for (auto& p : projectors_)
            p->stop();
        if (udp_)
            udp_->stop();
        MainFixture::TearDown();
        field_.leave();
    }

    projsim::TcpProjector& start(int row, bool newSystem,
                                 const std::function<void(projsim::ProjectorState&)>& edit = {})
    {
        auto p = std::make_unique<projsim::TcpProjector>(projsim::TcpProjector::Options{addressOf(row), newSystem, 0});
        p->editState([](projsim::ProjectorState& s) { s.password = "pw"; });
        if (edit)
            p->editState(edit);
        std::string error;
        EXPECT_TRUE(p->start(&error)) << error;
        projectors_.push_back(std::move(p));
        return *projectors_.back();
    }
    // New-system projectors answer the probe.
    void answerProbes(const std::vector<int>& rows)
    {
        std::vector<projsim::UdpProjector> udp;
        for (int row : rows) {
            projsim::UdpProjector np;
            np.address = addressOf(row);
            np.mac = {0x00, 0x0b, 0x4c, 0x00, 0x00, static_cast<uint8_t>(row + 1)};
            udp.push_back(np);
        }
        udp_ = std::make_unique<projsim::UdpResponder>(udp);
        ASSERT_EQ(udp_->start(), "");
    }
    void registerRows(int count)
    {
        std::vector<maintest::Proj> projs;
        for (int row = 0; row < count; ++row)
            projs.push_back({"P" + std::to_string(row + 1), macOf(row), addressOf(row), row == 0 ? "G" : ""});
        writeProjectors(projs);
        std::ofstream pw(vanta::kPasswdFile, std::ios::binary);
        for (int row = 0; row < count; ++row)
            pw << "\"" << macOf(row) << "\",\"pw\"\r\n";
    }
    std::vector<std::string> errorLines() const
    {
        std::vector<std::string> lines;
        const std::string& text = main->errorWindowText();
        for (std::size_t pos = 0; pos < text.size();) {
            const std::size_t end = text.find("\r\n", pos);
            const std::string line = text.substr(pos, end - pos);
            if (line.rfind("2024/03/04 09:00:00 ", 0) == 0)
                lines.push_back(line.substr(20));
            pos = end + 2;
        }
        return lines;
    }
    static int count(const projsim::TcpProjector& p, const std::string& command)
    {
        const auto c = p.commands();
        return static_cast<int>(std::count(c.begin(), c.end(), command));
    }

    testsupport::FakeClock clock_;
    testsupport::ConsoleWireField field_;
    std::vector<std::unique_ptr<projsim::TcpProjector>> projectors_;
    std::unique_ptr<projsim::UdpResponder> udp_;
};

TEST_F(DirectControl, RemoteControllerEnablesInputsFromTheSelectionAndKeepsTheirMasks)
{
    registerRows(3);
    auto& p1 = start(0, false, [](projsim::ProjectorState& s) { s.terminals = " 11 21 13 41"; });
    auto& p2 = start(1, false, [](projsim::ProjectorState& s) { s.terminals = " 31"; });
    auto& p3 = start(2, false); // not selected
    openWindow(1, {"G"});
    main->setRowSelected(1, true);
    main->setRowSelected(2, true);
    ASSERT_FALSE(main->ChkSelectProjList());

    vanta::RemoteCtrl remote(main.get(), [this] { return main->ChkSelectProjList(); });
    remote.Form_Load();
    EXPECT_EQ(main->statusText(), ""); // the load writes nothing there
    const std::vector<std::pair<const char*, bool>> enabled = {
        {"BtnInputComp1", true},    {"BtnInputComp2", false},    {"BtnInputVideo", true},   {"BtnInputSVideo", false},
        {"BtnInputDIGITAL1", true}, {"BtnInputDIGITAL2", false}, {"BtnInputNetwork", false}};
    for (const auto& [button, on] : enabled)
        EXPECT_EQ(control<QPushButton>(remote, button)->isEnabled(), on) << button;
    EXPECT_TRUE(vanta::state().OperateEnable);
    EXPECT_EQ(p3.connections(), 0);

    // VIDEO reaches only the projector that has it; the other keeps its cell.
    control<QPushButton>(remote, "BtnInputVideo")->click();
    EXPECT_EQ(count(p1, "00_v1\r"), 1);
    EXPECT_EQ(count(p2, "00_v1\r"), 0);
    EXPECT_EQ(main->statusText(), "Done");

    // A scheduled group command empties the run list's masks meanwhile; the
    // next input command still finds the masks read at the opening.
    vanta::GroupScheInfo group;
    group.Name = "G";
    main->SetGroupProjInfo(group);
    control<QPushButton>(remote, "BtnInputDIGITAL1")->click();
    EXPECT_EQ(count(p2, "00_d1\r"), 1);
    EXPECT_EQ(count(p1, "00_d1\r"), 0);
    EXPECT_EQ(p3.connections(), 0);

    // Power OFF to both, in English progress then "Done".
    control<QPushButton>(remote, "BtnPowerOFF")->click();
    EXPECT_EQ(count(p1, "00\"\r") + count(p2, "00\"\r"), 2);
    EXPECT_TRUE(vanta::state().OperateEnable);
}

TEST_F(DirectControl, GetStatusSkipsAProjectorWhoseConnectionFailed)
{
    registerRows(2);
    auto& p1 = start(0, false, [](projsim::ProjectorState& s) { s.power = 1; });
    // Row 1 has no simulator: its connection fails in the power query.
    openWindow(0);
    main->setRowSelected(1, true);
    main->setRowSelected(2, true);
    ASSERT_FALSE(main->ChkSelectProjList());
    vanta::RemoteCtrl remote(main.get(), [this] { return main->ChkSelectProjList(); });
    remote.Form_Load();
    for (const char* button : {"BtnInputComp1", "BtnInputNetwork"})
        EXPECT_TRUE(control<QPushButton>(remote, button)->isEnabled()); // the silent one counts as having every input

    const long long before = clock_.sleptMs();
    control<QPushButton>(remote, "BtnGetAllState")->click();
    EXPECT_GE(clock_.sleptMs() - before, 500);
    for (const char* query : {"00vP\r", "00vI\r", "00MUTE\r", "00vLE\r"})
        EXPECT_EQ(count(p1, query), 1) << query;
    EXPECT_EQ(main->cellText(1, ColPower), "ON");
    EXPECT_EQ(main->statusText(), "完了");
    // The unreachable projector was reported once, by the power query.
    EXPECT_EQ(errorLines().size(), 1u) << main->errorWindowText();
}

TEST_F(DirectControl, OvertextSendsTheExactLinesAndReportsFailuresAndOldProjectors)
{
    registerRows(3);
    auto& p1 = start(0, true);
    start(2, false);      // old-system
    answerProbes({0, 1}); // row 1 is new-system but its command port is closed
    openWindow(1);
    ASSERT_FALSE(main->SetAllProjInfo());

    vanta::frmOvertext overtext(main.get());
    overtext.Form_Load();
    control<QPushButton>(overtext, "BtnSend")->click(); // empty box
    EXPECT_EQ(ui.lastPrompt(), "Please enter the message.");
    EXPECT_TRUE(p1.state().overtextLines.empty());

    control<QTextEdit>(overtext, "Textbox")->setPlainText("HELLO");
    control<QPushButton>(overtext, "BtnSend")->click();
    EXPECT_EQ(p1.state().overtextLines, (std::vector<std::string>{"007710", "1101HELLO", "21"}));
    EXPECT_EQ(errorLines(),
              (std::vector<std::string>{"P2 :: Overtext command could not be sent successfully.",
                                        "P3 :: Overtext command is not transmitted to an old projector."}));
    EXPECT_EQ(main->statusText(), "Done");
    EXPECT_TRUE(vanta::state().OperateEnable);

    // Exit sends the stop to every projector and warns of the failed one.
    const std::size_t boxes = ui.boxes.size();
    control<QPushButton>(overtext, "BtnExit")->click();
    EXPECT_EQ(p1.state().overtextLines.back(), "20");
    ASSERT_EQ(ui.boxes.size(), boxes + 1);
    EXPECT_EQ(ui.lastPrompt(),
              "There is a projector that fails in the STOP processing. Please execute STOP by reactivating Overtext.");
    EXPECT_FALSE(overtext.isVisible());
    EXPECT_TRUE(vanta::state().OperateEnable);
}

TEST_F(DirectControl, AnOldStopFailureNeverWarnsAgain)
{
    registerRows(1);
    auto& p1 = start(0, true);
    answerProbes({0});
    openWindow(1);
    // A failure left by an earlier opening with more projectors.
    vanta::OvertextStopResult()[150] = {151, -1};
    ASSERT_FALSE(main->SetAllProjInfo());
    vanta::frmOvertext overtext(main.get());
    overtext.Form_Load();
    const std::size_t boxes = ui.boxes.size();
    control<QPushButton>(overtext, "BtnExit")->click();
    EXPECT_EQ(p1.state().overtextLines, (std::vector<std::string>{"20"}));
    EXPECT_EQ(ui.boxes.size(), boxes);
}

TEST_F(DirectControl, OvertextTitleBarCloseIsRefusedWhileTheConsoleIsBusy)
{
    registerRows(1);
    auto& p1 = start(0, true);
    answerProbes({0});
    openWindow(1);
    ASSERT_FALSE(main->SetAllProjInfo());
    vanta::frmOvertext overtext(main.get());
    overtext.Form_Load();
    overtext.show();
    vanta::state().OperateEnable = false;
    // A close through the title bar reaches the window as the system's event.
    QCloseEvent operatorClose;
    QApplication::sendEvent(overtext.windowHandle(), &operatorClose);
    EXPECT_TRUE(overtext.isVisible());
    control<QPushButton>(overtext, "BtnExit")->click();
    EXPECT_TRUE(overtext.isVisible());
    control<QPushButton>(overtext, "BtnTxtboxclear")->click();
    control<QTextEdit>(overtext, "Textbox")->setPlainText("X");
    control<QPushButton>(overtext, "BtnSend")->click();
    EXPECT_TRUE(p1.state().overtextLines.empty());
    vanta::state().OperateEnable = true;
    control<QTextEdit>(overtext, "Textbox")->clear();
    QCloseEvent idleClose;
    QApplication::sendEvent(overtext.windowHandle(), &idleClose);
    EXPECT_FALSE(overtext.isVisible());
    EXPECT_EQ(p1.state().overtextLines, (std::vector<std::string>{"20"}));
}

// A new-system projector registered with a zero-padded address: the library
// tells the kind of a projector by the text of the address its answer comes
// from, so every run the console starts must hand it the plain form. Each
// place that fills the library's device list drives it as new-system: the
// password challenge first, then the command.
TEST_F(DirectControl, ZeroPaddedAddressIsDrivenAsNewSystemEverywhere)
{
    writeProjectors({{"P1", macOf(0), "127.0.0.002", "G"}});
    {
        std::ofstream pw(vanta::kPasswdFile, std::ios::binary);
        pw << "\"" << macOf(0) << "\",\"pw\"\r\n";
    }
    auto& p = start(0, true, [](projsim::ProjectorState& s) { s.power = 1; });
    answerProbes({0});
    openWindow(1, {"G"});
    main->setRowSelected(1, true);

    struct Case {
        const char* name;
        std::function<void()> run;
        std::string command; // as the projector reads it, hash removed
    };
    const Case cases[] = {
        {"StatusRefresh",
         [&] {
             ASSERT_FALSE(main->SetAllProjInfo());
             vanta::ReloadPower(CMD_POWER_STATUS);
         },
         "00vP\r"},
        {"SelectedProjectors",
         [&] {
             ASSERT_FALSE(main->ChkSelectProjList());
             vanta::state().issueList.mode = ISSUE_MODE_COMMAND;
             vanta::ReloadPower(CMD_POWER_ON);
         },
         "00!\r"},
        {"GroupSchedule",
         [&] {
             vanta::GroupScheInfo group;
             group.Name = "G";
             main->SetGroupProjInfo(group);
             vanta::ReloadPower(CMD_POWER_OFF);
         },
         "00\"\r"},
        {"Overtext",
         [&] {
             ASSERT_FALSE(main->SetAllProjInfo());
             vanta::frmOvertext overtext(main.get());
             overtext.Form_Load();
             control<QTextEdit>(overtext, "Textbox")->setPlainText("HELLO");
             control<QPushButton>(overtext, "BtnSend")->click();
         },
         "00&1101HELLO\r"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        p.clearRecords();
        c.run();
        const std::vector<std::string> commands = p.commands();
        EXPECT_EQ(commands.empty() ? std::string() : commands.front(), "$AK\r");
        EXPECT_EQ(count(p, c.command), 1) << ::testing::PrintToString(commands);
    }
    EXPECT_TRUE(errorLines().empty()) << main->errorWindowText();
}

} // namespace
