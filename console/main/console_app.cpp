#include "console/main/console_app.h"

#include "console/config/about_window.h"
#include "console/config/group_setting_window.h"
#include "console/config/mail_setting_window.h"
#include "console/config/popup_menu_window.h"
#include "console/config/projector_setting_window.h"
#include "console/config/system_settings_window.h"
#include "console/core/console_state.h"
#include "console/core/core_clock.h"
#include "console/core/files/data_files.h"
#include "console/core/files/ini_file.h"
#include "console/core/files/password_store.h"
#include "console/core/files/settings.h"
#include "console/core/runs/beamwire_api.h"
#include "console/core/runs/beamwire_loader.h"
#include "console/core/runs/end_notes.h"
#include "console/core/runs/projector_search.h"
#include "console/core/runs/refresh_cycle.h"
#include "console/core/runs/schedule_runner.h"
#include "console/core/runs/watchpost_process.h"
#include "console/core/runs/window_wait.h"
#include "console/core/texts.h"
#include "console/core/ui/msgbox_captions.h"
#include "console/core/ui/ui_services.h"
#include "console/main/main_group_filter.h"
#include "console/main/main_window.h"
#include "console/netctl/detect_range_window.h"
#include "console/netctl/ip_setting_window.h"
#include "console/netctl/overtext_window.h"
#include "console/netctl/remote_ctrl_window.h"
#include "console/widgets/msgbox.h"
#include "console/widgets/password_window.h"
#include "console/widgets/window_loop.h"
#include "platform/ipv4_text.h"
#include "platform/process.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QPointer>
#include <QProcess>
#include <QSocketNotifier>
#include <QTimer>

#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace vanta {
namespace {

constexpr int kExitPauseMs = 1000;
// A close put off while an operation runs is tried again after this long.
constexpr int kCloseRetryMs = 1000;
constexpr const char* kTelnetPort = "9999";
constexpr int kWebPort = 80;

const MainMessages& messages()
{
    return mainMessages(settings().LangKind);
}

void showProductMessage(const std::string& text)
{
    showMessageBox(text, kMbOk, std::string(platform::kProductName.view()));
}

} // namespace

bool realStartTelnet(const std::string& ip)
{
    // Each argument reaches telnet as it is: no shell parses the address.
    return QProcess::startDetached(
        QStringLiteral("x-terminal-emulator"),
        {QStringLiteral("-e"), QStringLiteral("telnet"), QString::fromStdString(ip), QString::fromLatin1(kTelnetPort)});
}

bool realOpenUrl(const QUrl& url)
{
    return QDesktopServices::openUrl(url);
}

std::optional<std::string> plainIpv4(const std::string& text)
{
    // The result is written anew, so nothing but digits and dots passes.
    return platform::plainIpv4Text(text);
}

ConsoleApp::ConsoleApp(Main& window, std::filesystem::path programFolder, WindowOpeners openers)
    : window_(window), programFolder_(std::move(programFolder)), openers_(std::move(openers)),
      closeBox_(window, [this] {
          // While an operation runs the request is held back with the
          // operator's input, and the loop that takes it up may be a box's,
          // which drops it: it is remembered here first.
          if (!unloaded_ && operationRuns())
              closeAfterOperation_.start();
      })
{
    closeAfterOperation_.setSingleShot(true);
    closeAfterOperation_.setInterval(kCloseRetryMs);
    connect(&closeAfterOperation_, &QTimer::timeout, this, &ConsoleApp::closePutOff);
    window_.installEventFilter(this);
    connectCommands();
}

ConsoleApp::~ConsoleApp()
{
    window_.removeEventFilter(this);
}

