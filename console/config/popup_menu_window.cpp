/*
 * Builds the list's context menu in a hidden window, together with the modal group choice. Each
 * menu handler first checks OperateEnable and then writes one field of every selected projector
 * through SetSelProjField. When that write succeeds, the list is rebuilt through the group
 * filter's CmbGroup_Click. The join handler clears RetGroupName and JoinGroupOK in the console
 * state, runs showJoinExistingGroup, and then reads back what the dialog left there. PopupMenuOpen
 * is cleared both on unload and on destruction.
 */
#include "console/config/popup_menu_window.h"

#include "console/config/file_messages.h"
#include "console/config/group_setting_window.h"
#include "console/config/popup_menu_texts.h"
#include "console/config/projector_setting_window.h"
#include "console/core/console_state.h"
#include "console/core/files/proj_file.h"
#include "console/core/files/settings.h"
#include "console/core/texts.h"
#include "console/widgets/control_names.h"
#include "console/widgets/fixed_window.h"
#include "console/widgets/qt_text.h"

#include <QAction>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

namespace vanta {
namespace {

// LangKind is read on each call, so the captions follow the setting at the time the window or
// dialog is built.
const PopupMenuTexts& texts()
{
    return popupMenuTexts(settings().LangKind);
}

} // namespace

frmJoinExistingGroup::frmJoinExistingGroup(GroupFilterLink& groupFilter, QWidget* parent) : QDialog(parent)
{
    setModal(true);
    setFixedSizeDialogFlags(*this);
    const PopupMenuTexts& t = texts();
    setObjectName(QStringLiteral("frmJoinExistingGroup"));
    setWindowTitle(qs(t.joinTitle));
    LblGroupName = named(new QLabel(qs(t.lblGroupName), this), "LblGroupName");
    CmbGroup = named(new QComboBox(this), "CmbGroup");
    CmbGroup->setMinimumWidth(180);
    nameAfterLabel(*CmbGroup, *LblGroupName);
    BtnSet = named(new QPushButton(qs(t.btnSet), this), "BtnSet");
    BtnCansel = named(new QPushButton(qs(t.btnCansel), this), "BtnCansel");
    for (QWidget* w : std::initializer_list<QWidget*>{CmbGroup, BtnSet, BtnCansel})
        w->setFocusPolicy(Qt::StrongFocus);
    BtnSet->setAutoDefault(false);
    BtnCansel->setAutoDefault(false);

    auto* row = new QHBoxLayout;
    row->addWidget(LblGroupName);
    row->addWidget(CmbGroup);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BtnSet);
    buttons->addWidget(BtnCansel);
    auto* top = new QVBoxLayout(this);
    top->addLayout(row);
    top->addLayout(buttons);
    top->setSizeConstraint(QLayout::SetFixedSize);

    // Reset first, so that a dialog closed by Cancel, Esc or its close box reads as no choice.
    state().JoinGroupOK = false;
    // Entry 0 is empty. Pressing OK on it sets JoinGroupOK with an empty name, which takes the
    // projectors out of any group.
    CmbGroup->addItem(QString());
    // Filter items are read from position 2 upward and stop at the first empty text, so filter
    // positions 0 and 1 are never offered as groups.
    for (int i = 2;; ++i) {
        const std::string item = groupFilter.groupFilterItem(i);
        if (item.empty())
            break;
        CmbGroup->addItem(qs(item));
    }
    CmbGroup->setCurrentIndex(0);

    // When the console is busy, OK does nothing and the dialog stays open.
    connect(BtnSet, &QPushButton::clicked, this, [this] {
        if (!state().OperateEnable)
            return;
        state().RetGroupName = CmbGroup->currentText().toStdString();
        state().JoinGroupOK = true;
        accept();
    });
    // Cancel leaves JoinGroupOK false and RetGroupName as the caller cleared it.
    connect(BtnCansel, &QPushButton::clicked, this, [this] {
        if (state().OperateEnable)
            reject();
    });
}

frmJoinExistingGroup::~frmJoinExistingGroup() = default;

