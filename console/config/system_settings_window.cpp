#include "console/config/system_settings_window.h"

#include "console/config/window_look.h"

#include "console/core/console_state.h"
#include "console/core/files/settings.h"
#include "console/core/texts.h"
#include "console/core/ui/ui_services.h"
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

namespace config {
namespace {

using vanta::pickLang;

// Room in a number box for its longest value, in average characters.
constexpr int kNumberBoxChars = 5;

void setText(QWidget* control, int lang, const char* japanese, const char* english)
{
    const QString text = QString::fromUtf8(pickLang(lang, japanese, english));
    if (auto* label = qobject_cast<QLabel*>(control))
        label->setText(text);
    else if (auto* button = qobject_cast<QAbstractButton*>(control))
        button->setText(text);
}

} // namespace

frmChangeIniFile::frmChangeIniFile(QWidget* parent) : QDialog(parent)
{
    setModal(true);
    vanta::setFixedSizeDialogFlags(*this);

    const auto label = [this] { return new QLabel(this); };
    SearchTime = label();
    Procmp = label();
    LangKind = label();
    ReloadCycle = label();
    MailSendTimeout = label();
    ConfirmExist = label();
    FirewallSetting = label();
    SettingMode = label();
    SearchRange = label();
    ReloadCycleRange = label();
    MailSendTimeoutRange = label();
    ConfirmExistRange = label();

    const auto numberBox = [this](int maxChars) {
        auto* edit = new QLineEdit(this);
        edit->setMaxLength(maxChars);
        setWidthInChars(*edit, kNumberBoxChars);
        edit->setMaximumWidth(edit->minimumWidth());
        return edit;
    };
    SearchTxtBox = numberBox(kNumberKeys[0].maxChars);
    RefCycTxtBox = numberBox(kNumberKeys[1].maxChars);
    MailSendTxtBox = numberBox(kNumberKeys[2].maxChars);
    ConfExTxtBox = numberBox(kNumberKeys[3].maxChars);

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
    const auto addOptionRow = [&](QLabel* name, int index, std::span<QRadioButton*> buttons) {
        auto* holder = new QWidget(this);
        auto* line = new QHBoxLayout(holder);
        line->setContentsMargins(0, 0, 0, 0);
        auto* group = new QButtonGroup(this);
        for (std::size_t i = 0; i < buttons.size(); ++i) {
            buttons[i] = new QRadioButton(holder);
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
    addOptionRow(Procmp, INI_PROJ_CMP, ChkOveLapBtn);
    addOptionRow(LangKind, INI_LANG_KIND, LangBtn);
    addNumberRow(ReloadCycle, RefCycTxtBox, ReloadCycleRange);
    addNumberRow(MailSendTimeout, MailSendTxtBox, MailSendTimeoutRange);
    addNumberRow(ConfirmExist, ConfExTxtBox, ConfirmExistRange);
    addOptionRow(FirewallSetting, INI_FIREWALL_SETTING, FireWallBtn);
    addOptionRow(SettingMode, INI_SETTING_MODE, SetModeBtn);

    BtnSet = new QPushButton(this);
    BtnCancel = new QPushButton(this);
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
    showValues();
}

frmChangeIniFile::~frmChangeIniFile() = default;

void frmChangeIniFile::setCaptions()
{
    const int lang = vanta::settings().LangKind;
    setWindowTitle(QString::fromUtf8(pickLang(lang, "初期設定ファイル変更", "Edit System Info")));
    setText(SearchTime, lang, "検出タイムアウト時間", "Timeout duration for detection");
    setText(Procmp, lang, "プロジェクター名重複時の許可", "Permission when projector name is duplicated");
    setText(LangKind, lang, "表示言語", "Language");
    setText(ReloadCycle, lang, "状態取得の更新周期", "Refresh Cycle");
    setText(MailSendTimeout, lang, "メール送信タイムアウト時間", "Timeout duration for sending mail");
    setText(ConfirmExist, lang, "盗難確認の周期設定", "Confirmation cycle for theft detection");
    setText(FirewallSetting, lang, "Windowsファイアウォール設定", "Windows firewall setting");
    setText(SettingMode, lang, "盗難検知モード", "Theft detection mode");
    setText(ChkOveLapBtn[0], lang, "重複許可", "Yes");
    setText(ChkOveLapBtn[1], lang, "重複許可（警告）", "Yes(with Warning)");
    setText(ChkOveLapBtn[2], lang, "重複禁止", "No(Error)");
    setText(LangBtn[0], lang, "日本語", "Japanese");
    setText(LangBtn[1], lang, "英語", "English");
    setText(FireWallBtn[0], lang, "無効", "Disable");
    setText(FireWallBtn[1], lang, "有効", "Enable");
    setText(SetModeBtn[0], lang, "オフ", "OFF");
    setText(SetModeBtn[1], lang, "オン", "ON");
    setText(BtnSet, lang, "保存", "Save");
    setText(BtnCancel, lang, "キャンセル", "Cancel");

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
        name->setBuddy(buttons.front());
        buttons.front()->parentWidget()->setAccessibleName(name->text());
        for (QAbstractButton* button : buttons)
            button->setAccessibleDescription(name->text());
    }
}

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
    return config::ChkNumRange(text.toStdString(), maxValue, minValue, index);
}

bool frmChangeIniFile::WriteIniFile()
{
    return writeSystemSettings(currentEdit());
}

void frmChangeIniFile::BtnSet_Click()
{
    if (!vanta::state().OperateEnable)
        return;
    try {
        for (const NumberKey& key : kNumberKeys) {
            if (ChkNumRange(textBox(key.index)->text(), key.maxValue, key.minValue, key.index) != 0)
                return;
        }
        if (!WriteIniFile())
            return;
        vanta::showMessageBox(restartMessage(vanta::settings().LangKind), vanta::kMbOk, vanta::kAppTitle);
        accept();
    } catch (const std::exception&) {
        // Any other failure ends the handler quietly; the window stays open.
    }
}

void frmChangeIniFile::BtnCancel_Click()
{
    if (vanta::state().OperateEnable)
        reject();
}

} // namespace config
