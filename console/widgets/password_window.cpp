#include "password_window.h"

#include "console/core/console_state.h"
#include "console/core/ui/ui_services.h"
#include "console/widgets/control_names.h"
#include "console/widgets/fixed_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace vanta {
namespace {

// The longest projector password.
constexpr int kMaxPasswordChars = 32;

} // namespace

frmPassword::frmPassword(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Password"));
    setModal(true);
    setFixedSizeDialogFlags(*this);

    setObjectName(QStringLiteral("frmPassword"));
    label1 = new QLabel(QStringLiteral("MAC address:"), this);
    label1->setObjectName(QStringLiteral("label1"));
    lblMAC = new QLabel(this);
    lblMAC->setObjectName(QStringLiteral("lblMAC"));
    label2 = new QLabel(QStringLiteral("Password:"), this);
    label2->setObjectName(QStringLiteral("label2"));
    txtPassword = new QLineEdit(this);
    txtPassword->setObjectName(QStringLiteral("txtPassword"));
    txtPassword->setEchoMode(QLineEdit::Password);
    // Every character shows as "*", whatever the platform's own mask is.
    txtPassword->setStyleSheet(QStringLiteral("lineedit-password-character: 42;"));
    txtPassword->setMaxLength(kMaxPasswordChars);
    // A screen reader names the box after the label beside it.
    nameAfterLabel(*txtPassword, *label2);
    cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));

    auto* layout = new QGridLayout(this);
    layout->addWidget(label1, 0, 0);
    layout->addWidget(lblMAC, 0, 1);
    layout->addWidget(label2, 1, 0);
    layout->addWidget(txtPassword, 1, 1);
    layout->addWidget(cmdOK, 2, 1, Qt::AlignRight);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(cmdOK, &QPushButton::clicked, this, &frmPassword::cmdOK_Click);

    // Load: a prompt opened while a command run shows the hourglass gets the
    // normal pointer, and gives the hourglass back when it closes.
    pointerWasBusy_ = mainWindow().busyPointer();
    if (pointerWasBusy_)
        mainWindow().setBusyPointer(false);
    txtPassword->clear();
}

void frmPassword::setMac(const std::string& mac)
{
    lblMAC->setText(QString::fromStdString(mac));
}

void frmPassword::cmdOK_Click()
{
    state().InputPassword = txtPassword->text().toStdString();
    state().PasswordCancel = 0;
    closedByOk_ = true;
    restorePointer();
    accept();
}

void frmPassword::closeEvent(QCloseEvent* event)
{
    // Closed by the operator without OK: nothing is handed over.
    if (!closedByOk_)
        state().PasswordCancel = -1;
    restorePointer();
    QDialog::closeEvent(event);
}

void frmPassword::keyPressEvent(QKeyEvent* event)
{
    // The prompt has no Cancel button: Escape does not close it.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void frmPassword::restorePointer()
{
    if (pointerWasBusy_) {
        pointerWasBusy_ = false;
        mainWindow().setBusyPointer(true);
    }
}

QtPasswordPromptLink::QtPasswordPromptLink(std::function<void()> unloadPopupMenu)
    : unloadPopupMenu_(std::move(unloadPopupMenu))
{
}

void QtPasswordPromptLink::unloadPopupMenu()
{
    if (unloadPopupMenu_)
        unloadPopupMenu_();
}

void QtPasswordPromptLink::showPasswordPrompt(const std::string& mac)
{
    frmPassword prompt(QApplication::activeWindow());
    prompt.setMac(mac);
    prompt.exec();
}

} // namespace vanta