void ConsoleApp::connectCommands()
{
    Main& w = window_;
    const auto bind = [this, &w](Command command, void (ConsoleApp::*handler)(), bool available = true) {
        w.connectCommand(command, [this, handler] { (this->*handler)(); });
        w.setCommandEnabled(command, available);
    };
    bind(Command::MenuGroupNew, &ConsoleApp::MenuGroupNew_Click, bool(openers_.groupSetting));
    bind(Command::MenuGroupExist, &ConsoleApp::MenuGroupExist_Click, bool(openers_.groupSetting));
    bind(Command::MenuProjectorNew, &ConsoleApp::MenuProjectorNew_Click, bool(openers_.projectorSetting));
    bind(Command::MenuProjectorExist, &ConsoleApp::MenuProjectorExist_Click, bool(openers_.projectorSetting));
    bind(Command::MenuMail, &ConsoleApp::MenuMail_Click, bool(openers_.mailSetting));
    bind(Command::MenuDeviceRange, &ConsoleApp::MenuDeviceRange_Click, bool(openers_.deviceRange));
    bind(Command::MenuEditIni, &ConsoleApp::MenuEditIni_Click, bool(openers_.changeIniFile));
    bind(Command::MenuAbout, &ConsoleApp::MenuAbout_Click, bool(openers_.about));
    bind(Command::MenuAutoDet, &ConsoleApp::MenuAutoDet_Click);
    w.connectCommand(Command::MenuReload, [] { MenuReload_Click(); });
    w.connectCycleTimer([] { TimerCycle_Timer(); });
    bind(Command::MenuEndWindow, &ConsoleApp::MenuEndWindow_Click);

    bind(Command::BtnRemoCtrl, &ConsoleApp::BtnRemoCtrl_Click, bool(openers_.remoteCtrl));
    bind(Command::BtnOvertext, &ConsoleApp::BtnOvertext_Click, bool(openers_.overtext));
    bind(Command::BtnAssignIP, &ConsoleApp::BtnAssignIP_Click, bool(openers_.ipSetting));
    bind(Command::BtnTelnet, &ConsoleApp::BtnTelnet_Click);
    bind(Command::BtnLumerix, &ConsoleApp::BtnLumerix_Click);
    bind(Command::BtnExit, &ConsoleApp::BtnExit_Click);
    w.connectCommand(Command::ChkMsgDisp, [this] { ChkMsgDisp_Click(); });
    if (openers_.remoteCtrl)
        connect(&w, &Main::remoteControllerRequested, this, [this] { openers_.remoteCtrl(); });
}

// ============================================================================
// Start-up
// ============================================================================

ConsoleApp::LoadResult ConsoleApp::Form_Load()
{
    // The schedule counts from the minute the load began: a time reached while
    // a start-up message waits for the operator is still sent.
    const platform::WallTime loadBegan = clock().localNow();
    ConsoleState& st = state();
    st.SubclassFlag = true;
    st.FirstReload = true;
    st.ReDispTopIndex = 0;
    st.ReDispSelIndex = 0;
    st.OperateEnable = true;
    st.PopupMenuOpen = false;

    // The library is opened from the program folder by its full path; the
    // console can do nothing without it.
    std::string why;
    if (!loadBeamwire(programFolder_, why)) {
        showProductMessage(std::string(messages().loadFailed) + "\n" + why);
        return LoadResult::End;
    }
    registerPasswordCallbacks();

    st.SortAscFlag.fill(true);
    initGroupScheTbl(st.GroupScheTbl);
    initProjInfoTbl(st.ProjInfoTbl);
    initLampChkList(st.LampChkList);
    st.MuteNotReady = false;

    std::error_code ec;
    std::filesystem::current_path(programFolder_, ec);
    if (ec) {
        showProductMessage(pickLang(settings().LangKind, kErrorJp, kErrorEn) + ("\n" + ec.message()));
        return LoadResult::End;
    }
    initScheduleClock(loadBegan);
    st.RetGroupNameFlag = 0;

    ReadIniFile();
    const Settings& values = settings();
    if (auto* setIniInfo = beamwireApi().setIniInfo)
        setIniInfo(values.LangKind, values.SearchTime);
    SetMsgBoxCaptions(values.LangKind);
    if (values.LangKind == 0)
        window_.SetCaptionJp();
    else
        window_.SetCaptionEn();

    // A second copy in the same folder stops here, before it writes anything:
    // the running copy's files stay as that copy keeps them.
    if (platform::InstanceLock::acquire(kInstanceLockName, instanceLock_) ==
        platform::InstanceLock::Result::HeldElsewhere) {
        showMessageBox(std::string(messages().alreadyRunning), kMbOk, window_.titleText());
        return LoadResult::End;
    }

    // What the last run's end noted (an IP set-up it abandoned) comes first
    // under the header: the operator sees it without reading the log. Only
    // the copy that runs takes the notes.
    showCarriedEndNotes();

    // There is no firewall registration to make here; the one-shot request
    // is still consumed so it does not stay set in the file.
    if (values.FirewallSetting == 1)
        WriteIniFile();

    if (values.SettingMode == 0) {
        if (!watchpost().start(programFolder_))
            showProductMessage(std::string(messages().watchFailed));
    } else {
        WriteIniFile();
    }

    const ScheReadResult schedule = ReadScheSetting();
    for (const std::string& name : schedule.groupNames)
        window_.addGroupFilterItem(name);
    // The upgrade and the group clean-up need the same copy of the projector
    // file: what stands in its way is told once a start.
    const CopyMessageOnce copyMessageOnce;
    // Lines the upgrade sets aside keep the file as it was in its .bak,
    // group names and all: the group clean-up below must not replace it.
    bool projFileSetAside = false;
    ConvertProjCsv(&projFileSetAside);
    // From here on the end writes the projectors' states.
    projectorFileRead_ = true;
    window_.DispProjList();
    // Group names are only cleaned against a schedule file read to its end: a
    // damaged one must not blank the groups of every projector.
    if (schedule.complete) {
        std::vector<std::string> items;
        for (int i = 0; i < window_.groupFilterCount(); ++i)
            items.push_back(window_.groupFilterItem(i));
        items.insert(items.end(), schedule.namesBeyondTable.begin(), schedule.namesBeyondTable.end());
        CheckProjGroup(items, projFileSetAside);
    }
    if (window_.groupFilterIndex() == 0)
        window_.CmbGroup_Click();
    else
        window_.selectGroupFilter(0);

    window_.setErrorWindowSwitch(true);
    ChkMsgDisp_Click();

    // The first tick comes in 10 ms and refreshes every projector at once.
    startRefreshCycle();
    return LoadResult::Running;
}

