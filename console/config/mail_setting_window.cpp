#include "console/config/mail_setting_window.h"

#include "console/config/mail_texts.h"
#include "console/config/window_look.h"
#include "console/core/console_state.h"
#include "console/core/files/settings.h"
#include "console/core/runs/operation_frame.h"
#include "console/core/runs/window_wait.h"
#include "console/core/ui/ui_services.h"
#include "console/widgets/close_request_watch.h"
#include "console/widgets/control_names.h"
#include "console/widgets/fixed_window.h"
#include "console/widgets/qt_text.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <atomic>
#include <exception>
#include <memory>

namespace vanta {
namespace {

// Width of the text boxes, in average characters: a recipient address may
// have 65.
constexpr int kBoxChars = 44;

} // namespace

MailSetting::MailSetting(QWidget* parent) : QDialog(parent)
{
    setModal(true);
    setFixedSizeDialogFlags(*this);

    setObjectName(QStringLiteral("MailSetting"));
    LblSrvIpAddr = named(new QLabel(this), "LblSrvIpAddr");
    TxtSrvIpAddr = named(new QLineEdit(this), "TxtSrvIpAddr");
    LblFrom = named(new QLabel(this), "LblFrom");
    TxtFrom = named(new QLineEdit(this), "TxtFrom");
    LblSubject = named(new QLabel(this), "LblSubject");
    TxtSubject = named(new QLineEdit(this), "TxtSubject");
    FrameToAddr = named(new QGroupBox(this), "FrameToAddr");
    LblToAddr1 = named(new QLabel(FrameToAddr), "LblToAddr1");
    TxtToAddr1 = named(new QLineEdit(FrameToAddr), "TxtToAddr1");
    LblToAddr2 = named(new QLabel(FrameToAddr), "LblToAddr2");
    TxtToAddr2 = named(new QLineEdit(FrameToAddr), "TxtToAddr2");
    LblToAddr3 = named(new QLabel(FrameToAddr), "LblToAddr3");
    TxtToAddr3 = named(new QLineEdit(FrameToAddr), "TxtToAddr3");
    BtnTest = named(new QPushButton(this), "BtnTest");
    BtnSet = named(new QPushButton(this), "BtnSet");
    BtnCansel = named(new QPushButton(this), "BtnCansel");

    for (std::size_t field = 0; field < filefields::kMailFields; ++field) {
        QLineEdit* edit = box(field);
        // Mail fields end up in SMTP command and header lines.
        refuseControlCharacters(*edit);
        setWidthInChars(*edit, kBoxChars);
    }
    for (QPushButton* button : {BtnTest, BtnSet, BtnCansel})
        button->setAutoDefault(false);

    auto* top = new QGridLayout;
    top->addWidget(LblSrvIpAddr, 0, 0);
    top->addWidget(TxtSrvIpAddr, 0, 1);
    top->addWidget(LblFrom, 1, 0);
    top->addWidget(TxtFrom, 1, 1);
    top->addWidget(LblSubject, 2, 0);
    top->addWidget(TxtSubject, 2, 1);

    auto* recipients = new QGridLayout(FrameToAddr);
    recipients->addWidget(LblToAddr1, 0, 0);
    recipients->addWidget(TxtToAddr1, 0, 1);
    recipients->addWidget(LblToAddr2, 1, 0);
    recipients->addWidget(TxtToAddr2, 1, 1);
    recipients->addWidget(LblToAddr3, 2, 0);
    recipients->addWidget(TxtToAddr3, 2, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(BtnTest);
    buttons->addStretch();
    buttons->addWidget(BtnSet);
    buttons->addWidget(BtnCansel);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(FrameToAddr);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    QWidget* order[] = {TxtSrvIpAddr, TxtFrom, TxtSubject, TxtToAddr1, TxtToAddr2,
                        TxtToAddr3,   BtnTest, BtnSet,     BtnCansel};
    for (std::size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);

    connect(BtnSet, &QPushButton::clicked, this, &MailSetting::BtnSet_Click);
    connect(BtnTest, &QPushButton::clicked, this, &MailSetting::BtnTest_Click);
    connect(BtnCansel, &QPushButton::clicked, this, &MailSetting::BtnCansel_Click);

    // Load.
    setCaptions();
    ReadCsvMail();
}

MailSetting::~MailSetting() = default;

void MailSetting::setCaptions()
{
    const MailTexts& texts = mailTexts(settings().LangKind);
    MsgTitle = texts.windowTitle;
    setWindowTitle(qs(texts.windowTitle));
    LblSrvIpAddr->setText(qs(texts.lblSrvIpAddr));
    FrameToAddr->setTitle(qs(texts.frameToAddr));
    LblFrom->setText(qs(texts.lblFrom));
    LblSubject->setText(qs(texts.lblSubject));
    LblToAddr1->setText(qs(texts.lblToAddr[0]));
    LblToAddr2->setText(qs(texts.lblToAddr[1]));
    LblToAddr3->setText(qs(texts.lblToAddr[2]));
    BtnTest->setText(qs(texts.btnTest));
    BtnSet->setText(qs(texts.btnSet));
    BtnCansel->setText(qs(texts.btnCansel));

    nameAfterLabel(*TxtSrvIpAddr, *LblSrvIpAddr);
    nameAfterLabel(*TxtFrom, *LblFrom);
    nameAfterLabel(*TxtSubject, *LblSubject);
    // "1" alone names nothing: the recipient boxes carry the frame's title too.
    QLabel* numbers[] = {LblToAddr1, LblToAddr2, LblToAddr3};
    for (std::size_t n = 0; n < filefields::kMailRecipients; ++n) {
        QLineEdit* edit = box(filefields::kMailFirstRecipient + n);
        numbers[n]->setBuddy(edit);
        edit->setAccessibleName(FrameToAddr->title() + QLatin1Char(' ') + numbers[n]->text());
    }
}

QLineEdit* MailSetting::box(std::size_t field) const
{
    switch (field) {
    case filefields::kMailServer: return TxtSrvIpAddr;
    case filefields::kMailSender: return TxtFrom;
    case filefields::kMailSubject: return TxtSubject;
    case filefields::kMailFirstRecipient: return TxtToAddr1;
    case filefields::kMailFirstRecipient + 1: return TxtToAddr2;
    default: return TxtToAddr3;
    }
}

MailFields MailSetting::typedFields() const
{
    MailFields fields;
    for (std::size_t field = 0; field < filefields::kMailFields; ++field)
        fields[field] = box(field)->text().toStdString();
    return fields;
}

void MailSetting::showError()
{
    showMessageBox(std::string(mailTexts(settings().LangKind).error), kMbOk, MsgTitle);
}

void MailSetting::ReadCsvMail()
{
    const MailReadResult read = readMailSettingFile();
    for (std::size_t field = 0; field < read.fields.size(); ++field)
        box(field)->setText(QString::fromStdString(read.fields[field]));
    if (read.failed)
        showError();
}

bool MailSetting::ChkMailInfo()
{
    std::optional<std::size_t> focus;
    const bool invalid = checkMailFields(typedFields(), MsgTitle, focus);
    if (invalid && focus)
        box(*focus)->setFocus();
    return invalid;
}

std::int16_t MailSetting::sendTestEmail(const std::string& address)
{
    // The exchange waits up to MailSendTimeout for each reply, on a thread of
    // its own while the window keeps painting. The thread gets its own copy
    // of everything, so nothing it touches can go away under it.
    struct TestMail {
        MailFields fields;
        std::string address;
        int lang;
        clsComSMTP::Options options;
        std::int16_t result = -1;
    };
    clsComSMTP::Options options = clsComSMTP::consoleOptions(false);
    // The exchange ends after the step under way once the operator has
    // closed the window (reject()). The flag is shared: it lives as long as
    // the thread that reads it.
    options.stopRequested = [stop = stopTest_] { return stop->load(); };
    const auto mail =
        std::make_shared<TestMail>(TestMail{typedFields(), address, settings().LangKind, std::move(options)});
    try {
        // The window is locked and modal meanwhile, so the operator's input
        // reaches nothing but its close box; taken at once, a close is seen
        // while the mail is still under way.
        if (!runOffWindowThread(
                [mail] { mail->result = vanta::sendTestEmail(mail->fields, mail->address, mail->lang, mail->options); },
                InputWhileWaiting::Taken))
            return -1; // the console ends under it
        return mail->result;
    } catch (const std::exception&) {
        showError();
        return -1;
    }
}

void MailSetting::BtnSet_Click()
{
    if (!state().OperateEnable)
        return;
    if (ChkMailInfo())
        return;
    if (!writeMailSettingFile(typedFields())) {
        showError();
        return;
    }
    accept();
}

void MailSetting::runTestMails()
{
    const MailFields fields = typedFields();
    const int lang = settings().LangKind;
    for (std::size_t n = 0; n < filefields::kMailRecipients; ++n) {
        const std::string& address = fields[filefields::kMailFirstRecipient + n];
        if (address.empty())
            continue;
        // An end from outside takes no further mail, nor does a close asked
        // for while an earlier result showed.
        if (consoleEnding() || stopTest_->load())
            return;
        const bool sent = sendTestEmail(address) == 0;
        // A close asked for during the mail ends the test here: no result,
        // no further recipient.
        if (stopTest_->load())
            return;
        showMessageBox(testMailResultText(lang, static_cast<int>(n + 1), sent), kMbOk, MsgTitle);
    }
}

void MailSetting::BtnTest_Click()
{
    if (!state().OperateEnable)
        return;
    testing_ = true;
    stopTest_ = std::make_shared<std::atomic<bool>>(false);
    {
        OperationOptions options;
        options.showDone = false;
        OperationFrame frame(options);
        // A result box covers the window, which then gets no close event: the
        // close box is heard here as well, and the test ends once that box is
        // answered.
        const CloseRequestWatch closeBox(*this, [this] { closeAfterTest(); });
        try {
            if (!ChkMailInfo()) {
                setEnabled(false);
                runTestMails();
            }
        } catch (const std::exception&) {
            showError();
        }
        setEnabled(true);
    }
    testing_ = false;
    if (closeAfterTest_) {
        closeAfterTest_ = false;
        QDialog::reject();
    }
}

void MailSetting::BtnCansel_Click()
{
    if (state().OperateEnable)
        reject();
}

void MailSetting::reject()
{
    // The test's thread works on copies, but its result messages belong to
    // this window: a close asked for meanwhile stops the test after the step
    // under way, and the window closes once the test has ended.
    if (testing_) {
        closeAfterTest();
        return;
    }
    QDialog::reject();
}

void MailSetting::closeAfterTest()
{
    closeAfterTest_ = true;
    stopTest_->store(true);
}

} // namespace vanta
