/*
 * Builds the Overtext dialog with Qt and feeds its controls to the plain logic of overtext_lines
 * and overtext_run. The constructor only creates and connects the widgets; Form_Load must run
 * before use, since it picks the language's font combo and Send and Stop buttons (font_, send_,
 * stop_), fills pictures and texts, sets the defaults and loads the code tables. Each text change
 * is laid out, checked by checkEntry and either kept as PrevText or put back, with EventEnable
 * stopping the restore from re-checking itself. Send turns the laid-out lines and combo indexes
 * into an OvertextChoice; Exit, Escape and the title-bar close all reach closeEvent, which runs
 * the stop.
 */
#include "console/netctl/overtext_window.h"

#include "console/core/console_state.h"
#include "console/core/files/settings.h"
#include "console/netctl/overtext_run.h"
#include "console/netctl/overtext_texts.h"
#include "console/widgets/qt_text.h"

#include <QAbstractTextDocumentLayout>
#include <QCloseEvent>
#include <QComboBox>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextLayout>
#include <QVBoxLayout>

#include <algorithm>

namespace vanta {

namespace {

// Size of every combo picture and of the combos' icon size, so a picture is shown unscaled.
const QSize kPicture{96, 20};

// A Qt stroked rectangle covers its size plus the pen width, so shrinking by one pixel keeps the
// gray border's right and bottom edges inside the 96 x 20 pixmap.
QIcon swatch(const Swatch& s)
{
    QPixmap p(kPicture);
    p.fill(QColor(s.r, s.g, s.b));
    QPainter painter(&p);
    painter.setPen(Qt::gray);
    painter.drawRect(p.rect().adjusted(0, 0, -1, -1));
    return QIcon(p);
}

// The four font items are this word in 14-pixel black, plain or italic, with or without underline,
// 4 pixels in from the left and centred vertically.
QIcon fontSample(const QString& word, bool italic, bool underline)
{
    QPixmap p(kPicture);
    p.fill(Qt::white);
    QPainter painter(&p);
    QFont f(QStringLiteral("Sans Serif"));
    f.setPixelSize(14);
    f.setItalic(italic);
    f.setUnderline(underline);
    painter.setFont(f);
    painter.setPen(Qt::black);
    painter.drawText(p.rect().adjusted(4, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft, word);
    return QIcon(p);
}

QIcon lineSample(int kind)
{
    QPixmap p(kPicture);
    p.fill(Qt::white);
    QPainter painter(&p);
    const int y = kPicture.height() / 2;
    switch (kind) {
    case 1:
        painter.setPen(QPen(Qt::black, 4));
        painter.drawLine(6, y, kPicture.width() - 6, y);
        break;
    case 2:
        painter.setPen(QPen(Qt::black, 1));
        painter.drawLine(6, y - 2, kPicture.width() - 6, y - 2);
        painter.drawLine(6, y + 2, kPicture.width() - 6, y + 2);
        break;
    case 3:
        painter.setPen(QPen(Qt::black, 2, Qt::DotLine));
        painter.drawLine(6, y, kPicture.width() - 6, y);
        break;
    default: break;
    }
    return QIcon(p);
}

// An empty combo whose icons show at the picture size; items come later in fillPictures.
QComboBox* imageCombo(QWidget* parent, const char* name)
{
    auto* c = new QComboBox(parent);
    c->setObjectName(name);
    c->setIconSize(kPicture);
    return c;
}

// Created hidden: setUpLanguage shows only the button of the current language. Auto-default is off
// so a focused button never turns into the dialog's default for Enter.
QPushButton* pictureButton(QWidget* parent, const char* name, const QString& word, const char* colour)
{
    auto* b = new QPushButton(word, parent);
    b->setObjectName(name);
    b->setAutoDefault(false);
    b->setMinimumSize(110, 44);
    // The colour goes in through %1; the focus style is given explicitly because the style sheet
    // replaces the native look.
    b->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: white; font-weight: bold; font-size: 16px;"
                                    " border: 2px solid #333; border-radius: 6px; }"
                                    " QPushButton:focus { border: 2px dashed black; }")
                         .arg(QLatin1String(colour)));
    b->hide();
    return b;
}

} // namespace

