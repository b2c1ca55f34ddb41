/*
 * Builds the remote-controller dialog: four group boxes holding twelve command buttons, plus an
 * Exit button. Each command button is wired to RemoteSession::run with its own command. Form_Load
 * must run after construction: it sets every caption, sizes the window and centres it on its
 * parent, and only then runs the session's terminal query, whose result enables or disables the
 * seven input buttons. Captions come from remoteCtrlTexts by LangKind; the input captions are the
 * same in both languages.
 */
#include "console/netctl/remote_ctrl_window.h"

#include "console/core/files/settings.h"
#include "console/netctl/remote_ctrl_texts.h"
#include "console/widgets/qt_text.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QPushButton>
#include <QVBoxLayout>

namespace vanta {

namespace {

// The command of each button by index. The constructor, applyTexts and Form_Load all rely on this
// order: 0 is Get Status, 1 and 2 are power, 3 to 9 are the inputs in InputButton order, and 10
// and 11 are mute.
constexpr std::array<RemoteCommand, 12> kOrder{
    RemoteCommand::GetAllState,   RemoteCommand::PowerOn,      RemoteCommand::PowerOff,    RemoteCommand::InputComp1,
    RemoteCommand::InputComp2,    RemoteCommand::InputVideo,   RemoteCommand::InputSVideo, RemoteCommand::InputDigital1,
    RemoteCommand::InputDigital2, RemoteCommand::InputNetwork, RemoteCommand::MuteAVOn,    RemoteCommand::MuteAVOff};

// Object names of the same twelve buttons, index for index with kOrder.
constexpr std::array<const char*, 12> kNames{
    "BtnGetAllState", "BtnPowerON",       "BtnPowerOFF",      "BtnInputComp1",   "BtnInputComp2", "BtnInputVideo",
    "BtnInputSVideo", "BtnInputDIGITAL1", "BtnInputDIGITAL2", "BtnInputNetwork", "BtnMuteAVOn",   "BtnMuteAVOff"};

// Form_Load writes the input captions to buttons 3 onward, so the caption count must match the
// number of input buttons.
static_assert(kInputCaptions.size() == kInputButtons);

constexpr int kButtonWidth = 110;
constexpr int kButtonHeight = 30;

} // namespace

RemoteCtrl::RemoteCtrl(QWidget* parent, std::function<bool()> rebuild)
    : QDialog(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint),
      session_(std::move(rebuild))
{
    setObjectName("RemoteCtrl");
    setModal(true);
    auto* outer = new QVBoxLayout(this);
    auto frame = [&](const char* name) {
        auto* box = new QGroupBox(this);
        box->setObjectName(name);
        outer->addWidget(box);
        return box;
    };
    FrameStatus = frame("FrameStatus");
    FramePower = frame("FramePower");
    FrameInput = frame("FrameInput");
    FrameMute = frame("FrameMute");

    for (std::size_t i = 0; i < kOrder.size(); ++i) {
        auto* b = new QPushButton(this);
        b->setObjectName(kNames[i]);
        b->setFixedSize(kButtonWidth, kButtonHeight);
        // Keeps Enter from pressing whichever button has the focus, which a dialog's auto-default
        // buttons would otherwise do.
        b->setAutoDefault(false);
        buttons_[i] = b;
        const RemoteCommand c = kOrder[i];
        // Each lambda captures its own command; session_.run ignores the click while the session
        // is busy or inert.
        connect(b, &QPushButton::clicked, this, [this, c] { session_.run(c); });
    }
    auto grid = [](QGroupBox* box) {
        auto* g = new QGridLayout(box);
        g->setHorizontalSpacing(8);
        return g;
    };
    grid(FrameStatus)->addWidget(buttons_[0], 0, 0, Qt::AlignLeft);
    QGridLayout* power = grid(FramePower);
    power->addWidget(buttons_[1], 0, 0);
    power->addWidget(buttons_[2], 0, 1);
    QGridLayout* input = grid(FrameInput);
    for (int i = 0; i < 7; ++i)
        input->addWidget(buttons_[static_cast<std::size_t>(3 + i)], i < 6 ? i / 2 : 2, i < 6 ? i % 2 : 2);
    QGridLayout* mute = grid(FrameMute);
    mute->addWidget(buttons_[10], 0, 0);
    mute->addWidget(buttons_[11], 0, 1);

    BtnExit = new QPushButton(this);
    BtnExit->setObjectName("BtnExit");
    BtnExit->setAutoDefault(false);
    outer->addWidget(BtnExit);
    connect(BtnExit, &QPushButton::clicked, this, &RemoteCtrl::BtnExit_Click);

    // Tab order as the buttons stand, Exit last.
    QWidget* prev = buttons_[0];
    for (std::size_t i = 1; i < buttons_.size(); ++i) {
        setTabOrder(prev, buttons_[i]);
        prev = buttons_[i];
    }
    setTabOrder(prev, BtnExit);
}

void RemoteCtrl::applyTexts(const RemoteCtrlTexts& t)
{
    setWindowTitle(qs(t.windowTitle));
    FrameStatus->setTitle(qs(t.frameStatus));
    FramePower->setTitle(qs(t.framePower));
    FrameInput->setTitle(qs(t.frameInput));
    FrameMute->setTitle(qs(t.frameMute));
    // Input buttons 3 to 9 are left alone here; Form_Load sets their shared captions.
    buttons_[0]->setText(qs(t.btnGetAllState));
    buttons_[1]->setText(qs(t.btnPowerON));
    buttons_[2]->setText(qs(t.btnPowerOFF));
    buttons_[10]->setText(qs(t.btnMuteAVOn));
    buttons_[11]->setText(qs(t.btnMuteAVOff));
    BtnExit->setText(qs(t.btnExit));
}

void RemoteCtrl::SetCaptionJp()
{
    applyTexts(remoteCtrlTexts(0));
}

void RemoteCtrl::SetCaptionEn()
{
    applyTexts(remoteCtrlTexts(1));
}

void RemoteCtrl::Form_Load()
{
    for (std::size_t i = 0; i < kInputCaptions.size(); ++i)
        buttons_[3 + i]->setText(qs(kInputCaptions[i]));
    if (settings().LangKind == 0)
        SetCaptionJp();
    else
        SetCaptionEn();
    // Sized after the captions are set, so the layout measures the texts of the chosen language.
    adjustSize();
    if (parentWidget())
        move(parentWidget()->geometry().center() - rect().center());
    // The query runs last, once the window is laid out. After a failed load every input button
    // comes back enabled.
    const std::array<bool, kInputButtons> enabled = session_.load();
    for (std::size_t i = 0; i < enabled.size(); ++i)
        buttons_[3 + i]->setEnabled(enabled[i]);
}

void RemoteCtrl::BtnExit_Click()
{
    // A click while the console is busy is ignored, and the window stays open.
    if (RemoteSession::exitAllowed())
        close();
}

} // namespace vanta
