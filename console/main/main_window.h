// The console's main window `Main`: the projector list with its group filter,
// colours and sorting, the command buttons, the error message window and the
// status bar. The rules it applies live in list_rules / device_lists; this
// class only moves them onto the widgets.
#pragma once

#include "console/core/ui/ui_services.h"
#include "console/main/list_rules.h"
#include "console/main/main_layout.h"
#include "console/main/main_texts.h"

#include <QColor>
#include <QMainWindow>

#include <array>
#include <string>
#include <vector>

class QAction;
class QCheckBox;
class QComboBox;
class QFrame;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QStatusBar;
class QTimer;
class QTreeWidget;
class QTreeWidgetItem;

namespace vanta {
struct GroupScheInfo;
}

namespace mainwin {

class Main final : public QMainWindow, public vanta::MainWindowLink {
    Q_OBJECT

public:
    explicit Main(QWidget* parent = nullptr);
    ~Main() override;

    // ---- Texts and layout
    void SetCaptionJp();
    void SetCaptionEn();
    void Form_Resize();
    std::string WindowTitle; // "Lumerix Vanta+" once a caption setter ran

    // ---- Projector list and group filter
    void DispProjList();
    void RefreshProjList();
    void CmbGroup_Click();
    void changeListLineColor(QTreeWidgetItem* item, Colour foreColor, Colour bkColor);
    int GetLampChkListIndex(int kind, int number) const;
    static std::string GetStateText(int kind, int row);

    // ---- Status cells
    void DispStateProjList(int row, int xportIndex, int kind) override;

    // ---- Selection and device lists
    bool ChkSelectProjList();
    bool SetAllProjInfo() override;
    void SetGroupProjInfo(const vanta::GroupScheInfo& group) override;
    std::vector<std::string> selectedMacs() const; // MAC texts of the selected rows, top to bottom

    // ---- Sorting: a click on the header of column c
    void ProjList_ColumnClick(int column);

    // ---- Reading back what the list shows (colour of a row and of a cell)
    Colour rowTextColour(int position) const;  // 1-based; the No. cell's colour
    Colour rowBackground(int position) const;  // 1-based; as painted
    std::string cellText(int position, int column) const;
    int rowCount() const;

    // The error message window's exact text (lines end in CR LF).
    const std::string& errorWindowText() const { return retInfoText_; }

    // ---- vanta::MainWindowLink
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

    // ---- Controls (other windows read and change them)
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
    QTreeWidget* ProjList = nullptr;
    QPlainTextEdit* TxtRetInfo = nullptr;
    QStatusBar* StatusBar = nullptr;
    QTreeWidget* SortList = nullptr;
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

    int filterIndex() const;
    std::string filterText() const;
    // Reads the projector lines and adds the rows of the filter. Throws on a
    // damaged line; rows added so far stay.
    void addFilteredRows(bool failedCounts);
    void addRow(const std::vector<std::string>& fields, int row, bool failedCounts);
    std::vector<std::string> rowMacs() const;
    bool lampWarningAny(int row) const;

    void setBuiltinSorting(bool on, int column = 0, bool ascending = true);
    void runOwnOrder(int column, bool ascending);
    QTreeWidgetItem* readdRow(const std::array<std::string, 12>& cells, Colour colour);

    ResizableLayout layout_;
    std::string retInfoText_;
    bool busy_ = false;
    bool builtinSorting_ = false;
    int builtinColumn_ = 0;
    bool builtinAscending_ = true;
};

// Colour conversion for painting.
QColor toQColor(Colour c);
Colour fromQColor(const QColor& c);

} // namespace mainwin