// Widgets only: texts, items, defaults and the language choice all come from Form_Load.
frmOvertext::frmOvertext(QWidget* parent)
    : QDialog(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName("frmOvertext");
    setModal(true);
    auto* outer = new QVBoxLayout(this);
    outer->addLayout(buildTitleRow());

    // The text box on the left; the choices and the Send and Stop buttons on
    // the right.
    auto* body = new QHBoxLayout;
    body->addLayout(buildTextArea());
    auto* right = new QVBoxLayout;
    right->addWidget(buildTextGroup());
    right->addWidget(buildFrameGroup());
    right->addWidget(buildLocateGroup());
    right->addLayout(buildSendStop());
    right->addStretch();
    body->addLayout(right);
    outer->addLayout(body);

    // Runs last, as it dereferences member pointers that the build steps above set.
    connectHandlers();
}

QHBoxLayout* frmOvertext::buildTitleRow()
{
    auto* top = new QHBoxLayout;
    lblTitle = new QLabel(qs(kOvertextTitle), this);
    lblTitle->setObjectName("lblTitle");
    QFont big = lblTitle->font();
    big.setPointSize(20);
    big.setBold(true);
    lblTitle->setFont(big);
    BtnExit = new QPushButton(this);
    BtnExit->setObjectName("BtnExit");
    BtnExit->setAutoDefault(false);
    top->addWidget(lblTitle);
    top->addStretch();
    top->addWidget(BtnExit);
    return top;
}

QVBoxLayout* frmOvertext::buildTextArea()
{
    auto* left = new QVBoxLayout;
    lblTextbox = new QLabel(this);
    lblTextbox->setObjectName("lblTextbox");
    Textbox = new QTextEdit(this);
    Textbox->setObjectName("Textbox");
    // Plain text only, so no formatting can reach the message lines.
    Textbox->setAcceptRichText(false);
    Textbox->setTabChangesFocus(true);
    Textbox->setAttribute(Qt::WA_InputMethodEnabled, false);
    QFont mono(QStringLiteral("Courier New"));
    mono.setStyleHint(QFont::TypeWriter);
    mono.setFixedPitch(true);
    mono.setPointSizeF(14.25);
    Textbox->setFont(mono);
    // A line holds 30 characters; a longer one wraps between characters.
    Textbox->setLineWrapMode(QTextEdit::FixedColumnWidth);
    // Wraps at kGridColumns, 30 columns, the width of one projector row.
    Textbox->setLineWrapColumnOrWidth(kGridColumns);
    Textbox->setWordWrapMode(QTextOption::WrapAnywhere);
    // No scroll bars: the box is sized to show all 13 rows at once.
    Textbox->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Textbox->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    const QFontMetrics fm(mono);
    // Width is 31 advances of 'M' plus 12 pixels, one column beyond the wrap column; height is 13
    // line spacings plus 12. With a 10-pixel advance and 17-pixel spacing that is 322 x 233.
    Textbox->setFixedSize(fm.horizontalAdvance(QString(kGridColumns + 1, QLatin1Char('M'))) + 12,
                          fm.lineSpacing() * kGridRows + 12);
    lblTextbox->setBuddy(Textbox);
    BtnTxtboxclear = new QPushButton(this);
    BtnTxtboxclear->setObjectName("BtnTxtboxclear");
    BtnTxtboxclear->setAutoDefault(false);
    left->addWidget(lblTextbox);
    left->addWidget(Textbox);
    left->addWidget(BtnTxtboxclear, 0, Qt::AlignLeft);
    left->addStretch();
    return left;
}

// Puts an empty label in column 0 and the field in column 1 of the given row, with the field as
// the label's buddy; applyTexts fills in the text later.
QLabel* frmOvertext::addLabelled(QGridLayout* grid, int row, const char* labelName, QWidget* field)
{
    auto* label = new QLabel(this);
    label->setObjectName(labelName);
    label->setBuddy(field);
    grid->addWidget(label, row, 0);
    grid->addWidget(field, row, 1);
    return label;
}

