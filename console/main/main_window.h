// The console's main window `Main`: the projector list with its group filter,
// the command buttons, the error message window and the status bar. The list
// itself lives in projector_list; the rules it applies in list_rules and
// device_lists. Controls stay private: the program around the window
// (console_app) and the windows it opens use the methods below.
//
// What other windows use:
//   - group filter CmbGroup: groupFilterCount, groupFilterItem,
//     groupFilterIndex, addGroupFilterItem, replaceGroupFilterItem,
//     removeGroupFilterItem, selectGroupFilter; selecting an entry (also from
//     code) runs CmbGroup_Click, which rebuilds the list for that entry.
//   - list ProjList: rowCount, row, cellText, appendRow, clearRows,
//     changeListLineColor, selection (isRowSelected, setRowSelected,
//     selectedRows, selectedMacs), scroll position (listScrollPosition), and
//     the scroll and selection of the next rebuild (setReDispTopIndex,
//     setReDispSelIndex); SortList, the hidden scratch copy
//     (copyRowsToSortList, sortListRowCount, sortListRow).
//   - the builders of the run lists: ChkSelectProjList, SetAllProjInfo.
//   - the status bar: setStatusText, statusText.
//   - the menu items and buttons: connectCommand and setCommandEnabled.
#pragma once

#include "console/core/ui/ui_services.h"
#include "console/main/list_rules.h"
#include "console/main/main_layout.h"
#include "console/main/main_texts.h"
#include "console/main/projector_list.h"

#include <QMainWindow>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class QAbstractButton;
class QAction;
class QCheckBox;
class QComboBox;
class QFrame;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QStatusBar;
class QTimer;

namespace vanta {
struct GroupScheInfo;
}

namespace vanta {

// The menu items and buttons that start a command, by their control names.
enum class Command {
    MenuGroupNew,
    MenuGroupExist,
    MenuProjectorNew,
    MenuProjectorExist,
    MenuMail,
    MenuDeviceRange,
    MenuEditIni,
    MenuAutoDet,
    MenuReload,
    MenuEndWindow,
    MenuAbout,
    BtnTelnet,
    BtnLumerix,
    BtnAssignIP,
    BtnOvertext,
    BtnExit,
    BtnRemoCtrl,
    ChkMsgDisp,
};

class Main final : public QMainWindow, public MainWindowLink {
    Q_OBJECT

public:
    explicit Main(QWidget* parent = nullptr);
    ~Main() override;

    // ---- Texts and layout
    void SetCaptionJp();
    void SetCaptionEn();
    void Form_Resize();
    // The title of the window's own message boxes: "Lumerix Vanta+" once a
    // caption setter ran, empty before.
    const std::string& titleText() const { return windowTitle_; }

    // ---- Commands
    // Runs `handler` when the menu item or button is chosen (for ChkMsgDisp:
    // clicked). Several handlers of one command all run, in order.
    void connectCommand(Command command, std::function<void()> handler);
    void setCommandEnabled(Command command, bool enabled);
    bool commandEnabled(Command command) const;
    // Runs `handler` at every tick of the cycle timer TimerCycle.
    void connectCycleTimer(std::function<void()> handler);

    // ---- Group filter CmbGroup: entry 0 "All", entry 1 "Group unsetting",
    // then one entry per group. Adding, replacing and removing entries never
    // runs CmbGroup_Click; removing the selected entry leaves no entry
    // selected (index -1).
    int groupFilterCount() const;
    int groupFilterIndex() const; // -1 when no entry is selected
    void addGroupFilterItem(const std::string& text);
    void replaceGroupFilterItem(int index, const std::string& text);
    void removeGroupFilterItem(int index);
    // Selects entry `index`; a change of the selection runs CmbGroup_Click.
    void selectGroupFilter(int index);
    void CmbGroup_Click();

