#include "console/main/main_window.h"

#include "console/core/console_state.h"
#include "console/core/csv.h"
#include "console/core/settings.h"
#include "console/main/device_lists.h"
#include "console/main/row_background.h"
#include "platform/product.h"
#include "watch/common/file_fields.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFrame>
#include <QHeaderView>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QStatusBar>
#include <QStyleOptionButton>
#include <QStylePainter>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QTreeWidget>

#include <stdexcept>
#include <unordered_map>

namespace mainwin {

namespace {

constexpr int kKeyRole = Qt::UserRole + 1;

QString qs(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

std::string ss(const QString& text)
{
    return text.toStdString();
}

QRect toRect(const TwipRect& r)
{
    return {toPixels(r.left), toPixels(r.top), toPixels(r.width), toPixels(r.height)};
}

bool validRow(int row)
{
    return row >= 0 && row < vanta::kTableRows;
}

// Paints each row of the projector list on the background that the row-colour
// table holds for the row's MAC text; text colours and bold face are the
// cells' own.
class RowBackgroundDelegate final : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        const std::string mac = ss(index.siblingAtColumn(ColMac).data().toString());
        const int rows = index.model() ? index.model()->rowCount(index.parent()) : 0;
        option->backgroundBrush = QBrush(toQColor(rowBackgroundFor(mac, rows)));
    }
};

// A check box whose caption wraps onto a second line when it is wider than the
// box, as the error-window switch's English caption is.
class WrapCheckBox final : public QCheckBox {
public:
    using QCheckBox::QCheckBox;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QStylePainter painter(this);
        QStyleOptionButton option;
        initStyleOption(&option);
        const QString caption = option.text;
        option.text.clear();
        painter.drawControl(QStyle::CE_CheckBox, option);
        const QRect indicator = style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, this);
        const QRect textRect = rect().adjusted(indicator.right() + 4, 0, 0, 0);
        painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled,
                                       QPalette::WindowText));
        painter.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap, caption);
    }
    bool hitButton(const QPoint& pos) const override { return rect().contains(pos); }
};

} // namespace

QColor toQColor(Colour c)
{
    const Rgb rgb = toRgb(c);
    return QColor(rgb.r, rgb.g, rgb.b);
}

Colour fromQColor(const QColor& c)
{
    return static_cast<Colour>(c.red() | c.green() << 8 | c.blue() << 16);
}

// ============================================================================
// Construction, texts and layout
// ============================================================================

Main::Main(QWidget* parent) : QMainWindow(parent)
{
    buildMenus();
    buildControls();
    applyTexts(designTimeTexts(), false);
    resize(toPixels(kDesignWidth), toPixels(kDesignHeight) + menuBar()->sizeHint().height());
    vanta::setMainWindowLink(this);
}

Main::~Main()
{
    if (&vanta::mainWindow() == this)
        vanta::setMainWindowLink(nullptr);
    if (busy_)
        QApplication::restoreOverrideCursor();
}

void Main::buildMenus()
{
    QMenuBar* bar = menuBar();
    const auto menu = [&](const char* name) {
        QMenu* m = bar->addMenu(QString());
        m->setObjectName(QString::fromLatin1(name));
        return m;
    };
    const auto item = [](QMenu* m, const char* name) {
        QAction* a = m->addAction(QString());
        a->setObjectName(QString::fromLatin1(name));
        return a;
    };
    MenuSetting = menu("MenuSetting");
    MenuGroupNew = item(MenuSetting, "MenuGroupNew");
    MenuGroupExist = item(MenuSetting, "MenuGroupExist");
    MenuProjectorNew = item(MenuSetting, "MenuProjectorNew");
    MenuProjectorExist = item(MenuSetting, "MenuProjectorExist");
    MenuMail = item(MenuSetting, "MenuMail");
    MenuDeviceRange = item(MenuSetting, "MenuDeviceRange");
    MenuEditIni = item(MenuSetting, "MenuEditIni");
    MenuBatchPro = menu("MenuBatchPro");
    MenuAutoDet = item(MenuBatchPro, "MenuAutoDet");
    MenuReload = item(MenuBatchPro, "MenuReload");
    MenuEnd = menu("MenuEnd");
    MenuEndWindow = item(MenuEnd, "MenuEndWindow");
    MenuHelp = menu("MenuHelp");
    MenuAbout = item(MenuHelp, "MenuAbout");
}

