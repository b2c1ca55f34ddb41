// ProjectorSetting: the modal window in which the operator registers one
// projector (ProjSetMode 0) or changes or deletes the projector selected in
// the main list (ProjSetMode 1). It checks what was typed, hands the values to
// the projector store (proj_file.h: the file and the per-row tables), shows
// the outcome and updates the main list: an added row is appended as it is, a
// change or a deletion makes the main window rebuild the list from the file.
#pragma once

#include "console/config/group_filter_link.h"
#include "console/config/proj_list_link.h"
#include "console/core/files/proj_file.h"

#include <QDialog>

#include <string>

class QComboBox;
class QKeyEvent;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace vanta {

// True when MailSetting.csv names a mail server and at least one recipient;
// otherwise shows the mail warning (or, for an unreadable or empty file, the
// common error message) titled `title` and gives false. It only warns.
bool ChkEmailSetting(const std::string& title);

class ProjectorSetting final : public QDialog {
    Q_OBJECT

public:
    ProjectorSetting(GroupFilterLink& groupFilter, ProjListLink& list, QWidget* parent = nullptr);
    ~ProjectorSetting() override;

    const std::string& msgTitle() const { return MsgTitle; }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void buildControls();
    void setCaption(int langKind);
    void LoadProjSetting();

    void BtnSet_Click();
    void BtnDel_Click();
    void BtnCansel_Click();
    void BtnAddNewGroup_Click();

    bool ChkGroupSelect();
    // Add, save and delete: the checks, the store, its message and the
    // list; true when the store holds the change (the window may close).
    bool addProjector();
    bool saveProjector();
    bool deleteProjector();
    ProjEntry enteredProjector() const;
    // The field checks of adding and saving; true when one refused.
    bool refuseName();
    bool refuseMac(const std::string& ownMac);
    bool refuseIp(const std::string& ownMac);
    bool refuseGroup();

    void UpdateProjList(const ProjEntry& entry);
    void AddProjListRow(const ProjEntry& entry);
    void rebuildList(int selectAfter);
    bool filterAdmits(const std::string& group) const;

    GroupFilterLink& groupFilter_;
    ProjListLink& list_;
    std::string MsgTitle;
    std::string oldProjName_;
    std::string oldMacAddr_;
    std::string oldIpAddr_;
    int selectedPosition_ = 0; // the main-list row being edited (1-based)

    // The controls, each named after itself.
    QLabel* LblProjName = nullptr;
    QLineEdit* TxtProjectorName = nullptr;
    QLabel* LblMacAddr = nullptr;
    QLineEdit* TxtMacAddr = nullptr;
    QLabel* LblIpAddr = nullptr;
    QLineEdit* TxtIpAddr = nullptr;
    QLabel* LblPassword = nullptr;
    QLineEdit* txtPassword = nullptr; // never shown
    QLabel* LblGroupName = nullptr;
    QComboBox* CmbGroup = nullptr;
    QPushButton* BtnAddNewGroup = nullptr;
    QLabel* LblMailEnable = nullptr;
    QGroupBox* FrameMail = nullptr;
    QRadioButton* RadioMailOn = nullptr;
    QRadioButton* RadioMailOff = nullptr;
    QLabel* LblExistCheck = nullptr;
    QGroupBox* FrameExistCheck = nullptr;
    QRadioButton* RadioExistCheckOn = nullptr;
    QRadioButton* RadioExistCheckOff = nullptr;
    QPushButton* BtnSet = nullptr;
    QPushButton* BtnDel = nullptr;
    QPushButton* BtnCansel = nullptr;
};

// Shows a new projector window modally over `parent` in the mode the opener
// set (ProjSetMode).
void showProjectorSetting(GroupFilterLink& groupFilter, ProjListLink& list, QWidget* parent);

} // namespace vanta