QGroupBox* frmOvertext::buildTextGroup()
{
    FrameText = new QGroupBox(this);
    FrameText->setObjectName("FrameText");
    auto* grid = new QGridLayout(FrameText);
    ImageCombo_TextColor = imageCombo(this, "ImageCombo_TextColor");
    lblColor_Text = addLabelled(grid, 0, "lblColor_Text", ImageCombo_TextColor);
    // Both font combos share one place; the language set-up shows one.
    ImageCombo_Font_J = imageCombo(this, "ImageCombo_Font_J");
    ImageCombo_Font_E = imageCombo(this, "ImageCombo_Font_E");
    ImageCombo_Font_J->hide();
    ImageCombo_Font_E->hide();
    // One container holds both combos, so the grid cell has a single occupant.
    auto* fonts = new QWidget(this);
    auto* fontsLayout = new QHBoxLayout(fonts);
    fontsLayout->setContentsMargins(0, 0, 0, 0);
    fontsLayout->addWidget(ImageCombo_Font_J);
    fontsLayout->addWidget(ImageCombo_Font_E);
    lblFont = addLabelled(grid, 1, "lblFont", fonts);
    auto* flash = new QWidget(this);
    auto* flashLayout = new QHBoxLayout(flash);
    flashLayout->setContentsMargins(0, 0, 0, 0);
    // Both radio buttons end up with the same parent, so Qt's auto-exclusion lets at most one be
    // checked.
    Flash_Yes = new QRadioButton(this);
    Flash_Yes->setObjectName("Flash_Yes");
    Flash_No = new QRadioButton(this);
    Flash_No->setObjectName("Flash_No");
    flashLayout->addWidget(Flash_Yes);
    flashLayout->addWidget(Flash_No);
    lblFlash = addLabelled(grid, 2, "lblFlash", flash);
    return FrameText;
}

QGroupBox* frmOvertext::buildFrameGroup()
{
    FrameFrame = new QGroupBox(this);
    FrameFrame->setObjectName("FrameFrame");
    auto* grid = new QGridLayout(FrameFrame);
    ImageCombo_FrameColor = imageCombo(this, "ImageCombo_FrameColor");
    lblColor_Frame = addLabelled(grid, 0, "lblColor_Frame", ImageCombo_FrameColor);
    ImageCombo_Line = imageCombo(this, "ImageCombo_Line");
    lblPattern = addLabelled(grid, 1, "lblPattern", ImageCombo_Line);
    return FrameFrame;
}

QGroupBox* frmOvertext::buildLocateGroup()
{
    FrameLocate = new QGroupBox(this);
    FrameLocate->setObjectName("FrameLocate");
    auto* grid = new QGridLayout(FrameLocate);
    Combo_Horizontal = new QComboBox(this);
    Combo_Horizontal->setObjectName("Combo_Horizontal");
    lblHorizontal = addLabelled(grid, 0, "lblHorizontal", Combo_Horizontal);
    Combo_Vertical = new QComboBox(this);
    Combo_Vertical->setObjectName("Combo_Vertical");
    lblVertical = addLabelled(grid, 1, "lblVertical", Combo_Vertical);
    return FrameLocate;
}

QHBoxLayout* frmOvertext::buildSendStop()
{
    // Each pair lies on one place; the language set-up shows one of each.
    auto* sendStop = new QHBoxLayout;
    // Both language sets are read because all four buttons exist in every language.
    const OvertextTexts& japanese = overtextTexts(0);
    const OvertextTexts& english = overtextTexts(1);
    BtnSend = pictureButton(this, "BtnSend", qs(english.sendWord), "#1e9e3a");
    BtnSend1 = pictureButton(this, "BtnSend1", qs(japanese.sendWord), "#1e9e3a");
    BtnStop = pictureButton(this, "BtnStop", qs(english.stopWord), "#c62828");
    BtnStop1 = pictureButton(this, "BtnStop1", qs(japanese.stopWord), "#c62828");
    // All four sit in one row; only the two of the language are ever shown.
    for (QPushButton* b : {BtnSend, BtnSend1, BtnStop, BtnStop1})
        sendStop->addWidget(b);
    return sendStop;
}

