/*
 * Implements the projector window, which adds, edits or deletes one projector line according to
 * ProjSetMode (0 add, 1 edit, set to 2 for a delete). In edit mode the constructor loads the first
 * selected row and remembers its name, MAC and IP. Those old values decide which checks run and
 * which file line is rewritten or deleted. BtnSet_Click runs the checks in a fixed order, stops at
 * the first refusal with the focus on its box, stores the entry and updates the list. The list is
 * updated either by appending a row or by rebuilding through the group filter, with the scroll and
 * selection saved in the console state.
 */
#include "console/config/projector_setting_window.h"

#include "console/config/file_messages.h"
#include "console/config/group_setting_window.h"
#include "console/config/mail_settings.h"
#include "console/config/projector_setting_texts.h"
#include "console/core/console_state.h"
#include "console/core/files/csv.h"
#include "console/core/files/password_store.h"
#include "console/core/files/settings.h"
#include "console/core/runs/beamwire_api.h"
#include "console/core/texts.h"
#include "console/core/ui/input_checks.h"
#include "console/core/ui/proj_list_row.h"
#include "console/core/ui/ui_services.h"
#include "console/widgets/control_names.h"
#include "console/widgets/fixed_window.h"
#include "console/widgets/qt_text.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace vanta {
namespace {

const ProjectorTexts& texts()
{
    return projectorTexts(settings().LangKind);
}

// A plain OK message box with the given title.
void showBox(std::string_view message, const std::string& title)
{
    showMessageBox(std::string(message), kMbOk, title);
}

} // namespace

// True only when the server field and at least one recipient field are non-empty. A failed read
// shows the generic error and returns false. A missing file reads as no fields, so it gets the
// mailUnset message.
bool ChkEmailSetting(const std::string& title)
{
    const MailReadResult read = readMailSettingFile();
    if (read.failed) {
        showWindowError(title);
        return false;
    }
    // A field beyond a short line reads as empty, so a line of four fields has no third recipient.
    const auto field = [&](std::size_t i) { return i < read.fields.size() ? read.fields[i] : std::string(); };
    bool recipient = false;
    // Checks kMailRecipients consecutive fields starting at kMailFirstRecipient; any one of them
    // that is non-empty is enough.
    for (std::size_t n = 0; n < filefields::kMailRecipients; ++n)
        recipient = recipient || !field(filefields::kMailFirstRecipient + n).empty();
    if (!field(filefields::kMailServer).empty() && recipient)
        return true;
    showBox(texts().mailUnset, title);
    return false;
}

ProjectorSetting::ProjectorSetting(GroupFilterLink& groupFilter, ProjListLink& list, QWidget* parent)
    : QDialog(parent), groupFilter_(groupFilter), list_(list)
{
    setModal(true);
    setObjectName(QStringLiteral("ProjectorSetting"));
    setFixedSizeDialogFlags(*this);
    buildControls();
    // This has to follow buildControls, because it sets the texts of the controls created there.
    setCaption(settings().LangKind);

    // Group entry 0 is no group; entry k names filter entry k + 1.
    CmbGroup->addItem(QString());
    // Reads from filter position 2 upward and stops at the first empty text the filter returns.
    for (int i = 2;; ++i) {
        const std::string item = groupFilter_.groupFilterItem(i);
        if (item.empty())
            break;
        CmbGroup->addItem(qs(item));
    }
    // Theft check defaults to On in both modes; in edit mode LoadProjSetting replaces it only when
    // the projector's line is found.
    RadioExistCheckOn->setChecked(true);
    // Add mode has no stored projector to delete; it starts with mail off and the empty "no group"
    // entry.
    if (state().ProjSetMode == 0) {
        BtnDel->setEnabled(false);
        RadioMailOff->setChecked(true);
        CmbGroup->setCurrentIndex(0);
    } else {
        LoadProjSetting();
    }
    // layout() is the top QVBoxLayout made in buildControls; a fixed-size constraint makes the
    // window follow its contents.
    layout()->setSizeConstraint(QLayout::SetFixedSize);
}

