/*
 * A modal dialog to add, edit or delete a named group and its weekly power-on/power-off schedule.
 * The constructor builds the controls and fills `week_` (empty for an add, or loaded for the group
 * selected in the filter when editing). The weekday tabs choose which `DayScheEdit` the four time
 * boxes and two enable boxes show. Each tab change, step, focus loss or enable click copies the
 * boxes back into `week_` and repaints the chart. `state().GroupSetMode` picks what Set does (0
 * adds, anything else saves), while Delete switches it to 2. Each outcome is reported through
 * message boxes and mirrored in the shared `GroupFilterLink`.
 */
#include "console/config/group_setting_window.h"

#include "console/config/file_messages.h"
#include "console/config/group_setting_texts.h"
#include "console/config/group_store.h"
#include "console/config/time_entry.h"
#include "console/core/colours.h"
#include "console/core/console_state.h"
#include "console/core/core_clock.h"
#include "console/core/files/data_files.h"
#include "console/core/files/settings.h"
#include "console/core/texts.h"
#include "console/core/ui/input_checks.h"
#include "console/core/ui/ui_services.h"
#include "console/widgets/control_names.h"
#include "console/widgets/fixed_window.h"
#include "console/widgets/qt_text.h"

#include <QApplication>
#include <QCheckBox>
#include <QFocusEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <optional>

