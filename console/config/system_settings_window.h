// frmChangeIniFile: the window that shows eight of the nine values of
// "Lumerix Vanta+.ini" and writes the edited ones back into their lines.
#pragma once

#include "console/config/system_settings.h"

#include <QDialog>

#include <array>

class QButtonGroup;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace vanta {

class frmChangeIniFile final : public QDialog {
    Q_OBJECT

public:
    explicit frmChangeIniFile(QWidget* parent = nullptr);
    ~frmChangeIniFile() override;

    // Public members of the window (see system_settings.h).
    std::int16_t ChkNumRange(const QString& text, int maxValue, int minValue, int index);
    bool WriteIniFile();

    // The values as the window holds them now.
    SettingsEdit currentEdit() const;

public slots:
    void BtnSet_Click();
    void BtnCancel_Click();

private:
    void setCaptions();
    void showValues();
    // The text box and the option group of a key index (null where the key
    // has none).
    QLineEdit* textBox(int index) const;
    QButtonGroup* optionGroup(int index) const;

    std::array<QButtonGroup*, kIniKeys> groups_{};

    // The controls, each named after itself (an option button also by its
    // index: "LangBtn1").
    QLineEdit* SearchTxtBox = nullptr;
    QLineEdit* RefCycTxtBox = nullptr;
    QLineEdit* MailSendTxtBox = nullptr;
    QLineEdit* ConfExTxtBox = nullptr;
    std::array<QRadioButton*, 3> ChkOveLapBtn{};
    std::array<QRadioButton*, 2> LangBtn{};
    std::array<QRadioButton*, 2> FireWallBtn{};
    std::array<QRadioButton*, 2> SetModeBtn{};
    QPushButton* BtnSet = nullptr;
    QPushButton* BtnCancel = nullptr;

    // Labels named after the keys, and the range labels.
    QLabel* SearchTime = nullptr;
    QLabel* Procmp = nullptr;
    QLabel* LangKind = nullptr;
    QLabel* ReloadCycle = nullptr;
    QLabel* MailSendTimeout = nullptr;
    QLabel* ConfirmExist = nullptr;
    QLabel* FirewallSetting = nullptr;
    QLabel* SettingMode = nullptr;
    QLabel* SearchRange = nullptr;
    QLabel* ReloadCycleRange = nullptr;
    QLabel* MailSendTimeoutRange = nullptr;
    QLabel* ConfirmExistRange = nullptr;
};

} // namespace vanta