void frmOvertext::connectHandlers()
{
    connect(BtnExit, &QPushButton::clicked, this, &frmOvertext::BtnExit_Click);
    connect(BtnTxtboxclear, &QPushButton::clicked, this, &frmOvertext::BtnTxtboxclear_Click);
    connect(BtnSend, &QPushButton::clicked, this, &frmOvertext::BtnSend_Click);
    connect(BtnSend1, &QPushButton::clicked, this, &frmOvertext::BtnSend_Click);
    connect(BtnStop, &QPushButton::clicked, this, &frmOvertext::BtnStop_Click);
    connect(BtnStop1, &QPushButton::clicked, this, &frmOvertext::BtnStop_Click);
    // textChanged also fires on the window's own setPlainText, which is why Textbox_Change checks
    // EventEnable.
    connect(Textbox, &QTextEdit::textChanged, this, &frmOvertext::Textbox_Change);
}

// Sets font_, send_ and stop_, which choice, fillPictures and the tab order below all read, so it
// must run before any of them.
void frmOvertext::setUpLanguage(int langKind)
{
    // The font combo and the Send and Stop buttons of the language; the
    // others stay hidden.
    const bool japanese = langKind == 0;
    font_ = japanese ? ImageCombo_Font_J : ImageCombo_Font_E;
    send_ = japanese ? BtnSend1 : BtnSend;
    stop_ = japanese ? BtnStop1 : BtnStop;
    const OvertextTexts& t = overtextTexts(langKind);
    fillPictures(t);
    applyTexts(t);

    send_->setAccessibleName(send_->text());
    stop_->setAccessibleName(stop_->text());
    send_->setEnabled(true);
    send_->show();
    stop_->setEnabled(true);
    stop_->show();

    // The chain runs only through the font combo and the buttons of the language, so Tab never
    // lands on a hidden twin.
    setTabOrder(Textbox, BtnExit);
    setTabOrder(BtnExit, ImageCombo_TextColor);
    setTabOrder(ImageCombo_TextColor, font_);
    setTabOrder(font_, Flash_Yes);
    setTabOrder(Flash_Yes, Flash_No);
    setTabOrder(Flash_No, ImageCombo_FrameColor);
    setTabOrder(ImageCombo_FrameColor, ImageCombo_Line);
    setTabOrder(ImageCombo_Line, Combo_Horizontal);
    setTabOrder(Combo_Horizontal, Combo_Vertical);
    setTabOrder(Combo_Vertical, BtnTxtboxclear);
    setTabOrder(BtnTxtboxclear, send_);
    setTabOrder(send_, stop_);
}

void frmOvertext::fillPictures(const OvertextTexts& t)
{
    // The seven swatches go into both colour combos in the same order, so combo index k is item k
    // + 1 in either table.
    for (const Swatch& s : kColorSwatches) {
        ImageCombo_TextColor->addItem(swatch(s), QString());
        ImageCombo_FrameColor->addItem(swatch(s), QString());
    }
    ImageCombo_TextColor->setCurrentIndex(0);
    const QString gothic = qs(t.gothic);
    const QString italic = qs(t.italic);
    // Items 1 to 4: gothic, italic, gothic underlined, italic underlined.
    font_->addItem(fontSample(gothic, false, false), QString());
    font_->addItem(fontSample(italic, true, false), QString());
    font_->addItem(fontSample(gothic, false, true), QString());
    font_->addItem(fontSample(italic, true, true), QString());
    font_->setCurrentIndex(0);
    font_->setEnabled(true);
    font_->show();
    lblFont->setBuddy(font_);
    // Kinds 0 to 3 make items 1 to 4; item 1 is the blank picture, and Form_Load starts on item 2,
    // the solid line.
    for (int k = 0; k < 4; ++k)
        ImageCombo_Line->addItem(lineSample(k), QString());
    ImageCombo_FrameColor->setCurrentIndex(0);
    ImageCombo_Line->setCurrentIndex(0);
}

