// The console around its main window, in-process: the start-up against a
// scratch program folder (the real library copied in, a stand-in watch
// program), the second copy, the exit steps, and the menu and button
// commands with telnet and the browser replaced by recorders.
#include "console/config/group_store.h"
#include "console/core/console_state.h"
#include "console/core/core_clock.h"
#include "console/core/files/csv.h"
#include "console/core/files/data_files.h"
#include "console/core/files/settings.h"
#include "console/core/runs/beamwire_api.h"
#include "console/core/runs/beamwire_loader.h"
#include "console/core/runs/ping.h"
#include "console/core/runs/schedule_runner.h"
#include "console/core/runs/watchpost_process.h"
#include "console/core/ui/line_colors.h"
#include "console/core/ui/msgbox_captions.h"
#include "console/main/console_app.h"
#include "console/main/main_window.h"
#include "console/netctl/ip_assign.h"
#include "console/widgets/modal_driver.h"
#include "main_controls.h"
#include "main_fixture.h"
#include "support/broken_disk.h"
#include "support/fake_clock.h"
#include "support/fake_ui.h"
#include "support/isolation.h"
#include "support/replace_faults.h"
#include "support/text_files.h"

#include <QDialog>
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;
using vanta::ConsoleApp;

using testsupport::readFile;
using testsupport::writeFile;

std::string projLine(const std::string& name, const std::string& mac, const std::string& ip, const std::string& group)
{
    return "\"" + name + "\",\"" + mac + "\",\"" + ip + "\",\"\",\"" + group + "\",\"0\",\"0\",\"1\"\r\n";
}

std::string scheLine(const std::string& name)
{
    std::string line = "\"" + name + "\"";
    for (int d = 0; d < 7; ++d)
        line += R"(,"8","0","1","18","0","1")";
    return line + "\r\n";
}

// A scratch program folder holding the library and a stand-in watch program
// that notes its start and then waits to be ended.
class ConsoleAppTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        maintest::app();
        std::string tmpl = (fs::temp_directory_path() / "console-app-XXXXXX").string();
        ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
        folder_ = tmpl;
        oldDir_ = fs::current_path();
        for (const char* lib : {"libbeamwire.so", "libhashgate.so"})
            fs::copy_file(fs::path(VANTA_PROGRAM_DIR) / lib, folder_ / lib);
        // Only shell built-ins before the exec: a forced end of the watch
        // leaves no child behind to write into the folder.
        writeWatchStandIn("echo $$ > watch.pid; exec sleep 60");
        vanta::resetConsoleState();
        vanta::resetLineColorTbl();
        vanta::settings() = vanta::Settings{};
        vanta::setClockForTesting(&clock_);
    }
    void TearDown() override
    {
        console_.reset();
        window_.reset();
        vanta::watchpost().terminate();
        vanta::setClockForTesting(nullptr);
        vanta::beamwireApi() = {};
        fs::current_path(oldDir_);
        fs::remove_all(folder_);
    }

    void writeWatchStandIn(const std::string& body)
    {
        const fs::path p = folder_ / "Watchpost";
        writeFile(p, "#!/bin/sh\n" + body + "\n");
        fs::permissions(p, fs::perms::owner_all);
    }

    void create(vanta::WindowOpeners openers = {})
    {
        window_ = std::make_unique<vanta::Main>();
        console_ = std::make_unique<ConsoleApp>(*window_, folder_, std::move(openers));
        console_->startTelnet = [this](const std::string& ip) {
            telnets.push_back(ip);
            return true;
        };
        console_->openUrl = [this](const QUrl& url) {
            urls.push_back(url.toString().toStdString());
            return true;
        };
    }

    ConsoleApp::LoadResult load(vanta::WindowOpeners openers = {})
    {
        create(std::move(openers));
        return console_->Form_Load();
    }

    pid_t watchPid()
    {
        std::istringstream in(testsupport::readWhenLineEnds(folder_ / "watch.pid"));
        pid_t pid = 0;
        in >> pid;
        return pid;
    }

    maintest::MainControls ctl() const { return maintest::MainControls(*window_); }

    void selectRows(std::initializer_list<int> positions)
    {
        for (int p : positions)
            window_->setRowSelected(p, true);
    }

    testsupport::FakeUi ui;
    testsupport::FakeClock clock_;
    fs::path folder_;
    fs::path oldDir_;
    std::unique_ptr<vanta::Main> window_;
    std::unique_ptr<ConsoleApp> console_;
    std::vector<std::string> telnets;
    std::vector<std::string> urls;
};

TEST_F(ConsoleAppTest, StartUpReadsTidiesAndFillsInItsOrder)
{
    writeFile(folder_ / "Lumerix Vanta+.ini", "LangKind=0\r\nReloadCycle=5\r\nSettingMode=1\r\nFirewallSetting=1");
    writeFile(folder_ / "ScheSetting.csv", scheLine("Hall"));
    writeFile(folder_ / "ProjSetting.csv", "\"Old\",\"00-00-00-00-00-01\",\"10.0.0.1\",\"\",\"Hall\",\"1\",\"0\"\r\n" +
                                               projLine("Moved", "00-00-00-00-00-02", "10.0.0.2", "Gone"));

    ASSERT_EQ(load(), ConsoleApp::LoadResult::Running);
    EXPECT_EQ(fs::current_path(), folder_);
    EXPECT_TRUE(ui.boxes.empty()) << ui.lastPrompt();
    // One start without the watch; both one-shot keys are back to 0 in the file.
    EXPECT_FALSE(vanta::watchpost().held());
    EXPECT_EQ(readFile(folder_ / "Lumerix Vanta+.ini"),
              "LangKind=0\r\nReloadCycle=5\r\nSettingMode=0\r\nFirewallSetting=0\r\n");
    EXPECT_EQ(vanta::settings().SettingMode, 1); // kept in memory for this run
    // Upgraded and tidied.
    EXPECT_EQ(readFile(folder_ / "ProjSetting.csv"),
              "\"Old\",\"00-00-00-00-00-01\",\"10.0.0.1\",\"\",\"Hall\",\"1\",\"0\",\"1\"\r\n" +
                  projLine("Moved", "00-00-00-00-00-02", "10.0.0.2", ""));
    ASSERT_EQ(window_->groupFilterCount(), 3);
    EXPECT_EQ(window_->groupFilterItem(0), "すべて");
    EXPECT_EQ(window_->groupFilterItem(2), "Hall");
    EXPECT_EQ(window_->groupFilterIndex(), 0);
    EXPECT_EQ(window_->rowCount(), 2);
    EXPECT_EQ(vanta::state().GroupScheTbl[0].Day[3].OffTime, "18:00");
    EXPECT_EQ(vanta::MsgBoxCaptionTbl()[vanta::kIdOk].empty(), false);
    // Error window on, the cycle's first tick in 10 ms with a full countdown.
    EXPECT_TRUE(ctl().ChkMsgDisp->isChecked());
    EXPECT_FALSE(ctl().TxtRetInfo->isHidden());
    EXPECT_TRUE(ctl().TxtDummy->isHidden());
    EXPECT_TRUE(ctl().TimerCycle->isActive());
    EXPECT_EQ(ctl().TimerCycle->interval(), 10);
    EXPECT_EQ(window_->cycleCountdown(), 5);
    EXPECT_TRUE(fs::exists(folder_ / "Lumerix Vanta+.lock"));
}