// ============================================================================
// Exit and unload
// ============================================================================

void ConsoleApp::pauseWithHourglass()
{
    window_.setBusyPointer(true);
    clock().sleepFor(std::chrono::milliseconds(kExitPauseMs));
    window_.setBusyPointer(false);
}

void ConsoleApp::BtnExit_Click()
{
    if (state().OperateEnable)
        MenuEndWindow_Click();
}

void ConsoleApp::MenuEndWindow_Click()
{
    if (!state().OperateEnable)
        return;
    watchpost().terminate();
    pauseWithHourglass();
    SaveProjPreData();
    window_.close();
}

void ConsoleApp::Form_Unload()
{
    if (unloaded_)
        return;
    unloaded_ = true;
    watchpost().terminate();
    if (projectorFileRead_) {
        pauseWithHourglass();
        SaveProjPreData();
    }
    for (QWidget* other : QApplication::topLevelWidgets()) {
        if (other != &window_ && other->isVisible())
            other->close();
    }
}

bool ConsoleApp::operationRuns()
{
    return !state().OperateEnable || heldWaitRunning();
}

bool ConsoleApp::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == &window_ && event->type() == QEvent::Close && !unloaded_) {
        if (operationRuns()) {
            // The close came in while the operation let events through:
            // the operation goes on, and the close is taken up once it is
            // over.
            event->ignore();
            closeAfterOperation_.start();
            return true;
        }
        Form_Unload();
    }
    return QObject::eventFilter(watched, event);
}

void ConsoleApp::closePutOff()
{
    if (unloaded_)
        return;
    if (operationRuns()) {
        closeAfterOperation_.start();
        return;
    }
    // Taken up as a close coming now is: a window the operator keeps open
    // over the main window holds it, as it holds the close box at rest.
    if (QApplication::activeModalWidget() == nullptr)
        window_.close();
}

void ConsoleApp::endFromOutside()
{
    if (consoleEnding() || unloaded_)
        return;
    // From here on no box waits for the operator and no call of a run in
    // flight comes back to this thread.
    markConsoleEnding();

    // Whatever is under way on this thread (the start-up, a run, a wait, a
    // box) is not resumed, and the event loop is not gone back to either: a
    // timer due there would start a refresh whose runs the end abandons. The
    // unload steps run here (the open boxes and windows are closed, the watch
    // ended, the states known now saved), and the process ends without
    // unwinding into work whose projectors may never answer. Threads still
    // waiting on them are abandoned with the process.
    Form_Unload();
    window_.hide();
    std::fflush(nullptr);
    std::_Exit(0);
}

