// The remote-controller window RemoteCtrl: power, input source and AV mute
// of the projectors selected in the main list, and their whole status on
// demand. Results show in the main list; the window only reports progress
// on the main window's status bar.
#pragma once

#include "console/netctl/remote_commands.h"
#include "console/netctl/remote_ctrl_texts.h"

#include <QDialog>

#include <array>
#include <functional>

class QGroupBox;
class QPushButton;

namespace vanta {

class RemoteCtrl final : public QDialog {
    Q_OBJECT

public:
    // `rebuild` is the main window's ChkSelectProjList.
    RemoteCtrl(QWidget* parent, std::function<bool()> rebuild);

    // The load: captions, then the terminal query and the input buttons.
    void Form_Load();

    void BtnExit_Click();

private:
    // The caption routines of the two languages.
    void SetCaptionJp();
    void SetCaptionEn();
    void applyTexts(const RemoteCtrlTexts& t);

    RemoteSession session_;
    QGroupBox* FrameStatus = nullptr;
    QGroupBox* FramePower = nullptr;
    QGroupBox* FrameInput = nullptr;
    QGroupBox* FrameMute = nullptr;
    std::array<QPushButton*, 12> buttons_{};
    QPushButton* BtnExit = nullptr;
};

} // namespace vanta