ProjectorSetting::~ProjectorSetting() = default;

void ProjectorSetting::buildControls()
{
    auto* grid = new QGridLayout;
    // The label goes in column 0 and the box spans columns 1 and 2, matching the group row's combo
    // plus button.
    auto addBox = [&](QLabel*& label, const char* labelName, QLineEdit*& box, const char* boxName, int row) {
        label = named(new QLabel(this), labelName);
        box = named(new QLineEdit(this), boxName);
        box->setMinimumWidth(260);
        grid->addWidget(label, row, 0);
        grid->addWidget(box, row, 1, 1, 2);
    };
    addBox(LblProjName, "LblProjName", TxtProjectorName, "TxtProjectorName", 0);
    addBox(LblMacAddr, "LblMacAddr", TxtMacAddr, "TxtMacAddr", 1);
    addBox(LblIpAddr, "LblIpAddr", TxtIpAddr, "TxtIpAddr", 2);

    // The password box is never shown; it carries the stored field.
    LblPassword = named(new QLabel(this), "LblPassword");
    txtPassword = named(new QLineEdit(this), "txtPassword");
    LblPassword->hide();
    txtPassword->hide();

    LblGroupName = named(new QLabel(this), "LblGroupName");
    CmbGroup = named(new QComboBox(this), "CmbGroup");
    CmbGroup->setMinimumWidth(160);
    BtnAddNewGroup = named(new QPushButton(this), "BtnAddNewGroup");
    grid->addWidget(LblGroupName, 3, 0);
    grid->addWidget(CmbGroup, 3, 1);
    grid->addWidget(BtnAddNewGroup, 3, 2);

    // A label and a frame holding an On/Off pair; the controls are named
    // after the pair's stem ("Mail": LblMailEnable, FrameMail, RadioMailOn).
    auto addPair = [&](QLabel*& label, const char* labelName, QGroupBox*& frame, QRadioButton*& on, QRadioButton*& off,
                       const QString& stem, int row) {
        label = named(new QLabel(this), labelName);
        // Each pair gets its own frame as parent. Radio buttons are exclusive only among siblings,
        // so choosing mail never clears the theft-check choice.
        frame = new QGroupBox(this);
        frame->setObjectName(QStringLiteral("Frame") + stem);
        frame->setFlat(true);
        on = new QRadioButton(frame);
        on->setObjectName(QStringLiteral("Radio") + stem + QStringLiteral("On"));
        off = new QRadioButton(frame);
        off->setObjectName(QStringLiteral("Radio") + stem + QStringLiteral("Off"));
        auto* pair = new QHBoxLayout(frame);
        pair->setContentsMargins(0, 0, 0, 0);
        pair->addWidget(on);
        pair->addWidget(off);
        pair->addStretch();
        grid->addWidget(label, row, 0);
        grid->addWidget(frame, row, 1, 1, 2);
    };
    addPair(LblMailEnable, "LblMailEnable", FrameMail, RadioMailOn, RadioMailOff, QStringLiteral("Mail"), 4);
    addPair(LblExistCheck, "LblExistCheck", FrameExistCheck, RadioExistCheckOn, RadioExistCheckOff,
            QStringLiteral("ExistCheck"), 5);

    BtnSet = named(new QPushButton(this), "BtnSet");
    BtnDel = named(new QPushButton(this), "BtnDel");
    BtnCansel = named(new QPushButton(this), "BtnCansel");
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    // With auto-default off, Enter in a box does not press one of these buttons through the
    // dialog's default-button handling.
    for (QPushButton* b : {BtnSet, BtnDel, BtnCansel}) {
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    auto* top = new QVBoxLayout(this);
    top->addLayout(grid);
    top->addSpacing(8);
    top->addLayout(buttons);

    for (QWidget* w : std::initializer_list<QWidget*>{TxtProjectorName, TxtMacAddr, TxtIpAddr, CmbGroup, BtnAddNewGroup,
                                                      RadioMailOn, RadioMailOff, RadioExistCheckOn, RadioExistCheckOff,
                                                      BtnSet, BtnDel, BtnCansel})
        w->setFocusPolicy(Qt::StrongFocus);
    // The tab order follows the grid rows, then the buttons left to right.
    setTabOrder(TxtProjectorName, TxtMacAddr);
    setTabOrder(TxtMacAddr, TxtIpAddr);
    setTabOrder(TxtIpAddr, CmbGroup);
    setTabOrder(CmbGroup, BtnAddNewGroup);
    setTabOrder(BtnAddNewGroup, RadioMailOn);
    setTabOrder(RadioMailOn, RadioMailOff);
    setTabOrder(RadioMailOff, RadioExistCheckOn);
    setTabOrder(RadioExistCheckOn, RadioExistCheckOff);
    setTabOrder(RadioExistCheckOff, BtnSet);
    setTabOrder(BtnSet, BtnDel);
    setTabOrder(BtnDel, BtnCansel);

    connect(BtnSet, &QPushButton::clicked, this, [this] { BtnSet_Click(); });
    connect(BtnDel, &QPushButton::clicked, this, [this] { BtnDel_Click(); });
    connect(BtnCansel, &QPushButton::clicked, this, [this] { BtnCansel_Click(); });
    connect(BtnAddNewGroup, &QPushButton::clicked, this, [this] { BtnAddNewGroup_Click(); });
}

void ProjectorSetting::setCaption(int langKind)
{
    const ProjectorTexts& t = projectorTexts(langKind);
    const bool add = state().ProjSetMode == 0;
    // MsgTitle is also the title of the window's later messages, so it is fixed by the mode at
    // build time.
    MsgTitle = std::string(add ? t.captionAdd : t.captionEdit);
    setWindowTitle(qs(MsgTitle));
    const auto name = [](QLabel* label, QWidget* control, std::string_view text) {
        label->setText(qs(text));
        nameAfterLabel(*control, *label);
    };
    name(LblProjName, TxtProjectorName, t.lblProjName);
    name(LblMacAddr, TxtMacAddr, t.lblMacAddr);
    name(LblIpAddr, TxtIpAddr, t.lblIpAddr);
    name(LblPassword, txtPassword, t.lblPassword);
    name(LblGroupName, CmbGroup, t.lblGroupName);
    LblMailEnable->setText(qs(t.lblMailEnable));
    FrameMail->setAccessibleName(qs(t.lblMailEnable));
    LblExistCheck->setText(qs(t.lblExistCheck));
    FrameExistCheck->setAccessibleName(qs(t.lblExistCheck));
    RadioMailOn->setText(qs(t.radioMailOn));
    RadioMailOff->setText(qs(t.radioMailOff));
    RadioExistCheckOn->setText(qs(t.radioExistCheckOn));
    RadioExistCheckOff->setText(qs(t.radioExistCheckOff));
    // The radio buttons say only "On"/"Off": their names say which pair.
    RadioMailOn->setAccessibleName(qs(std::string(t.lblMailEnable) + " " + std::string(t.radioMailOn)));
    RadioMailOff->setAccessibleName(qs(std::string(t.lblMailEnable) + " " + std::string(t.radioMailOff)));
    RadioExistCheckOn->setAccessibleName(qs(std::string(t.lblExistCheck) + " " + std::string(t.radioExistCheckOn)));
    RadioExistCheckOff->setAccessibleName(qs(std::string(t.lblExistCheck) + " " + std::string(t.radioExistCheckOff)));
    BtnSet->setText(qs(add ? t.btnSetAdd : t.btnSetSave));
    BtnDel->setText(qs(t.btnDel));
    BtnCansel->setText(qs(t.btnCansel));
    BtnAddNewGroup->setText(qs(t.btnAddNewGroup));
}

// Only the first selected row is used. With no selection, or no file line for its MAC, the boxes
// and old values stay empty and neither mail button is checked, which enteredProjector reads as
// "0".
void ProjectorSetting::LoadProjSetting()
{
    const std::vector<int> selected = list_.selectedListRows();
    if (selected.empty())
        return;
    selectedPosition_ = selected.front();
    const std::string name = list_.listCell(selectedPosition_, ColProj);
    const std::string mac = list_.listCell(selectedPosition_, ColMac);
    const std::string ip = list_.listCell(selectedPosition_, ColIp);

    // The line of the row's own projector, by its MAC: names and addresses
    // need not be unique.
    std::vector<std::string> line;
    // A failed read shows the generic error; a MAC not in the file leaves `line` empty.
    const DataFileResult read = findProjLine(mac, line);
    if (read.status == DataFileStatus::Failed) {
        showWindowError(MsgTitle);
        return;
    }
    if (line.empty())
        return;

    // Name, MAC and IP come from the list's cells; password, group, flags and source come from the
    // file line.
    TxtProjectorName->setText(qs(name));
    TxtMacAddr->setText(qs(mac));
    TxtIpAddr->setText(qs(ip));
    // saveProjector compares against these values to check only the changed boxes, and rewrites
    // the line found by oldMacAddr_.
    oldProjName_ = name;
    oldMacAddr_ = mac;
    oldIpAddr_ = ip;
    txtPassword->setText(qs(line[filefields::kProjPassword]));

    const std::string& group = line[filefields::kProjGroup];
    if (group.empty()) {
        CmbGroup->setCurrentIndex(0);
    } else {
        // -1 leaves nothing selected when the stored group is no longer offered; ChkGroupSelect
        // then refuses to save with groupUnset.
        CmbGroup->setCurrentIndex(-1);
        for (int i = 0; i < CmbGroup->count(); ++i) {
            if (ss(CmbGroup->itemText(i)) == group) {
                CmbGroup->setCurrentIndex(i);
                break;
            }
        }
    }
    (line[filefields::kProjMailFlag] == "1" ? RadioMailOn : RadioMailOff)->setChecked(true);
    (line[filefields::kProjTheftFlag] == "1" ? RadioExistCheckOn : RadioExistCheckOff)->setChecked(true);
    // When the source field is "1", MAC and IP cannot be edited, and saveProjector skips their
    // checks.
    if (line[filefields::kProjSource] == "1") {
        TxtMacAddr->setEnabled(false);
        TxtIpAddr->setEnabled(false);
    }
}

bool ProjectorSetting::ChkGroupSelect()
{
    // Only "nothing selected" (-1) is refused; entry 0, no group, is a valid choice.
    if (CmbGroup->currentIndex() >= 0)
        return false;
    showBox(texts().groupUnset, MsgTitle);
    return true;
}

ProjEntry ProjectorSetting::enteredProjector() const
{
    ProjEntry e;
    e.name = ss(TxtProjectorName->text());
    e.mac = ss(TxtMacAddr->text());
    // Stored, listed and handed to the library in one form.
    e.ip = libraryIpText(ss(TxtIpAddr->text()));
    e.password = ss(txtPassword->text());
    // Entry 0 gives an empty group text, which is stored as no group.
    e.group = ss(CmbGroup->currentText());
    e.mail = RadioMailOn->isChecked() ? "1" : "0";
    e.theft = RadioExistCheckOn->isChecked() ? "1" : "0";
    return e;
}

bool ProjectorSetting::refuseName()
{
    // ChkProjectorName returns true for a name it rejects; the focus then moves to the box.
    if (!ChkProjectorName(ss(TxtProjectorName->text())))
        return false;
    TxtProjectorName->setFocus();
    return true;
}

bool ProjectorSetting::refuseMac(const std::string& ownMac)
{
    const std::string mac = ss(TxtMacAddr->text());
    bool refused = ChkMacAddress(mac);
    // The format check comes first. A duplicate is looked for only when the format passes,
    // excluding the line of `ownMac` (empty when adding), and its message is titled
    // kTitleSettings.
    if (!refused && projMacTaken(mac, ownMac)) {
        showBox(texts().macDuplicate, kTitleSettings);
        refused = true;
    }
    if (refused)
        TxtMacAddr->setFocus();
    return refused;
}

bool ProjectorSetting::refuseIp(const std::string& ownMac)
{
    const std::string ip = ss(TxtIpAddr->text());
    // Same order as for the MAC: format first, then a duplicate among lines other than that of
    // `ownMac`.
    bool refused = ChkIpAddress(ip, IP_KIND_ADDRESS, true);
    if (!refused && projIpTaken(ip, ownMac)) {
        showBox(texts().ipDuplicate, kTitleSettings);
        refused = true;
    }
    if (refused)
        TxtIpAddr->setFocus();
    return refused;
}

bool ProjectorSetting::refuseGroup()
{
    if (!ChkGroupSelect())
        return false;
    CmbGroup->setFocus();
    return true;
}

bool ProjectorSetting::addProjector()
{
    // The room check comes before any input check, so a full file refuses the add at once.
    if (const DataFileResult room = checkProjRoom(); !room.ok()) {
        showProjFileFailure(room, MsgTitle);
        return false;
    }
    // The || chain stops at the first refusal, so only one message is shown: name, then MAC, then
    // IP, then group.
    if (refuseName() || refuseMac({}) || refuseIp({}) || refuseGroup())
        return false;
    const ProjEntry entry = enteredProjector();
    const DataFileResult result = AddProjSetting(entry);
    if (!result.ok()) {
        showProjFileFailure(result, MsgTitle);
        return false;
    }
    // The list is changed only after the file was written.
    UpdateProjList(entry);
    return true;
}

bool ProjectorSetting::saveProjector()
{
    const bool addressesOpen = TxtMacAddr->isEnabled();
    // An unchanged name is not checked again. The group is always checked, because its entry can
    // be missing even when nothing changed.
    if (ss(TxtProjectorName->text()) != oldProjName_ && refuseName())
        return false;
    if (addressesOpen && ss(TxtMacAddr->text()) != oldMacAddr_ && refuseMac(oldMacAddr_))
        return false;
    if (addressesOpen && ss(TxtIpAddr->text()) != oldIpAddr_ && refuseIp(oldMacAddr_))
        return false;
    if (refuseGroup())
        return false;
    const ProjEntry entry = enteredProjector();
    // The line to rewrite is found by the old MAC and IP, since the boxes may hold new ones.
    const DataFileResult result = SaveProjSetting(oldMacAddr_, oldIpAddr_, entry);
    if (!result.ok()) {
        showProjFileFailure(result, MsgTitle);
        return false;
    }
    UpdateProjList(entry);
    return true;
}

bool ProjectorSetting::deleteProjector()
{
    const DataFileResult result = DeleteProjSetting(oldProjName_, oldMacAddr_);
    if (!result.ok()) {
        showProjFileFailure(result, MsgTitle);
        return false;
    }
    // No matching row is reported, yet true is returned, so the window still closes.
    if (result.rows.empty()) {
        showBox(texts().deleteMissing, MsgTitle);
        return true;
    }
    // Mode 2 leads to a rebuild, which does not use the entry.
    UpdateProjList(enteredProjector());
    return true;
}

void ProjectorSetting::BtnSet_Click()
{
    if (!state().OperateEnable)
        return;
    const bool stored = state().ProjSetMode == 0 ? addProjector() : saveProjector();
    // The mail warning runs whenever Mail On is checked, even after a refused store; its result
    // does not decide whether the window closes.
    if (RadioMailOn->isChecked())
        ChkEmailSetting(MsgTitle);
    if (stored)
        accept();
}

void ProjectorSetting::BtnDel_Click()
{
    if (!state().OperateEnable)
        return;
    const std::string prompt = std::string(texts().deleteQuestion) + " : " + oldProjName_;
    bool deleted = false;
    if (showMessageBox(prompt, kMbYesNo, MsgTitle) == kIdYes) {
        // Setting mode 2 before the delete makes UpdateProjList move the selection up one.
        // Answering No leaves the mode as it was.
        state().ProjSetMode = 2;
        deleted = deleteProjector();
    }
    // passwd.dat keeps only the projectors still registered.
    fnLoadPassword();
    fnSavePassword();
    // The window closes only after a delete that went through.
    if (deleted)
        accept();
}

void ProjectorSetting::BtnCansel_Click()
{
    if (!state().OperateEnable)
        return;
    reject();
}

void ProjectorSetting::keyPressEvent(QKeyEvent* event)
{
    // Esc is the Cancel button, with its idle test.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        event->accept();
        BtnCansel_Click();
        return;
    }
    QDialog::keyPressEvent(event);
}