void frmOvertext::applyTexts(const OvertextTexts& t)
{
    BtnExit->setText(qs(t.btnExit));
    lblTextbox->setText(qs(t.lblTextbox));
    BtnTxtboxclear->setText(qs(t.btnTxtboxclear));
    FrameText->setTitle(qs(t.frameText));
    lblColor_Text->setText(qs(t.lblColorText));
    lblFont->setText(qs(t.lblFont));
    lblFlash->setText(qs(t.lblFlash));
    Flash_Yes->setText(qs(t.flashYes));
    Flash_No->setText(qs(t.flashNo));
    FrameFrame->setTitle(qs(t.frameFrame));
    lblColor_Frame->setText(qs(t.lblColorFrame));
    lblPattern->setText(qs(t.lblPattern));
    FrameLocate->setTitle(qs(t.frameLocate));
    lblHorizontal->setText(qs(t.lblHorizontal));
    lblVertical->setText(qs(t.lblVertical));
    // Each call appends, so each combo ends up with the language's three entries.
    for (const std::string_view entry : t.horizontal)
        Combo_Horizontal->addItem(qs(entry));
    for (const std::string_view entry : t.vertical)
        Combo_Vertical->addItem(qs(entry));
    // The combos show pictures only: name them for the screen reader.
    ImageCombo_TextColor->setAccessibleName(lblColor_Text->text());
    ImageCombo_FrameColor->setAccessibleName(lblColor_Frame->text());
    ImageCombo_Line->setAccessibleName(lblPattern->text());
    font_->setAccessibleName(lblFont->text());
}

// Sets the defaults the OvertextChoice members also start with: left, upper, first colours, line
// item 2, no flashing.
void frmOvertext::Form_Load()
{
    setWindowTitle(qs(kOvertextTitle));
    setUpLanguage(settings().LangKind);
    Combo_Horizontal->setCurrentIndex(0);
    Combo_Vertical->setCurrentIndex(0);
    ImageCombo_TextColor->setCurrentIndex(0);
    ImageCombo_FrameColor->setCurrentIndex(0);
    ImageCombo_Line->setCurrentIndex(1);
    Flash_No->setChecked(true);
    // Read by every later send to turn combo items into command codes.
    tables_ = makeCodeTables();
    // The empty box is the first good text; the checks start only after this point.
    PrevText.clear();
    EventEnable = true;
    // Sized first, so that rect() is final when the window is centred on its parent.
    adjustSize();
    if (parentWidget())
        move(parentWidget()->geometry().center() - rect().center());
    Textbox->setFocus();
}

// Returns two views of the box: the text, with blocks joined by '\n' and in-block line separators
// turned into '\n', and one entry per line the layout shows. A 35-character block, for example,
// gives lines of 30 and 5 characters.
frmOvertext::LaidOutText frmOvertext::laidOutText() const
{
    // The message goes out line by line as the box shows it: where the box
    // breaks a line is its layout's business (blanks at the right edge hang
    // there instead of wrapping), so the lines are read from that layout
    // rather than cut again by a rule of our own that could place text
    // elsewhere than the operator sees it. The entry rules read the same
    // characters: the document's plain-text copy turns a pasted no-break
    // space into a blank, which would let through a character no line can
    // carry.
    QTextDocument* doc = Textbox->document();
    // The layout may still be pending; this finishes it.
    doc->documentLayout()->documentSize();
    LaidOutText out;
    for (QTextBlock block = doc->begin(); block.isValid(); block = block.next()) {
        // '\n' goes only between blocks: blocks "a", "" and "b" give "a\n\nb".
        if (block != doc->begin())
            out.text += u'\n';
        std::u16string text = block.text().toStdU16String();
        const QTextLayout* layout = block.layout();
        const int count = layout ? layout->lineCount() : 0;
        // A block without a layout or laid-out lines still counts as one line, so its row keeps
        // its place.
        if (count == 0)
            out.lines.push_back(text);
        for (int i = 0; i < count; ++i) {
            const QTextLine line = layout->lineAt(i);
            // Line starts and lengths index the block text in UTF-16 units, the same units as the
            // std::u16string.
            std::u16string shown =
                text.substr(static_cast<std::size_t>(line.textStart()), static_cast<std::size_t>(line.textLength()));
            // Shift+Enter breaks a line inside a paragraph with this
            // separator: a line break like any other, not a character.
            if (!shown.empty() && shown.back() == char16_t{QChar::LineSeparator})
                shown.pop_back();
            out.lines.push_back(std::move(shown));
        }
        // The text copy keeps the break as '\n', so checkEntry and the caret positions see it as
        // one character.
        std::replace(text.begin(), text.end(), char16_t{QChar::LineSeparator}, u'\n');
        out.text += text;
    }
    return out;
}