namespace vanta {
namespace {

constexpr const char* kPowerOnLabel = "PowerON";
constexpr const char* kPowerOffLabel = "PowerOFF";
constexpr const char* kUp = "up";
constexpr const char* kDown = "down";
// Five axis labels, placed kChartRows / 4 rows apart by buildChart, so they fall on the chart's
// top edge, its three quarter points and its bottom edge.
constexpr std::array<const char*, 5> kHourMarks{"0", "6", "12", "18", "24"};

// Chart geometry: one column per weekday, one row per half hour.
constexpr int kCellWidth = 48;
// Rows are only 5 pixels high, which is why buildChart lowers the headers' minimum section size.
constexpr int kCellHeight = 5;
// Room left of the chart for the hour marks and the PowerON / PowerOFF labels; every chart column
// starts at this x.
constexpr int kChartLeft = 72;
constexpr int kWeekRowHeight = 18;
constexpr int kTimeRowHeight = 18;

// The chart paints in the console's colour names.
QColor chartColour(Colour c)
{
    const Rgb rgb = toRgb(c);
    return QColor(rgb.r, rgb.g, rgb.b);
}

// The integer a time box stands for: its leading digits (two at most).
int boxValue(const QLineEdit* box)
{
    return scheTimeValue(ss(box->text()), 99);
}

// The name of element `index` of a control array ("PwrOnLbl3").
QString arrayName(const char* name, std::size_t index)
{
    return QString::fromLatin1(name) + QString::number(index);
}

// Puts `name` into the group filter right behind entry `after`. The filter
// only appends, so the entries behind `after` come off and go back on; the
// selected entry is not among them.
void insertFilterEntry(GroupFilterLink& filter, int after, const std::string& name)
{
    std::vector<std::string> behind;
    // An empty name ends the walk, so the entries behind `after` are read until the filter gives
    // back nothing.
    for (int i = after + 1; !filter.groupFilterItem(i).empty(); ++i)
        behind.push_back(filter.groupFilterItem(i));
    // Removes from the highest index down, so the indices still to be removed do not shift.
    // Example: after = 2 with three entries behind it removes 5, then 4, then 3.
    for (int i = after + static_cast<int>(behind.size()); i > after; --i)
        filter.removeGroupFilterItem(i);
    // The filter now ends at `after`, so the new name lands at index after + 1, and the saved
    // entries follow it in their old order.
    filter.addGroupFilterItem(name);
    for (const std::string& entry : behind)
        filter.addGroupFilterItem(entry);
}

} // namespace

GroupSetting::GroupSetting(GroupFilterLink& groupFilter, QWidget* parent) : QDialog(parent), groupFilter_(groupFilter)
{
    setModal(true);
    // A fixed size without a maximize box; the close box stays.
    setFixedSizeDialogFlags(*this);
    // Controls must exist before setCaption, showDay and ShowSchetbl write texts and colours into
    // them.
    buildControls();

    // Load.
    setCaption(settings().LangKind);
    onMinFocus_ = 0;
    offMinFocus_ = 0;
    chkEventEnable_ = true;
    tabUserClick_ = true;
    week_ = WeekScheEdit{};
    // Tab numbers here are 1-based (tab index + 1), as TabSchedule_Click expects.
    curScheTab_ = 1;
    {
        // Blocked so that no currentChanged reaches TabSchedule_Click, which would copy the still
        // empty boxes into week_.
        const QSignalBlocker block(TabSchedule);
        TabSchedule->setCurrentIndex(0);
    }
    showDay(0);
    // Mode 0 is an add: there is no stored group to delete, so nothing is loaded.
    if (state().GroupSetMode == 0)
        BtnDel->setEnabled(false);
    else
        LoadGroupSche();
    // Painted last, after week_ holds the loaded schedule (or the empty one).
    ShowSchetbl();
}

GroupSetting::~GroupSetting()
{
    // Without this, focus or key events the boxes receive while the dialog's children are torn
    // down could still reach this object's eventFilter.
    for (QLineEdit* box : {txtHourOn, txtMinOn, txtHourOff, txtMinOff})
        box->removeEventFilter(this);
}

// Decides whether a box is limited by kMaxScheHour or by kMaxScheMinute.
bool GroupSetting::isHourBox(const QObject* box) const
{
    return box == txtHourOn || box == txtHourOff;
}

void GroupSetting::buildControls()
{
    buildNameAndTabs();
    buildTimeFrames();
    QWidget* chartArea = buildChart();
    buildButtons();
    // The chart area is built separately so the layout can centre it; connecting comes last
    // because it needs every widget.
    layOut(chartArea);
    chainAndConnect();
}

void GroupSetting::buildNameAndTabs()
{
    LblGroupName = named(new QLabel(this), "LblGroupName");
    TxtGroupName = named(new QLineEdit(this), "TxtGroupName");
    TxtGroupName->setFixedWidth(200);
    // The label's mnemonic then moves the focus to the name box.
    LblGroupName->setBuddy(TxtGroupName);

    TabSchedule = named(new QTabBar(this), "TabSchedule");
    TabSchedule->setExpanding(false);
    TabSchedule->setDrawBase(false);
    // A click on a tab takes the focus, so a time box is cleaned up first.
    TabSchedule->setFocusPolicy(Qt::StrongFocus);
    // Tabs start without text; setCaption fills them in the chosen language.
    for (int d = 0; d < kWeekdays; ++d)
        TabSchedule->addTab(QString());
}

// The ON and OFF frames: hour and minute boxes, up/down buttons, an enable
// box each.
void GroupSetting::buildTimeFrames()
{
    auto makeBox = [this](const char* name) {
        auto* box = named(new QLineEdit(this), name);
        // Two characters at most; KeyPressNum and the normalising on focus loss take care of the
        // value range.
        box->setMaxLength(2);
        box->setFixedWidth(28);
        box->setAlignment(Qt::AlignCenter);
        box->setFrame(false);
        // Composed input would slip past the key filter.
        box->setAttribute(Qt::WA_InputMethodEnabled, false);
        // eventFilter tracks which box of a frame has the focus, normalises on focus loss and
        // screens typed characters.
        box->installEventFilter(this);
        return box;
    };
    auto makeButton = [this](const char* text, const char* name) {
        auto* button = named(new QPushButton(qs(text), this), name);
        // With auto-default off, Enter in a time box does not press one of these buttons.
        button->setAutoDefault(false);
        button->setFocusPolicy(Qt::StrongFocus);
        return button;
    };
    // The controls of a frame are named after its side ("On": FrameScheduleOn,
    // txtHourOn, btnUpOn, ChkEnableOn).
    auto makeFrame = [&](const char* side, QGroupBox*& frame, QLineEdit*& hour, QLineEdit*& minute, QPushButton*& up,
                         QPushButton*& down, QCheckBox*& enable) {
        const auto sided = [side](const char* stem) { return std::string(stem) + side; };
        frame = named(new QGroupBox(this), sided("FrameSchedule").c_str());
        hour = makeBox(sided("txtHour").c_str());
        minute = makeBox(sided("txtMin").c_str());
        up = makeButton(kUp, sided("btnUp").c_str());
        down = makeButton(kDown, sided("btnDown").c_str());
        up->setFixedWidth(52);
        down->setFixedWidth(52);
        enable = named(new QCheckBox(this), sided("ChkEnable").c_str());
        enable->setFocusPolicy(Qt::StrongFocus);
        // Hour, ":" and minute sit in one white, framed field.
        auto* field = new QFrame(frame);
        field->setFrameShape(QFrame::Panel);
        field->setFrameShadow(QFrame::Sunken);
        field->setAutoFillBackground(true);
        QPalette palette = field->palette();
        palette.setColor(QPalette::Window, chartColour(kWhite));
        field->setPalette(palette);
        auto* fieldLayout = new QHBoxLayout(field);
        fieldLayout->setContentsMargins(2, 2, 2, 2);
        fieldLayout->setSpacing(0);
        fieldLayout->addWidget(hour);
        fieldLayout->addWidget(new QLabel(QStringLiteral(":"), field));
        fieldLayout->addWidget(minute);
        auto* layout = new QHBoxLayout(frame);
        layout->addWidget(field);
        layout->addWidget(up);
        layout->addWidget(down);
        layout->addSpacing(6);
        layout->addWidget(enable);
        layout->addStretch();
    };
    makeFrame("On", FrameScheduleOn, txtHourOn, txtMinOn, btnUpOn, btnDownOn, ChkEnableOn);
    makeFrame("Off", FrameScheduleOff, txtHourOff, txtMinOff, btnUpOff, btnDownOff, ChkEnableOff);
}

// The week chart and its labels, placed on a fixed grid in the widget it
// gives back.
QWidget* GroupSetting::buildChart()
{
    auto* chartArea = new QWidget(this);
    const int chartTop = kWeekRowHeight;
    // The 2 extra pixels are the 1-pixel box frame on each side. For seven weekdays the width is 7
    // × 48 + 2 = 338, and the area is 72 + 338 + 8 = 418 wide.
    const int chartHeight = kChartRows * kCellHeight + 2;
    const int chartWidth = kWeekdays * kCellWidth + 2;
    // The height leaves 4 pixels and two time rows under the chart for the PowerON and PowerOFF
    // labels.
    chartArea->setFixedSize(kChartLeft + chartWidth + 8, chartTop + chartHeight + 4 + 2 * kTimeRowHeight);
    Schelist = named(new QTableWidget(kChartRows, kWeekdays, chartArea), "Schelist");
    Schelist->setGeometry(kChartLeft, chartTop, chartWidth, chartHeight);
    Schelist->horizontalHeader()->hide();
    Schelist->verticalHeader()->hide();
    // Qt's default minimum section size is larger than 5 pixels; without lowering it the rows
    // would not shrink to kCellHeight.
    Schelist->horizontalHeader()->setMinimumSectionSize(1);
    Schelist->verticalHeader()->setMinimumSectionSize(1);
    Schelist->horizontalHeader()->setDefaultSectionSize(kCellWidth);
    Schelist->verticalHeader()->setDefaultSectionSize(kCellHeight);
    Schelist->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Schelist->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The chart is display only: no editing, selection or focus, just cell backgrounds.
    Schelist->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Schelist->setSelectionMode(QAbstractItemView::NoSelection);
    Schelist->setFocusPolicy(Qt::NoFocus);
    Schelist->setShowGrid(true);
    Schelist->setStyleSheet(QStringLiteral("QTableWidget { gridline-color: rgb(224, 224, 224); }"));
    Schelist->setFrameShape(QFrame::Box);
    Schelist->setLineWidth(1);
    for (int r = 0; r < kChartRows; ++r)
        for (int c = 0; c < kWeekdays; ++c) {
            auto* item = new QTableWidgetItem;
            // No flags, so a cell can be neither selected nor edited; ShowSchetbl only sets its
            // background.
            item->setFlags(Qt::NoItemFlags);
            Schelist->setItem(r, c, item);
        }

    for (int d = 0; d < kWeekdays; ++d) {
        // The +1 skips the chart's frame line, so each label sits exactly over its column.
        const int x = kChartLeft + 1 + d * kCellWidth;
        lblWeek[d] = named(new QLabel(chartArea), arrayName("lblWeek", static_cast<std::size_t>(d)));
        lblWeek[d]->setGeometry(x, 0, kCellWidth, kWeekRowHeight);
        lblWeek[d]->setAlignment(Qt::AlignCenter);
        const int below = chartTop + chartHeight + 4;
        PwrOnLbl[d] = named(new QLabel(chartArea), arrayName("PwrOnLbl", static_cast<std::size_t>(d)));
        PwrOnLbl[d]->setGeometry(x, below, kCellWidth, kTimeRowHeight);
        PwrOnLbl[d]->setAlignment(Qt::AlignCenter);
        PwrOnLbl[d]->setStyleSheet(QStringLiteral("color: %1;").arg(chartColour(kRed).name()));
        PwrOffLbl[d] = named(new QLabel(chartArea), arrayName("PwrOffLbl", static_cast<std::size_t>(d)));
        PwrOffLbl[d]->setGeometry(x, below + kTimeRowHeight, kCellWidth, kTimeRowHeight);
        PwrOffLbl[d]->setAlignment(Qt::AlignCenter);
        PwrOffLbl[d]->setStyleSheet(QStringLiteral("color: %1;").arg(chartColour(kBlue).name()));
    }
    for (std::size_t m = 0; m < Label11.size(); ++m) {
        // Mark m sits m × (kChartRows / 4) rows below the top. With 48 rows that is 12 × 5 = 60
        // pixels per step: y = 19, 79, 139, 199, 259.
        const int y = chartTop + 1 + static_cast<int>(m) * (kChartRows / 4) * kCellHeight;
        Label11[m] = named(new QLabel(qs(kHourMarks[m]), chartArea), arrayName("Label11", m));
        // Each label is centred vertically on its y and right-aligned against the chart.
        Label11[m]->setGeometry(0, y - kTimeRowHeight / 2, kChartLeft - 6, kTimeRowHeight);
        Label11[m]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }
    const int below = chartTop + chartHeight + 4;
    Label10[0] = named(new QLabel(qs(kPowerOnLabel), chartArea), arrayName("Label10", 0));
    Label10[0]->setGeometry(0, below, kChartLeft - 4, kTimeRowHeight);
    Label10[0]->setStyleSheet(QStringLiteral("color: %1;").arg(chartColour(kRed).name()));
    Label10[1] = named(new QLabel(qs(kPowerOffLabel), chartArea), arrayName("Label10", 1));
    Label10[1]->setGeometry(0, below + kTimeRowHeight, kChartLeft - 4, kTimeRowHeight);
    Label10[1]->setStyleSheet(QStringLiteral("color: %1;").arg(chartColour(kBlue).name()));
    Schelist->setAccessibleName(qs(std::string(kPowerOnLabel) + " / " + kPowerOffLabel));
    return chartArea;
}

void GroupSetting::buildButtons()
{
    // Each pair holds the address of the member pointer, so the loop assigns the created button to
    // BtnSet, BtnDel and BtnCansel.
    for (auto [button, name] : {std::pair{&BtnSet, "BtnSet"}, {&BtnDel, "BtnDel"}, {&BtnCansel, "BtnCansel"}}) {
        *button = named(new QPushButton(this), name);
        (*button)->setAutoDefault(false);
        (*button)->setFocusPolicy(Qt::StrongFocus);
        (*button)->setMinimumWidth(88);
    }
}

void GroupSetting::layOut(QWidget* chartArea)
{
    // Layout: name, weekday tabs over the two time frames, chart, buttons.
    auto* root = new QVBoxLayout(this);
    auto* nameRow = new QHBoxLayout;
    nameRow->addWidget(LblGroupName);
    nameRow->addWidget(TxtGroupName);
    nameRow->addStretch();
    root->addLayout(nameRow);
    root->addSpacing(4);
    auto* tabs = new QVBoxLayout;
    tabs->setSpacing(0);
    tabs->addWidget(TabSchedule);
    auto* page = new QFrame(this);
    page->setFrameShape(QFrame::StyledPanel);
    auto* pageLayout = new QHBoxLayout(page);
    pageLayout->addWidget(FrameScheduleOn);
    pageLayout->addWidget(FrameScheduleOff);
    tabs->addWidget(page);
    root->addLayout(tabs);
    root->addSpacing(6);
    root->addWidget(chartArea, 0, Qt::AlignHCenter);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BtnSet);
    buttons->addWidget(BtnDel);
    buttons->addWidget(BtnCansel);
    root->addLayout(buttons);
    // The dialog takes the layout's size and cannot be resized.
    root->setSizeConstraint(QLayout::SetFixedSize);
}