TEST_F(ConsoleAppTest, DamagedScheduleNeverBlanksTheGroups)
{
    writeFile(folder_ / "ScheSetting.csv", scheLine("Hall") + "\"Lab\",\"8\"\r\n");
    const std::string projectors = projLine("A", "m1", "10.0.0.1", "Lab") + projLine("B", "m2", "10.0.0.2", "Hall");
    writeFile(folder_ / "ProjSetting.csv", projectors);
    ASSERT_EQ(load(), ConsoleApp::LoadResult::Running);
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].prompt, "Error");
    EXPECT_EQ(readFile(folder_ / "ProjSetting.csv"), projectors);
    EXPECT_TRUE(ctl().TimerCycle->isActive());
}

TEST_F(ConsoleAppTest, SecondCopyIsRefusedAndWritesNothing)
{
    writeFile(folder_ / "Lumerix Vanta+.ini", "LangKind=1\nFirewallSetting=1\nSettingMode=0\n");
    writeFile(folder_ / "ProjSetting.csv", projLine("A", "m1", "10.0.0.1", ""));
    writeFile(folder_ / "EndNotes.txt", "note\r\n");
    std::optional<platform::InstanceLock> first;
    ASSERT_EQ(platform::InstanceLock::acquire(vanta::kInstanceLockName, first, folder_),
              platform::InstanceLock::Result::Acquired);

    EXPECT_EQ(load(), ConsoleApp::LoadResult::End);
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].prompt, "LUMERIX program has already started");
    EXPECT_EQ(ui.boxes[0].title, "Lumerix Vanta+");
    console_->Form_Unload();
    EXPECT_FALSE(vanta::watchpost().held());
    EXPECT_FALSE(fs::exists(folder_ / "watch.pid"));
    EXPECT_FALSE(fs::exists(folder_ / "ProjPreData.csv"));
    EXPECT_EQ(readFile(folder_ / "Lumerix Vanta+.ini"), "LangKind=1\nFirewallSetting=1\nSettingMode=0\n");
    EXPECT_EQ(readFile(folder_ / "EndNotes.txt"), "note\r\n"); // left for the copy that runs
    EXPECT_EQ(clock_.sleptMs(), 0);
}

TEST_F(ConsoleAppTest, LibraryMissingFromTheProgramFolderEndsWithAMessage)
{
    fs::remove(folder_ / "libbeamwire.so");
    // Loaded already by another test in this process? Then this case cannot
    // be seen here; the core tests cover the loader itself.
    if (vanta::beamwireLoaded())
        GTEST_SKIP();
    EXPECT_EQ(load(), ConsoleApp::LoadResult::End);
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_NE(ui.boxes[0].prompt.find("cannot be loaded"), std::string::npos);
    EXPECT_FALSE(ctl().TimerCycle->isActive());
    EXPECT_FALSE(vanta::watchpost().held());
}

TEST_F(ConsoleAppTest, WatchIsStartedFromTheProgramFolderAndEndedOnExit)
{
    writeFile(folder_ / "ProjSetting.csv", projLine("A", "00-00-00-00-00-01", "10.0.0.1", ""));
    ASSERT_EQ(load(), ConsoleApp::LoadResult::Running);
    ASSERT_TRUE(vanta::watchpost().held());
    const pid_t pid = watchPid();
    ASSERT_GT(pid, 0);
    EXPECT_EQ(::kill(pid, 0), 0);

    // Exit is refused while an operation runs.
    vanta::state().OperateEnable = false;
    console_->BtnExit_Click();
    console_->MenuEndWindow_Click();
    EXPECT_TRUE(vanta::watchpost().held());
    vanta::state().OperateEnable = true;

    window_->show();
    console_->MenuEndWindow_Click();
    EXPECT_FALSE(vanta::watchpost().held());
    EXPECT_NE(::kill(pid, 0), 0);
    EXPECT_TRUE(console_->unloaded()); // the close ran the unload steps
    EXPECT_EQ(clock_.sleptMs(), 2000); // the exit's pause, then the unload's
    EXPECT_EQ(readFile(folder_ / "ProjPreData.csv"),
              "\"00-00-00-00-00-01\",\"0\",\"-1\",\"-1\",\"-1\",\"\",\"-1\"\r\n");
}

TEST_F(ConsoleAppTest, WatchThatCannotStartIsToldAndTheConsoleGoesOn)
{
    fs::remove(folder_ / "Watchpost");
    ASSERT_EQ(load(), ConsoleApp::LoadResult::Running);
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_NE(ui.boxes[0].prompt.find("theft watch cannot be started"), std::string::npos);
    EXPECT_TRUE(ctl().TimerCycle->isActive());
}

std::vector<int> g_handedModes;
std::int32_t recordIssueList(const IssueList* list)
{
    g_handedModes.push_back(list->mode);
    return 0;
}