void ProjectorSetting::BtnAddNewGroup_Click()
{
    if (!state().OperateEnable)
        return;
    // The count taken before adding is the index of the new item, which is then selected.
    const int count = CmbGroup->count();
    if (const std::string name = addGroupForProjector(groupFilter_, this); !name.empty()) {
        CmbGroup->addItem(qs(name));
        CmbGroup->setCurrentIndex(count);
    }
}

bool ProjectorSetting::filterAdmits(const std::string& group) const
{
    // Filter entry 0 shows every projector. Entry 1, or no entry (-1), shows only those without a
    // group. Any higher entry shows only its own group; for example, entry 3 naming "A" admits
    // only group "A".
    const int f = groupFilter_.groupFilterIndex();
    if (f == 0)
        return true;
    if (f < 0 || f == 1)
        return group.empty();
    return groupFilter_.groupFilterItem(f) == group;
}

void ProjectorSetting::UpdateProjList(const ProjEntry& entry)
{
    // Mode 0 appends, mode 1 rebuilds with the same row selected, and a delete selects the row
    // above. For example, deleting row 5 selects row 4, while row 1 stays 1.
    switch (state().ProjSetMode) {
    case 0: AddProjListRow(entry); break;
    case 1: rebuildList(selectedPosition_); break;
    default: rebuildList(selectedPosition_ > 1 ? selectedPosition_ - 1 : selectedPosition_); break;
    }
}