// ============================================================================
// Menu and button commands
// ============================================================================

void ConsoleApp::refuse(std::string_view message)
{
    showMessageBox(std::string(message), kMbOk, window_.titleText());
}

std::optional<std::string> ConsoleApp::singleSelectedIp()
{
    const std::vector<int> selected = window_.selectedRows();
    if (selected.size() > 1) {
        refuse(messages().manySelected);
        return std::nullopt;
    }
    if (selected.empty()) {
        refuse(messages().selectProjector);
        return std::nullopt;
    }
    return window_.cellText(selected.back(), ColIp);
}

void ConsoleApp::MenuGroupNew_Click()
{
    if (!state().OperateEnable || !openers_.groupSetting)
        return;
    state().GroupSetMode = 0;
    openers_.groupSetting();
}

void ConsoleApp::MenuGroupExist_Click()
{
    if (!state().OperateEnable || !openers_.groupSetting)
        return;
    const int index = window_.groupFilterIndex();
    if (index == 0 || index == 1) {
        refuse(messages().selectGroup);
        return;
    }
    state().GroupSetMode = 1;
    openers_.groupSetting();
}

void ConsoleApp::MenuProjectorNew_Click()
{
    if (!state().OperateEnable || !openers_.projectorSetting)
        return;
    state().ProjSetMode = 0;
    openers_.projectorSetting();
}

void ConsoleApp::MenuProjectorExist_Click()
{
    if (!state().OperateEnable || !openers_.projectorSetting)
        return;
    if (window_.selectedMacs().empty()) {
        refuse(messages().selectProjector);
        return;
    }
    state().ProjSetMode = 1;
    openers_.projectorSetting();
}

namespace {

void openIfIdle(const std::function<void()>& open)
{
    if (state().OperateEnable && open)
        open();
}

} // namespace

void ConsoleApp::MenuMail_Click()
{
    openIfIdle(openers_.mailSetting);
}
void ConsoleApp::MenuDeviceRange_Click()
{
    openIfIdle(openers_.deviceRange);
}
void ConsoleApp::MenuEditIni_Click()
{
    openIfIdle(openers_.changeIniFile);
}
void ConsoleApp::MenuAbout_Click()
{
    openIfIdle(openers_.about);
}

void ConsoleApp::BtnRemoCtrl_Click()
{
    if (!state().OperateEnable || !openers_.remoteCtrl)
        return;
    if (window_.ChkSelectProjList()) {
        refuse(messages().selectProjector);
        return;
    }
    openers_.remoteCtrl();
}

void ConsoleApp::BtnOvertext_Click()
{
    if (!state().OperateEnable || !openers_.overtext)
        return;
    if (window_.SetAllProjInfo()) {
        refuse(messages().registerFirst);
        return;
    }
    openers_.overtext();
}

void ConsoleApp::BtnAssignIP_Click()
{
    if (!state().OperateEnable || !openers_.ipSetting)
        return;
    const auto ip = singleSelectedIp();
    if (!ip)
        return;
    // The window's probe and set-up send to this address and match the answer
    // by its text.
    openers_.ipSetting(window_.cellText(window_.selectedRows().back(), ColMac), libraryIpText(*ip));
}

void ConsoleApp::BtnTelnet_Click()
{
    if (!state().OperateEnable)
        return;
    const auto ip = singleSelectedIp();
    if (!ip)
        return;
    // Only a plain address ever reaches the terminal's argument list.
    const auto address = plainIpv4(*ip);
    if (!address)
        return;
    auto* probe = beamwireApi().chkNewSystemProjector;
    int answer = 0;
    if (probe) {
        // The probe waits for its answer: off the window's thread.
        const std::int32_t searchTime = settings().SearchTime;
        runOffWindowThread([&] { answer = probe(searchTime, address->c_str()); });
    }
    if (answer == 1) {
        refuse(messages().telnetNewSystem);
        return;
    }
    if (startTelnet)
        startTelnet(*address);
}

void ConsoleApp::BtnLumerix_Click()
{
    if (!state().OperateEnable)
        return;
    const auto ip = singleSelectedIp();
    const auto address = ip ? plainIpv4(*ip) : std::nullopt;
    if (!address)
        return;
    QUrl url;
    url.setScheme(QStringLiteral("http"));
    url.setHost(QString::fromStdString(*address));
    url.setPort(kWebPort);
    if (openUrl)
        openUrl(url);
}

