/*
 * Builds the modal window for the detection ranges, with one check box and five boxes per row. It
 * fills the rows from loadDevRangeSetting and keeps that load in loaded_ as the base for later
 * writes. OK checks the rows with checkDevRangeRows and writes them with writeDevRangeSetting
 * against loaded_. The search button runs the same save in search mode, which keeps the window
 * open, and calls the search callback only if the save went through. Each button handler does
 * nothing while state().OperateEnable is false, and Escape and the close box go through Cancel.
 */
#include "console/netctl/detect_range_window.h"

#include "console/core/console_state.h"
#include "console/core/files/settings.h"
#include "console/core/ui/ui_services.h"
#include "console/netctl/detect_range_texts.h"
#include "console/widgets/fixed_window.h"
#include "console/widgets/qt_text.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace vanta {
namespace {

// A row's enable box: a click toggles ticked and not ticked; a greyed state
// read from the file goes to not ticked.
class RangeCheckBox final : public QCheckBox {
public:
    using QCheckBox::QCheckBox;

protected:
    // Both Checked and PartiallyChecked go to Unchecked, and Unchecked goes to Checked. The greyed
    // state can therefore come back only from code, as loadRows sets it.
    void nextCheckState() override
    {
        const Qt::CheckState next = checkState() == Qt::Checked            ? Qt::Unchecked
                                    : checkState() == Qt::PartiallyChecked ? Qt::Unchecked
                                                                           : Qt::Checked;
        setCheckState(next);
        setTristate(false);
    }
};

// The reverse of loadRows' mapping, 1 ticked, 2 greyed, 0 otherwise. An untouched greyed row
// therefore reads back as 2, equal to its snapshot.
int stateValue(const QCheckBox* box)
{
    switch (box->checkState()) {
    case Qt::Checked: return 1;
    case Qt::PartiallyChecked: return 2;
    default: return 0;
    }
}

} // namespace

// The order is needed: the widgets must exist before captions are written to them. The accessible
// names come from the caption labels. The not-read message is built from loaded_, so it comes
// after loadRows.
frmDeviceRange::frmDeviceRange(std::function<void()> search, QWidget* parent)
    : QDialog(parent), search_(std::move(search))
{
    setModal(true);
    setFixedSizeDialogFlags(*this);
    buildControls();
    if (settings().LangKind == 0)
        SetCaptionJp();
    else
        SetCaptionEn();
    searchMode_ = false;
    skipSearch_ = false;
    loadRows();
    // Ranges the search does not read show in no row: the operator learns
    // why before looking at them.
    if (loaded_.file.notRead())
        showMessageBox(devRangeNotReadMessage(loaded_, settings().LangKind), kMbOk, "");
}

frmDeviceRange::~frmDeviceRange() = default;