void Main::buildControls()
{
    auto* client = new QWidget(this);
    client->setObjectName(QStringLiteral("client"));
    setCentralWidget(client);

    Line1 = new QFrame(client);
    Line1->setObjectName(QStringLiteral("Line1"));
    Line1->setFrameShape(QFrame::HLine);
    Line1->setFrameShadow(QFrame::Sunken);

    QFont small = font();
    small.setPointSize(7);
    const auto button = [&](const char* name, const TwipRect& r, std::string_view caption) {
        auto* b = new QPushButton(qs(caption), client);
        b->setFont(small);
        b->setObjectName(QString::fromLatin1(name));
        b->setGeometry(toRect(r));
        return b;
    };
    // Created in tab order.
    BtnTelnet = button("BtnTelnet", kBtnTelnetRect, kBtnTelnet);
    BtnLumerix = button("BtnLumerix", kBtnLumerixRect, kBtnLumerix);
    BtnAssignIP = button("BtnAssignIP", kBtnAssignIPRect, kBtnAssignIP);
    BtnOvertext = button("BtnOvertext", kBtnOvertextRect, kBtnOvertext);
    BtnExit = button("BtnExit", kBtnExitRect, kBtnExit);

    CmbGroup = new QComboBox(client);
    CmbGroup->setObjectName(QStringLiteral("CmbGroup"));
    CmbGroup->setGeometry(toRect(kCmbGroupRect).adjusted(0, -2, 0, 4));

    BtnAllSel = button("BtnAllSel", kBtnAllSelRect, "");
    BtnAllCan = button("BtnAllCan", kBtnAllCanRect, "");
    ChkMsgDisp = new WrapCheckBox(client);
    ChkMsgDisp->setObjectName(QStringLiteral("ChkMsgDisp"));
    ChkMsgDisp->setGeometry(toRect(kChkMsgDispRect));
    ChkMsgDisp->setFont(small);
    BtnRemoCtrl = button("BtnRemoCtrl", kBtnRemoCtrlRect, "");

    const auto makeList = [&](const char* name) {
        auto* list = new QTreeWidget(client);
        list->setObjectName(QString::fromLatin1(name));
        list->setColumnCount(kColumnCount);
        list->setRootIsDecorated(false);
        list->setUniformRowHeights(true);
        list->setAllColumnsShowFocus(true);
        list->setSelectionMode(QAbstractItemView::ExtendedSelection);
        list->setSelectionBehavior(QAbstractItemView::SelectRows);
        list->setEditTriggers(QAbstractItemView::NoEditTriggers);
        list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
        list->header()->setMinimumSectionSize(0);
        QTreeWidgetItem* header = list->headerItem();
        for (int c = 0; c < kColumnCount; ++c) {
            header->setData(c, kKeyRole, qs(kColumnKeys[static_cast<std::size_t>(c)]));
            header->setText(c, QString());
            list->setColumnWidth(c, toPixels(kColumnWidthsTwips[static_cast<std::size_t>(c)]));
        }
        header->setTextAlignment(ColTheftChk, Qt::AlignCenter);
        list->header()->setStretchLastSection(false);
        list->header()->setSectionsMovable(false);
        return list;
    };
    ProjList = makeList("ProjList");
    ProjList->setItemDelegate(new RowBackgroundDelegate(ProjList));
    ProjList->header()->setSectionsClickable(true);
    ProjList->viewport()->installEventFilter(this);

    TxtRetInfo = new QPlainTextEdit(client);
    TxtRetInfo->setObjectName(QStringLiteral("TxtRetInfo"));
    TxtRetInfo->setReadOnly(true);
    QFont mono;
    mono.setFamilies({QStringLiteral("ＭＳ ゴシック"), QStringLiteral("IPAGothic"),
                      QStringLiteral("monospace")});
    mono.setPointSize(9);
    TxtRetInfo->setFont(mono);

    StatusBar = new QStatusBar(client);
    StatusBar->setObjectName(QStringLiteral("StatusBar"));
    StatusBar->setSizeGripEnabled(false);

    SortList = makeList("SortList");
    SortList->hide();

    TxtDummy = new QPlainTextEdit(client);
    TxtDummy->setObjectName(QStringLiteral("TxtDummy"));

    TimerCycle = new QTimer(this);
    TimerCycle->setObjectName(QStringLiteral("TimerCycle"));
    TimerCycle->setTimerType(Qt::PreciseTimer);

    connect(BtnAllSel, &QPushButton::clicked, this, &Main::BtnAllSel_Click);
    connect(BtnAllCan, &QPushButton::clicked, this, &Main::BtnAllCan_Click);
    connect(CmbGroup, &QComboBox::currentIndexChanged, this, [this] { CmbGroup_Click(); });
    connect(ProjList->header(), &QHeaderView::sectionClicked, this,
            [this](int section) { ProjList_ColumnClick(section); });
    connect(ProjList, &QTreeWidget::itemDoubleClicked, this, [this] { ProjList_DblClick(); });

    applyLayout();
    client->installEventFilter(this);
}

