/*
 * Builds and runs the modal window that gives one projector a new address configuration. The
 * constructor lays out the controls, sets the captions for settings().LangKind, then probes the
 * projector through loadIpSetting and shows what it read; applyLoad writes into widgets that
 * buildControls creates, so that order must hold. OK copies the loaded originals and every
 * control's state into an IpAssignInput and passes it, with the list rebuild, to runIpAssign, then
 * moves focus or closes as the outcome says. Cancel, Escape and the close box all pass through
 * BtnCansel_Click, which closes the window only while state().OperateEnable is true.
 */
#include "console/netctl/ip_setting_window.h"

#include "console/core/console_state.h"
#include "console/core/files/settings.h"
#include "console/widgets/control_names.h"
#include "console/widgets/fixed_window.h"
#include "console/widgets/qt_text.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace vanta {
namespace {

constexpr int kBoxChars = 16;

// Maps a box's state to the codes runIpAssign and AutoIpCode read: clear 0, ticked 1, greyed 2.
int boxState(const QCheckBox* box)
{
    switch (box->checkState()) {
    case Qt::Checked: return 1;
    case Qt::PartiallyChecked: return 2;
    default: return 0;
    }
}

} // namespace

frmIPSetting::frmIPSetting(std::string mac, const std::string& ip, std::function<void()> rebuildList, QWidget* parent)
    : QDialog(parent), mac_(std::move(mac)), rebuildList_(std::move(rebuildList))
{
    setModal(true);
    setFixedSizeDialogFlags(*this);
    buildControls();
    if (settings().LangKind == 0)
        SetCaptionJp();
    else
        SetCaptionEn();
    load_ = loadIpSetting(ip);
    applyLoad();
}

frmIPSetting::~frmIPSetting() = default;

