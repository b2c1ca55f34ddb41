/*
 * Main is the console's main window. It builds the menus and controls, places them from twip
 * rectangles, shows the design-time texts until SetCaptionJp or SetCaptionEn runs, and registers
 * itself as the main-window link. An event filter on the client area and on the list viewport
 * turns resizes into Form_Resize and mouse releases into list clicks or context-menu requests.
 * Most list calls forward to the ProjectorList in list_. The rebuilds read the current group
 * filter from CmbGroup through groupFilter(). Commands are wired by enum through actionOf and
 * buttonOf, and most handlers do nothing until state().OperateEnable is set.
 */
#include "console/main/main_window.h"

#include "console/core/console_state.h"
#include "console/core/files/csv.h"
#include "console/core/files/data_files.h"
#include "console/core/files/file_entries.h"
#include "console/core/files/settings.h"
#include "console/core/texts.h"
#include "console/main/device_lists.h"
#include "console/widgets/qt_text.h"
#include "platform/product.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFrame>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QStyleOptionButton>
#include <QStylePainter>
#include <QTimer>
#include <QTreeWidget>

#include <stdexcept>

namespace vanta {

namespace {

// Each field is rounded on its own, so the right edge in pixels can differ from toPixels(left +
// width). For example, left 8 and width 8 give 1 and 1 pixel, while their sum of 16 twips gives 1.
QRect toRect(const TwipRect& r)
{
    return {toPixels(r.left), toPixels(r.top), toPixels(r.width), toPixels(r.height)};
}

// A check box whose caption wraps onto a second line when it is wider than the
// box, as the error-window switch's English caption is.
class WrapCheckBox final : public QCheckBox {
public:
    using QCheckBox::QCheckBox;

protected:
    // The box is drawn with an emptied caption so the style paints only the indicator. The saved
    // caption is then drawn by hand, word-wrapped, in the space to the right of the indicator with
    // a 4-pixel gap.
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
        // The caption colour follows the enabled state, so a disabled switch shows its text in the
        // disabled colour.
        painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
        painter.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap, caption);
    }
    // The whole widget takes clicks, the wrapped caption included, not only the area the style
    // would report.
    bool hitButton(const QPoint& pos) const override { return rect().contains(pos); }
};

} // namespace

// ============================================================================
// Construction, texts and layout
// ============================================================================

Main::Main(QWidget* parent) : QMainWindow(parent)
{
    // buildMenus and buildControls must run before applyTexts, which sets texts on the menus,
    // buttons and list_ that those two create.
    buildMenus();
    buildControls();
    applyTexts(designTimeTexts(), false);
    // The height of the menu bar is added so the client area, not the whole window, gets the
    // design size. 13725 by 8415 twips round to 915 by 561 pixels.
    resize(toPixels(kDesignWidth), toPixels(kDesignHeight) + menuBar()->sizeHint().height());
    setMainWindowLink(this);
}

Main::~Main()
{
    // The link is cleared only if it still points at this window, so a Main that replaced it keeps
    // its registration.
    if (&mainWindow() == this)
        setMainWindowLink(nullptr);
    // busy_ true means setBusyPointer pushed exactly one override cursor, and this call pops it.
    if (busy_)
        QApplication::restoreOverrideCursor();
}

