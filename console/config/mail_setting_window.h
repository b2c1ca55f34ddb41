// MailSetting: the window that edits MailSetting.csv (server, sender, subject
// and three recipients of the theft watch's alert mail) and sends a test mail
// to each recipient with the values as typed.
#pragma once

#include "console/config/mail_settings.h"

#include <QDialog>

#include <atomic>
#include <memory>
#include <string>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace vanta {

class MailSetting final : public QDialog {
    Q_OBJECT

public:
    explicit MailSetting(QWidget* parent = nullptr);
    ~MailSetting() override;

    // Public members of the window.
    bool ChkMailInfo();
    std::int16_t sendTestEmail(const std::string& address);
    void ReadCsvMail();

    // The message title: the window caption.
    const std::string& msgTitle() const { return MsgTitle; }
    // True while a test mail runs.
    bool testing() const { return testing_; }

public slots:
    void BtnSet_Click();
    void BtnTest_Click();
    void BtnCansel_Click();
    // The close box and Escape: the window goes without storing anything,
    // but not from under a running test mail.
    void reject() override;

private:
    void setCaptions();
    MailFields typedFields() const;
    QLineEdit* box(std::size_t field) const;
    // The window's generic error message, titled with the message title.
    void showError();
    void runTestMails();
    // The operator closed the window during a test mail: the test stops after
    // the step under way, or once the result box that shows is answered, and
    // the window closes then.
    void closeAfterTest();

    // Each control carries its name as its object name.
    QLabel* LblSrvIpAddr = nullptr;
    QLineEdit* TxtSrvIpAddr = nullptr;
    QLabel* LblFrom = nullptr;
    QLineEdit* TxtFrom = nullptr;
    QLabel* LblSubject = nullptr;
    QLineEdit* TxtSubject = nullptr;
    QGroupBox* FrameToAddr = nullptr;
    QLabel* LblToAddr1 = nullptr;
    QLineEdit* TxtToAddr1 = nullptr;
    QLabel* LblToAddr2 = nullptr;
    QLineEdit* TxtToAddr2 = nullptr;
    QLabel* LblToAddr3 = nullptr;
    QLineEdit* TxtToAddr3 = nullptr;
    QPushButton* BtnTest = nullptr;
    QPushButton* BtnSet = nullptr;
    QPushButton* BtnCansel = nullptr;

    std::string MsgTitle;
    bool testing_ = false;
    // Set by closeAfterTest(): the window goes once the test has ended.
    bool closeAfterTest_ = false;
    // Set with closeAfterTest_; read by the test mail's own thread, which
    // shares it, between the steps of the exchange.
    std::shared_ptr<std::atomic<bool>> stopTest_ = std::make_shared<std::atomic<bool>>(false);
};

} // namespace vanta
