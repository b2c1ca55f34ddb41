// The window side as the console core sees it. Core logic (operation frame,
// input checks, error message window, file helpers) never touches a widget:
// it reaches the message box and the main window's controls through these two
// small interfaces, which the Qt layer fills in at start-up. Until then (and in
// tests that install nothing) a quiet stand-in answers, so core code never
// has to check for a missing window.
#pragma once

#include "platform/product.h"

#include <string>

namespace vanta {

struct GroupScheInfo;

// Message box styles, as the system box takes them: the button set in the low
// three bits, the icon kind in bits 4 to 6.
inline constexpr int kMbOk = 0;
inline constexpr int kMbOkCancel = 1;
inline constexpr int kMbAbortRetryIgnore = 2;
inline constexpr int kMbYesNoCancel = 3;
inline constexpr int kMbYesNo = 4;
inline constexpr int kMbRetryCancel = 5;
inline constexpr int kMbButtonMask = 0x7;
inline constexpr int kMbIconCritical = 16;
inline constexpr int kMbIconQuestion = 32;
inline constexpr int kMbIconExclamation = 48;
inline constexpr int kMbIconInformation = 64;
inline constexpr int kMbIconMask = 0x70;
// The second or third button is the default one (Enter presses it), not the
// first.
inline constexpr int kMbDefButton2 = 0x100;
inline constexpr int kMbDefButton3 = 0x200;

// Ids of the pressed button, as a message box returns them.
inline constexpr int kIdOk = 1;
inline constexpr int kIdCancel = 2;
inline constexpr int kIdAbort = 3;
inline constexpr int kIdRetry = 4;
inline constexpr int kIdIgnore = 5;
inline constexpr int kIdYes = 6;
inline constexpr int kIdNo = 7;

// The application's own title, used when a box is shown with an empty title.
inline constexpr const char* kAppTitle = platform::kProductName.c_str();

// The localized message box (captions from the LangKind caption table).
class MessageBoxService {
public:
    virtual ~MessageBoxService() = default;
    // Shows a modal box and returns the id of the pressed button (1 to 7).
    // An empty title means the application title.
    virtual int showMessageBox(const std::string& prompt, int style, const std::string& title) = 0;
};

// The main window's controls that core logic drives.
class MainWindowLink {
public:
    virtual ~MainWindowLink() = default;

    // Mouse pointer: the hourglass while an operation runs.
    virtual void setBusyPointer(bool busy) = 0;
    virtual bool busyPointer() const = 0;

    // The refresh-cycle timer TimerCycle and the main window's countdown
    // CntCycle (Main.GetCntCycle / Main.SetCntCycle).
    virtual void setCycleTimerEnabled(bool enabled) = 0;
    virtual void setCycleTimerInterval(int milliseconds) = 0;
    virtual int cycleCountdown() const = 0;
    virtual void setCycleCountdown(int count) = 0;

    // The Exit button (disabled while a refresh runs).
    virtual void setExitEnabled(bool enabled) = 0;

    // The status bar's text.
    virtual void setStatusText(const std::string& text) = 0;

    // Lets queued window events run (clicks and ticks that came in during
    // the work; they find the console busy and do nothing).
    virtual void processPendingEvents() = 0;

    // Item `index` of the group filter CmbGroup as currently shown; empty
    // when there is no such item.
    virtual std::string groupFilterItem(int index) const = 0;

    // Appends text to the error message window TxtRetInfo and puts the caret
    // at its end. The operator's clipboard is not touched.
    virtual void appendErrorWindowText(const std::string& text) = 0;

    // The main window's list side as the status runners and the refresh
    // cycle use it.
    //
    // Redraws the cells and the colour of the projector of `row` after a run
    // of command number `kind` (Main.DispStateProjList).
    virtual void DispStateProjList(int row, int xportIndex, int kind) = 0;
    // Builds the run blocks of every registered projector, mode 1, and hands
    // the device list to the library. True when no projector is registered.
    virtual bool SetAllProjInfo() = 0;
    // Builds the run blocks of the projectors of one group.
    virtual void SetGroupProjInfo(const GroupScheInfo& group) = 0;
};

// A window that is not there: remembers nothing, returns empty values, draws
// nothing and builds no list (SetAllProjInfo reports no projector). It stands
// in until the real window is installed; test fakes and benchmarks derive from
// it and override only what they record.
class QuietMainWindow : public MainWindowLink {
public:
    void setBusyPointer(bool) override {}
    bool busyPointer() const override { return false; }
    void setCycleTimerEnabled(bool) override {}
    void setCycleTimerInterval(int) override {}
    int cycleCountdown() const override { return 0; }
    void setCycleCountdown(int) override {}
    void setExitEnabled(bool) override {}
    void setStatusText(const std::string&) override {}
    void processPendingEvents() override {}
    std::string groupFilterItem(int) const override { return {}; }
    void appendErrorWindowText(const std::string&) override {}
    void DispStateProjList(int, int, int) override {}
    bool SetAllProjInfo() override { return true; }
    void SetGroupProjInfo(const GroupScheInfo&) override {}
};

// Installs the implementations (nullptr puts the quiet stand-in back). The
// caller keeps ownership; install before use, remove before destruction.
void setMessageBoxService(MessageBoxService* service);
void setMainWindowLink(MainWindowLink* link);

// The installed implementations, or the quiet stand-ins: the stand-in message
// box answers with the first button of the style (OK, Abort, Yes or Retry),
// the stand-in window remembers nothing and returns empty values.
MessageBoxService& messageBoxes();
MainWindowLink& mainWindow();

// Shorthand for the most common call.
int showMessageBox(const std::string& prompt, int style, const std::string& title);

} // namespace vanta
