// The list's context menu and the group choice. frmPopupMenu is a hidden
// window holding MenuPopup, with which the operator puts all selected
// projectors into a new or an existing group (or none) or switches their
// e-mail or theft-check flag; frmJoinExistingGroup lets the operator pick
// the group, handing it back through RetGroupName and JoinGroupOK.
#pragma once

#include "console/config/group_filter_link.h"
#include "console/config/proj_list_link.h"

#include <QDialog>
#include <QWidget>

#include <cstddef>
#include <functional>
#include <string>

class QAction;
class QComboBox;
class QLabel;
class QMenu;
class QPushButton;

namespace vanta {

class frmJoinExistingGroup final : public QDialog {
    Q_OBJECT

public:
    explicit frmJoinExistingGroup(GroupFilterLink& groupFilter, QWidget* parent = nullptr);
    ~frmJoinExistingGroup() override;

private:
    // The controls, each named after itself.
    QLabel* LblGroupName = nullptr;
    QComboBox* CmbGroup = nullptr;
    QPushButton* BtnSet = nullptr;
    QPushButton* BtnCansel = nullptr;
};

class frmPopupMenu final : public QWidget {
    Q_OBJECT

public:
    frmPopupMenu(GroupFilterLink& groupFilter, ProjListLink& list, QWidget* parent = nullptr);
    ~frmPopupMenu() override;

    // Pops MenuPopup up at `globalPos` (PopupMenuOpen was set by the main
    // window).
    void popupAt(const QPoint& globalPos);
    // Closes a menu still open and marks the window unloaded.
    void unload();

    void MenuAddNewGroup_Click();
    void MenuJoinExistingGroup_Click();
    void MenuEmailOn_Click();
    void MenuEmailOff_Click();
    void MenuExistCheckOn_Click();
    void MenuExistCheckOff_Click();

    // Writes `value` into field `col` (4 group, 5 e-mail, 7 theft check) of
    // the selected projectors' lines and rebuilds the list; false when the
    // file was not rewritten (message shown, list left as it was).
    bool SetSelProjField(std::size_t col, const std::string& value);

    // How the group choice is shown; tests answer it.
    std::function<void()> showJoinExistingGroup;

private:
    GroupFilterLink& groupFilter_;
    ProjListLink& list_;

    // The menu and its items, each named after itself.
    QMenu* MenuPopup = nullptr;
    QAction* MenuAddNewGroup = nullptr;
    QAction* MenuJoinExistingGroup = nullptr;
    QMenu* MenuEmailSetting = nullptr;
    QAction* MenuEmailOn = nullptr;
    QAction* MenuEmailOff = nullptr;
    QMenu* MenuExistCheckSetting = nullptr;
    QAction* MenuExistCheckOn = nullptr;
    QAction* MenuExistCheckOff = nullptr;
};

} // namespace vanta