void ConsoleApp::ChkMsgDisp_Click()
{
    if (!state().OperateEnable)
        return;
    window_.showErrorWindow(window_.errorWindowSwitchOn());
}

void ConsoleApp::MenuAutoDet_Click()
{
    runProjectorSearch([this] { window_.RefreshProjList(); });
}

// ============================================================================
// The program
// ============================================================================

namespace {

int g_signalPipe[2] = {-1, -1};

void onTerminateSignal(int)
{
    const char byte = 1;
    [[maybe_unused]] const ssize_t n = ::write(g_signalPipe[1], &byte, 1);
}

} // namespace

WindowOpeners consoleWindowOpeners(QWidget& owner)
{
    // Each window supplied here enables its menu item or button.
    WindowOpeners openers;
    openers.mailSetting = [&owner] {
        MailSetting window(&owner);
        window.exec();
    };
    openers.changeIniFile = [&owner] {
        frmChangeIniFile window(&owner);
        window.exec();
    };
    openers.about = [&owner] {
        About window(&owner);
        window.exec();
    };
    return openers;
}

int runConsole(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QtMessageBoxService messageBoxes;
    setMessageBoxService(&messageBoxes);
    // The list's context menu, made at its first popup; a password prompt
    // closes it first.
    QPointer<frmPopupMenu> popupMenu;
    QtPasswordPromptLink passwordPrompt([&popupMenu] {
        if (popupMenu)
            popupMenu->unload();
    });
    setPasswordPromptLink(&passwordPrompt);

    WindowLoopScope windowLoop;

    int result = 1;
    {
        Main window;
        MainGroupFilter groupFilter(window);
        MainProjList projList(window);
        WindowOpeners openers = consoleWindowOpeners(window);
        openers.groupSetting = [&] { showGroupSetting(groupFilter, &window); };
        openers.projectorSetting = [&] { showProjectorSetting(groupFilter, projList, &window); };
        QObject::connect(&window, &Main::listContextMenuRequested, &window, [&](const QPoint& globalPos) {
            if (!popupMenu)
                popupMenu = new frmPopupMenu(groupFilter, projList, &window);
            popupMenu->popupAt(globalPos);
        });
        openers.remoteCtrl = [&window] {
            RemoteCtrl remote(&window, [&window] { return window.ChkSelectProjList(); });
            remote.Form_Load();
            remote.exec();
        };
        openers.overtext = [&window] {
            frmOvertext overtext(&window);
            overtext.Form_Load();
            overtext.exec();
        };
        // The ranges window's search button runs the menu's search.
        ConsoleApp* searchOwner = nullptr;
        openers.deviceRange = [&] { showDeviceRange([&] { searchOwner->MenuAutoDet_Click(); }, &window); };
        openers.ipSetting = [&](const std::string& mac, const std::string& ip) {
            showIpSetting(
                mac, ip, [&] { window.CmbGroup_Click(); }, &window);
        };
        ConsoleApp console(window, platform::ownProgramFolder(), std::move(openers));
        searchOwner = &console;

        // A polite end from outside (session end, `kill`) takes the unload
        // steps at once, whatever runs or is open.
        std::optional<QSocketNotifier> notifier;
        if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, g_signalPipe) == 0) {
            notifier.emplace(g_signalPipe[0], QSocketNotifier::Read);
            QObject::connect(&*notifier, &QSocketNotifier::activated, &window, [&console] {
                char byte = 0;
                [[maybe_unused]] const ssize_t n = ::read(g_signalPipe[0], &byte, 1);
                console.endFromOutside();
            });
            struct sigaction action {};
            action.sa_handler = &onTerminateSignal;
            sigemptyset(&action.sa_mask);
            action.sa_flags = SA_RESTART;
            ::sigaction(SIGTERM, &action, nullptr);
            ::sigaction(SIGINT, &action, nullptr);
        }

        if (console.Form_Load() == ConsoleApp::LoadResult::Running) {
            window.show();
            result = QApplication::exec();
            console.Form_Unload();
        }
    }
    setPasswordPromptLink(nullptr);
    setMessageBoxService(nullptr);
    return result;
}

} // namespace vanta