void frmIPSetting::buildControls()
{
    setObjectName(QStringLiteral("frmIPSetting"));
    auto* outer = new QVBoxLayout(this);
    auto* modes = new QButtonGroup(this);

    FrameAuto = new QGroupBox(this);
    FrameAuto->setObjectName(QStringLiteral("FrameAuto"));
    auto* autoLayout = new QVBoxLayout(FrameAuto);
    optIpMode[0] = new QRadioButton(qs(kIpModeCaptions[0]), FrameAuto);
    optIpMode[0]->setObjectName(QStringLiteral("optIpMode0"));
    autoLayout->addWidget(optIpMode[0]);
    for (std::size_t i = 0; i < chkAuto.size(); ++i) {
        chkAuto[i] = new QCheckBox(qs(kAutoCaptions[i]), FrameAuto);
        chkAuto[i]->setObjectName(QStringLiteral("chkAuto%1").arg(i));
        auto* row = new QHBoxLayout;
        row->addSpacing(20);
        row->addWidget(chkAuto[i]);
        autoLayout->addLayout(row);
    }
    // The starting states (DHCP ticked, AUTO IP greyed, BOOTP clear) match IpAssignInput's default
    // chkAuto {1, 2, 0}; a load may later change only DHCP.
    chkAuto[0]->setCheckState(Qt::Checked);
    chkAuto[1]->setTristate(true);
    chkAuto[1]->setCheckState(Qt::PartiallyChecked);
    chkAuto[2]->setCheckState(Qt::Unchecked);
    outer->addWidget(FrameAuto);

    FrameManual = new QGroupBox(this);
    FrameManual->setObjectName(QStringLiteral("FrameManual"));
    auto* manualLayout = new QVBoxLayout(FrameManual);
    optIpMode[1] = new QRadioButton(qs(kIpModeCaptions[1]), FrameManual);
    optIpMode[1]->setObjectName(QStringLiteral("optIpMode1"));
    manualLayout->addWidget(optIpMode[1]);
    auto* grid = new QGridLayout;
    grid->setColumnMinimumWidth(0, 20);
    // The addresses of the member pointers let one loop create each box and store it in its own
    // member.
    std::array<QLineEdit**, 3> boxes{&TxtIpAddr, &TxtSubnet, &TxtGateway};
    const std::array<const char*, 3> names{"TxtIpAddr", "TxtSubnet", "TxtGateway"};
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        lblManual[i] = new QLabel(qs(kManualLabels[i]), FrameManual);
        lblManual[i]->setObjectName(QStringLiteral("lblManual%1").arg(i));
        *boxes[i] = new QLineEdit(FrameManual);
        (*boxes[i])->setObjectName(QString::fromLatin1(names[i]));
        (*boxes[i])->setMaxLength(kBoxChars);
        (*boxes[i])->setMinimumWidth(150);
        nameAfterLabel(**boxes[i], *lblManual[i]);
        grid->addWidget(lblManual[i], static_cast<int>(i), 1);
        grid->addWidget(*boxes[i], static_cast<int>(i), 2);
    }
    manualLayout->addLayout(grid);
    outer->addWidget(FrameManual);

    // The two options sit in different group boxes, so only this button group keeps them
    // exclusive.
    modes->addButton(optIpMode[0], 0);
    modes->addButton(optIpMode[1], 1);
    // Auto is only the starting choice; applyLoad then checks the mode the load reported.
    optIpMode[0]->setChecked(true);

    auto* buttons = new QHBoxLayout;
    BtnSet = new QPushButton(this);
    BtnSet->setObjectName(QStringLiteral("BtnSet"));
    BtnCansel = new QPushButton(this);
    BtnCansel->setObjectName(QStringLiteral("BtnCansel"));
    buttons->addStretch();
    buttons->addWidget(BtnSet);
    buttons->addWidget(BtnCansel);
    for (QPushButton* button : {BtnSet, BtnCansel}) {
        // With auto-default off, no button becomes the default, so Enter in a box does not run OK.
        button->setAutoDefault(false);
        button->setMinimumWidth(96);
    }
    outer->addLayout(buttons);

    // clicked fires only on the operator's click, not on setChecked, which is why applyLoad calls
    // SetIpModeControls itself.
    connect(optIpMode[0], &QRadioButton::clicked, this, [this] { optIpMode_Click(0); });
    connect(optIpMode[1], &QRadioButton::clicked, this, [this] { optIpMode_Click(1); });
    for (int i = 0; i < 3; ++i)
        connect(chkAuto[static_cast<std::size_t>(i)], &QCheckBox::clicked, this, [this, i] { chkAuto_Click(i); });
    connect(BtnSet, &QPushButton::clicked, this, [this] { BtnSet_Click(); });
    connect(BtnCansel, &QPushButton::clicked, this, [this] { BtnCansel_Click(); });
    TxtIpAddr->installEventFilter(this);

    setTabOrder(optIpMode[0], chkAuto[0]);
    setTabOrder(chkAuto[0], chkAuto[1]);
    setTabOrder(chkAuto[1], chkAuto[2]);
    setTabOrder(chkAuto[2], optIpMode[1]);
    setTabOrder(optIpMode[1], TxtIpAddr);
    setTabOrder(TxtIpAddr, TxtSubnet);
    setTabOrder(TxtSubnet, TxtGateway);
    setTabOrder(TxtGateway, BtnSet);
    setTabOrder(BtnSet, BtnCansel);
}

void frmIPSetting::SetCaptionJp()
{
    applyTexts(ipSettingTexts(0));
}

void frmIPSetting::SetCaptionEn()
{
    applyTexts(ipSettingTexts(1));
}

void frmIPSetting::applyTexts(const IpSettingTexts& texts)
{
    setWindowTitle(qs(texts.windowTitle));
    BtnSet->setText(qs(texts.btnSet));
    BtnCansel->setText(qs(texts.btnCansel));
}

void frmIPSetting::applyLoad()
{
    TxtIpAddr->setText(qs(load_.txtIpAddr));
    TxtSubnet->setText(qs(load_.txtSubnet));
    TxtGateway->setText(qs(load_.txtGateway));
    // load_.mode indexes the option directly, so it must be 0 or 1.
    optIpMode[static_cast<std::size_t>(load_.mode)]->setChecked(true);
    SetIpModeControls(load_.mode);
    // dhcpTicked is set only for Auto mode of a new-system projector; otherwise DHCP keeps its
    // ticked start.
    if (load_.dhcpTicked)
        chkAuto[0]->setCheckState(*load_.dhcpTicked ? Qt::Checked : Qt::Unchecked);
}