void Main::applyTexts(const MainTexts& t, bool withGroupItems)
{
    setWindowTitle(qs(t.windowTitle));
    MenuSetting->setTitle(qs(t.menuSetting));
    MenuGroupNew->setText(qs(t.menuGroupNew));
    MenuGroupExist->setText(qs(t.menuGroupExist));
    MenuProjectorNew->setText(qs(t.menuProjectorNew));
    MenuProjectorExist->setText(qs(t.menuProjectorExist));
    MenuMail->setText(qs(t.menuMail));
    MenuDeviceRange->setText(qs(t.menuDeviceRange));
    MenuEditIni->setText(qs(t.menuEditIni));
    MenuBatchPro->setTitle(qs(t.menuBatchPro));
    MenuAutoDet->setText(qs(t.menuAutoDet));
    MenuReload->setText(qs(t.menuReload));
    MenuEnd->setTitle(qs(t.menuEnd));
    MenuEndWindow->setText(qs(t.menuEndWindow));
    MenuHelp->setTitle(qs(t.menuHelp));
    MenuAbout->setText(qs(t.menuAbout));
    BtnAllSel->setText(qs(t.btnAllSel));
    BtnAllCan->setText(qs(t.btnAllCan));
    ChkMsgDisp->setText(qs(t.chkMsgDisp));
    BtnRemoCtrl->setText(qs(t.btnRemoCtrl));

    // Header texts go by column key, never by position.
    QTreeWidgetItem* header = ProjList->headerItem();
    for (int c = 0; c < kColumnCount; ++c) {
        const int col = columnByKey(ss(header->data(c, kKeyRole).toString()));
        if (col > 0)
            header->setText(c, qs(t.columns[static_cast<std::size_t>(col)]));
    }

    if (withGroupItems) {
        // Appended once per run; the schedule reader adds the groups after them.
        const QSignalBlocker block(CmbGroup);
        CmbGroup->addItem(qs(t.groupAll));
        CmbGroup->addItem(qs(t.groupUnset));
        CmbGroup->setCurrentIndex(-1);
    }
    retInfoText_ = std::string(t.retInfoHeader) + (t.retInfoHeader.empty() ? "" : "\r\n");
    TxtRetInfo->setPlainText(qs(std::string(t.retInfoHeader)) +
                             (t.retInfoHeader.empty() ? QString() : QStringLiteral("\n")));
}

void Main::SetCaptionJp()
{
    WindowTitle = std::string(platform::kProductName.view());
    applyTexts(mainTexts(0), true);
}

void Main::SetCaptionEn()
{
    WindowTitle = std::string(platform::kProductName.view());
    applyTexts(mainTexts(1), true);
}

void Main::Form_Resize()
{
    if (!vanta::state().OperateEnable)
        return;
    if (isMinimized())
        return;
    const QWidget* client = centralWidget();
    layout_ = resizeLayout(layout_, toTwips(client->width()), toTwips(client->height()));
    applyLayout();
}