TEST_F(ConsoleAppTest, PowerOnTimeReachedWhileAStartUpMessageIsOpenIsStillSent)
{
    // Monday 07:59; every day's power-on is 08:00. The message that the watch
    // cannot start stays open until 08:01.
    writeFile(folder_ / "ScheSetting.csv", scheLine("Hall"));
    fs::remove(folder_ / "Watchpost");
    clock_.setWall({2024, 3, 4, 1, 7, 59, 0});
    ui.onBox = [this](const testsupport::ShownBox&) { clock_.setWall({2024, 3, 4, 1, 8, 1, 0}); };
    ASSERT_EQ(load(), ConsoleApp::LoadResult::Running);
    ASSERT_EQ(ui.boxes.size(), 1u);

    ctl().TimerCycle->stop();
    g_handedModes.clear();
    vanta::beamwireApi().setDataIssueList = &recordIssueList;
    vanta::ExecSchedule();
    EXPECT_FALSE(g_handedModes.empty()) << "the 08:00 power-on was dropped";
    for (int mode : g_handedModes)
        EXPECT_EQ(mode, ISSUE_MODE_COMMAND);
    EXPECT_EQ(window_->statusText(), "Done");
}

TEST_F(ConsoleAppTest, CloseWhileAnOperationRunsWaitsForItsEnd)
{
    ASSERT_EQ(load(), ConsoleApp::LoadResult::Running);
    window_->show();
    vanta::state().OperateEnable = false;
    EXPECT_FALSE(window_->close());
    EXPECT_FALSE(console_->unloaded());
    EXPECT_TRUE(vanta::watchpost().held());
    vanta::state().OperateEnable = true;
    EXPECT_TRUE(window_->close());
    EXPECT_TRUE(console_->unloaded());
    EXPECT_FALSE(vanta::watchpost().held());
}

// ---- What an end leaves for the next start ----------------------------------

// The stand-in library of the first run: the projector is found at its old
// address and its set-up goes out without an acknowledgement.
std::int32_t lookUpAtOldAddress(std::int32_t, const char*, char* ipText)
{
    std::strcpy(ipText, "10.0.0.5");
    return 0;
}
std::int32_t setUpWithoutAcknowledgement(std::int32_t, const char*, const char*, const char*, const char*, const char*,
                                         std::int32_t, std::int32_t, std::int32_t, std::int32_t, const char*,
                                         const char*, const char*, const char*, std::int32_t, std::int32_t, const char*,
                                         const char*, const char*, const char*, const char*, const char*)
{
    return -1;
}

// The folder the first run is handed, in the process that run ends.
constexpr const char* kLastRunFolder = "VANTA_TEST_LAST_RUN_FOLDER";

// SIGTERM comes in while the IP set-up waits for the projector to move; the
// next start shows the line that end wrote under the error window's header,
// once, without logging it again. The first run ends its process, so it runs
// in a process of its own, in the program folder of the second.
TEST_F(ConsoleAppTest, AnEndDuringTheIpSetUpShowsInTheNextStartsErrorWindow)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    if (const char* handed = std::getenv(kLastRunFolder)) {
        fs::remove_all(folder_);
        folder_ = handed;
    } else {
        ASSERT_EQ(::setenv(kLastRunFolder, folder_.c_str(), 1), 0);
    }
    writeFile(folder_ / "Lumerix Vanta+.ini", "LangKind=1\r\nSettingMode=1\r\n");
    writeFile(folder_ / "ProjSetting.csv", projLine("P", "00-20-4a-bc-00-05", "10.0.0.5", ""));
    clock_.setWall({2026, 12, 15, 2, 2, 10, 30});
    const std::string note = "2026/12/15 02:10:30 P :: The IP address 10.0.0.50 was sent, but the program ended "
                             "before it was confirmed. ProjSetting.csv still holds the IP address 10.0.0.5.";

    EXPECT_EXIT(
        {
            if (load() != ConsoleApp::LoadResult::Running)
                std::_Exit(3);
            window_->setCycleTimerEnabled(false);
            vanta::beamwireApi().getIpAddrByMac = &lookUpAtOldAddress;
            vanta::beamwireApi().assignNewIpInfo = &setUpWithoutAcknowledgement;
            vanta::setPingForTesting([](const std::string&) { return true; }); // the new address is free
            clock_.onSleep = [this](std::chrono::milliseconds duration) {
                if (duration == vanta::kManualSetupWait)
                    console_->endFromOutside();
            };
            vanta::IpAssignInput input;
            input.mac = "00-20-4a-bc-00-05";
            input.OrgIpAddr = "10.0.0.5";
            input.OrgSubnet = "255.255.255.0";
            input.OrgGateway = "10.0.0.254";
            input.IsNewSystem = 1;
            input.ipAddr = "10.0.0.50";
            input.subnet = "255.255.255.0";
            input.gateway = "10.0.0.254";
            vanta::runIpAssign(input, {});
            std::_Exit(2); // the end never came
        },
        ::testing::ExitedWithCode(0), "");
    ::unsetenv(kLastRunFolder);
    const std::string log = readFile(folder_ / "Lumerix Vanta+.log");
    ASSERT_EQ(log, note + "\r\n");

    ASSERT_EQ(load(), ConsoleApp::LoadResult::Running);
    EXPECT_EQ(window_->errorWindowText(), "Error Message Window\r\n" + note + "\r\n");
    EXPECT_EQ(ctl().TxtRetInfo->toPlainText().toStdString(), "Error Message Window\n" + note + "\n");
    EXPECT_EQ(readFile(folder_ / "Lumerix Vanta+.log"), log);
    EXPECT_FALSE(fs::exists(folder_ / "EndNotes.txt"));
    EXPECT_TRUE(ui.boxes.empty()) << ui.lastPrompt();

    // Shown once: the start after that has only the header.
    console_->Form_Unload();
    console_.reset();
    window_.reset();
    ASSERT_EQ(load(), ConsoleApp::LoadResult::Running);
    EXPECT_EQ(window_->errorWindowText(), "Error Message Window\r\n");
}