void Main::buildMenus()
{
    QMenuBar* bar = menuBar();
    // Titles stay empty here; applyTexts fills them. The object names identify each menu and
    // action by name.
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
    // The combo box is placed 2 pixels above its design rectangle and made 6 pixels taller.
    CmbGroup->setGeometry(toRect(kCmbGroupRect).adjusted(0, -2, 0, 4));

    BtnAllSel = button("BtnAllSel", kBtnAllSelRect, "");
    BtnAllCan = button("BtnAllCan", kBtnAllCanRect, "");
    ChkMsgDisp = new WrapCheckBox(client);
    ChkMsgDisp->setObjectName(QStringLiteral("ChkMsgDisp"));
    ChkMsgDisp->setGeometry(toRect(kChkMsgDispRect));
    ChkMsgDisp->setFont(small);
    BtnRemoCtrl = button("BtnRemoCtrl", kBtnRemoCtrlRect, "");

    // The list reports its busy state through this callback, so the wait cursor always goes
    // through setBusyPointer's single push and pop.
    list_ = std::make_unique<ProjectorList>(client, [this](bool busy) { setBusyPointer(busy); });
    // Mouse releases on rows arrive at the viewport, not at the view, so the filter is installed
    // there.
    list_->view()->viewport()->installEventFilter(this);

    TxtRetInfo = new QPlainTextEdit(client);
    TxtRetInfo->setObjectName(QStringLiteral("TxtRetInfo"));
    TxtRetInfo->setReadOnly(true);
    QFont mono;
    // Qt tries the families in order and uses the first one present.
    mono.setFamilies({QStringLiteral("ＭＳ ゴシック"), QStringLiteral("IPAGothic"), QStringLiteral("monospace")});
    mono.setPointSize(9);
    TxtRetInfo->setFont(mono);

    StatusBar = new QStatusBar(client);
    StatusBar->setObjectName(QStringLiteral("StatusBar"));
    StatusBar->setSizeGripEnabled(false);

    TxtDummy = new QPlainTextEdit(client);
    TxtDummy->setObjectName(QStringLiteral("TxtDummy"));

    // The timer gets its interval and handler later, from setCycleTimerInterval and
    // connectCycleTimer, and setCycleTimerEnabled starts and stops it.
    TimerCycle = new QTimer(this);
    TimerCycle->setObjectName(QStringLiteral("TimerCycle"));
    TimerCycle->setTimerType(Qt::PreciseTimer);

    connect(BtnAllSel, &QPushButton::clicked, this, &Main::BtnAllSel_Click);
    connect(BtnAllCan, &QPushButton::clicked, this, &Main::BtnAllCan_Click);
    // Every index change, whether from the user or from code, rebuilds the list through
    // CmbGroup_Click unless a QSignalBlocker is active, as it is in the group-item methods below.
    connect(CmbGroup, &QComboBox::currentIndexChanged, this, [this] { CmbGroup_Click(); });
    connect(list_->view(), &QTreeWidget::itemDoubleClicked, this, [this] { ProjList_DblClick(); });

    // layout_ starts at the design layout. The client filter is installed last, so from then on
    // each resize of the client area reaches Form_Resize.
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

    list_->setHeaderTexts(t.columns);

    if (withGroupItems) {
        // Appended once per run; the schedule reader adds the groups after them.
        const QSignalBlocker block(CmbGroup);
        CmbGroup->addItem(qs(t.groupAll));
        CmbGroup->addItem(qs(t.groupUnset));
        // With index -1 no entry is selected, and groupFilter reads that as the empty group.
        CmbGroup->setCurrentIndex(-1);
    }
    // retInfoText_ restarts from the header with CR LF line ends, while the widget gets a plain
    // LF. appendErrorWindowText keeps the two in step in the same way.
    retInfoText_ = std::string(t.retInfoHeader) + (t.retInfoHeader.empty() ? "" : "\r\n");
    TxtRetInfo->setPlainText(qs(std::string(t.retInfoHeader)) +
                             (t.retInfoHeader.empty() ? QString() : QStringLiteral("\n")));
    // A screen reader names the error window, and the empty box at its place,
    // by the window's header line.
    if (!t.retInfoHeader.empty()) {
        TxtRetInfo->setAccessibleName(qs(std::string(t.retInfoHeader)));
        TxtDummy->setAccessibleName(TxtRetInfo->accessibleName());
    }
}

void Main::SetCaptionJp()
{
    windowTitle_ = std::string(platform::kProductName.view());
    // Passing true appends the two fixed group items, so this or SetCaptionEn should run only once
    // per run.
    applyTexts(mainTexts(0), true);
}

void Main::SetCaptionEn()
{
    windowTitle_ = std::string(platform::kProductName.view());
    applyTexts(mainTexts(1), true);
}

void Main::Form_Resize()
{
    // Resizes are ignored until operation is enabled, and also while the window is minimized.
    if (!state().OperateEnable)
        return;
    if (isMinimized())
        return;
    const QWidget* client = centralWidget();
    // The new layout starts from the previous one, so a control that a failing step skips keeps
    // its last size. Example: a client of 900 by 600 pixels is 13500 by 9000 twips. The list
    // becomes 13285 by 5985, and the error window starts at 7365 with a height of 1335.
    layout_ = resizeLayout(layout_, toTwips(client->width()), toTwips(client->height()));
    applyLayout();
}