void GroupSetting::chainAndConnect()
{
    setTabOrder(TxtGroupName, TabSchedule);
    setTabOrder(TabSchedule, txtHourOn);
    setTabOrder(txtHourOn, txtMinOn);
    setTabOrder(txtMinOn, btnUpOn);
    setTabOrder(btnUpOn, btnDownOn);
    setTabOrder(btnDownOn, ChkEnableOn);
    setTabOrder(ChkEnableOn, txtHourOff);
    setTabOrder(txtHourOff, txtMinOff);
    setTabOrder(txtMinOff, btnUpOff);
    setTabOrder(btnUpOff, btnDownOff);
    setTabOrder(btnDownOff, ChkEnableOff);
    setTabOrder(ChkEnableOff, BtnSet);
    setTabOrder(BtnSet, BtnDel);
    setTabOrder(BtnDel, BtnCansel);

    // currentChanged gives a 0-based index, while TabSchedule_Click works with 1-based tab
    // numbers.
    connect(TabSchedule, &QTabBar::currentChanged, this, [this](int index) { TabSchedule_Click(index + 1); });
    connect(BtnSet, &QPushButton::clicked, this, &GroupSetting::BtnSet_Click);
    connect(BtnDel, &QPushButton::clicked, this, &GroupSetting::BtnDel_Click);
    connect(BtnCansel, &QPushButton::clicked, this, &GroupSetting::BtnCansel_Click);
    // clicked is emitted for user clicks and not for setChecked, so showDay's refilling does not
    // store the day back.
    connect(ChkEnableOn, &QCheckBox::clicked, this, &GroupSetting::ChkEnable_Click);
    connect(ChkEnableOff, &QCheckBox::clicked, this, &GroupSetting::ChkEnable_Click);
    // The arguments are (ON frame?, up?). Which box of the frame is stepped depends on the focus
    // eventFilter remembered.
    connect(btnUpOn, &QPushButton::clicked, this, [this] { stepBox(true, true); });
    connect(btnDownOn, &QPushButton::clicked, this, [this] { stepBox(true, false); });
    connect(btnUpOff, &QPushButton::clicked, this, [this] { stepBox(false, true); });
    connect(btnDownOff, &QPushButton::clicked, this, [this] { stepBox(false, false); });
}