    // ---- Projector list ProjList (positions are 1-based)
    void DispProjList();
    void RefreshProjList();
    int rowCount() const;
    ListRow row(int position) const;
    std::string cellText(int position, int column) const;
    int appendRow(const ListRow& cells);
    void clearRows();
    void changeListLineColor(int position, Colour foreColor, Colour bkColor);
    Colour rowTextColour(int position) const; // the No. cell's colour
    Colour rowBackground(int position) const; // as painted
    bool isRowSelected(int position) const;
    void setRowSelected(int position, bool selected);
    std::vector<int> selectedRows() const;
    std::vector<std::string> selectedMacs() const; // MAC texts of the selected rows, top to bottom
    int listScrollPosition() const;                // rows scrolled off the top
    // Rows the next CmbGroup_Click scrolls down, and the 1-based row it
    // selects (0: none); each is used once.
    int ReDispTopIndex() const;
    void setReDispTopIndex(int rows);
    int ReDispSelIndex() const;
    void setReDispSelIndex(int position);
    void copyRowsToSortList();
    int sortListRowCount() const;
    ListRow sortListRow(int position) const;
    // A click on the header of `column`.
    void ProjList_ColumnClick(int column);

    // ---- Selection and device lists
    bool ChkSelectProjList();
    bool SetAllProjInfo() override;
    void SetGroupProjInfo(const GroupScheInfo& group) override;

    // ---- Status cells
    void DispStateProjList(int row, int xportIndex, int kind) override;

    // ---- Error message window TxtRetInfo and its switch ChkMsgDisp
    // The window's exact text (lines end in CR LF).
    const std::string& errorWindowText() const { return retInfoText_; }
    bool errorWindowSwitchOn() const;
    void setErrorWindowSwitch(bool on);
    // Shows or hides the error message window; its stand-in stays hidden.
    void showErrorWindow(bool shown);

    // ---- Status bar
    std::string statusText() const;

    // ---- MainWindowLink
    void setBusyPointer(bool busy) override;
    bool busyPointer() const override { return busy_; }
    void setCycleTimerEnabled(bool enabled) override;
    void setCycleTimerInterval(int milliseconds) override;
    int cycleCountdown() const override { return CntCycle; }
    void setCycleCountdown(int count) override { CntCycle = count; }
    void setExitEnabled(bool enabled) override;
    void setStatusText(const std::string& text) override;
    void processPendingEvents() override;
    std::string groupFilterItem(int index) const override;
    void appendErrorWindowText(const std::string& text) override;

signals:
    // The double click found selected projectors: open the remote controller.
    void remoteControllerRequested();
    // The right button was released over the list: pop up the context menu.
    void listContextMenuRequested(const QPoint& globalPos);

public slots:
    void BtnAllSel_Click();
    void BtnAllCan_Click();
    void ProjList_Click();
    void ProjList_DblClick();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildControls();
    void buildMenus();
    void applyTexts(const MainTexts& texts, bool withGroupItems);
    void applyLayout();
    void showMessage(std::string_view text);
    GroupFilter groupFilter() const;
    QAction* actionOf(Command command) const;
    QAbstractButton* buttonOf(Command command) const;

    std::string windowTitle_;
    QFrame* Line1 = nullptr;
    QPushButton* BtnTelnet = nullptr;
    QPushButton* BtnLumerix = nullptr;
    QPushButton* BtnAssignIP = nullptr;
    QPushButton* BtnOvertext = nullptr;
    QPushButton* BtnExit = nullptr;
    QComboBox* CmbGroup = nullptr;
    QPushButton* BtnAllSel = nullptr;
    QPushButton* BtnAllCan = nullptr;
    QCheckBox* ChkMsgDisp = nullptr;
    QPushButton* BtnRemoCtrl = nullptr;
    std::unique_ptr<ProjectorList> list_;
    QPlainTextEdit* TxtRetInfo = nullptr;
    QStatusBar* StatusBar = nullptr;
    QPlainTextEdit* TxtDummy = nullptr;
    QTimer* TimerCycle = nullptr;
    int CntCycle = 0;

    QMenu* MenuSetting = nullptr;
    QAction* MenuGroupNew = nullptr;
    QAction* MenuGroupExist = nullptr;
    QAction* MenuProjectorNew = nullptr;
    QAction* MenuProjectorExist = nullptr;
    QAction* MenuMail = nullptr;
    QAction* MenuDeviceRange = nullptr;
    QAction* MenuEditIni = nullptr;
    QMenu* MenuBatchPro = nullptr;
    QAction* MenuAutoDet = nullptr;
    QAction* MenuReload = nullptr;
    QMenu* MenuEnd = nullptr;
    QAction* MenuEndWindow = nullptr;
    QMenu* MenuHelp = nullptr;
    QAction* MenuAbout = nullptr;

    ResizableLayout layout_;
    std::string retInfoText_;
    bool busy_ = false;
};

} // namespace vanta
