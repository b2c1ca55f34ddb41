// frmIPSetting: the modal window in which the operator gives the one selected
// projector a new address configuration, Auto or Manual (ip_assign.h). The
// window reads the projector's configuration as it opens; OK runs the
// assignment.
#pragma once

#include "console/netctl/ip_assign.h"
#include "console/netctl/ip_setting_texts.h"

#include <QDialog>

#include <array>
#include <functional>
#include <string>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace vanta {

class frmIPSetting final : public QDialog {
    Q_OBJECT

public:
    // `mac` and `ip`: the MAC and IP columns of the selected row;
    // `rebuildList` the main window's CmbGroup_Click.
    frmIPSetting(std::string mac, const std::string& ip, std::function<void()> rebuildList, QWidget* parent = nullptr);
    ~frmIPSetting() override;

    void SetCaptionJp();
    void SetCaptionEn();
    void SetIpModeControls(int mode);

    // ---- Handlers
    void optIpMode_Click(int index);
    void chkAuto_Click(int index);
    void TxtIpAddr_LostFocus();
    void BtnSet_Click();
    void BtnCansel_Click();

    // ---- Members read at load
    const std::string& OrgIpAddr() const { return load_.OrgIpAddr; }
    const std::string& OrgSubnet() const { return load_.OrgSubnet; }
    const std::string& OrgGateway() const { return load_.OrgGateway; }
    int IsNewSystem() const { return load_.IsNewSystem; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void reject() override;

private:
    void buildControls();
    void applyTexts(const IpSettingTexts& texts);
    void applyLoad();

    // Each control carries its name as its object name; optIpMode(i) is
    // named optIpMode<i>, chkAuto(i) chkAuto<i>, and the label of the i-th
    // manual box lblManual<i>.
    QGroupBox* FrameAuto = nullptr;
    QGroupBox* FrameManual = nullptr;
    std::array<QRadioButton*, 2> optIpMode{};
    std::array<QCheckBox*, 3> chkAuto{};
    std::array<QLabel*, 3> lblManual{};
    QLineEdit* TxtIpAddr = nullptr;
    QLineEdit* TxtSubnet = nullptr;
    QLineEdit* TxtGateway = nullptr;
    QPushButton* BtnSet = nullptr;
    QPushButton* BtnCansel = nullptr;

    std::string mac_;
    std::function<void()> rebuildList_;
    IpSettingLoad load_;
};

// Shows a new window modally.
void showIpSetting(const std::string& mac, const std::string& ip, std::function<void()> rebuildList, QWidget* parent);

} // namespace vanta