void frmDeviceRange::buildControls()
{
    setObjectName(QStringLiteral("frmDeviceRange"));
    auto* outer = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(4);
    lblEnabled = new QLabel(this);
    lblEnabled->setObjectName(QStringLiteral("lblEnabled"));
    lblStartIP = new QLabel(this);
    lblStartIP->setObjectName(QStringLiteral("lblStartIP"));
    lblEndIP = new QLabel(this);
    lblEndIP->setObjectName(QStringLiteral("lblEndIP"));
    grid->addWidget(lblEnabled, 0, 0);
    grid->addWidget(lblStartIP, 0, 1, 1, 7);
    grid->addWidget(lblEndIP, 0, 9);
    // Row r holds check box chkDeviceRange<r> and boxes txtIp1_<r> to txtIp5_<r>. Boxes 0 to 3 are
    // the start octets and box 4 is the end host.
    for (int r = 0; r < static_cast<int>(platform::kRangeRows); ++r) {
        const auto row = static_cast<std::size_t>(r);
        chkDeviceRange[row] = new RangeCheckBox(this);
        chkDeviceRange[row]->setObjectName(QStringLiteral("chkDeviceRange%1").arg(r));
        grid->addWidget(chkDeviceRange[row], r + 1, 0, Qt::AlignHCenter);
        for (int b = 0; b < kDevRangeBoxes; ++b) {
            auto* box = new QLineEdit(this);
            box->setObjectName(QStringLiteral("txtIp%1_%2").arg(b + 1).arg(r));
            box->setMaxLength(kDevRangeBoxChars);
            // A longer text from the file is shown whole (see loadRows); once
            // the operator has shortened it, typing keeps to three again.
            connect(box, &QLineEdit::textEdited, box, [box](const QString& text) {
                // For example, the file holds "1234", so the limit is 4. When the operator edits
                // it down to "123", the limit drops back to 3 and stays there.
                if (box->maxLength() > kDevRangeBoxChars && text.size() <= kDevRangeBoxChars)
                    box->setMaxLength(kDevRangeBoxChars);
            });
            box->setFixedWidth(44);
            box->setAlignment(Qt::AlignRight);
            txtIp[row][static_cast<std::size_t>(b)] = box;
            // Start octets at columns 1, 3, 5, 7 with dots between; the end
            // host after a "-".
            const int column = b < 4 ? 1 + 2 * b : 9;
            grid->addWidget(box, r + 1, column);
            // Dots go in columns 2, 4 and 6, after the first three start octets only. Column 8
            // holds the "-".
            if (b < 3)
                grid->addWidget(new QLabel(QStringLiteral("."), this), r + 1, column + 1);
        }
        grid->addWidget(new QLabel(QStringLiteral("-"), this), r + 1, 8, Qt::AlignHCenter);
    }
    outer->addLayout(grid);
    auto* buttons = new QHBoxLayout;
    BtnSet = new QPushButton(this);
    BtnSet->setObjectName(QStringLiteral("BtnSet"));
    BtnCansel = new QPushButton(this);
    BtnCansel->setObjectName(QStringLiteral("BtnCansel"));
    BtnSearch = new QPushButton(this);
    BtnSearch->setObjectName(QStringLiteral("BtnSearch"));
    buttons->addWidget(BtnSearch);
    buttons->addStretch();
    buttons->addWidget(BtnSet);
    buttons->addWidget(BtnCansel);
    outer->addLayout(buttons);
    for (QPushButton* button : {BtnSet, BtnCansel, BtnSearch}) {
        // With auto-default off, no button becomes the default when it takes focus, so Enter in a
        // box does not press OK or Search.
        button->setAutoDefault(false);
        button->setMinimumWidth(96);
    }
    connect(BtnSet, &QPushButton::clicked, this, [this] { BtnSet_Click(); });
    connect(BtnCansel, &QPushButton::clicked, this, [this] { BtnCansel_Click(); });
    connect(BtnSearch, &QPushButton::clicked, this, [this] { BtnSearch_Click(); });
    // Keyboard order: row by row, box by box, then the buttons.
    QWidget* previous = nullptr;
    // Links each widget to the one before it. Calls must come in visiting order, and the first
    // call only records its widget.
    auto chain = [&previous, this](QWidget* next) {
        if (previous)
            setTabOrder(previous, next);
        previous = next;
    };
    for (std::size_t r = 0; r < platform::kRangeRows; ++r) {
        chain(chkDeviceRange[r]);
        for (QLineEdit* box : txtIp[r])
            chain(box);
    }
    chain(BtnSet);
    chain(BtnCansel);
    chain(BtnSearch);
}

void frmDeviceRange::SetCaptionJp()
{
    // Language 0 is Japanese. The English call passes 1, but any non-zero value would do.
    applyTexts(devRangeTexts(0));
}

void frmDeviceRange::SetCaptionEn()
{
    applyTexts(devRangeTexts(1));
}

void frmDeviceRange::applyTexts(const DevRangeTexts& t)
{
    setWindowTitle(qs(t.windowTitle));
    lblEnabled->setText(qs(t.lblEnabled));
    lblStartIP->setText(qs(t.lblStartIP));
    lblEndIP->setText(qs(t.lblEndIP));
    BtnSet->setText(qs(t.btnSet));
    BtnCansel->setText(qs(t.btnCansel));
    BtnSearch->setText(qs(t.btnSearch));
    // The accessible names are built from the label texts just set, so this must run after them. A
    // later caption switch renames them too.
    applyAccessibleNames();
}

