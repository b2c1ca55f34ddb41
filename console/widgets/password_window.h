// frmPassword: the modal prompt for one projector's password, shown by the
// password callback while a command run waits for it.
#pragma once

#include "console/core/files/password_store.h"

#include <QDialog>

#include <functional>
#include <string>

class QLabel;
class QLineEdit;
class QPushButton;

namespace vanta {

class frmPassword final : public QDialog {
    Q_OBJECT

public:
    explicit frmPassword(QWidget* parent = nullptr);

    // The caller's part before it shows the prompt: lblMAC shows `mac`.
    void setMac(const std::string& mac);

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void cmdOK_Click();
    void restorePointer();

    // Each control carries its name as its object name.
    QLabel* label1 = nullptr;
    QLabel* lblMAC = nullptr;
    QLabel* label2 = nullptr;
    QLineEdit* txtPassword = nullptr;
    QPushButton* cmdOK = nullptr;

    // The pointer showed the hourglass when the prompt opened.
    bool pointerWasBusy_ = false;
    bool closedByOk_ = false;
};

// The window side of the password callbacks: the prompt, and the list's
// context menu that must go before it opens.
class QtPasswordPromptLink final : public PasswordPromptLink {
public:
    explicit QtPasswordPromptLink(std::function<void()> unloadPopupMenu = {});
    void unloadPopupMenu() override;
    void showPasswordPrompt(const std::string& mac) override;

private:
    std::function<void()> unloadPopupMenu_;
};

} // namespace vanta