void Main::applyLayout()
{
    Line1->setGeometry(toPixels(kLine1Left), 0, toPixels(layout_.line1Right - kLine1Left), 2);
    ProjList->setGeometry(toRect(layout_.projList));
    TxtRetInfo->setGeometry(toRect(layout_.txtRetInfo));
    TxtDummy->setGeometry(toRect(layout_.txtDummy));
    StatusBar->setGeometry(toRect(layout_.statusBar));
}

bool Main::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == centralWidget() && event->type() == QEvent::Resize) {
        Form_Resize();
    } else if (ProjList && watched == ProjList->viewport()) {
        if (event->type() == QEvent::MouseButtonRelease) {
            auto* me = static_cast<QMouseEvent*>(event);
            if (me->button() == Qt::LeftButton) {
                // Let the list finish its own selection first.
                QTimer::singleShot(0, this, [this] { ProjList_Click(); });
            } else if (me->button() == Qt::RightButton && vanta::state().OperateEnable) {
                vanta::state().PopupMenuOpen = true;
                emit listContextMenuRequested(me->globalPosition().toPoint());
            }
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

void Main::showMessage(std::string_view text)
{
    vanta::showMessageBox(std::string(text), vanta::kMbOk, std::string(platform::kProductName.view()));
}

// ============================================================================
// vanta::MainWindowLink
// ============================================================================

void Main::setBusyPointer(bool busy)
{
    if (busy == busy_)
        return;
    busy_ = busy;
    if (busy)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
}

void Main::setCycleTimerEnabled(bool enabled)
{
    if (enabled)
        TimerCycle->start();
    else
        TimerCycle->stop();
}

void Main::setCycleTimerInterval(int milliseconds)
{
    TimerCycle->setInterval(milliseconds);
}

void Main::setExitEnabled(bool enabled)
{
    BtnExit->setEnabled(enabled);
}

void Main::setStatusText(const std::string& text)
{
    StatusBar->showMessage(qs(text));
}

void Main::processPendingEvents()
{
    QCoreApplication::processEvents();
}

std::string Main::groupFilterItem(int index) const
{
    if (index < 0 || index >= CmbGroup->count())
        return {};
    return ss(CmbGroup->itemText(index));
}

void Main::appendErrorWindowText(const std::string& text)
{
    retInfoText_ += text;
    QString shown = qs(text);
    shown.remove(QLatin1Char('\r'));
    QTextCursor cursor = TxtRetInfo->textCursor();
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(shown);
    TxtRetInfo->setTextCursor(cursor);
}

// ============================================================================
// Projector list and group filter
// ============================================================================

int Main::filterIndex() const
{
    return CmbGroup->currentIndex();
}

std::string Main::filterText() const
{
    const int index = CmbGroup->currentIndex();
    if (index == 1 || index < 0)
        return {}; // "Group unsetting", or no entry: the empty group
    return ss(CmbGroup->itemText(index));
}

std::string Main::GetStateText(int kind, int row)
{
    if (!validRow(row))
        return "***";
    const vanta::ProjInfo& info = vanta::state().ProjInfoTbl[static_cast<std::size_t>(row)];
    return mainwin::GetStateText(kind, info.cur, info.prev);
}

int Main::GetLampChkListIndex(int kind, int number) const
{
    if (number == -1 || kind < 0 || kind >= vanta::kLampChkGroups)
        return -1;
    return vanta::GetLampChkListIndex(kind, number);
}

bool Main::lampWarningAny(int row) const
{
    const auto& list = vanta::state().LampChkList;
    for (int k = 0; k < vanta::kLampChkGroups; ++k) {
        const int slot = GetLampChkListIndex(k, row);
        if (slot >= 0 && list[static_cast<std::size_t>(k)].cur.code[slot] == ST_LAMP_WARNING)
            return true;
    }
    return false;
}

void Main::addRow(const std::vector<std::string>& f, int row, bool failedCounts)
{
    if (!validRow(row))
        throw std::out_of_range("row");
    const std::optional<long> theft = numericValue(f.at(filefields::kProjTheftFlag));
    if (!theft)
        throw std::invalid_argument("theft-check flag is not a number");
    vanta::ProjInfo& info = vanta::state().ProjInfoTbl[static_cast<std::size_t>(row)];
    const int lang = vanta::settings().LangKind;

    auto* item = new QTreeWidgetItem;
    item->setText(ColTheftChk, *theft == 1 ? QStringLiteral("X") : QString());
    item->setTextAlignment(ColTheftChk, Qt::AlignCenter);
    item->setText(ColNo, QString::number(ProjList->topLevelItemCount() + 1));
    item->setText(ColProj, qs(f.at(filefields::kProjName)));
    item->setText(ColMac, qs(f.at(filefields::kProjMac)));
    item->setText(ColIp, qs(f.at(filefields::kProjIp)));
    item->setText(ColPower, qs(mainwin::GetStateText(CMD_POWER_STATUS, info.cur, info.prev)));
    item->setText(ColInput, qs(mainwin::GetStateText(CMD_INPUT_STATUS, info.cur, info.prev)));
    item->setText(ColMute, qs(mainwin::GetStateText(CMD_MUTE_STATUS, info.cur, info.prev)));
    item->setText(ColLamp, qs(lampText(info.cur.lampTime, lang)));
    item->setText(ColMail, qs(mailText(f.at(filefields::kProjMailFlag))));
    item->setText(ColGroup, qs(f.at(filefields::kProjGroup)));
    ProjList->addTopLevelItem(item);
    item->setSelected(false);

    const ColourPair pair = rebuildColours(info.cur, *theft == 1,
                                           vanta::state().MuteNotReady, lampWarningAny(row),
                                           failedCounts);
    info.cur.lineColor = pair.text;
    changeListLineColor(item, pair.text, pair.background);
}

void Main::addFilteredRows(bool failedCounts)
{
    const int index = filterIndex();
    const std::string text = filterText();
    forEachProjectorLine([&](int row, const std::vector<std::string>& fields) {
        if (passesFilter(index, text, fields.at(filefields::kProjGroup)))
            addRow(fields, row, failedCounts);
        return true;
    });
}

void Main::DispProjList()
{
    if (!vanta::FileExists(vanta::kProjSettingFile))
        return;
    try {
        addFilteredRows(false);
    } catch (const std::exception&) {
        ProjList->viewport()->update();
        showMessage(errorText(vanta::settings().LangKind));
        return;
    }
    ProjList->viewport()->update();
}

void Main::RefreshProjList()
{
    ProjList->clear();
    DispProjList();
}

void Main::CmbGroup_Click()
{
    vanta::ConsoleState& st = vanta::state();
    if (!st.OperateEnable)
        return;
    if (!vanta::FileExists(vanta::kProjSettingFile))
        return;
    ProjList->clear();
    try {
        addFilteredRows(true);
    } catch (const std::exception&) {
        ProjList->viewport()->update();
        return;
    }

    if (st.ReDispTopIndex > 0) {
        if (ProjList->topLevelItemCount() < st.ReDispTopIndex) {
            ProjList->viewport()->update();
            return; // both requests wait for the next rebuild
        }
        QTreeWidgetItem* ref = ProjList->topLevelItem(st.ReDispTopIndex - 1);
        const int height = ProjList->visualItemRect(ref).height() > 0
                               ? ProjList->visualItemRect(ref).height()
                               : ProjList->sizeHintForRow(0);
        st.ReDispScrollPos = height * st.ReDispTopIndex;
        const int pos = st.ReDispScrollPos;
        // Scrolled once the new rows are laid out, like a posted scroll message.
        QTimer::singleShot(0, ProjList, [list = ProjList, pos] {
            list->verticalScrollBar()->setValue(pos);
        });
        st.ReDispTopIndex = 0;
    }
    if (st.ReDispSelIndex > 0) {
        if (QTreeWidgetItem* sel = ProjList->topLevelItem(st.ReDispSelIndex - 1)) {
            sel->setSelected(true);
            st.ReDispSelIndex = 0;
        }
    }
    ProjList->viewport()->update();
}

std::vector<std::string> Main::rowMacs() const
{
    std::vector<std::string> macs;
    const int n = ProjList->topLevelItemCount();
    macs.reserve(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i)
        macs.push_back(ss(ProjList->topLevelItem(i)->text(ColMac)));
    return macs;
}

void Main::changeListLineColor(QTreeWidgetItem* item, Colour foreColor, Colour bkColor)
{
    const int index = ProjList->indexOfTopLevelItem(item);
    if (index < 0)
        throw std::out_of_range("row not in the list");
    const QBrush brush(toQColor(foreColor));
    for (int c = 1; c < kColumnCount; ++c) {
        item->setForeground(c, brush);
        QFont font = item->font(c);
        font.setBold(true);
        item->setFont(c, font);
    }
    if (bkColor == kKeepBackground)
        markRowBackground(index + 1);
    else
        setRowBackground(rowMacs(), index + 1, bkColor);
}

Colour Main::rowTextColour(int position) const
{
    const QTreeWidgetItem* item = ProjList->topLevelItem(position - 1);
    if (!item)
        return kBlack;
    const QBrush brush = item->foreground(ColNo);
    return brush.style() == Qt::NoBrush ? kBlack : fromQColor(brush.color());
}

Colour Main::rowBackground(int position) const
{
    const QTreeWidgetItem* item = ProjList->topLevelItem(position - 1);
    if (!item)
        return kWhite;
    return rowBackgroundFor(ss(item->text(ColMac)), ProjList->topLevelItemCount());
}

std::string Main::cellText(int position, int column) const
{
    const QTreeWidgetItem* item = ProjList->topLevelItem(position - 1);
    return item ? ss(item->text(column)) : std::string();
}

int Main::rowCount() const
{
    return ProjList->topLevelItemCount();
}

// ============================================================================
// Status cells
// ============================================================================

void Main::DispStateProjList(int row, int xportIndex, int kind)
{
    if (ProjList->topLevelItemCount() == 0)
        return;
    std::string group;
    if (vanta::GetProjGroupName(row, group))
        return;
    if (filterIndex() != 0 && group != filterText())
        return;
    try {
        const vanta::ConsoleState& st = vanta::state();
        if (xportIndex < 0 || xportIndex >= BW_MAX_DEVICES || !validRow(row))
            throw std::out_of_range("device index");
        const char* rawMac = st.xportInfo.entries[xportIndex].mac;
        std::string mac(rawMac, strnlen(rawMac, BW_MAC_FIELD));
        while (!mac.empty() && mac.back() == ' ')
            mac.pop_back();
        // The projector's own row, by MAC. No row means the projector is not
        // shown; its status is never written into some other row.
        QTreeWidgetItem* item = nullptr;
        for (int i = 0; i < ProjList->topLevelItemCount() && !item; ++i) {
            if (ss(ProjList->topLevelItem(i)->text(ColMac)) == mac)
                item = ProjList->topLevelItem(i);
        }
        if (!item)
            return;

        vanta::ProjInfo& info = vanta::state().ProjInfoTbl[static_cast<std::size_t>(row)];
        const vanta::ProjState& cur = info.cur;
        const int column = stateCellColumn(kind);
        if (const auto text = stateCellText(kind, cur, vanta::settings().LangKind); text && column > 0)
            item->setText(column, qs(*text));

        std::array<bool, 4> warnings{};
        for (int k = 0; k < vanta::kLampChkGroups; ++k) {
            const int slot = GetLampChkListIndex(k, row);
            warnings[static_cast<std::size_t>(k)] =
                slot >= 0 && st.LampChkList[static_cast<std::size_t>(k)].cur.code[slot] == ST_LAMP_WARNING;
        }
        const bool theftOn = !item->text(ColTheftChk).isEmpty();
        const ColourPair pair = statusColours(kind, cur, warnings, st.MuteNotReady, theftOn);
        info.cur.lineColor = pair.text;
        changeListLineColor(item, pair.text, pair.background);
        ProjList->viewport()->update();
    } catch (const std::exception&) {
        showMessage(errorText(vanta::settings().LangKind));
    }
}

// ============================================================================
// Selection and device lists
// ============================================================================

std::vector<std::string> Main::selectedMacs() const
{
    std::vector<std::string> macs;
    for (int i = 0; i < ProjList->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* item = ProjList->topLevelItem(i);
        if (item->isSelected())
            macs.push_back(ss(item->text(ColMac)));
    }
    return macs;
}

bool Main::ChkSelectProjList()
{
    return mainwin::ChkSelectProjList(selectedMacs());
}

bool Main::SetAllProjInfo()
{
    return mainwin::SetAllProjInfo();
}

void Main::SetGroupProjInfo(const vanta::GroupScheInfo& group)
{
    mainwin::SetGroupProjInfo(group);
}

void Main::BtnAllSel_Click()
{
    if (!vanta::state().OperateEnable)
        return;
    ProjList->setFocus();
    for (int p = ProjList->topLevelItemCount(); p >= 1; --p)
        ProjList->topLevelItem(p - 1)->setSelected(true);
}

void Main::BtnAllCan_Click()
{
    if (!vanta::state().OperateEnable)
        return;
    ProjList->setFocus();
    for (int p = ProjList->topLevelItemCount(); p >= 1; --p) {
        QTreeWidgetItem* item = ProjList->topLevelItem(p - 1);
        if (p == 1)
            ProjList->setCurrentItem(item, 0, QItemSelectionModel::NoUpdate);
        item->setSelected(false);
    }
}

void Main::ProjList_Click()
{
    if (!vanta::state().OperateEnable)
        return;
    for (int i = 0; i < ProjList->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = ProjList->topLevelItem(i);
        if (item->isSelected()) {
            item->setSelected(true);
            return;
        }
        item->setSelected(false);
    }
}

void Main::ProjList_DblClick()
{
    if (!vanta::state().OperateEnable)
        return;
    if (ProjList->topLevelItemCount() == 0)
        return;
    if (!ChkSelectProjList())
        emit remoteControllerRequested();
    else
        showMessage(selectProjectorText(vanta::settings().LangKind));
}

// ============================================================================
// Sorting
// ============================================================================

void Main::setBuiltinSorting(bool on, int column, bool ascending)
{
    QHeaderView* header = ProjList->header();
    builtinSorting_ = on;
    if (on) {
        builtinColumn_ = column;
        builtinAscending_ = ascending;
        const Qt::SortOrder order = ascending ? Qt::AscendingOrder : Qt::DescendingOrder;
        header->setSortIndicator(column, order);
        if (!ProjList->isSortingEnabled()) {
            ProjList->setSortingEnabled(true);
            // Header clicks go through ProjList_ColumnClick only, which keeps
            // each column's own direction and ignores clicks while busy.
            QObject::disconnect(header, &QHeaderView::sortIndicatorChanged, ProjList,
                                &QTreeView::sortByColumn);
        }
        ProjList->sortByColumn(column, order);
    } else {
        ProjList->setSortingEnabled(false);
        header->setSortIndicatorShown(false);
    }
    header->setSectionsClickable(true);
}

void Main::ProjList_ColumnClick(int column)
{
    QHeaderView* header = ProjList->header();
    vanta::ConsoleState& st = vanta::state();
    // The header flips its indicator by itself on a click; put back the one
    // that matches the list's real order.
    if (builtinSorting_)
        header->setSortIndicator(builtinColumn_,
                                 builtinAscending_ ? Qt::AscendingOrder : Qt::DescendingOrder);
    if (!st.OperateEnable || column < 0 || column >= kColumnCount)
        return;
    bool& flag = st.SortAscFlag[static_cast<std::size_t>(column)];
    switch (column) {
    case ColInput:
    case ColNo:
    case ColIp: {
        setBuiltinSorting(false);
        const bool ascending = flag;
        flag = !flag;
        runOwnOrder(column, ascending);
        break;
    }
    case ColTheftChk:
    case ColProj:
    case ColPower:
    case ColMute:
    case ColLamp:
    case ColMail:
    case ColGroup: {
        const bool ascending = flag;
        flag = !flag;
        setBuiltinSorting(true, column, ascending);
        break;
    }
    default:
        setBuiltinSorting(false);
        break;
    }
}

QTreeWidgetItem* Main::readdRow(const std::array<std::string, 12>& cells, Colour colour)
{
    auto* item = new QTreeWidgetItem;
    for (int c = 1; c < kColumnCount; ++c)
        item->setText(c, qs(cells[static_cast<std::size_t>(c)]));
    item->setTextAlignment(ColTheftChk, Qt::AlignCenter);
    ProjList->addTopLevelItem(item);
    changeListLineColor(item, colour, kKeepBackground);
    return item;
}

void Main::runOwnOrder(int column, bool ascending)
{
    const int lang = vanta::settings().LangKind;
    const int n = ProjList->topLevelItemCount();
    const bool ipOrderRuns = column == ColIp;
    if (ipOrderRuns)
        setBusyPointer(true);

    // Copy out, into the hidden scratch list as well.
    std::vector<std::array<std::string, 12>> rows(static_cast<std::size_t>(n));
    std::vector<Colour> colours(static_cast<std::size_t>(n));
    std::vector<SortKey> keys(static_cast<std::size_t>(n));
    SortList->clear();
    for (int i = 0; i < n; ++i) {
        const QTreeWidgetItem* item = ProjList->topLevelItem(i);
        auto* copy = new QTreeWidgetItem;
        for (int c = 1; c < kColumnCount; ++c) {
            rows[static_cast<std::size_t>(i)][static_cast<std::size_t>(c)] = ss(item->text(c));
            copy->setText(c, item->text(c));
        }
        colours[static_cast<std::size_t>(i)] = rowTextColour(i + 1);
        copy->setForeground(ColNo, QBrush(toQColor(colours[static_cast<std::size_t>(i)])));
        SortList->addTopLevelItem(copy);
        keys[static_cast<std::size_t>(i)] = {rows[static_cast<std::size_t>(i)][ColNo],
                                             rows[static_cast<std::size_t>(i)][ColIp],
                                             rows[static_cast<std::size_t>(i)][ColInput]};
    }

    SortResult result;
    if (column == ColInput)
        result = {SortError::None, inputOrder(keys, ascending)};
    else if (column == ColNo)
        result = noOrder(keys, ascending);
    else
        result = ipOrder(keys, ascending);

    if (result.error != SortError::None) {
        // Refused before anything moved: the list keeps every row.
        if (ipOrderRuns)
            setBusyPointer(false);
        showMessage(result.error == SortError::DuplicateIp ? duplicateIpSortText(lang)
                                                           : errorText(lang));
        return;
    }

    // Each row's own projector (by its MAC), for the stored text colours.
    std::unordered_map<std::string, int> rowOfMac;
    if (column != ColIp && vanta::FileExists(vanta::kProjSettingFile)) {
        try {
            forEachProjectorLine([&](int r, const std::vector<std::string>& fields) {
                if (fields.size() > filefields::kProjMac)
                    rowOfMac.emplace(fields[filefields::kProjMac], r);
                return true;
            });
        } catch (const std::exception&) {
            // Rows not found keep their stored colours; the order itself goes on.
        }
    }
    const auto ownRow = [&](const std::array<std::string, 12>& cells) {
        const auto it = rowOfMac.find(cells[ColMac]);
        return it == rowOfMac.end() ? -1 : it->second;
    };

    ProjList->clear();
    auto& tbl = vanta::state().ProjInfoTbl;
    for (int index : result.order) {
        const auto& cells = rows[static_cast<std::size_t>(index)];
        Colour colour = colours[static_cast<std::size_t>(index)];
        if (column == ColNo) {
            if (const int r = ownRow(cells); validRow(r))
                tbl[static_cast<std::size_t>(r)].cur.lineColor = colour;
        }
        readdRow(cells, colour);
    }
    if (column == ColInput) {
        // The stored text colours of the projectors shown follow their states.
        for (const auto& cells : rows) {
            const int r = ownRow(cells);
            if (!validRow(r))
                continue;
            vanta::ProjState& cur = tbl[static_cast<std::size_t>(r)].cur;
            const auto any = [&](int code) {
                return cur.power == code || cur.input == code || cur.mute == code;
            };
            if (any(ST_NO_ANSWER))
                cur.lineColor = kWhite;
            else if (any(ST_FAILED))
                cur.lineColor = kRed;
        }
    }
    ProjList->viewport()->update();
    if (ipOrderRuns)
        setBusyPointer(false);
}

} // namespace mainwin