void ProjectorSetting::AddProjListRow(const ProjEntry& entry)
{
    // A new projector whose group the filter hides gets no row.
    if (!filterAdmits(entry.group))
        return;
    const std::vector<int> selected = list_.selectedListRows();
    const int scroll = list_.listScrollPosition();
    // The new row is numbered row count + 1 and is drawn blue on white. The old scroll and first
    // selection (0 when none) are saved for the next rebuild.
    const ProjListCells cells = projListRowCells(entry, list_.listRowCount() + 1);
    list_.appendListRow({cells.begin(), cells.end()}, kBlue, kWhite);
    state().ReDispTopIndex = static_cast<std::int16_t>(scroll);
    state().ReDispSelIndex = static_cast<std::int16_t>(selected.empty() ? 0 : selected.front());
}

void ProjectorSetting::rebuildList(int selectAfter)
{
    const int f = groupFilter_.groupFilterIndex();
    if (f < 0)
        return;
    const int scroll = list_.listScrollPosition();
    // Selecting another filter entry and then the same one again makes the filter rebuild the
    // list. The ReDisp values are set between the two steps, so the second rebuild uses them.
    // Entry 0 passes through entry 1, and any other entry through f - 1.
    groupFilter_.selectGroupFilter(f == 0 ? 1 : f - 1);
    state().ReDispTopIndex = static_cast<std::int16_t>(scroll);
    state().ReDispSelIndex = static_cast<std::int16_t>(selectAfter);
    groupFilter_.selectGroupFilter(f);
}

// Modal: this blocks until the window closes, and the window is destroyed on return.
void showProjectorSetting(GroupFilterLink& groupFilter, ProjListLink& list, QWidget* parent)
{
    ProjectorSetting window(groupFilter, list, parent);
    window.exec();
}

} // namespace vanta