void frmDeviceRange::applyAccessibleNames()
{
    // The headings name the columns; the row number and the octet tell the
    // boxes apart.
    for (int r = 0; r < static_cast<int>(platform::kRangeRows); ++r) {
        const auto row = static_cast<std::size_t>(r);
        const QString number = QString::number(r + 1);
        chkDeviceRange[row]->setAccessibleName(lblEnabled->text() + QLatin1Char(' ') + number);
        // Row index 2, box 1 gives "Start IP Address 3.2", and its end box gives "End IP Address
        // 3".
        for (int b = 0; b < 4; ++b)
            txtIp[row][static_cast<std::size_t>(b)]->setAccessibleName(lblStartIP->text() + QLatin1Char(' ') + number +
                                                                       QLatin1Char('.') + QString::number(b + 1));
        txtIp[row][4]->setAccessibleName(lblEndIP->text() + QLatin1Char(' ') + number);
    }
}

void frmDeviceRange::loadRows()
{
    loaded_ = loadDevRangeSetting();
    for (std::size_t r = 0; r < platform::kRangeRows; ++r) {
        const DevRangeRow& row = loaded_.rows[r];
        chkDeviceRange[r]->setCheckState(row.enable == 1   ? Qt::Checked
                                         : row.enable == 2 ? Qt::PartiallyChecked
                                                           : Qt::Unchecked);
        for (std::size_t b = 0; b < kDevRangeBoxes; ++b) {
            // The three-character limit is for typing: a text from the file
            // that is longer shows whole rather than cut to something else.
            const QString text = qs(row.ip[b]);
            // A file text "0001" gets a limit of 4 and shows whole. A text of three characters or
            // fewer keeps the limit of 3.
            txtIp[r][b]->setMaxLength(std::max<int>(kDevRangeBoxChars, static_cast<int>(text.size())));
            txtIp[r][b]->setText(text);
        }
    }
    // What the boxes hold now is what "untouched" means for each row.
    loaded_.rows = rows();
}

DevRangeRows frmDeviceRange::rows() const
{
    DevRangeRows rows{};
    for (std::size_t r = 0; r < platform::kRangeRows; ++r) {
        rows[r].enable = stateValue(chkDeviceRange[r]);
        for (std::size_t b = 0; b < kDevRangeBoxes; ++b)
            rows[r].ip[b] = txtIp[r][b]->text().toStdString();
    }
    return rows;
}

void frmDeviceRange::BtnSet_Click()
{
    if (!state().OperateEnable)
        return;
    const DevRangeRows current = rows();
    // The fault names a row and a box index, and focus moves there. No write happens.
    if (const auto fault = checkDevRangeRows(current)) {
        txtIp[fault->row][static_cast<std::size_t>(fault->box)]->setFocus();
        // Tells BtnSearch_Click that this save did not go through, so the search is skipped.
        skipSearch_ = true;
        return;
    }
    // loaded_ goes along as the base the current rows are written against.
    if (!writeDevRangeSetting(current, loaded_)) {
        showMessageBox(devRangeSaveFailedMessage(loaded_, settings().LangKind), kMbOk, "");
        skipSearch_ = true;
        return;
    }
    // In search mode the window stays open after a save, and the search runs while it is shown.
    if (!searchMode_)
        accept();
}

void frmDeviceRange::BtnCansel_Click()
{
    if (state().OperateEnable)
        QDialog::reject();
}

void frmDeviceRange::BtnSearch_Click()
{
    if (!state().OperateEnable)
        return;
    // searchMode_ is set before the save so it does not close the window. skipSearch_ is read
    // before being cleared, so only a refused check or a failed write stops the search. The two
    // flags are reset afterwards, so SkipSearch() is false between clicks.
    mainWindow().setBusyPointer(true);
    skipSearch_ = false;
    searchMode_ = true;
    BtnSet_Click();
    const bool skip = skipSearch_;
    searchMode_ = false;
    if (!skip && search_)
        search_();
    skipSearch_ = false;
    mainWindow().setBusyPointer(false);
}

void frmDeviceRange::reject()
{
    // Escape and the close box act as Cancel: the edits are discarded, and
    // nothing happens while an operation runs (a close that leaves the window
    // shown is refused).
    BtnCansel_Click();
}

// The window lives on the stack. exec blocks until accept or reject, and the child widgets go with
// it through Qt parent ownership.
void showDeviceRange(std::function<void()> search, QWidget* parent)
{
    frmDeviceRange window(std::move(search), parent);
    window.exec();
}

} // namespace vanta