void GroupSetting::setCaption(int langKind)
{
    const GroupTexts& t = groupTexts(langKind);
    // MsgTitle is kept as the title for this window's later message boxes.
    MsgTitle = std::string(state().GroupSetMode == 0 ? t.captionAdd : t.captionEdit);
    setWindowTitle(qs(MsgTitle));
    LblGroupName->setText(qs(t.lblGroupName));
    for (int d = 0; d < kWeekdays; ++d) {
        TabSchedule->setTabText(d, qs(t.days[static_cast<std::size_t>(d)]));
        lblWeek[static_cast<std::size_t>(d)]->setText(qs(t.days[static_cast<std::size_t>(d)]));
    }
    // The tab strip is announced by its first and last day names.
    TabSchedule->setAccessibleName(qs(std::string(t.days[0]) + " - " + std::string(t.days[6])));
    FrameScheduleOn->setTitle(qs(t.frameScheduleOn));
    FrameScheduleOff->setTitle(qs(t.frameScheduleOff));
    ChkEnableOn->setText(qs(t.chkEnable));
    ChkEnableOff->setText(qs(t.chkEnable));
    BtnSet->setText(qs(state().GroupSetMode == 0 ? t.btnSetAdd : t.btnSetSave));
    BtnDel->setText(qs(t.btnDel));
    BtnCansel->setText(qs(t.btnCansel));

    // The frames' boxes and buttons are told apart by their frame's title.
    const auto name = [](std::string_view frame, std::string_view what) {
        return qs(std::string(frame) + " " + std::string(what));
    };
    txtHourOn->setAccessibleName(name(t.frameScheduleOn, t.hour));
    txtMinOn->setAccessibleName(name(t.frameScheduleOn, t.minute));
    txtHourOff->setAccessibleName(name(t.frameScheduleOff, t.hour));
    txtMinOff->setAccessibleName(name(t.frameScheduleOff, t.minute));
    btnUpOn->setAccessibleName(name(t.frameScheduleOn, kUp));
    btnDownOn->setAccessibleName(name(t.frameScheduleOn, kDown));
    btnUpOff->setAccessibleName(name(t.frameScheduleOff, kUp));
    btnDownOff->setAccessibleName(name(t.frameScheduleOff, kDown));
    ChkEnableOn->setAccessibleName(name(t.frameScheduleOn, t.chkEnable));
    ChkEnableOff->setAccessibleName(name(t.frameScheduleOff, t.chkEnable));
}