// Something that is no file under the notes' names: each start says so once
// under the header, naming it, and leaves it; nothing is logged.
TEST_F(ConsoleAppTest, WhatStandsInTheWayOfTheEndNotesIsToldAtEachStart)
{
    struct Case {
        const char* what;
        const char* name;
        std::function<void(const fs::path&)> make;
        const char* language;
        std::string told;
    };
    const std::vector<Case> cases = {
        {"a folder named like the notes", "EndNotes.txt", [](const fs::path& p) { fs::create_directory(p); },
         "LangKind=1\r\n",
         "./EndNotes.txt is a folder, not a regular file: the notes the program leaves when it ends are kept in "
         "./Lumerix Vanta+.log only. Move ./EndNotes.txt away."},
        {"a link named like their scratch file", "EndNotes.txt.tmp",
         [](const fs::path& p) { fs::create_symlink("elsewhere.txt", p); }, "LangKind=0\r\n",
         "./EndNotes.txt.tmp が通常のファイルではなくリンクのため、プログラム終了時のメモは ./Lumerix Vanta+.log "
         "にのみ記録されます。./EndNotes.txt.tmp を別の場所に移動してください。"},
    };
    clock_.setWall({2026, 12, 15, 2, 2, 10, 30});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        writeFile(folder_ / "Lumerix Vanta+.ini", std::string(c.language) + "SettingMode=1\r\n");
        fs::remove_all(folder_ / "EndNotes.txt");
        fs::remove_all(folder_ / "EndNotes.txt.tmp");
        c.make(folder_ / c.name);
        const std::string header =
            std::strcmp(c.language, "LangKind=0\r\n") == 0 ? "異常メッセージを表示\r\n" : "Error Message Window\r\n";
        for (int start = 0; start < 2; ++start) {
            ASSERT_EQ(load(), ConsoleApp::LoadResult::Running);
            EXPECT_EQ(window_->errorWindowText(), header + "2026/12/15 02:10:30 " + c.told + "\r\n");
            EXPECT_TRUE(fs::exists(fs::symlink_status(folder_ / c.name)));
            EXPECT_FALSE(fs::exists(folder_ / "Lumerix Vanta+.log"));
            EXPECT_TRUE(ui.boxes.empty()) << ui.lastPrompt();
            console_->Form_Unload();
            console_.reset();
            window_.reset();
        }
    }
}

// A ProjSetting.csv.bak that is no file stops the start-up's rewrites that
// need it: the start says once which copy could not be written and what to
// do, however many of its rewrites it stopped, and goes on with
// ProjSetting.csv as it was.
TEST_F(ConsoleAppTest, CopyInTheWayIsNamedOnceAStart)
{
    struct Case {
        const char* what;
        std::string projectors;
        int rows;
    };
    std::string overLimit;
    for (int i = 0; i < 250; ++i)
        overLimit += projLine("P" + std::to_string(i), "m" + std::to_string(i), "10.0.1." + std::to_string(i), "");
    const std::vector<Case> cases = {
        {"the group check takes a group away",
         projLine("A", "m1", "10.0.0.1", "Gone") + projLine("B", "m2", "10.0.0.2", "Hall"), 2},
        // The upgrade would set aside the lines beyond the 200th, the group
        // check those beyond the 201st.
        {"the upgrade and the group check set lines aside", overLimit, 201},
    };
    writeFile(folder_ / "Lumerix Vanta+.ini", "LangKind=1\r\nSettingMode=1\r\n");
    writeFile(folder_ / "ScheSetting.csv", scheLine("Hall"));
    fs::create_directory(folder_ / "ProjSetting.csv.bak");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ui.boxes.clear();
        writeFile(folder_ / "ProjSetting.csv", c.projectors);

        ASSERT_EQ(load(), ConsoleApp::LoadResult::Running);
        ASSERT_EQ(ui.boxes.size(), 1u);
        EXPECT_EQ(ui.boxes[0].prompt, "./ProjSetting.csv.bak is a folder, not a regular file: ./ProjSetting.csv "
                                      "cannot be kept there as it was, so it was left unchanged. Move "
                                      "./ProjSetting.csv.bak away.");
        EXPECT_EQ(ui.boxes[0].title, "Lumerix Vanta+");
        EXPECT_EQ(readFile(folder_ / "ProjSetting.csv"), c.projectors);
        EXPECT_TRUE(fs::is_directory(folder_ / "ProjSetting.csv.bak"));
        EXPECT_EQ(window_->rowCount(), c.rows);
        EXPECT_TRUE(ctl().TimerCycle->isActive());
        console_->Form_Unload();
        console_.reset();
        window_.reset();
    }
}

// ScheSetting.csv at 200 groups, G0 to G199, after renames that stopped
// between their files (the folder turned read-only after the first write: G5
// to X, then G7 to Y), or with a line "Last" a hand edit put behind the 201
// lines one stop leaves, also one too long to read whole. Projectors in G5,
// in G199 (the last group the renames pushed down) and in Last. The next
// start takes none of them out of its group, as its line on the lines it does
// not use says; a save goes through, and deleting X, a name the first rename
// left, shortens the file by its line.
struct LongScheduleCase {
    const char* name;
    int stops = 1;
    bool lastLine = false; // the hand edit's 202nd line
    bool longLast = false; // that line longer than a line may be
};

void PrintTo(const LongScheduleCase& c, std::ostream* os)
{
    *os << c.name;
}

class LongSchedule : public ConsoleAppTest, public ::testing::WithParamInterface<LongScheduleCase> {
protected:
    // Field 0 of every line of ScheSetting.csv.
    std::vector<std::string> scheNames() const
    {
        std::vector<std::string> names;
        std::istringstream in(readFile(folder_ / "ScheSetting.csv"));
        // Every name is quoted and holds no quote.
        for (std::string line; std::getline(in, line);)
            names.push_back(line.substr(1, line.find('"', 1) - 1));
        return names;
    }
};