// Combo indexes plus one give the 1-based items GetListData matches; a null font_ gives 0. The
// position indexes stay 0-based, with -1 when nothing is chosen.
OvertextChoice frmOvertext::choice(const std::vector<std::u16string>& shown) const
{
    OvertextChoice c;
    c.lines = sendableLines(shown);
    c.items = {font_ ? font_->currentIndex() + 1 : 0, ImageCombo_TextColor->currentIndex() + 1,
               ImageCombo_FrameColor->currentIndex() + 1, ImageCombo_Line->currentIndex() + 1, 0};
    c.flashing = Flash_Yes->isChecked();
    c.horizontal = Combo_Horizontal->currentIndex();
    c.vertical = Combo_Vertical->currentIndex();
    return c;
}

// Accepts an edit by taking its text as PrevText, or puts PrevText back and places the caret where
// the verdict says.
void frmOvertext::Textbox_Change()
{
    // Off while the window restores the text itself.
    if (!EventEnable)
        return;
    LaidOutText box = laidOutText();
    const EntryVerdict v = checkEntry(box.text, Textbox->textCursor().position(), PrevText, box.lines.size());
    if (!v.putBack) {
        PrevText = std::move(box.text);
        return;
    }
    // setPlainText fires textChanged again; EventEnable keeps that restore from being checked as a
    // new edit.
    EventEnable = false;
    Textbox->setPlainText(QString::fromStdU16String(PrevText));
    EventEnable = true;
    QTextCursor cursor = Textbox->textCursor();
    // The caret is clamped to the restored text: caret 12 against a 10-character PrevText lands at
    // 10.
    cursor.setPosition(std::min<int>(v.caret, static_cast<int>(PrevText.size())));
    Textbox->setTextCursor(cursor);
}

void frmOvertext::BtnSend_Click()
{
    // Emptiness is judged on the joined text, so a box holding only a line break is not empty.
    const LaidOutText box = laidOutText();
    overtextSend(tables_, choice(box.lines), box.text.empty());
}

void frmOvertext::BtnStop_Click()
{
    overtextStop();
}

// Clearing fires textChanged like any other edit, so the cleared box goes through the entry
// checks.
void frmOvertext::BtnTxtboxclear_Click()
{
    if (state().OperateEnable)
        Textbox->clear();
}

// close() raises a closeEvent that is not spontaneous, so the busy check is made here instead.
void frmOvertext::BtnExit_Click()
{
    if (state().OperateEnable)
        close();
}

// Goes through close() rather than only hiding the dialog, so Escape runs closeEvent and its stop
// like any other close.
void frmOvertext::reject()
{
    // Escape is the operator's close, refused while the console is busy.
    if (state().OperateEnable)
        close();
}

void frmOvertext::closeEvent(QCloseEvent* event)
{
    // Only a close from the window system is refused here while the console is busy; Exit and
    // Escape have already checked.
    if (event->spontaneous() && !state().OperateEnable) {
        event->ignore();
        return;
    }
    // Sends the stop and warns if a projector failed it; the window closes either way.
    overtextClose();
    event->accept();
}

} // namespace vanta
