#include "console/config/about_window.h"

#include "console/config/about_text.h"

#include "console/core/console_state.h"
#include "console/widgets/fixed_window.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace config {

About::About(QWidget* parent) : QDialog(parent)
{
    setModal(true);
    vanta::setFixedSizeDialogFlags(*this);
    setWindowTitle(QStringLiteral("About"));

    LblAppAbout = new QLabel(this);
    LblAppAbout->setTextFormat(Qt::PlainText);
    LblAppAbout->setTextInteractionFlags(Qt::TextSelectableByMouse);
    BtnOk = new QPushButton(QStringLiteral("OK"), this);
    BtnOk->setDefault(true);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BtnOk);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(LblAppAbout);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(BtnOk, &QPushButton::clicked, this, &About::BtnOk_Click);

    // Load. The label breaks lines at LF; the text keeps its CR LF.
    text_ = config::aboutText();
    LblAppAbout->setText(QString::fromStdString(text_).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    LblAppAbout->setAccessibleName(LblAppAbout->text());
    BtnOk->setFocus();
}

About::~About() = default;

void About::BtnOk_Click()
{
    if (vanta::state().OperateEnable)
        accept();
}

} // namespace config
