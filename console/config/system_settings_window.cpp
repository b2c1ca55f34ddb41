/*
 * Builds the modal, fixed-size system settings window from four number boxes and four radio-button
 * groups, all laid out in one grid. The constructor creates every control, fills in the captions
 * for the current language, then loads the values that readShownSettings gives. Save checks the
 * four number boxes in kNumberKeys order and stops at the first one refused. It then hands
 * currentEdit to writeSystemSettings and closes only after the write succeeds. Each button group
 * is stored at its key index and gives each button the id of its option value, so values pass
 * straight between the file and the checked button.
 */
#include "console/config/system_settings_window.h"

#include "console/config/system_settings_texts.h"
#include "console/config/window_look.h"
#include "console/core/console_state.h"
#include "console/core/files/settings.h"
#include "console/core/texts.h"
#include "console/core/ui/ui_services.h"
#include "console/widgets/control_names.h"
#include "console/widgets/fixed_window.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <exception>
#include <span>
#include <string_view>

namespace vanta {
namespace {

// Room in a number box for its longest value, in average characters.
constexpr int kNumberBoxChars = 5;

// A string_view is not null-terminated, so its size is passed explicitly.
QString text(std::string_view caption)
{
    return QString::fromUtf8(caption.data(), static_cast<qsizetype>(caption.size()));
}

} // namespace

frmChangeIniFile::frmChangeIniFile(QWidget* parent) : QDialog(parent)
{
    setModal(true);
    setFixedSizeDialogFlags(*this);

    setObjectName(QStringLiteral("frmChangeIniFile"));
    const auto label = [this](const char* name) {
        auto* made = new QLabel(this);
        made->setObjectName(QString::fromLatin1(name));
        return made;
    };
    SearchTime = label("SearchTime");
    Procmp = label("Procmp");
    LangKind = label("LangKind");
    ReloadCycle = label("ReloadCycle");
    MailSendTimeout = label("MailSendTimeout");
    ConfirmExist = label("ConfirmExist");
    FirewallSetting = label("FirewallSetting");
    SettingMode = label("SettingMode");
    SearchRange = label("SearchRange");
    ReloadCycleRange = label("ReloadCycleRange");
    MailSendTimeoutRange = label("MailSendTimeoutRange");
    ConfirmExistRange = label("ConfirmExistRange");

    // Limits the box to the key's number of characters (2, or 3 for the confirmation cycle). It
    // then sets the maximum width to the minimum so the grid cannot stretch the box.
    const auto numberBox = [this](const char* name, int maxChars) {
        auto* edit = new QLineEdit(this);
        edit->setObjectName(QString::fromLatin1(name));
        edit->setMaxLength(maxChars);
        setWidthInChars(*edit, kNumberBoxChars);
        edit->setMaximumWidth(edit->minimumWidth());
        return edit;
    };
    // Indices 0 to 3 of kNumberKeys are search time, reload cycle, mail timeout and confirmation
    // cycle, the order that BtnSet_Click and setCaptions also rely on.
    SearchTxtBox = numberBox("SearchTxtBox", kNumberKeys[0].maxChars);
    RefCycTxtBox = numberBox("RefCycTxtBox", kNumberKeys[1].maxChars);
    MailSendTxtBox = numberBox("MailSendTxtBox", kNumberKeys[2].maxChars);
    ConfExTxtBox = numberBox("ConfExTxtBox", kNumberKeys[3].maxChars);

    auto* grid = new QGridLayout;
    int row = 0;
    const auto addNumberRow = [&](QLabel* name, QLineEdit* edit, QLabel* range) {
        auto* line = new QHBoxLayout;
        line->addWidget(edit);
        line->addWidget(range);
        line->addStretch();
        grid->addWidget(name, row, 0);
        grid->addLayout(line, row, 1);
        ++row;
    };
    // Button i gets id i, and the group is stored at the key's index. That lets
    // optionGroup(index)->button(value) and checkedId() map between file values and buttons. Only
    // the four option keys get a group; callers reach groups_ only when textBox gives null for a
    // key of INI_SEARCH_TIME or above.
    const auto addOptionRow = [&](QLabel* name, int index, const char* buttonName, std::span<QRadioButton*> buttons) {
        auto* holder = new QWidget(this);
        auto* line = new QHBoxLayout(holder);
        line->setContentsMargins(0, 0, 0, 0);
        auto* group = new QButtonGroup(this);
        for (std::size_t i = 0; i < buttons.size(); ++i) {
            buttons[i] = new QRadioButton(holder);
            buttons[i]->setObjectName(QString::fromLatin1(buttonName) + QString::number(i));
            group->addButton(buttons[i], static_cast<int>(i));
            line->addWidget(buttons[i]);
        }
        line->addStretch();
        groups_[static_cast<std::size_t>(index)] = group;
        grid->addWidget(name, row, 0);
        grid->addWidget(holder, row, 1);
        ++row;
    };
    addNumberRow(SearchTime, SearchTxtBox, SearchRange);
    addOptionRow(Procmp, INI_PROJ_CMP, "ChkOveLapBtn", ChkOveLapBtn);
    addOptionRow(LangKind, INI_LANG_KIND, "LangBtn", LangBtn);
    addNumberRow(ReloadCycle, RefCycTxtBox, ReloadCycleRange);
    addNumberRow(MailSendTimeout, MailSendTxtBox, MailSendTimeoutRange);
    addNumberRow(ConfirmExist, ConfExTxtBox, ConfirmExistRange);
    addOptionRow(FirewallSetting, INI_FIREWALL_SETTING, "FireWallBtn", FireWallBtn);
    addOptionRow(SettingMode, INI_SETTING_MODE, "SetModeBtn", SetModeBtn);

    BtnSet = new QPushButton(this);
    BtnCancel = new QPushButton(this);
    BtnSet->setObjectName(QStringLiteral("BtnSet"));
    BtnCancel->setObjectName(QStringLiteral("BtnCancel"));
    // Without auto-default, pressing Enter in a number box neither saves nor cancels.
    BtnSet->setAutoDefault(false);
    BtnCancel->setAutoDefault(false);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BtnSet);
    buttons->addWidget(BtnCancel);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(BtnSet, &QPushButton::clicked, this, &frmChangeIniFile::BtnSet_Click);
    connect(BtnCancel, &QPushButton::clicked, this, &frmChangeIniFile::BtnCancel_Click);