void GroupSetting::LoadGroupSche()
{
    // Edit mode works on the entry currently selected in the group filter.
    const std::string name = groupFilter_.groupFilterItem(groupFilter_.groupFilterIndex());
    TxtGroupName->setText(qs(name));
    // checkInput compares against this name to skip the duplicate test for an unchanged name, and
    // deleteGroup deletes by it.
    oldGroupName_ = name;
    // A group missing from the table shows its name with an empty week.
    if (const auto week = vanta::LoadGroupSche(state().GroupScheTbl, name))
        week_ = *week;
    // Refills the boxes from the loaded week; the constructor's earlier showDay showed the empty
    // one.
    showDay(0);
}

// ---- Chart ---------------------------------------------------------------------

void GroupSetting::ShowSchetbl()
{
    // Each column is first cleared to white, then its on row is painted red and its off row blue.
    // If both fall on one row, blue wins because it is painted second.
    for (int d = 0; d < kWeekdays; ++d) {
        for (int r = 0; r < kChartRows; ++r)
            Schelist->item(r, d)->setBackground(chartColour(kWhite));
        // chartRows gives 1-based rows, hence the - 1 when addressing items.
        const ChartDay chart = chartRows(week_[static_cast<std::size_t>(d)]);
        // Rows outside the chart come only from values the checks refuse.
        if (chart.onRow >= 1 && chart.onRow <= kChartRows)
            Schelist->item(chart.onRow - 1, d)->setBackground(chartColour(kRed));
        if (chart.offRow >= 1 && chart.offRow <= kChartRows)
            Schelist->item(chart.offRow - 1, d)->setBackground(chartColour(kBlue));
        PwrOnLbl[static_cast<std::size_t>(d)]->setText(qs(chart.onLabel));
        PwrOffLbl[static_cast<std::size_t>(d)]->setText(qs(chart.offLabel));
    }
}

// ---- Tabs and time entry ---------------------------------------------------------

void GroupSetting::showDay(int day)
{
    // `day` is 0-based here, unlike curScheTab_.
    const DayScheEdit& d = week_[static_cast<std::size_t>(day)];
    txtHourOn->setText(qs(twoDigits(d.HourOn)));
    txtMinOn->setText(qs(twoDigits(d.MinOn)));
    txtHourOff->setText(qs(twoDigits(d.HourOff)));
    txtMinOff->setText(qs(twoDigits(d.MinOff)));
    // The flag makes ChkEnable_Click return early while the enable boxes are refilled.
    chkEventEnable_ = false;
    ChkEnableOn->setChecked(d.EnableOn == 1);
    ChkEnableOff->setChecked(d.EnableOff == 1);
    chkEventEnable_ = true;
}

void GroupSetting::TabSchedule_Click(int newTab)
{
    // With operation disabled, the day is not switched and the boxes are not stored.
    if (!state().OperateEnable) {
        // The strip stays on the day the boxes show.
        const QSignalBlocker block(TabSchedule);
        // Put back without signals, so this handler is not re-entered.
        TabSchedule->setCurrentIndex(curScheTab_ - 1);
        return;
    }
    // The boxes still show tab curScheTab_, so they are stored into that day before showDay
    // overwrites them with the new day. Swapping the order would copy the new day onto the old
    // one.
    DayScheEdit& shown = week_[static_cast<std::size_t>(curScheTab_ - 1)];
    // Only the leading digits count, so "7x" is stored as 7; the stored values are shown again
    // through twoDigits.
    shown.HourOn = boxValue(txtHourOn);
    shown.MinOn = boxValue(txtMinOn);
    shown.HourOff = boxValue(txtHourOff);
    shown.MinOff = boxValue(txtMinOff);
    shown.EnableOn = ChkEnableOn->isChecked() ? 1 : 0;
    shown.EnableOff = ChkEnableOff->isChecked() ? 1 : 0;
    showDay(newTab - 1);
    curScheTab_ = newTab;
    // storeShownTab clears this flag so up/down keep acting on the box last focused. A real tab
    // change resets both frames to their hour box.
    if (tabUserClick_) {
        onMinFocus_ = 0;
        offMinFocus_ = 0;
    }
}

