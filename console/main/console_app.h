// The console as a program around its main window: the start-up in its fixed
// order, the exit and unload steps, and the menu and button commands that
// open other windows, start telnet or the browser for one projector, show or
// hide the error message window and search the LAN.
#pragma once

#include "console/widgets/close_request_watch.h"
#include "platform/instance_lock.h"
#include "platform/product.h"

#include <QObject>
#include <QTimer>
#include <QUrl>
#include <QWidget>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace vanta {

class Main;

// The windows other parts of the console provide. ConsoleApp connects each
// menu item and button to its command (MenuGroupNew_Click, ...), which checks
// that the console is idle, sets the mode the window reads and the rule of the
// selection, and then calls the opener. A window that is not there leaves its
// menu item or button disabled; supplying its opener here (runConsole builds
// the set) enables it:
//   groupSetting      Add New Group, Edit Group Name
//   projectorSetting  Add New Projector, Edit Projector Setting
//   mailSetting       Edit E-mail Setting
//   deviceRange       Detect Projector
//   changeIniFile     Edit System Info
//   about             About
//   remoteCtrl        Remote Controller, and the list's double click
//   overtext          Overtext
//   ipSetting         Assign IP
struct WindowOpeners {
    std::function<void()> groupSetting;     // GroupSetting, after GroupSetMode is set
    std::function<void()> projectorSetting; // ProjectorSetting, after ProjSetMode is set
    std::function<void()> mailSetting;      // MailSetting
    std::function<void()> deviceRange;      // frmDeviceRange
    std::function<void()> changeIniFile;    // frmChangeIniFile
    std::function<void()> about;            // About
    std::function<void()> remoteCtrl;       // RemoteCtrl, lists prepared
    std::function<void()> overtext;         // frmOvertext, lists prepared
    // frmIPSetting for the one selected row: its MAC text and its address in
    // the form the library gets (libraryIpText).
    std::function<void(const std::string& mac, const std::string& ip)> ipSetting;
};

// The windows this console has, each created anew and shown modally over
// `owner` when its command runs: what runConsole hands to ConsoleApp.
WindowOpeners consoleWindowOpeners(QWidget& owner);

// Name of the lock that keeps one console per program folder.
inline constexpr const char* kInstanceLockName = platform::kProductName.c_str();

// The real ways out: x-terminal-emulator -e telnet <ip> 9999, and the
// desktop's browser.
bool realStartTelnet(const std::string& ip);
bool realOpenUrl(const QUrl& url);

class ConsoleApp final : public QObject {
    Q_OBJECT

public:
    enum class LoadResult { Running, End };

    ConsoleApp(Main& window, std::filesystem::path programFolder, WindowOpeners openers = {});
    ~ConsoleApp() override;
    ConsoleApp(const ConsoleApp&) = delete;
    ConsoleApp& operator=(const ConsoleApp&) = delete;

    // The start-up. End: the console must end now without showing its window
    // (the library could not be loaded, or another copy runs in this folder);
    // the message has been shown and nothing was written.
    LoadResult Form_Load();

    // ---- Exit and unload
    void BtnExit_Click();
    void MenuEndWindow_Click();
    // The unload steps; run once, when the main window closes.
    void Form_Unload();
    // SIGTERM or SIGINT: the console ends within seconds whatever it is
    // doing. At rest it closes as by its close box; during the start-up, a
    // run, a wait or an open box the unload steps run at once and the process
    // ends there, abandoning the run.
    void endFromOutside();

    // ---- Menu and button commands
    void MenuGroupNew_Click();
    void MenuGroupExist_Click();
    void MenuProjectorNew_Click();
    void MenuProjectorExist_Click();
    void MenuMail_Click();
    void MenuDeviceRange_Click();
    void MenuEditIni_Click();
    void MenuAbout_Click();
    void BtnRemoCtrl_Click();
    void BtnOvertext_Click();
    void BtnAssignIP_Click();
    void BtnTelnet_Click();
    void BtnLumerix_Click();
    void ChkMsgDisp_Click();
    void MenuAutoDet_Click();

    // How telnet and the browser are reached: an argument list and a URL,
    // never a command line. Tests put recorders here.
    std::function<bool(const std::string& ip)> startTelnet = realStartTelnet;
    std::function<bool(const QUrl& url)> openUrl = realOpenUrl;

    bool unloaded() const { return unloaded_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void connectCommands();
    void refuse(std::string_view message);
    // The rule of exactly one selected row: its IP text, or nothing after the
    // refusal was shown.
    std::optional<std::string> singleSelectedIp();
    void pauseWithHourglass();
    // An operation is under way: a command or the refresh cycle between its
    // start and its closing steps, or a run or wait of the console's.
    static bool operationRuns();
    // The close put off while an operation ran, taken up once it is over.
    void closePutOff();

    Main& window_;
    std::filesystem::path programFolder_;
    WindowOpeners openers_;
    std::optional<platform::InstanceLock> instanceLock_;
    // The start-up has read ProjSetting.csv: the end saves the states.
    bool projectorFileRead_ = false;
    bool unloaded_ = false;
    // Armed by a close that came while an operation ran: the operation goes
    // on, its boxes answered as they come, and once it is over the close is
    // taken up as one coming then would be.
    QTimer closeAfterOperation_;
    // The desktop's close box, heard also while a box of an operation covers
    // the window, where Qt drops the request before the window sees it.
    CloseRequestWatch closeBox_;
};

// A dotted-decimal IPv4 text of four numbers 0 to 255 (leading zeros read as
// decimal; no blanks, signs or other characters) in its plain form, the only
// form handed to telnet or the browser; nullopt for anything else.
std::optional<std::string> plainIpv4(const std::string& text);

// The program: QApplication, message boxes, the main window, its start-up,
// the event loop and the unload steps. SIGTERM and SIGINT end it through
// endFromOutside.
int runConsole(int argc, char* argv[]);

} // namespace vanta