    // Load.
    setCaptions();
    // Both steps need every control and group built above, so they come last.
    showValues();
}

frmChangeIniFile::~frmChangeIniFile() = default;

// The language is read once, here, so the captions follow the LangKind in effect when the window
// opens. Changing the language option does not relabel the window.
void frmChangeIniFile::setCaptions()
{
    const int lang = settings().LangKind;
    const SystemSettingsTexts& t = systemSettingsTexts(lang);
    setWindowTitle(text(t.windowTitle));
    SearchTime->setText(text(t.searchTime));
    Procmp->setText(text(t.procmp));
    LangKind->setText(text(t.langKind));
    ReloadCycle->setText(text(t.reloadCycle));
    MailSendTimeout->setText(text(t.mailSendTimeout));
    ConfirmExist->setText(text(t.confirmExist));
    FirewallSetting->setText(text(t.firewallSetting));
    SettingMode->setText(text(t.settingMode));
    for (std::size_t i = 0; i < ChkOveLapBtn.size(); ++i)
        ChkOveLapBtn[i]->setText(text(t.chkOveLapBtn[i]));
    // All three two-option arrays share this bound of 2.
    for (std::size_t i = 0; i < 2; ++i) {
        LangBtn[i]->setText(text(t.langBtn[i]));
        FireWallBtn[i]->setText(text(t.fireWallBtn[i]));
        SetModeBtn[i]->setText(text(t.setModeBtn[i]));
    }
    BtnSet->setText(text(t.btnSet));
    BtnCancel->setText(text(t.btnCancel));

    // This list follows kNumberKeys order. With a key whose minValue is 1 and maxValue is 10 in
    // seconds, English gives "(1sec - 10sec)".
    QLabel* ranges[] = {SearchRange, ReloadCycleRange, MailSendTimeoutRange, ConfirmExistRange};
    for (std::size_t i = 0; i < kNumberKeys.size(); ++i)
        ranges[i]->setText(QString::fromStdString(rangeLabelText(lang, kNumberKeys[i])));

    nameAfterLabel(*SearchTxtBox, *SearchTime);
    nameAfterLabel(*RefCycTxtBox, *ReloadCycle);
    nameAfterLabel(*MailSendTxtBox, *MailSendTimeout);
    nameAfterLabel(*ConfExTxtBox, *ConfirmExist);
    // An option's own text ("Yes", "ON") says little alone: each group and
    // each of its buttons also carries the key's label.
    const std::pair<QLabel*, int> options[] = {{Procmp, INI_PROJ_CMP},
                                               {LangKind, INI_LANG_KIND},
                                               {FirewallSetting, INI_FIREWALL_SETTING},
                                               {SettingMode, INI_SETTING_MODE}};
    for (const auto& [name, index] : options) {
        const QList<QAbstractButton*> buttons = optionGroup(index)->buttons();
        // The buddy is the first button, so the label's shortcut moves focus into the group. The
        // holder widget (the buttons' parent) carries the label as its accessible name.
        name->setBuddy(buttons.front());
        buttons.front()->parentWidget()->setAccessibleName(name->text());
        for (QAbstractButton* button : buttons)
            button->setAccessibleDescription(name->text());
    }
}

