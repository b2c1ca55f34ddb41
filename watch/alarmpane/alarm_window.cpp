#include "watch/alarmpane/alarm_window.h"

#include <QEvent>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QStyle>
#include <QTimer>
#include <QTreeWidget>

#include <algorithm>

namespace alarmpane {
namespace {

QString qs(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// The window is laid out in dialog units (a quarter of the font's average
// character width across, an eighth of its height down), so it keeps its
// proportions with whatever font the desktop gives.
class DialogUnits {
public:
    explicit DialogUnits(const QFont& font)
    {
        const QFontMetrics metrics(font);
        const QString sample = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
        baseX_ = std::max(1, (metrics.horizontalAdvance(sample) / 26 + 1) / 2);
        baseY_ = std::max(1, metrics.height());
    }
    int x(int units) const { return units * baseX_ / 4; }
    int y(int units) const { return units * baseY_ / 8; }
    QRect rect(int left, int top, int width, int height) const { return {x(left), y(top), x(width), y(height)}; }

private:
    int baseX_ = 6;
    int baseY_ = 12;
};

} // namespace

AlarmDialog::AlarmDialog(const Arguments& args, std::chrono::milliseconds closeAfter, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint)
{
    setWindowTitle(QStringLiteral("Alarmpane"));
    setWindowIcon(style()->standardIcon(QStyle::SP_MessageBoxWarning));
    QFont font(QStringLiteral("IPAPGothic"), 9);
    font.setStyleHint(QFont::SansSerif);
    setFont(font);

    message_ = new QLabel(this);
    message_->setObjectName(QStringLiteral("message"));
    message_->setAlignment(Qt::AlignCenter);
    dateTime_ = new QLabel(this);
    dateTime_->setObjectName(QStringLiteral("dateTime"));
    dateTime_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    list_ = new QTreeWidget(this);
    list_->setObjectName(QStringLiteral("list"));
    list_->setRootIsDecorated(false);
    list_->setUniformRowHeights(true);
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    list_->setSortingEnabled(false);
    list_->header()->setSectionsClickable(false);
    list_->header()->setStretchLastSection(false);
    list_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    ok_ = new QPushButton(QStringLiteral("OK"), this);
    ok_->setObjectName(QStringLiteral("ok"));
    ok_->setDefault(true);
    ok_->setAutoDefault(true);
    connect(ok_, &QPushButton::clicked, this, &QDialog::accept);
    placeControls();
    // Tab order follows the controls: the OK button first, then the list.
    setTabOrder(ok_, list_);

    fill(args);

    // The window closes after ten minutes whether or not its list file could
    // be removed: a window nobody closes must not stay forever.
    closeTimer_ = new QTimer(this);
    closeTimer_->setTimerType(Qt::PreciseTimer);
    closeTimer_->setSingleShot(true);
    connect(closeTimer_, &QTimer::timeout, this, &QDialog::accept);
    closeTimer_->start(closeAfter);
}

void AlarmDialog::placeControls()
{
    const DialogUnits units(font());
    setFixedSize(units.x(338), units.y(185));
    ok_->setGeometry(units.rect(144, 162, 50, 14));
    message_->setGeometry(units.rect(57, 9, 222, 19));
    dateTime_->setGeometry(units.rect(10, 29, 172, 15));
    list_->setGeometry(units.rect(4, 51, 330, 100));
}

void AlarmDialog::fill(const Arguments& args)
{
    const Texts& texts = textsFor(isJapanese(args.langText));
    message_->setText(qs(texts.message));
    dateTime_->setText(qs(makeDateTimeText()));

    list_->clear();
    list_->setColumnCount(2);
    list_->setHeaderLabels({qs(texts.macColumn), qs(texts.nameColumn)});
    list_->headerItem()->setTextAlignment(0, Qt::AlignLeft | Qt::AlignVCenter);
    list_->headerItem()->setTextAlignment(1, Qt::AlignLeft | Qt::AlignVCenter);
    list_->setColumnWidth(0, 120);
    list_->setColumnWidth(1, 420);

    const TakenList taken = takeLostList(args.listPath);
    QList<QTreeWidgetItem*> items;
    items.reserve(static_cast<qsizetype>(taken.rows.size()));
    for (const LostProjector& row : taken.rows)
        items.append(new QTreeWidgetItem(QStringList{qs(row.mac), qs(row.name)}));
    list_->addTopLevelItems(items);

    listRemoved_ = taken.removed;
    if (!listRemoved_) {
        // Not modal: the operator still sees the list, and the close timer
        // takes this box away with the window.
        notDeletedBox_ = new QMessageBox(QMessageBox::Critical, QStringLiteral("Alarmpane"), qs(texts.notDeleted),
                                         QMessageBox::Ok, this);
        notDeletedBox_->setObjectName(QStringLiteral("notDeleted"));
        notDeletedBox_->setWindowModality(Qt::NonModal);
    }
}

bool AlarmDialog::closeTimerActive() const
{
    return closeTimer_ != nullptr && closeTimer_->isActive();
}

void AlarmDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    raise();
    activateWindow();
    if (!shownOnce_) {
        shownOnce_ = true;
        if (notDeletedBox_ != nullptr)
            QTimer::singleShot(0, notDeletedBox_, &QMessageBox::show);
    }
}

void AlarmDialog::changeEvent(QEvent* event)
{
    QDialog::changeEvent(event);
    // Back from the taskbar, the alert comes above every other window again.
    if (event->type() == QEvent::WindowStateChange && !(windowState() & Qt::WindowMinimized))
        raise();
}

} // namespace alarmpane