// Re-selecting the shown tab stores the boxes into week_ and redisplays the same day, with the
// texts normalised through twoDigits.
void GroupSetting::storeShownTab()
{
    tabUserClick_ = false;
    TabSchedule_Click(curScheTab_);
    tabUserClick_ = true;
}

void GroupSetting::ChkEnable_Click()
{
    if (!state().OperateEnable || !chkEventEnable_)
        return;
    // Every edit path ends here: the boxes are stored into week_, then the chart is redrawn from
    // it.
    storeShownTab();
    ShowSchetbl();
}

void GroupSetting::stepBox(bool onFrame, bool up)
{
    if (!state().OperateEnable)
        return;
    // Uses the box last focused in that frame. Example: the ON minute box had the focus, so
    // btnUpOn steps txtMinOn within kMaxScheMinute. Clicking the button moves the focus, but only
    // a time box changes this memory.
    const bool minute = (onFrame ? onMinFocus_ : offMinFocus_) == 1;
    QLineEdit* box = onFrame ? (minute ? txtMinOn : txtHourOn) : (minute ? txtMinOff : txtHourOff);
    box->setText(qs(stepTimeText(ss(box->text()), minute ? kMaxScheMinute : kMaxScheHour, up)));
    ChkEnable_Click();
}

void GroupSetting::boxFocusLost(QLineEdit* box)
{
    if (!state().OperateEnable)
        return;
    // The text is normalised against its box's limit before ChkEnable_Click stores it, so week_
    // never takes the raw text on focus loss.
    box->setText(qs(normaliseTimeText(ss(box->text()), isHourBox(box) ? kMaxScheHour : kMaxScheMinute)));
    ChkEnable_Click();
}

bool GroupSetting::eventFilter(QObject* watched, QEvent* event)
{
    auto* box = qobject_cast<QLineEdit*>(watched);
    // Only the four time boxes are handled; any other watched object goes straight on.
    if (!box || !(box == txtHourOn || box == txtMinOn || box == txtHourOff || box == txtMinOff))
        return QDialog::eventFilter(watched, event);

    switch (event->type()) {
    case QEvent::FocusIn:
        // Remembers, per frame, whether the minute (1) or hour (0) box was focused last, for
        // stepBox.
        if (box == txtHourOn || box == txtMinOn)
            onMinFocus_ = box == txtMinOn ? 1 : 0;
        else
            offMinFocus_ = box == txtMinOff ? 1 : 0;
        break;
    case QEvent::FocusOut:
        // The box's own context menu is not a departure: text pasted through
        // it is cleaned up when the box really loses the focus.
        if (static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason)
            boxFocusLost(box);
        break;
    case QEvent::KeyPress: {
        auto* key = static_cast<QKeyEvent*>(event);
        const QString text = key->text();
        // Keys without a character (moving the caret, Delete, Tab) are no
        // typing and pass.
        if (text.isEmpty() || key->key() == Qt::Key_Delete || key->key() == Qt::Key_Tab ||
            key->key() == Qt::Key_Backtab)
            break;
        // Typed characters are swallowed while operation is disabled.
        if (!state().OperateEnable)
            return true;
        const int code = text.at(0).unicode();
        // With a selection the caret is taken as its start, so KeyPressNum sees the range the key
        // would replace.
        const int caret = box->hasSelectedText() ? box->selectionStart() : box->cursorPosition();
        const int selLength = static_cast<int>(box->selectedText().size());
        std::string kept;
        const int r = KeyPressNum(code, box->text().toLatin1().toStdString(), caret, selLength, kept,
                                  isHourBox(box) ? kMaxScheHour : kMaxScheMinute, 0);
        // -1 from KeyPressNum consumes the key, so the box never sees it.
        if (r == -1)
            return true;
        // A non-empty `kept` replaces the box text, and the caret is clamped so it never lies
        // beyond the new text's end.
        if (!kept.empty()) {
            box->setText(qs(kept));
            box->setCursorPosition(std::min(caret, static_cast<int>(box->text().size())));
        }
        break;
    }
    default: break;
    }
    return QDialog::eventFilter(watched, event);
}

void GroupSetting::keyPressEvent(QKeyEvent* event)
{
    // Esc is the Cancel button, with its idle test.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        event->accept();
        BtnCansel_Click();
        return;
    }
    QDialog::keyPressEvent(event);
}

// ---- Buttons -------------------------------------------------------------------

void GroupSetting::BtnSet_Click()
{
    if (!state().OperateEnable)
        return;
    // The dialog closes only when the add or save succeeded; otherwise it stays open for
    // correction.
    if (state().GroupSetMode == 0 ? addGroup() : saveGroup())
        accept();
}