TEST_P(LongSchedule, StartKeepsEveryGroupTheFileHoldsAndADeleteShortensIt)
{
    const LongScheduleCase& c = GetParam();
    writeFile(folder_ / "Lumerix Vanta+.ini", "LangKind=1\r\nSettingMode=1\r\n");
    std::string sche;
    for (int i = 0; i < vanta::kMaxGroups; ++i)
        sche += scheLine("G" + std::to_string(i));
    writeFile(folder_ / "ScheSetting.csv", sche);
    std::string projectors = projLine("A", "m1", "10.0.0.1", "G5") + projLine("B", "m2", "10.0.0.2", "G199");
    if (c.lastLine)
        projectors += projLine("C", "m3", "10.0.0.3", "Last");
    writeFile(folder_ / "ProjSetting.csv", projectors);

    // The session in which the renames stopped.
    fs::current_path(folder_);
    vanta::ReadScheSetting();
    const std::pair<const char*, const char*> renames[] = {{"G5", "X"}, {"G7", "Y"}};
    for (int i = 0; i < c.stops; ++i) {
        testsupport::ReplaceFaults faults(testsupport::ReplaceFaults::fromOn(2));
        vanta::SaveGroupSetting(vanta::state().GroupScheTbl, renames[i].first, renames[i].second, vanta::WeekScheEdit{},
                                clock_.localNow());
    }
    if (c.lastLine)
        writeFile(
            folder_ / "ScheSetting.csv",
            readFile(folder_ / "ScheSetting.csv") +
                (c.longLast ? "\"Last\",\"" + std::string(vanta::kMaxCsvLineChars, 'x') + "\"\r\n" : scheLine("Last")));
    // A second rename is refused before it writes: stops never leave more
    // than 201 lines.
    std::vector<std::string> names = scheNames();
    EXPECT_EQ(names.size(), c.lastLine ? 202u : 201u);
    ASSERT_EQ(names.back(), c.lastLine ? "Last" : "G199");

    // The next start.
    vanta::resetConsoleState();
    ASSERT_EQ(load(), ConsoleApp::LoadResult::Running);
    EXPECT_EQ(readFile(folder_ / "ProjSetting.csv"), projectors);
    EXPECT_FALSE(fs::exists(folder_ / "ProjSetting.csv.bak"));
    EXPECT_TRUE(ui.boxes.empty()) << ui.lastPrompt();
    const std::string errorWindow = ctl().TxtRetInfo->toPlainText().toStdString();
    const bool lastLineTold =
        errorWindow.find("Lines of ./ScheSetting.csv not used: 202. The console holds up to 201 groups, each name "
                         "once: these lines are in no group list and never scheduled, and a projector that names a "
                         "group only such a line holds keeps the name but is shown in no group.") != std::string::npos;
    EXPECT_EQ(lastLineTold, c.lastLine) << errorWindow;

    EXPECT_EQ(vanta::SaveGroupSetting(vanta::state().GroupScheTbl, "G8", "G8", vanta::WeekScheEdit{}, clock_.localNow())
                  .result,
              vanta::GroupFilesResult::Done);
    EXPECT_EQ(scheNames(), names);
    EXPECT_EQ(vanta::DeleteGroupSetting(vanta::state().GroupScheTbl, "X").result, vanta::GroupFilesResult::Done);
    std::erase(names, std::string("X"));
    EXPECT_EQ(scheNames(), names);
    EXPECT_EQ(readFile(folder_ / "ProjSetting.csv"), projectors);
}