void frmIPSetting::SetIpModeControls(int mode)
{
    // A call for a mode whose option is not the checked one changes nothing. In Auto only DHCP
    // stays usable; this method never enables AUTO IP or BOOTP.
    if (mode == 0) {
        if (!optIpMode[0]->isChecked())
            return;
        chkAuto[0]->setEnabled(true);
        chkAuto[1]->setEnabled(false);
        chkAuto[2]->setEnabled(false);
        TxtIpAddr->setEnabled(false);
        TxtSubnet->setEnabled(false);
        TxtGateway->setEnabled(false);
        return;
    }
    if (!optIpMode[1]->isChecked())
        return;
    for (QCheckBox* box : chkAuto)
        box->setEnabled(false);
    TxtIpAddr->setEnabled(true);
    TxtSubnet->setEnabled(true);
    TxtGateway->setEnabled(true);
}

void frmIPSetting::optIpMode_Click(int index)
{
    SetIpModeControls(index);
}

void frmIPSetting::chkAuto_Click(int index)
{
    // "AUTO IP" stays greyed whatever is clicked.
    if (index == 1)
        chkAuto[1]->setCheckState(Qt::PartiallyChecked);
}

void frmIPSetting::TxtIpAddr_LostFocus()
{
    const std::string text = TxtIpAddr->text().toStdString();
    if (text.empty() || load_.OrgSubnet.compare(0, 7, "0.0.0.0") != 0)
        return;
    if (const auto mask = defaultMask(text))
        TxtSubnet->setText(qs(*mask));
}

void frmIPSetting::BtnSet_Click()
{
    IpAssignInput input;
    input.mac = mac_;
    input.OrgIpAddr = load_.OrgIpAddr;
    input.OrgSubnet = load_.OrgSubnet;
    input.OrgGateway = load_.OrgGateway;
    input.IsNewSystem = load_.IsNewSystem;
    input.autoMode = optIpMode[0]->isChecked();
    for (std::size_t i = 0; i < chkAuto.size(); ++i)
        input.chkAuto[i] = boxState(chkAuto[i]);
    input.ipAddr = TxtIpAddr->text().toStdString();
    input.subnet = TxtSubnet->text().toStdString();
    input.gateway = TxtGateway->text().toStdString();
    // rebuildList_ runs inside runIpAssign only after a saved change, with the console idle.
    const IpAssignOutcome outcome = runIpAssign(input, rebuildList_);
    // Focus goes to the box the outcome names, so the operator can correct the value that was
    // rejected.
    switch (outcome.focus) {
    case IpFocus::IpAddr: TxtIpAddr->setFocus(); break;
    case IpFocus::Subnet: TxtSubnet->setFocus(); break;
    case IpFocus::Gateway: TxtGateway->setFocus(); break;
    case IpFocus::None: break;
    }
    // Without closeWindow the window stays open with the typed values.
    if (outcome.closeWindow)
        accept();
}

void frmIPSetting::BtnCansel_Click()
{
    // While OperateEnable is false the click is ignored and the window stays.
    if (state().OperateEnable)
        QDialog::reject();
}

void frmIPSetting::reject()
{
    // Escape and the close box act as Cancel, and like it do nothing while
    // an operation runs (a close that leaves the window shown is refused).
    BtnCansel_Click();
}

bool frmIPSetting::eventFilter(QObject* watched, QEvent* event)
{
    // Passing the event on afterwards lets the box still handle its own focus loss.
    if (watched == TxtIpAddr && event->type() == QEvent::FocusOut)
        TxtIpAddr_LostFocus();
    return QDialog::eventFilter(watched, event);
}

void showIpSetting(const std::string& mac, const std::string& ip, std::function<void()> rebuildList, QWidget* parent)
{
    // exec blocks until accept or reject; the window lives on the stack and is gone when this
    // returns.
    frmIPSetting window(mac, ip, std::move(rebuildList), parent);
    window.exec();
}

} // namespace vanta