void GroupSetting::BtnDel_Click()
{
    if (!state().OperateEnable)
        return;
    // The prompt names the entry selected in the filter.
    const std::string prompt = std::string(groupTexts(settings().LangKind).deleteQuestion) + " : " +
                               groupFilter_.groupFilterItem(groupFilter_.groupFilterIndex());
    if (showMessageBox(prompt, kMbYesNo, MsgTitle) != kIdYes)
        return;
    // Set before the delete. If the delete fails, it stays 2 and BtnSet_Click then takes the save
    // path.
    state().GroupSetMode = 2;
    if (deleteGroup())
        accept();
}

void GroupSetting::BtnCansel_Click()
{
    if (!state().OperateEnable)
        return;
    reject();
}

void GroupSetting::showBox(std::string_view GroupTexts::*message, const std::string& title)
{
    // The message is looked up in the current language each time, through a pointer to a
    // GroupTexts member.
    showMessageBox(std::string(groupTexts(settings().LangKind).*message), kMbOk, title);
}

// ---- Checks ------------------------------------------------------------------------

bool GroupSetting::ChkTimeInput()
{
    // Returns true on error. Each box must be all digits and no larger than its limit; the first
    // failure shows one message and stops.
    const std::array<std::pair<QLineEdit*, int>, 4> boxes{{{txtHourOn, kMaxScheHour},
                                                           {txtMinOn, kMaxScheMinute},
                                                           {txtHourOff, kMaxScheHour},
                                                           {txtMinOff, kMaxScheMinute}}};
    for (const auto& [box, maximum] : boxes) {
        const std::string text = ss(box->text());
        if (!IsNumString(text) || boxValue(box) > maximum) {
            showBox(&GroupTexts::invalidTime, MsgTitle);
            return true;
        }
    }
    return false;
}

bool GroupSetting::checkInput(bool editMode)
{
    const std::string name = ss(TxtGroupName->text());
    // ChkGroupName returns true for an unacceptable name.
    if (ChkGroupName(name)) {
        TxtGroupName->setFocus();
        return false;
    }
    // The duplicate test runs for every add, and for an edit only when the name was changed.
    if (!editMode || name != oldGroupName_) {
        // A file that cannot be read says so and is no duplicate: the write
        // that follows fails on it.
        const std::optional<bool> taken = groupNameTaken(name);
        // No value means the file could not be read: the error is shown, and value_or(false) then
        // lets the input pass as no duplicate.
        if (!taken)
            showErrorSettings();
        if (taken.value_or(false)) {
            showBox(&GroupTexts::nameDuplicate, kTitleSettings);
            if (editMode)
                TxtGroupName->setText(qs(oldGroupName_));
            return false;
        }
    }
    if (ChkTimeInput())
        return false;
    std::string fields;
    // A day returned here has its on and off time the same. Selecting its tab (signals not
    // blocked) stores the shown boxes and brings that day up before the message.
    if (const auto day = MakeScheFields(week_, fields)) {
        TabSchedule->setCurrentIndex(*day);
        showBox(&GroupTexts::sameOnOff, MsgTitle);
        return false;
    }
    return true;
}

// ---- Add, save and delete ---------------------------------------------------------

bool GroupSetting::projectorsMayJoin(const std::string& oldName, const std::string& name)
{
    // Projectors may still name a group that is gone (a delete that could not
    // take them out of it): the group added or renamed would take them as
    // members and switch them by its schedule. That happens only when the
    // operator says so; No, the default, leaves everything as it was. A file
    // that cannot be read names nobody: the add never reads it, and a rename
    // asks only once it has read the file.
    const auto members = projectorsInGroup(name);
    // Nothing to ask: there are no projectors naming this group, or the file could not be read.
    if (!members || members->empty())
        return true;
    const std::string question = projectorsJoinText(oldName, name, *members, settings().LangKind);
    return showMessageBox(question, kMbYesNo | kMbDefButton2, MsgTitle) == kIdYes;
}

bool GroupSetting::addGroup()
{
    // The shown day's edits go into week_ before anything is checked or written.
    storeShownTab();
    // A count that cannot be taken refuses the add rather than pass as zero.
    const DataFileResult room = checkDataRoom(kScheSettingKind);
    // The room check comes before the input checks, so a full table is reported before any field
    // is examined.
    if (room.status == DataFileStatus::Failed) {
        showWindowError(MsgTitle);
        return false;
    }
    if (room.status == DataFileStatus::Full) {
        showBox(&GroupTexts::tooManyGroups, MsgTitle);
        return false;
    }
    if (!checkInput(false))
        return false;

    const std::string name = ss(TxtGroupName->text());
    if (!projectorsMayJoin("", name))
        return false;
    switch (AddGroupSetting(state().GroupScheTbl, name, week_, clock().localNow())) {
    // On success the name is appended to the filter and, when asked for, recorded as RetGroupName.
    case GroupFilesResult::Done: UpdateGroupCombo(0); return true;
    case GroupFilesResult::Full: showBox(&GroupTexts::tooManyGroups, MsgTitle); return false;
    case GroupFilesResult::CopyNotWritten:
        showMessageBox(copyNotWrittenMessage(kScheSettingFile, settings().LangKind), kMbOk, MsgTitle);
        return false;
    default: showWindowError(MsgTitle); return false;
    }
}