INSTANTIATE_TEST_SUITE_P(
    TwoHundredGroups, LongSchedule,
    ::testing::Values(LongScheduleCase{.name = "OneStop"}, LongScheduleCase{.name = "TwoStops", .stops = 2},
                      LongScheduleCase{.name = "HandMade202Lines", .lastLine = true},
                      LongScheduleCase{.name = "HandMadeLongLine202", .lastLine = true, .longLast = true}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

// ---- What stands under a data file's name ------------------------------------

// Something under the name of ScheSetting.csv or ProjSetting.csv that is no
// regular file, or a name whose look-up fails, is a file that cannot be read,
// never a missing one: the start names it once and neither reads the groups
// nor takes a projector out of its group, a rename is refused and a delete
// says it could not check the projectors; what stands there stays as it was.
// Nothing under the name keeps the behaviour of a missing file.
enum class Entry { Missing, Folder, Fifo, Link, FailedLookUp };
enum class Reader { StartSchedule, StartProjectors, Rename, Delete };

std::string entryName(Entry entry)
{
    switch (entry) {
    case Entry::Missing: return "Missing";
    case Entry::Folder: return "Folder";
    case Entry::Fifo: return "Fifo";
    case Entry::Link: return "Link";
    default: return "FailedLookUp";
    }
}

void PrintTo(Entry entry, std::ostream* os)
{
    *os << entryName(entry);
}

std::string readerName(Reader reader)
{
    switch (reader) {
    case Reader::StartSchedule: return "StartSchedule";
    case Reader::StartProjectors: return "StartProjectors";
    case Reader::Rename: return "Rename";
    default: return "Delete";
    }
}

void PrintTo(Reader reader, std::ostream* os)
{
    *os << readerName(reader);
}

class EntryUnderTheName : public ConsoleAppTest, public ::testing::WithParamInterface<std::tuple<Entry, Reader>> {
protected:
    void TearDown() override
    {
        // The disk goes with its files, which cannot all be looked up.
        if (disk_)
            folder_ = plainFolder_;
        ConsoleAppTest::TearDown();
        disk_.reset();
    }

    // Moves the program folder onto a disk on which a look-up can fail.
    bool moveToBrokenDisk()
    {
        disk_ = std::make_unique<testsupport::BrokenDisk>();
        plainFolder_ = folder_;
        if (!disk_->ok())
            return false;
        fs::copy(folder_, disk_->folder(), fs::copy_options::recursive);
        folder_ = disk_->folder();
        return true;
    }

    // What stands under `name` (the file type, or the error of a look-up
    // that fails), and a link's target's bytes.
    std::string standing(const std::string& name) const
    {
        std::error_code error;
        const auto type = fs::symlink_status(folder_ / name, error).type();
        return std::to_string(static_cast<int>(type)) + " " + error.message() +
               (type == fs::file_type::symlink ? " " + readFile(folder_ / "held.csv") : "");
    }

    std::unique_ptr<testsupport::BrokenDisk> disk_;
    fs::path plainFolder_;
};

TEST_P(EntryUnderTheName, IsAFileThatCannotBeReadNeverAMissingOne)
{
    const auto [entry, reader] = GetParam();
    if (entry == Entry::FailedLookUp) {
        // The disk is mounted in a mount namespace of the test's own.
        if (testsupport::runIsolated())
            return;
        if (!moveToBrokenDisk())
            GTEST_SKIP() << "no loop device, mkfs.ext4 or debugfs (needs root)";
    }
    const std::string schedule = scheLine("Hall") + scheLine("Lab");
    const std::string projectors = projLine("A", "m1", "10.0.0.1", "Lab") + projLine("B", "m2", "10.0.0.2", "Hall");
    writeFile(folder_ / "Lumerix Vanta+.ini", "LangKind=1\r\nSettingMode=1\r\n");
    writeFile(folder_ / "ScheSetting.csv", schedule);
    writeFile(folder_ / "ProjSetting.csv", projectors);
    const std::string name = reader == Reader::StartSchedule ? "ScheSetting.csv" : "ProjSetting.csv";
    const fs::path path = folder_ / name;
    switch (entry) {
    case Entry::Missing: fs::remove(path); break;
    case Entry::Folder:
        fs::remove(path);
        fs::create_directory(path);
        break;
    case Entry::Fifo:
        fs::remove(path);
        ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
        break;
    case Entry::Link:
        fs::rename(path, folder_ / "held.csv");
        fs::create_symlink("held.csv", path);
        break;
    case Entry::FailedLookUp: ASSERT_TRUE(disk_->spoil(name)); break;
    }
    const std::string before = standing(name);
    const std::string file = "./" + name;
    const std::map<Entry, std::string> head = {
        {Entry::Folder, file + " is a folder, not a regular file"},
        {Entry::Fifo, file + " is a special file, not a regular file"},
        {Entry::Link, file + " is a link, not a regular file"},
        {Entry::FailedLookUp, file + " cannot be read"},
    };
    const std::string advice =
        entry == Entry::FailedLookUp ? "Check the permissions of the program folder." : "Move " + file + " away.";
    const bool missing = entry == Entry::Missing;

    switch (reader) {
    case Reader::StartSchedule:
        ASSERT_EQ(load(), ConsoleApp::LoadResult::Running);
        if (missing) {
            // No group: every projector leaves its group, the file as it was
            // kept beside it.
            EXPECT_TRUE(ui.boxes.empty()) << ui.lastPrompt();
            EXPECT_EQ(readFile(folder_ / "ProjSetting.csv"),
                      projLine("A", "m1", "10.0.0.1", "") + projLine("B", "m2", "10.0.0.2", ""));
            EXPECT_EQ(readFile(folder_ / "ProjSetting.csv.bak"), projectors);
            break;
        }
        ASSERT_EQ(ui.boxes.size(), 1u);
        EXPECT_EQ(ui.boxes[0].prompt, head.at(entry) +
                                          ": no group was read from it, and no projector was taken out "
                                          "of its group. " +
                                          advice);
        EXPECT_EQ(ui.boxes[0].title, "Lumerix Vanta+");
        EXPECT_EQ(readFile(folder_ / "ProjSetting.csv"), projectors);
        EXPECT_FALSE(fs::exists(folder_ / "ProjSetting.csv.bak"));
        EXPECT_EQ(window_->groupFilterCount(), 2);
        EXPECT_EQ(window_->rowCount(), 2);
        break;
    case Reader::StartProjectors:
        ASSERT_EQ(load(), ConsoleApp::LoadResult::Running);
        EXPECT_EQ(window_->rowCount(), 0);
        if (missing) {
            EXPECT_TRUE(ui.boxes.empty()) << ui.lastPrompt();
            break;
        }
        // The upgrade, the list and the group check each stop on it: one box.
        ASSERT_EQ(ui.boxes.size(), 1u);
        EXPECT_EQ(ui.boxes[0].prompt,
                  head.at(entry) + ": no projector was read from it, and nothing was written to it. " + advice);
        EXPECT_EQ(ui.boxes[0].title, "Lumerix Vanta+");
        EXPECT_EQ(readFile(folder_ / "ScheSetting.csv"), schedule);
        break;
    case Reader::Rename:
    case Reader::Delete: {
        fs::current_path(folder_);
        vanta::ReadScheSetting();
        auto& table = vanta::state().GroupScheTbl;
        const vanta::GroupFilesOutcome outcome =
            reader == Reader::Rename
                ? vanta::SaveGroupSetting(table, "Lab", "Lab2", vanta::WeekScheEdit{}, clock_.localNow())
                : vanta::DeleteGroupSetting(table, "Lab");
        std::istringstream lines(readFile(folder_ / "ScheSetting.csv"));
        std::vector<std::string> names;
        for (std::string line; std::getline(lines, line);)
            names.push_back(vanta::SplitCsvLine(line.substr(0, line.size() - 1)).at(0));
        if (reader == Reader::Rename) {
            // Whether projectors of Lab would have to move is not known.
            EXPECT_EQ(outcome,
                      (vanta::GroupFilesOutcome{
                          .result = missing ? vanta::GroupFilesResult::Done : vanta::GroupFilesResult::NotRenamed,
                          .why = missing ? vanta::ProjFileWhy::None : vanta::ProjFileWhy::Unreadable}));
            EXPECT_EQ(names, (std::vector<std::string>{"Hall", missing ? "Lab2" : "Lab"}));
        } else {
            // The group is gone; whether projectors still name it is not known.
            EXPECT_EQ(outcome, (vanta::GroupFilesOutcome{
                                   .result = missing ? vanta::GroupFilesResult::Done
                                                     : vanta::GroupFilesResult::ProjectorsKeepName,
                                   .why = missing ? vanta::ProjFileWhy::None : vanta::ProjFileWhy::Unreadable}));
            EXPECT_EQ(names, std::vector<std::string>{"Hall"});
        }
        break;
    }
    }
    EXPECT_EQ(standing(name), before);
    EXPECT_FALSE(fs::exists(folder_ / "tmp.csv"));
}

INSTANTIATE_TEST_SUITE_P(DataFiles, EntryUnderTheName,
                         ::testing::Combine(::testing::Values(Entry::Missing, Entry::Folder, Entry::Fifo, Entry::Link,
                                                              Entry::FailedLookUp),
                                            ::testing::Values(Reader::StartSchedule, Reader::StartProjectors,
                                                              Reader::Rename, Reader::Delete)),
                         [](const auto& testInfo) {
                             return readerName(std::get<1>(testInfo.param)) + entryName(std::get<0>(testInfo.param));
                         });

// ---- Commands ---------------------------------------------------------------

std::int32_t g_newSystemAnswer = 0;
std::string g_probedIp;
std::int32_t fakeProbe(std::int32_t, const char* ip)
{
    g_probedIp = ip;
    return g_newSystemAnswer;
}

class CommandsTest : public ConsoleAppTest {
protected:
    void SetUp() override
    {
        ConsoleAppTest::SetUp();
        writeFile(folder_ / "ProjSetting.csv", projLine("A", "00-00-00-00-00-01", "10.0.0.1", "") +
                                                   projLine("B", "00-00-00-00-00-02", "10.0.0.2", "") +
                                                   projLine("C", "00-00-00-00-00-03", "10.0.0.3;reboot", ""));
        vanta::WindowOpeners openers;
        openers.groupSetting = [this] { opened.push_back("group " + std::to_string(vanta::state().GroupSetMode)); };
        openers.projectorSetting = [this] {
            opened.push_back("projector " + std::to_string(vanta::state().ProjSetMode));
        };
        openers.overtext = [this] { opened.push_back("overtext"); };
        openers.remoteCtrl = [this] { opened.push_back("remote"); };
        ASSERT_EQ(load(std::move(openers)), ConsoleApp::LoadResult::Running);
        // No refresh runs between the steps of these tests.
        window_->setCycleTimerEnabled(false);
        vanta::watchpost().terminate();
        vanta::beamwireApi().chkNewSystemProjector = &fakeProbe;
        g_newSystemAnswer = 0;
        g_probedIp.clear();
        ui.boxes.clear();
    }
    std::vector<std::string> opened;
};

struct SelectionCase {
    const char* name;
    std::vector<int> rows;
    const char* refusal; // empty: accepted
};

class ExactlyOneRow : public CommandsTest, public ::testing::WithParamInterface<SelectionCase> {};

TEST_P(ExactlyOneRow, TelnetAndWebPageNeedOneRow)
{
    const auto& c = GetParam();
    for (int r : c.rows)
        window_->setRowSelected(r, true);
    console_->BtnTelnet_Click();
    console_->BtnLumerix_Click();
    if (std::string(c.refusal).empty()) {
        EXPECT_TRUE(ui.boxes.empty());
        EXPECT_EQ(telnets, std::vector<std::string>{"10.0.0.2"});
        EXPECT_EQ(g_probedIp, "10.0.0.2");
        EXPECT_EQ(urls, std::vector<std::string>{"http://10.0.0.2:80"});
    } else {
        ASSERT_EQ(ui.boxes.size(), 2u);
        EXPECT_EQ(ui.boxes[0].prompt, c.refusal);
        EXPECT_EQ(ui.boxes[0].title, "Lumerix Vanta+");
        EXPECT_TRUE(telnets.empty());
        EXPECT_TRUE(urls.empty());
    }
}

INSTANTIATE_TEST_SUITE_P(Rows, ExactlyOneRow,
                         ::testing::Values(SelectionCase{"One", {2}, ""},
                                           SelectionCase{"None", {}, "Please select the projector."},
                                           SelectionCase{"Two", {1, 3}, "Unable to select multiple projectors."}),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST_F(CommandsTest, TelnetToANewSystemProjectorIsRefused)
{
    g_newSystemAnswer = 1;
    selectRows({1});
    console_->BtnTelnet_Click();
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].prompt, "Please adjust the TELNET setting in the Lumerix.");
    EXPECT_TRUE(telnets.empty());
    // A probe that failed (-1) still lets telnet start.
    g_newSystemAnswer = -1;
    console_->BtnTelnet_Click();
    EXPECT_EQ(telnets, std::vector<std::string>{"10.0.0.1"});
}

// A projector registered with a zero-padded address: the new-system probe
// before telnet and the IP window get the address in its plain form, which is
// how the library matches a projector's answer.
TEST_F(ConsoleAppTest, ZeroPaddedAddressIsHandedOnPlain)
{
    writeFile(folder_ / "ProjSetting.csv", projLine("A", "00-00-00-00-00-01", "10.77.0.002", ""));
    std::vector<std::string> ipWindows;
    vanta::WindowOpeners openers;
    openers.ipSetting = [&](const std::string& mac, const std::string& ip) { ipWindows.push_back(mac + " " + ip); };
    ASSERT_EQ(load(std::move(openers)), ConsoleApp::LoadResult::Running);
    window_->setCycleTimerEnabled(false);
    vanta::watchpost().terminate();
    vanta::beamwireApi().chkNewSystemProjector = &fakeProbe;
    g_newSystemAnswer = 0;
    g_probedIp.clear();
    ui.boxes.clear();
    selectRows({1});

    console_->BtnTelnet_Click();
    console_->BtnAssignIP_Click();

    EXPECT_TRUE(ui.boxes.empty()) << ui.lastPrompt();
    EXPECT_EQ(g_probedIp, "10.77.0.2");
    EXPECT_EQ(telnets, std::vector<std::string>{"10.77.0.2"});
    EXPECT_EQ(ipWindows, std::vector<std::string>{"00-00-00-00-00-01 10.77.0.2"});
}

TEST(PlainIpv4, OnlyFourDecimalNumbersPassInTheirPlainForm)
{
    EXPECT_EQ(vanta::plainIpv4("10.0.0.1"), "10.0.0.1");
    EXPECT_EQ(vanta::plainIpv4("192.168.000.010"), "192.168.0.10");
    EXPECT_EQ(vanta::plainIpv4("255.255.255.255"), "255.255.255.255");
    for (const char* bad : {"", "10.0.0", "10.0.0.1.", "10.0.0.256", "10.0.0.1 ", "-1.0.0.1", "10..0.1", "0x1.0.0.1",
                            "1000.0.0.1", "10.0.0.1;x", "10.0.0.1 -e sh"})
        EXPECT_FALSE(vanta::plainIpv4(bad)) << bad;
}

TEST_F(CommandsTest, AnAddressThatIsNoPlainAddressReachesNoProgram)
{
    selectRows({3});
    console_->BtnTelnet_Click();
    console_->BtnLumerix_Click();
    EXPECT_TRUE(telnets.empty());
    EXPECT_TRUE(urls.empty());
    EXPECT_TRUE(g_probedIp.empty());
}

TEST_F(CommandsTest, WindowCommandsSetTheirModeAndCheckTheirPrecondition)
{
    console_->MenuGroupExist_Click(); // filter "All"
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].prompt, "Please select the group name.");
    console_->MenuGroupNew_Click();
    console_->MenuProjectorExist_Click(); // nothing selected
    EXPECT_EQ(ui.boxes.back().prompt, "Please select the projector.");
    selectRows({1, 2, 3});
    console_->MenuProjectorExist_Click(); // several rows are fine here
    console_->MenuProjectorNew_Click();
    console_->BtnOvertext_Click();
    console_->BtnRemoCtrl_Click();
    EXPECT_EQ(opened, (std::vector<std::string>{"group 0", "projector 1", "projector 0", "overtext", "remote"}));
    EXPECT_EQ(vanta::state().issueList.count, 3);
}

