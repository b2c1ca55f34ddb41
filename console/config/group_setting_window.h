// GroupSetting: the modal window in which the operator adds a group, or
// renames, reschedules or deletes the group selected in the main window's
// group filter. A tab per weekday shows that day's ON and OFF time (hour and
// minute boxes, up/down buttons, an enable box each); the chart below shows
// the whole week, one column per day and one row per half hour.
//
// The opener sets GroupSetMode (0 add, 1 edit) and, when it wants the name of
// a group it lets the operator add, RetGroupNameFlag 1 and RetGroupName empty;
// then it shows a new window modally (showGroupSetting).
#pragma once

#include "console/config/group_filter_link.h"
#include "console/config/group_store.h"
#include "console/core/files/sche_file.h"

#include <QDialog>

#include <array>
#include <string>
#include <string_view>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabBar;
class QTableWidget;

namespace vanta {

struct GroupTexts;

class GroupSetting final : public QDialog {
    Q_OBJECT

public:
    explicit GroupSetting(GroupFilterLink& groupFilter, QWidget* parent = nullptr);
    ~GroupSetting() override;

    // Repaints the chart and the time labels from WeekScheEdit.
    void ShowSchetbl();

    // ---- Window values (read by tests)
    const std::string& msgTitle() const { return MsgTitle; }
    const WeekScheEdit& weekScheEdit() const { return week_; }
    int CurScheTab() const { return curScheTab_; }
    int OnMinFocus() const { return onMinFocus_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    // The builder, by area.
    void buildControls();
    void buildNameAndTabs();
    void buildTimeFrames();
    QWidget* buildChart();
    void buildButtons();
    void layOut(QWidget* chartArea);
    void chainAndConnect();
    bool isHourBox(const QObject* box) const;
    void setCaption(int langKind);
    void LoadGroupSche();

    // Handlers.
    void TabSchedule_Click(int newTab);
    void BtnSet_Click();
    void BtnDel_Click();
    void BtnCansel_Click();
    void ChkEnable_Click();
    void stepBox(bool onFrame, bool up);
    void boxFocusLost(QLineEdit* box);

    // Stores the shown day and shows it again, without a tab change.
    void storeShownTab();
    void showDay(int day);

    // Add, save and delete: the checks, the group store (group_store.h), its
    // message and the group filter; true when the store holds the change (the
    // window may close).
    bool addGroup();
    bool saveGroup();
    bool deleteGroup();
    bool checkInput(bool editMode);
    // True when group `name` may be added, or group `oldName` renamed to it
    // (empty for an add): no projector still carries the name, or the
    // operator answers Yes to taking them in.
    bool projectorsMayJoin(const std::string& oldName, const std::string& name);
    bool ChkTimeInput();
    void UpdateGroupCombo(int mode);
    // Tells what the files hold after a change whose undo failed, and closes.
    void renameStopped(const GroupFilesOutcome& outcome, const std::string& oldName, const std::string& newName);
    void showBox(std::string_view GroupTexts::*message, const std::string& title);

    GroupFilterLink& groupFilter_;
    WeekScheEdit week_{};
    std::string MsgTitle;
    std::string oldGroupName_;
    int curScheTab_ = 1;
    int onMinFocus_ = 0;
    int offMinFocus_ = 0;
    bool chkEventEnable_ = true;
    bool tabUserClick_ = true;

    // The controls, each named after itself (an element of an array also
    // by its index: "PwrOnLbl3").
    QLabel* LblGroupName = nullptr;
    QLineEdit* TxtGroupName = nullptr;
    QTabBar* TabSchedule = nullptr;
    QGroupBox* FrameScheduleOn = nullptr;
    QGroupBox* FrameScheduleOff = nullptr;
    QLineEdit* txtHourOn = nullptr;
    QLineEdit* txtMinOn = nullptr;
    QLineEdit* txtHourOff = nullptr;
    QLineEdit* txtMinOff = nullptr;
    QPushButton* btnUpOn = nullptr;
    QPushButton* btnDownOn = nullptr;
    QPushButton* btnUpOff = nullptr;
    QPushButton* btnDownOff = nullptr;
    QCheckBox* ChkEnableOn = nullptr;
    QCheckBox* ChkEnableOff = nullptr;
    QTableWidget* Schelist = nullptr;
    std::array<QLabel*, kWeekdays> lblWeek{};
    std::array<QLabel*, 5> Label11{};
    std::array<QLabel*, kWeekdays> PwrOnLbl{};
    std::array<QLabel*, kWeekdays> PwrOffLbl{};
    std::array<QLabel*, 2> Label10{};
    QPushButton* BtnSet = nullptr;
    QPushButton* BtnDel = nullptr;
    QPushButton* BtnCansel = nullptr;
};

// Shows a new group window modally over `parent` in the mode the opener set.
void showGroupSetting(GroupFilterLink& groupFilter, QWidget* parent);

// Opens the window to add a group on behalf of a projector and gives back the
// name of the group the operator added; empty when none was added.
std::string addGroupForProjector(GroupFilterLink& groupFilter, QWidget* parent);

} // namespace vanta