bool GroupSetting::saveGroup()
{
    // Same reason as in addGroup: the shown day must be in week_ before checkInput and the save.
    storeShownTab();
    if (!checkInput(true))
        return false;

    const std::string name = ss(TxtGroupName->text());
    const std::string old = groupFilter_.groupFilterItem(groupFilter_.groupFilterIndex());
    // The question comes once the rename can go through: a Yes is never
    // followed by a refusal.
    const GroupFilesOutcome outcome = SaveGroupSetting(state().GroupScheTbl, old, name, week_, clock().localNow(),
                                                       [&] { return projectorsMayJoin(old, name); });
    switch (outcome.result) {
    case GroupFilesResult::Done:
        // The filter is touched only for a rename; the same name needs no change there.
        if (old != name) {
            UpdateGroupCombo(1);
            groupFilter_.CmbGroup_Click();
        }
        return true;
    case GroupFilesResult::Declined: return false;
    case GroupFilesResult::RenameStoppedProjectorsInOld:
    case GroupFilesResult::RenameStoppedProjectorsInNew:
        // The filter and the list show the groups and projectors as the
        // files hold them.
        insertFilterEntry(groupFilter_, groupFilter_.groupFilterIndex(), name);
        groupFilter_.CmbGroup_Click();
        // Shows what was left undone and closes the window as cancelled.
        renameStopped(outcome, old, name);
        return false;
    case GroupFilesResult::TooManyToRename:
        showMessageBox(renameRefusedText(state().GroupScheTbl, state().stoppedRenames, settings().LangKind), kMbOk,
                       MsgTitle);
        return false;
    case GroupFilesResult::NotRenamed:
    case GroupFilesResult::CopyNotWritten:
        // Nothing changed; the window stays open with the name typed.
        showMessageBox(groupFilesLeftText(outcome, old, name, settings().LangKind), kMbOk, MsgTitle);
        return false;
    default: showWindowError(MsgTitle); return false;
    }
}

bool GroupSetting::deleteGroup()
{
    // Deletes by the name loaded when the window opened, not by the text typed since.
    const std::string old = oldGroupName_;
    const GroupFilesOutcome outcome = DeleteGroupSetting(state().GroupScheTbl, old);
    switch (outcome.result) {
    case GroupFilesResult::Done:
    case GroupFilesResult::ProjectorsKeepName:
        // The group is gone from ScheSetting.csv; the operator learns why
        // its projectors may still name it.
        UpdateGroupCombo(2);
        // After the entry is removed, the filter is moved to its first entry.
        groupFilter_.selectGroupFilter(0);
        if (outcome.result != GroupFilesResult::Done)
            showMessageBox(groupFilesLeftText(outcome, old, "", settings().LangKind), kMbOk, MsgTitle);
        return true;
    case GroupFilesResult::NotRegistered: showBox(&GroupTexts::deleteMissing, MsgTitle); return false;
    case GroupFilesResult::CopyNotWritten:
        showMessageBox(groupFilesLeftText(outcome, old, "", settings().LangKind), kMbOk, MsgTitle);
        return false;
    default: showWindowError(MsgTitle); return false;
    }
}

void GroupSetting::renameStopped(const GroupFilesOutcome& outcome, const std::string& oldName,
                                 const std::string& newName)
{
    showMessageBox(groupFilesLeftText(outcome, oldName, newName, settings().LangKind), kMbOk, MsgTitle);
    // The group this window was opened for is not what the files hold any
    // more: a further save or delete from here would act on the wrong entry.
    reject();
}

void GroupSetting::UpdateGroupCombo(int mode)
{
    const std::string name = ss(TxtGroupName->text());
    switch (mode) {
    // Mode 0 appends, mode 1 replaces the selected entry, and any other mode removes it. Modes 0
    // and 1 use the typed name.
    case 0:
        groupFilter_.addGroupFilterItem(name);
        // Only set while addGroupForProjector is waiting for the added name.
        if (state().RetGroupNameFlag == 1)
            state().RetGroupName = name;
        break;
    case 1: groupFilter_.replaceGroupFilterItem(groupFilter_.groupFilterIndex(), name); break;
    default: groupFilter_.removeGroupFilterItem(groupFilter_.groupFilterIndex()); break;
    }
}

void showGroupSetting(GroupFilterLink& groupFilter, QWidget* parent)
{
    GroupSetting window(groupFilter, parent);
    // exec blocks until the dialog closes; the dialog lives on the stack for that time.
    window.exec();
}

std::string addGroupForProjector(GroupFilterLink& groupFilter, QWidget* parent)
{
    ConsoleState& s = state();
    // Forces the add mode and asks UpdateGroupCombo to record the added name.
    s.GroupSetMode = 0;
    s.RetGroupNameFlag = 1;
    // Cleared first, so a cancelled or failed add returns an empty name.
    s.RetGroupName.clear();
    showGroupSetting(groupFilter, parent);
    // Reset so later adds from elsewhere do not overwrite RetGroupName.
    s.RetGroupNameFlag = 0;
    return s.RetGroupName;
}

} // namespace vanta