TEST_F(CommandsTest, RemoteControllerAndOvertextRefuseWithoutProjectors)
{
    console_->BtnRemoCtrl_Click();
    EXPECT_EQ(ui.lastPrompt(), "Please select the projector.");
    fs::remove(folder_ / "ProjSetting.csv");
    console_->BtnOvertext_Click();
    EXPECT_EQ(ui.lastPrompt(), "Please register the projector.");
    EXPECT_TRUE(opened.empty());
}

TEST_F(CommandsTest, NothingRunsWhileAnOperationRuns)
{
    selectRows({1});
    vanta::state().OperateEnable = false;
    console_->BtnTelnet_Click();
    console_->BtnLumerix_Click();
    console_->MenuGroupNew_Click();
    console_->MenuGroupExist_Click();
    console_->BtnOvertext_Click();
    window_->setErrorWindowSwitch(false);
    console_->ChkMsgDisp_Click();
    EXPECT_TRUE(ui.boxes.empty());
    EXPECT_TRUE(opened.empty());
    EXPECT_TRUE(telnets.empty());
    EXPECT_TRUE(urls.empty());
    EXPECT_FALSE(ctl().TxtRetInfo->isHidden()); // mark changed, window not
    vanta::state().OperateEnable = true;
    console_->ChkMsgDisp_Click();
    EXPECT_TRUE(ctl().TxtRetInfo->isHidden());
    EXPECT_TRUE(ctl().TxtDummy->isHidden());
}

