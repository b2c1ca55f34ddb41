/*
 * Builds the modal About dialog: a selectable plain-text label holding aboutText() above an OK
 * button pushed to the right, sized to its layout; OK closes the dialog only while the console
 * state allows operation.
 */
#include "console/config/about_window.h"

#include "console/config/about_text.h"
#include "console/core/console_state.h"
#include "console/widgets/fixed_window.h"
#include "console/widgets/qt_text.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace vanta {

About::About(QWidget* parent) : QDialog(parent)
{
    setModal(true);
    setFixedSizeDialogFlags(*this);
    setObjectName(QStringLiteral("About"));
    setWindowTitle(qs(kAboutCaption));

    LblAppAbout = new QLabel(this);
    LblAppAbout->setObjectName(QStringLiteral("LblAppAbout"));
    LblAppAbout->setTextFormat(Qt::PlainText);
    LblAppAbout->setTextInteractionFlags(Qt::TextSelectableByMouse);
    BtnOk = new QPushButton(qs(kBtnOkCaption), this);
    BtnOk->setObjectName(QStringLiteral("BtnOk"));
    BtnOk->setDefault(true);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BtnOk);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(LblAppAbout);
    layout->addLayout(buttons);
    // The dialog takes its layout's size hint and cannot be resized by the user.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(BtnOk, &QPushButton::clicked, this, &About::BtnOk_Click);

    // Load. The label breaks lines at LF, where the text has CR LF.
    LblAppAbout->setText(qs(aboutText()).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    // Screen readers get the whole About text as the label's name.
    LblAppAbout->setAccessibleName(LblAppAbout->text());
    BtnOk->setFocus();
}

About::~About() = default;

void About::BtnOk_Click()
{
    // While OperateEnable is false the click is ignored and the dialog stays open.
    if (state().OperateEnable)
        accept();
}

} // namespace vanta