frmPopupMenu::frmPopupMenu(GroupFilterLink& groupFilter, ProjListLink& list, QWidget* parent)
    : QWidget(parent), groupFilter_(groupFilter), list_(list)
{
    // The window itself is never shown; it only owns the menu, which pops up on its own.
    hide();
    const PopupMenuTexts& t = texts();
    setObjectName(QStringLiteral("frmPopupMenu"));
    MenuPopup = named(new QMenu(this), "MenuPopup");
    MenuAddNewGroup = named(MenuPopup->addAction(qs(t.menuAddNewGroup)), "MenuAddNewGroup");
    MenuJoinExistingGroup = named(MenuPopup->addAction(qs(t.menuJoinExistingGroup)), "MenuJoinExistingGroup");
    MenuEmailSetting = named(MenuPopup->addMenu(qs(t.menuEmailSetting)), "MenuEmailSetting");
    MenuEmailOn = named(MenuEmailSetting->addAction(qs(t.menuEmailOn)), "MenuEmailOn");
    MenuEmailOff = named(MenuEmailSetting->addAction(qs(t.menuEmailOff)), "MenuEmailOff");
    MenuExistCheckSetting = named(MenuPopup->addMenu(qs(t.menuExistCheckSetting)), "MenuExistCheckSetting");
    MenuExistCheckOn = named(MenuExistCheckSetting->addAction(qs(t.menuExistCheckOn)), "MenuExistCheckOn");
    MenuExistCheckOff = named(MenuExistCheckSetting->addAction(qs(t.menuExistCheckOff)), "MenuExistCheckOff");

    connect(MenuAddNewGroup, &QAction::triggered, this, [this] { MenuAddNewGroup_Click(); });
    connect(MenuJoinExistingGroup, &QAction::triggered, this, [this] { MenuJoinExistingGroup_Click(); });
    connect(MenuEmailOn, &QAction::triggered, this, [this] { MenuEmailOn_Click(); });
    connect(MenuEmailOff, &QAction::triggered, this, [this] { MenuEmailOff_Click(); });
    connect(MenuExistCheckOn, &QAction::triggered, this, [this] { MenuExistCheckOn_Click(); });
    connect(MenuExistCheckOff, &QAction::triggered, this, [this] { MenuExistCheckOff_Click(); });

    // The default shows the dialog modally over the parent widget; exec blocks until it closes, so
    // the state values are ready afterwards.
    showJoinExistingGroup = [this] {
        frmJoinExistingGroup window(groupFilter_, parentWidget());
        window.exec();
    };
}

frmPopupMenu::~frmPopupMenu()
{
    state().PopupMenuOpen = false;
}

void frmPopupMenu::popupAt(const QPoint& globalPos)
{
    MenuPopup->popup(globalPos);
}

void frmPopupMenu::unload()
{
    MenuPopup->close();
    state().PopupMenuOpen = false;
}

// The write covers the MACs selected now. On failure the message has an empty title and the list
// is left as it was; on success CmbGroup_Click rebuilds the list.
bool frmPopupMenu::SetSelProjField(std::size_t col, const std::string& value)
{
    const DataFileResult result = vanta::SetSelProjField(list_.selectedListMacs(), col, value);
    if (!result.ok()) {
        showProjFileFailure(result, {});
        return false;
    }
    groupFilter_.CmbGroup_Click();
    return true;
}

void frmPopupMenu::MenuAddNewGroup_Click()
{
    if (!state().OperateEnable)
        return;
    // An empty name means no group was added, so no field is written.
    if (const std::string name = addGroupForProjector(groupFilter_, parentWidget()); !name.empty())
        SetSelProjField(filefields::kProjGroup, name);
}

void frmPopupMenu::MenuJoinExistingGroup_Click()
{
    if (!state().OperateEnable)
        return;
    ConsoleState& s = state();
    s.RetGroupName.clear();
    s.JoinGroupOK = false;
    showJoinExistingGroup();
    // A non-empty name joins that group. An empty name with JoinGroupOK set clears the group.
    // Neither case means the dialog was cancelled, and nothing is written.
    if (!s.RetGroupName.empty())
        SetSelProjField(filefields::kProjGroup, s.RetGroupName);
    else if (s.JoinGroupOK)
        SetSelProjField(filefields::kProjGroup, {});
    // This runs in every case, including a cancel and after SetSelProjField has already rebuilt
    // the list.
    groupFilter_.CmbGroup_Click();
}

void frmPopupMenu::MenuEmailOn_Click()
{
    if (!state().OperateEnable)
        return;
    // The mail check runs only after the flag was written. It warns with an empty title when the
    // server or every recipient is missing; the flag stays on either way.
    if (SetSelProjField(filefields::kProjMailFlag, "1"))
        ChkEmailSetting({});
}

void frmPopupMenu::MenuEmailOff_Click()
{
    // The off item and both theft-check items write their flag with no further check.
    if (state().OperateEnable)
        SetSelProjField(filefields::kProjMailFlag, "0");
}

void frmPopupMenu::MenuExistCheckOn_Click()
{
    if (state().OperateEnable)
        SetSelProjField(filefields::kProjTheftFlag, "1");
}

void frmPopupMenu::MenuExistCheckOff_Click()
{
    if (state().OperateEnable)
        SetSelProjField(filefields::kProjTheftFlag, "0");
}

} // namespace vanta