TEST_F(CommandsTest, WindowsThatAreNotThereLeaveTheirCommandsDisabled)
{
    EXPECT_TRUE(ctl().MenuGroupNew->isEnabled());
    EXPECT_FALSE(ctl().MenuMail->isEnabled());
    EXPECT_FALSE(ctl().MenuEditIni->isEnabled());
    EXPECT_FALSE(ctl().MenuDeviceRange->isEnabled());
    EXPECT_FALSE(ctl().BtnAssignIP->isEnabled());
    EXPECT_TRUE(ctl().BtnTelnet->isEnabled());
    EXPECT_TRUE(ctl().MenuAutoDet->isEnabled());
}

// The search through the window: the list shows the merged file.
XportInfo g_found{};
std::int32_t fakeSearch(std::int32_t, std::int32_t* found)
{
    *found = g_found.count;
    return 0;
}
std::int32_t fakeGet(XportInfo* info)
{
    *info = g_found;
    return 0;
}

TEST_F(CommandsTest, SearchMergesIntoTheFileAndTheList)
{
    g_found = XportInfo{};
    auto add = [](const char* mac, const char* ip) {
        XportEntry& e = g_found.entries[g_found.count++];
        std::strncpy(e.mac, mac, sizeof e.mac - 1);
        std::strncpy(e.ipText, ip, sizeof e.ipText - 1);
    };
    add("00-00-00-00-00-01", "10.0.0.11"); // moved
    add("00-00-00-00-00-aa", "10.0.0.12"); // new
    vanta::beamwireApi().searchProjector = &fakeSearch;
    vanta::beamwireApi().getDataXportInfo = &fakeGet;
    ctl().MenuAutoDet->trigger();
    ASSERT_EQ(window_->rowCount(), 4);
    EXPECT_EQ(window_->cellText(1, vanta::ColIp), "10.0.0.11");
    EXPECT_EQ(window_->cellText(4, vanta::ColMac), "00-00-00-00-00-aa");
    EXPECT_TRUE(vanta::state().OperateEnable);
    EXPECT_TRUE(ctl().TimerCycle->isActive());
}

TEST_F(ConsoleAppTest, MailSystemSettingsAndAboutOpenFromTheirMenuItems)
{
    QWidget owner;
    ASSERT_EQ(load(vanta::consoleWindowOpeners(owner)), ConsoleApp::LoadResult::Running);
    window_->setCycleTimerEnabled(false);
    const maintest::MainControls c = ctl();
    EXPECT_FALSE(c.MenuDeviceRange->isEnabled()); // not a window of this console yet

    struct Opening {
        QAction* item;
        const char* window;
        const char* title;
    };
    for (const Opening& o : {Opening{c.MenuMail, "vanta::MailSetting", "E-mail Setting"},
                             Opening{c.MenuEditIni, "vanta::frmChangeIniFile", "Edit System Info"},
                             Opening{c.MenuAbout, "vanta::About", "About"}}) {
        EXPECT_TRUE(o.item->isEnabled()) << o.window;
        std::string shown;
        widgettest::whenModalShown<QDialog>([&](QDialog* d) {
            shown = std::string(d->metaObject()->className()) + " " + d->windowTitle().toStdString();
            d->reject();
        });
        o.item->trigger();
        EXPECT_EQ(shown, std::string(o.window) + " " + o.title);
    }
}

} // namespace