void Main::applyLayout()
{
    // Line1 is 2 pixels tall and runs from kLine1Left to the line1Right that the layout computed.
    // Only this line and the four controls below follow the window's size.
    Line1->setGeometry(toPixels(kLine1Left), 0, toPixels(layout_.line1Right - kLine1Left), 2);
    list_->view()->setGeometry(toRect(layout_.projList));
    TxtRetInfo->setGeometry(toRect(layout_.txtRetInfo));
    TxtDummy->setGeometry(toRect(layout_.txtDummy));
    StatusBar->setGeometry(toRect(layout_.statusBar));
}

bool Main::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == centralWidget() && event->type() == QEvent::Resize) {
        Form_Resize();
    } else if (list_ && watched == list_->view()->viewport()) {
        if (event->type() == QEvent::MouseButtonRelease) {
            auto* me = static_cast<QMouseEvent*>(event);
            if (me->button() == Qt::LeftButton) {
                // Let the list finish its own selection first.
                QTimer::singleShot(0, this, [this] { ProjList_Click(); });
            } else if (me->button() == Qt::RightButton && state().OperateEnable) {
                // The flag is set before the emit, so a handler connected to the signal already
                // sees the popup as open.
                state().PopupMenuOpen = true;
                emit listContextMenuRequested(me->globalPosition().toPoint());
            }
        }
    }
    // The event is always passed on: the filter only watches and never consumes.
    return QMainWindow::eventFilter(watched, event);
}

void Main::showMessage(std::string_view text)
{
    // Every message from this window has an OK button and the product name as its title.
    showMessageBox(std::string(text), kMbOk, std::string(platform::kProductName.view()));
}

// ============================================================================
// MainWindowLink
// ============================================================================