// Null marks an option key or CmdKind, and callers branch on it.
QLineEdit* frmChangeIniFile::textBox(int index) const
{
    switch (index) {
    case INI_SEARCH_TIME: return SearchTxtBox;
    case INI_RELOAD_CYCLE: return RefCycTxtBox;
    case INI_MAIL_SEND_TIMEOUT: return MailSendTxtBox;
    case INI_CONFIRM_EXIST: return ConfExTxtBox;
    default: return nullptr;
    }
}

QButtonGroup* frmChangeIniFile::optionGroup(int index) const
{
    return groups_[static_cast<std::size_t>(index)];
}

// A value that has no button id leaves its group unchecked. currentEdit then leaves that key
// unselected, and a save keeps the key's line as it is.
void frmChangeIniFile::showValues()
{
    const auto shown = readShownSettings();
    for (int index = INI_SEARCH_TIME; index < kIniKeys; ++index) {
        const std::int16_t value = shown[static_cast<std::size_t>(index)];
        if (QLineEdit* edit = textBox(index))
            edit->setText(QString::number(value));
        else if (QAbstractButton* button = optionGroup(index)->button(value))
            button->setChecked(true);
    }
}

SettingsEdit frmChangeIniFile::currentEdit() const
{
    SettingsEdit edit;
    for (int index = INI_SEARCH_TIME; index < kIniKeys; ++index) {
        const auto i = static_cast<std::size_t>(index);
        if (QLineEdit* box = textBox(index)) {
            edit.typed[i] = box->text().toStdString();
        } else if (const int checked = optionGroup(index)->checkedId(); checked >= 0) {
            edit.selected[i] = checked;
        }
    }
    return edit;
}

std::int16_t frmChangeIniFile::ChkNumRange(const QString& text, int maxValue, int minValue, int index)
{
    return vanta::ChkNumRange(text.toStdString(), maxValue, minValue, index);
}

bool frmChangeIniFile::WriteIniFile()
{
    return writeSystemSettings(currentEdit());
}

// Does nothing while OperateEnable is false. Because checking stops at the first refusal, only one
// message shows. For example, with "abc" in search time and an empty reload cycle, only the
// search-time message appears. A failed write has already shown its error inside
// writeSystemSettings, so this returns quietly.
void frmChangeIniFile::BtnSet_Click()
{
    if (!state().OperateEnable)
        return;
    try {
        for (const NumberKey& key : kNumberKeys) {
            if (ChkNumRange(textBox(key.index)->text(), key.maxValue, key.minValue, key.index) != 0)
                return;
        }
        if (!WriteIniFile())
            return;
        showMessageBox(restartMessage(settings().LangKind), kMbOk, kAppTitle);
        accept();
    } catch (const std::exception&) {
        // Any other failure ends the handler quietly; the window stays open.
    }
}

// Guarded by the same OperateEnable flag as Save.
void frmChangeIniFile::BtnCancel_Click()
{
    if (state().OperateEnable)
        reject();
}

} // namespace vanta