void Main::setBusyPointer(bool busy)
{
    // A call with the same value as before is dropped, so this window keeps at most one entry on
    // Qt's override-cursor stack.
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
    // start() uses the interval last set through setCycleTimerInterval.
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

void Main::appendErrorWindowText(const std::string& text)
{
    // retInfoText_ keeps the text as given, CR included. The widget gets it with every CR removed,
    // so a CR LF pair shows as one line break.
    retInfoText_ += text;
    QString shown = qs(text);
    shown.remove(QLatin1Char('\r'));
    // The text goes in at the end wherever the user's cursor was. The cursor is then left at the
    // end so the view follows the new text.
    QTextCursor cursor = TxtRetInfo->textCursor();
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(shown);
    TxtRetInfo->setTextCursor(cursor);
}

// ============================================================================
// Commands
// ============================================================================

QAction* Main::actionOf(Command command) const
{
    switch (command) {
    case Command::MenuGroupNew: return MenuGroupNew;
    case Command::MenuGroupExist: return MenuGroupExist;
    case Command::MenuProjectorNew: return MenuProjectorNew;
    case Command::MenuProjectorExist: return MenuProjectorExist;
    case Command::MenuMail: return MenuMail;
    case Command::MenuDeviceRange: return MenuDeviceRange;
    case Command::MenuEditIni: return MenuEditIni;
    case Command::MenuAutoDet: return MenuAutoDet;
    case Command::MenuReload: return MenuReload;
    case Command::MenuEndWindow: return MenuEndWindow;
    case Command::MenuAbout: return MenuAbout;
    // Button commands give nullptr here, so callers go on to try buttonOf.
    default: return nullptr;
    }
}

QAbstractButton* Main::buttonOf(Command command) const
{
    switch (command) {
    case Command::BtnTelnet: return BtnTelnet;
    case Command::BtnLumerix: return BtnLumerix;
    case Command::BtnAssignIP: return BtnAssignIP;
    case Command::BtnOvertext: return BtnOvertext;
    case Command::BtnExit: return BtnExit;
    case Command::BtnRemoCtrl: return BtnRemoCtrl;
    case Command::ChkMsgDisp: return ChkMsgDisp;
    default: return nullptr;
    }
}

void Main::connectCommand(Command command, std::function<void()> handler)
{
    // An action takes the handler before any button is looked up. A command found in neither table
    // gets no connection.
    if (QAction* action = actionOf(command))
        connect(action, &QAction::triggered, this, [handler = std::move(handler)] { handler(); });
    else if (QAbstractButton* button = buttonOf(command))
        connect(button, &QAbstractButton::clicked, this, [handler = std::move(handler)] { handler(); });
}

void Main::setCommandEnabled(Command command, bool enabled)
{
    if (QAction* action = actionOf(command))
        action->setEnabled(enabled);
    else if (QAbstractButton* button = buttonOf(command))
        button->setEnabled(enabled);
}

bool Main::commandEnabled(Command command) const
{
    if (const QAction* action = actionOf(command))
        return action->isEnabled();
    if (const QAbstractButton* button = buttonOf(command))
        return button->isEnabled();
    // This returns false for a command that has no widget.
    return false;
}

void Main::connectCycleTimer(std::function<void()> handler)
{
    connect(TimerCycle, &QTimer::timeout, this, [handler = std::move(handler)] { handler(); });
}

// ============================================================================
// Group filter
// ============================================================================

int Main::groupFilterCount() const
{
    return CmbGroup->count();
}

int Main::groupFilterIndex() const
{
    return CmbGroup->currentIndex();
}

std::string Main::groupFilterItem(int index) const
{
    // An index out of range gives an empty string, not an error.
    if (index < 0 || index >= CmbGroup->count())
        return {};
    return ss(CmbGroup->itemText(index));
}

void Main::addGroupFilterItem(const std::string& text)
{
    // The selection is saved and restored with signals blocked, so adding an item neither rebuilds
    // the list nor changes the filter.
    const int selected = CmbGroup->currentIndex();
    const QSignalBlocker block(CmbGroup);
    CmbGroup->addItem(qs(text));
    // An empty box selects its first new entry by itself; the filter does not.
    CmbGroup->setCurrentIndex(selected);
}

void Main::replaceGroupFilterItem(int index, const std::string& text)
{
    if (index < 0 || index >= CmbGroup->count())
        return;
    const QSignalBlocker block(CmbGroup);
    CmbGroup->setItemText(index, qs(text));
}

void Main::removeGroupFilterItem(int index)
{
    if (index < 0 || index >= CmbGroup->count())
        return;
    // Removing the selected item leaves no entry selected. With signals blocked this rebuilds
    // nothing; the caller must trigger a rebuild, for example through selectGroupFilter.
    const int selected = CmbGroup->currentIndex();
    const QSignalBlocker block(CmbGroup);
    CmbGroup->removeItem(index);
    if (selected == index)
        CmbGroup->setCurrentIndex(-1);
}

void Main::selectGroupFilter(int index)
{
    // Signals are not blocked here, so a real change rebuilds the list through CmbGroup_Click.
    CmbGroup->setCurrentIndex(index);
}

GroupFilter Main::groupFilter() const
{
    GroupFilter filter;
    // Index 0 also takes its item text, but passesFilter ignores the text for index 0. For
    // example, index 3 holding a group name gives that name, while index 1 and index -1 give an
    // empty text.
    filter.index = CmbGroup->currentIndex();
    // "Group unsetting", or no entry: the empty group.
    if (filter.index != 1 && filter.index >= 0)
        filter.text = ss(CmbGroup->itemText(filter.index));
    return filter;
}

void Main::CmbGroup_Click()
{
    if (!state().OperateEnable)
        return;
    // Without the projector settings file the list is left as it is, not cleared.
    if (!fileExists(kProjSettingFile))
        return;
    // The rows are cleared first because addFilteredRows only appends.
    list_->clearRows();
    try {
        list_->addFilteredRows(groupFilter(), true);
    } catch (const std::exception&) {
        // Silent, unlike the start-up list: this rebuild follows every change
        // another window makes, and the rows read so far stay shown.
        list_->repaint();
        return;
    }
    // The redisplay runs only after a complete rebuild. A failed read returns before it.
    list_->applyRedisplay();
    list_->repaint();
}

// ============================================================================
// Projector list
// ============================================================================

void Main::DispProjList()
{
    // DispProjList appends to whatever rows are already there; RefreshProjList clears them first.
    if (!fileExists(kProjSettingFile))
        return;
    try {
        list_->addFilteredRows(groupFilter(), false);
    } catch (const std::exception&) {
        list_->repaint();
        // A file that cannot be read at all is named as the start-up's other
        // steps name it, and once with them.
        DataFileResult failed;
        // A file whose bytes can be read is reported as having a damaged line, and one that cannot
        // be read as unreadable.
        failed.why = readFileBytes(kProjSettingFile) ? DataFileWhy::DamagedLine : DataFileWhy::Unreadable;
        showStartOrSearchRewriteFailure(failed);
        return;
    }
    list_->repaint();
}

void Main::RefreshProjList()
{
    list_->clearRows();
    DispProjList();
}

int Main::rowCount() const
{
    return list_->rowCount();
}
ListRow Main::row(int position) const
{
    return list_->row(position);
}
std::string Main::cellText(int position, int column) const
{
    return list_->cellText(position, column);
}
int Main::appendRow(const ListRow& cells)
{
    return list_->appendRow(cells);
}
void Main::clearRows()
{
    list_->clearRows();
}

void Main::changeListLineColor(int position, Colour foreColor, Colour bkColor)
{
    list_->changeListLineColor(position, foreColor, bkColor);
}

Colour Main::rowTextColour(int position) const
{
    return list_->rowTextColour(position);
}
Colour Main::rowBackground(int position) const
{
    return list_->rowBackground(position);
}
bool Main::isRowSelected(int position) const
{
    return list_->isRowSelected(position);
}
void Main::setRowSelected(int position, bool selected)
{
    list_->setRowSelected(position, selected);
}
std::vector<int> Main::selectedRows() const
{
    return list_->selectedRows();
}
std::vector<std::string> Main::selectedMacs() const
{
    return list_->selectedMacs();
}
int Main::listScrollPosition() const
{
    return list_->scrollPosition();
}

int Main::ReDispTopIndex() const
{
    return state().ReDispTopIndex;
}
void Main::setReDispTopIndex(int rows)
{
    // The shared state stores the value as std::int16_t.
    state().ReDispTopIndex = static_cast<std::int16_t>(rows);
}
int Main::ReDispSelIndex() const
{
    return state().ReDispSelIndex;
}
void Main::setReDispSelIndex(int position)
{
    state().ReDispSelIndex = static_cast<std::int16_t>(position);
}

void Main::copyRowsToSortList()
{
    list_->copyRowsToSortList();
}
int Main::sortListRowCount() const
{
    return list_->sortListRowCount();
}
ListRow Main::sortListRow(int position) const
{
    return list_->sortListRow(position);
}
void Main::ProjList_ColumnClick(int column)
{
    list_->ProjList_ColumnClick(column);
}

void Main::DispStateProjList(int row, int xportIndex, int kind)
{
    // The current group filter goes with each status update, so the list can check the row against
    // it.
    list_->DispStateProjList(row, xportIndex, kind, groupFilter());
}

// ============================================================================
// Selection and device lists
// ============================================================================

bool Main::ChkSelectProjList()
{
    // True means the check failed. ProjList_DblClick then shows the selectProjector message
    // instead of requesting the remote controller.
    return vanta::ChkSelectProjList(selectedMacs());
}

bool Main::SetAllProjInfo()
{
    return vanta::SetAllProjInfo();
}

void Main::SetGroupProjInfo(const GroupScheInfo& group)
{
    vanta::SetGroupProjInfo(group);
}

void Main::BtnAllSel_Click()
{
    if (!state().OperateEnable)
        return;
    list_->selectAll();
}

void Main::BtnAllCan_Click()
{
    if (!state().OperateEnable)
        return;
    list_->cancelAll();
}

void Main::ProjList_Click()
{
    if (!state().OperateEnable)
        return;
    // This runs from a zero-delay timer in eventFilter, after the list has applied the click's own
    // selection.
    list_->keepFirstSelected();
}

void Main::ProjList_DblClick()
{
    if (!state().OperateEnable)
        return;
    // A double-click on an empty list does nothing, with no message.
    if (list_->rowCount() == 0)
        return;
    if (!ChkSelectProjList())
        emit remoteControllerRequested();
    else
        showMessage(mainMessages(settings().LangKind).selectProjector);
}

// ============================================================================
// Error message window and status bar
// ============================================================================

bool Main::errorWindowSwitchOn() const
{
    return ChkMsgDisp->isChecked();
}

void Main::setErrorWindowSwitch(bool on)
{
    ChkMsgDisp->setChecked(on);
}

void Main::showErrorWindow(bool shown)
{
    TxtRetInfo->setVisible(shown);
    // The placeholder box stays hidden whether the error window is shown or hidden.
    TxtDummy->setVisible(false);
}

std::string Main::statusText() const
{
    // This returns the message the status bar currently shows, converted back to std::string.
    return ss(StatusBar->currentMessage());
}

} // namespace vanta
