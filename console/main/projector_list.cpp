/*
 * Keeps the projector list ProjList and its hidden scratch twin SortList, both built by makeList
 * with the same columns, so rows copy between them column for column. Rows are filled from the
 * projector setting lines through addFilteredRows and addRow, which read status and lamp data from
 * the shared console state and write each row's chosen text colour back into
 * ProjInfo::cur.lineColor. Positions passed in from outside are 1-based and map to top-level item
 * position - 1. A row is identified by its MAC text: DispStateProjList finds a projector's row by
 * it, and the delegate looks up the row's background by it. Header clicks go through
 * ProjList_ColumnClick, which either turns on the widget's own sorting or rebuilds the list in an
 * order computed by runOwnOrder, and applyRedisplay consumes the pending scroll and selection
 * requests held in ConsoleState after a rebuild.
 */
#include "console/main/projector_list.h"

#include "console/core/console_state.h"
#include "console/core/files/csv.h"
#include "console/core/files/file_entries.h"
#include "console/core/files/settings.h"
#include "console/core/texts.h"
#include "console/core/ui/proj_list_row.h"
#include "console/core/ui/ui_services.h"
#include "console/main/device_lists.h"
#include "console/main/main_layout.h"
#include "console/main/row_background.h"
#include "console/widgets/qt_text.h"
#include "platform/file_fields.h"
#include "platform/product.h"

#include <QColor>
#include <QHeaderView>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QTreeWidget>

#include <cstring>
#include <stdexcept>
#include <unordered_map>
#include <utility>

namespace vanta {

namespace {

// Role under which each header section keeps its column key; setHeaderTexts reads it back to
// decide which text the section gets.
constexpr int kKeyRole = Qt::UserRole + 1;

// Indexes into the state tables run from 0 to kTableRows - 1; every read of ProjInfoTbl here goes
// through this check first.
bool validRow(int row)
{
    return row >= 0 && row < kTableRows;
}

void showMessage(std::string_view text)
{
    showMessageBox(std::string(text), kMbOk, std::string(platform::kProductName.view()));
}

// A row of the list with these cells, not yet in it.
QTreeWidgetItem* newRowItem(const ListRow& cells)
{
    // The item is not owned by any list until it is added. Column 0 stays empty because cells are
    // written from column 1, so cells[0] is never used; the theft-check cell is centred like its
    // header.
    auto* item = new QTreeWidgetItem;
    for (int c = 1; c < kColumnCount; ++c)
        item->setText(c, qs(cells[static_cast<std::size_t>(c)]));
    item->setTextAlignment(ColTheftChk, Qt::AlignCenter);
    return item;
}

// A negative slot means the row has no place in that lamp-check group; one group whose current
// code for the row is ST_LAMP_WARNING is enough for true.
bool lampWarningAny(int row)
{
    const auto& list = state().LampChkList;
    for (int k = 0; k < kLampChkGroups; ++k) {
        const int slot = GetLampChkListIndex(k, row);
        if (slot >= 0 && list[static_cast<std::size_t>(k)].cur.code[slot] == ST_LAMP_WARNING)
            return true;
    }
    return false;
}

// Paints each row of the projector list on the background that the row-colour
// table holds for the row's MAC text; text colours and bold face are the
// cells' own.
class RowBackgroundDelegate final : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    // The background comes from the row-colour table by the MAC text in the same row, with the
    // model's row count passed along, and replaces whatever background the item itself holds.
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        const std::string mac = ss(index.siblingAtColumn(ColMac).data().toString());
        const int rows = index.model() ? index.model()->rowCount(index.parent()) : 0;
        option->backgroundBrush = QBrush(toQColor(rowBackgroundFor(mac, rows)));
    }
};

// Header texts start empty and are filled later by setHeaderTexts; widths are given in twips and
// converted to pixels per column.
QTreeWidget* makeList(QWidget* parent, const char* name)
{
    auto* list = new QTreeWidget(parent);
    list->setObjectName(QString::fromLatin1(name));
    list->setColumnCount(kColumnCount);
    list->setRootIsDecorated(false);
    list->setUniformRowHeights(true);
    list->setAllColumnsShowFocus(true);
    list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    // Lets a column width go down to zero pixels instead of being raised to the header's default
    // minimum.
    list->header()->setMinimumSectionSize(0);
    QTreeWidgetItem* header = list->headerItem();
    for (int c = 0; c < kColumnCount; ++c) {
        header->setData(c, kKeyRole, qs(kColumnKeys[static_cast<std::size_t>(c)]));
        header->setText(c, QString());
        list->setColumnWidth(c, toPixels(kColumnWidthsTwips[static_cast<std::size_t>(c)]));
    }
    header->setTextAlignment(ColTheftChk, Qt::AlignCenter);
    // Set after the columns are sized so the last column keeps its own width instead of filling
    // the rest of the header.
    list->header()->setStretchLastSection(false);
    list->header()->setSectionsMovable(false);
    return list;
}

// A null item, for instance from a position past the end, gives a row of empty cells; column 0 is
// never read.
ListRow cellsOf(const QTreeWidgetItem* item)
{
    ListRow cells;
    if (!item)
        return cells;
    for (int c = 1; c < kColumnCount; ++c)
        cells[static_cast<std::size_t>(c)] = ss(item->text(c));
    return cells;
}

} // namespace

QColor toQColor(Colour c)
{
    const Rgb rgb = toRgb(c);
    return QColor(rgb.r, rgb.g, rgb.b);
}

Colour fromQColor(const QColor& c)
{
    // Red goes in the low byte, green in the next and blue in the third, so red 255, green 0, blue
    // 0 packs to 0x0000FF and blue 255 alone to 0xFF0000.
    return static_cast<Colour>(c.red() | c.green() << 8 | c.blue() << 16);
}

std::string GetStateText(int kind, int row)
{
    // A row outside the table gives the text "***" instead of reading ProjInfoTbl.
    if (!validRow(row))
        return "***";
    const ProjInfo& info = state().ProjInfoTbl[static_cast<std::size_t>(row)];
    return GetStateText(kind, info.cur, info.prev);
}

// ============================================================================
// Construction
// ============================================================================

ProjectorList::ProjectorList(QWidget* parent, std::function<void(bool)> setBusyPointer)
    : setBusyPointer_(std::move(setBusyPointer))
{
    projList_ = makeList(parent, "ProjList");
    // The delegate has the list as its parent, so the list deletes it.
    projList_->setItemDelegate(new RowBackgroundDelegate(projList_));
    projList_->header()->setSectionsClickable(true);
    // The connection context is the list, so the handler stops when the list is destroyed.
    QObject::connect(projList_->header(), &QHeaderView::sectionClicked, projList_,
                     [this](int section) { ProjList_ColumnClick(section); });

    sortList_ = makeList(parent, "SortList");
    // SortList is never shown; it only receives copies through copyRowsToSortList.
    sortList_->hide();
}

ProjectorList::~ProjectorList() = default;

void ProjectorList::setHeaderTexts(const std::array<std::string_view, kColumnCount>& columns)
{
    QTreeWidgetItem* header = projList_->headerItem();
    for (int c = 0; c < kColumnCount; ++c) {
        // The key stored in the section is mapped back to a column number and the text is taken by
        // that number; a key that maps to 0 or below leaves the section empty.
        const int col = columnByKey(ss(header->data(c, kKeyRole).toString()));
        if (col > 0)
            header->setText(c, qs(columns[static_cast<std::size_t>(col)]));
    }
}

// ============================================================================
// Filling
// ============================================================================

void ProjectorList::addRow(const std::vector<std::string>& f, int row, bool failedCounts)
{
    // Nothing is added on bad input: a row outside the table throws out_of_range, a theft field
    // that is not a number throws invalid_argument, and f.at throws if the line has too few
    // fields.
    if (!validRow(row))
        throw std::out_of_range("row");
    const std::optional<long> theft = numericValue(f.at(filefields::kProjTheftFlag));
    if (!theft)
        throw std::invalid_argument("theft-check flag is not a number");
    ProjInfo& info = state().ProjInfoTbl[static_cast<std::size_t>(row)];
    const int lang = settings().LangKind;

    // The theft field counts by its number: "01" and " 1" show the mark too.
    const ProjEntry entry{.name = f.at(filefields::kProjName),
                          .mac = f.at(filefields::kProjMac),
                          .ip = f.at(filefields::kProjIp),
                          .password = {},
                          .group = f.at(filefields::kProjGroup),
                          .mail = f.at(filefields::kProjMailFlag),
                          .theft = *theft == 1 ? "1" : "0"};
    // The new row gets the position it will take, one past the current count: with three rows
    // shown the next gets 4.
    ListRow cells = projListRowCells(entry, projList_->topLevelItemCount() + 1);
    cells[ColPower] = GetStateText(CMD_POWER_STATUS, info.cur, info.prev);
    cells[ColInput] = GetStateText(CMD_INPUT_STATUS, info.cur, info.prev);
    cells[ColMute] = GetStateText(CMD_MUTE_STATUS, info.cur, info.prev);
    cells[ColLamp] = lampText(info.cur.lampTime, lang);
    QTreeWidgetItem* item = newRowItem(cells);
    projList_->addTopLevelItem(item);
    // The new item is always added unselected.
    item->setSelected(false);

    // The colours depend on the current state, the theft flag, the shared MuteNotReady setting,
    // any lamp warning and failedCounts; the text colour is stored back so later code can reuse
    // it.
    const ColourPair pair =
        rebuildColours(info.cur, *theft == 1, state().MuteNotReady, lampWarningAny(row), failedCounts);
    info.cur.lineColor = pair.text;
    changeListLineColor(item, pair.text, pair.background);
}

void ProjectorList::addFilteredRows(const GroupFilter& filter, bool failedCounts)
{
    // Each projector line passes or fails the group filter on its group field; the callback
    // returns true so every line is visited.
    forEachProjectorLine([&](int row, const std::vector<std::string>& fields) {
        if (passesFilter(filter.index, filter.text, fields.at(filefields::kProjGroup)))
            addRow(fields, row, failedCounts);
        return true;
    });
}

// Each request is cleared only once it was applied. Example: ReDispTopIndex 3 with rows 20 pixels
// high gives ReDispScrollPos 60.
void ProjectorList::applyRedisplay()
{
    ConsoleState& st = state();
    if (st.ReDispTopIndex > 0) {
        // With fewer rows than the scroll request names, the call ends here, and a pending
        // selection request is left untouched as well.
        if (projList_->topLevelItemCount() < st.ReDispTopIndex)
            return; // both requests wait for the next rebuild
        QTreeWidgetItem* ref = projList_->topLevelItem(st.ReDispTopIndex - 1);
        // A row not yet laid out can report zero height, so the first row's size hint is used
        // instead.
        const int height = projList_->visualItemRect(ref).height() > 0 ? projList_->visualItemRect(ref).height()
                                                                       : projList_->sizeHintForRow(0);
        st.ReDispScrollPos = height * st.ReDispTopIndex;
        const int pos = st.ReDispScrollPos;
        // Scrolled once the new rows are laid out, like a posted scroll message.
        QTimer::singleShot(0, projList_, [list = projList_, pos] { list->verticalScrollBar()->setValue(pos); });
        st.ReDispTopIndex = 0;
    }
    if (st.ReDispSelIndex > 0) {
        // A selection position past the last row stays pending for a later rebuild.
        if (QTreeWidgetItem* sel = projList_->topLevelItem(st.ReDispSelIndex - 1)) {
            sel->setSelected(true);
            st.ReDispSelIndex = 0;
        }
    }
}

void ProjectorList::repaint()
{
    // Repaints only the viewport, which makes the delegate look up every visible row's background
    // again.
    projList_->viewport()->update();
}

// ============================================================================
// Rows
// ============================================================================

int ProjectorList::rowCount() const
{
    return projList_->topLevelItemCount();
}

std::string ProjectorList::cellText(int position, int column) const
{
    const QTreeWidgetItem* item = projList_->topLevelItem(position - 1);
    // A position with no row gives an empty text.
    return item ? ss(item->text(column)) : std::string();
}

ListRow ProjectorList::row(int position) const
{
    return cellsOf(projList_->topLevelItem(position - 1));
}

// Adds the row with default colours; the result is the new row's 1-based position, which equals
// the new row count.
int ProjectorList::appendRow(const ListRow& cells)
{
    projList_->addTopLevelItem(newRowItem(cells));
    return projList_->topLevelItemCount();
}

void ProjectorList::clearRows()
{
    // Clearing deletes the items.
    projList_->clear();
}

// The MACs in display order, handed to setRowBackground so the background table lines up with the
// rows.
std::vector<std::string> ProjectorList::rowMacs() const
{
    std::vector<std::string> macs;
    const int n = projList_->topLevelItemCount();
    macs.reserve(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i)
        macs.push_back(ss(projList_->topLevelItem(i)->text(ColMac)));
    return macs;
}

void ProjectorList::changeListLineColor(int position, Colour foreColor, Colour bkColor)
{
    QTreeWidgetItem* item = projList_->topLevelItem(position - 1);
    if (!item)
        throw std::out_of_range("row not in the list");
    changeListLineColor(item, foreColor, bkColor);
}

// The index check throws when the item is not a top-level row of ProjList. Text colour and bold
// face go on every column but 0; kKeepBackground keeps the row's background by marking the row,
// while any other colour sets a new background for the row keyed by the list's MACs.
void ProjectorList::changeListLineColor(QTreeWidgetItem* item, Colour foreColor, Colour bkColor)
{
    const int index = projList_->indexOfTopLevelItem(item);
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

// Reads the No. cell's brush: a row that was never coloured has no brush and counts as black, like
// a missing row.
Colour ProjectorList::rowTextColour(int position) const
{
    const QTreeWidgetItem* item = projList_->topLevelItem(position - 1);
    if (!item)
        return kBlack;
    const QBrush brush = item->foreground(ColNo);
    return brush.style() == Qt::NoBrush ? kBlack : fromQColor(brush.color());
}

// A missing row counts as white; otherwise it is the same lookup the delegate paints with.
Colour ProjectorList::rowBackground(int position) const
{
    const QTreeWidgetItem* item = projList_->topLevelItem(position - 1);
    if (!item)
        return kWhite;
    return rowBackgroundFor(ss(item->text(ColMac)), projList_->topLevelItemCount());
}

// ============================================================================
// Selection and scroll position
// ============================================================================

bool ProjectorList::isRowSelected(int position) const
{
    const QTreeWidgetItem* item = projList_->topLevelItem(position - 1);
    return item && item->isSelected();
}

void ProjectorList::setRowSelected(int position, bool selected)
{
    if (QTreeWidgetItem* item = projList_->topLevelItem(position - 1))
        item->setSelected(selected);
}

std::vector<int> ProjectorList::selectedRows() const
{
    std::vector<int> positions;
    for (int i = 0; i < projList_->topLevelItemCount(); ++i) {
        if (projList_->topLevelItem(i)->isSelected())
            positions.push_back(i + 1);
    }
    return positions;
}

std::vector<std::string> ProjectorList::selectedMacs() const
{
    std::vector<std::string> macs;
    for (int i = 0; i < projList_->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* item = projList_->topLevelItem(i);
        if (item->isSelected())
            macs.push_back(ss(item->text(ColMac)));
    }
    return macs;
}

void ProjectorList::selectAll()
{
    // The list takes focus first, then every row from the last to the first is selected.
    projList_->setFocus();
    for (int p = projList_->topLevelItemCount(); p >= 1; --p)
        projList_->topLevelItem(p - 1)->setSelected(true);
}

void ProjectorList::cancelAll()
{
    projList_->setFocus();
    for (int p = projList_->topLevelItemCount(); p >= 1; --p) {
        QTreeWidgetItem* item = projList_->topLevelItem(p - 1);
        // When the walk reaches the first row it becomes the current item without any change of
        // selection, so the focus ends at the top.
        if (p == 1)
            projList_->setCurrentItem(item, 0, QItemSelectionModel::NoUpdate);
        item->setSelected(false);
    }
}

// Walks from the top: rows before the first selected one are set unselected, that row is set
// selected again and the walk stops, so rows below it are not touched.
void ProjectorList::keepFirstSelected()
{
    for (int i = 0; i < projList_->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = projList_->topLevelItem(i);
        if (item->isSelected()) {
            item->setSelected(true);
            return;
        }
        item->setSelected(false);
    }
}

int ProjectorList::scrollPosition() const
{
    // The row under the viewport's top-left point is the number of rows scrolled off the top; an
    // empty list or an empty point gives 0.
    const QModelIndex top = projList_->indexAt(QPoint(0, 0));
    return top.isValid() ? top.row() : 0;
}

// ============================================================================
// Status cells
// ============================================================================

void ProjectorList::DispStateProjList(int row, int xportIndex, int kind, const GroupFilter& filter)
{
    // Nothing changes when the list is empty or when GetProjGroupName returns true; with any
    // filter entry other than 0, a projector outside the selected group is skipped.
    if (projList_->topLevelItemCount() == 0)
        return;
    std::string group;
    if (GetProjGroupName(row, group))
        return;
    if (filter.index != 0 && group != filter.text)
        return;
    try {
        const ConsoleState& st = state();
        // Bad indexes throw into the catch below, which reports through showErrorMain.
        if (xportIndex < 0 || xportIndex >= BW_MAX_DEVICES || !validRow(row))
            throw std::out_of_range("device index");
        const char* rawMac = st.xportInfo.entries[xportIndex].mac;
        // The MAC field has a fixed width and may lack a terminator, so strnlen stops at
        // BW_MAC_FIELD; trailing spaces are stripped so the text compares equal to the list's MAC
        // cell.
        std::string mac(rawMac, strnlen(rawMac, BW_MAC_FIELD));
        while (!mac.empty() && mac.back() == ' ')
            mac.pop_back();
        // The projector's own row, by MAC. No row means the projector is not
        // shown; its status is never written into some other row.
        QTreeWidgetItem* item = nullptr;
        for (int i = 0; i < projList_->topLevelItemCount() && !item; ++i) {
            if (ss(projList_->topLevelItem(i)->text(ColMac)) == mac)
                item = projList_->topLevelItem(i);
        }
        if (!item)
            return;

        ProjInfo& info = state().ProjInfoTbl[static_cast<std::size_t>(row)];
        const ProjState& cur = info.cur;
        // A cell text is written only when the kind has both a text and a column above 0; the
        // colours below are recomputed either way.
        const int column = stateCellColumn(kind);
        if (const auto text = stateCellText(kind, cur, settings().LangKind); text && column > 0)
            item->setText(column, qs(*text));

        // One flag per lamp-check group, set by the same test as lampWarningAny.
        std::array<bool, 4> warnings{};
        for (int k = 0; k < kLampChkGroups; ++k) {
            const int slot = GetLampChkListIndex(k, row);
            warnings[static_cast<std::size_t>(k)] =
                slot >= 0 && st.LampChkList[static_cast<std::size_t>(k)].cur.code[slot] == ST_LAMP_WARNING;
        }
        // Any non-empty theft-check cell counts as theft check on.
        const bool theftOn = !item->text(ColTheftChk).isEmpty();
        const ColourPair pair = statusColours(kind, cur, warnings, st.MuteNotReady, theftOn);
        info.cur.lineColor = pair.text;
        changeListLineColor(item, pair.text, pair.background);
        repaint();
    } catch (const std::exception&) {
        showErrorMain();
    }
}

// ============================================================================
// Sorting
// ============================================================================

void ProjectorList::setBuiltinSorting(bool on, int column, bool ascending)
{
    // The column and direction are remembered so ProjList_ColumnClick can put back the matching
    // indicator after a header click.
    QHeaderView* header = projList_->header();
    builtinSorting_ = on;
    if (on) {
        builtinColumn_ = column;
        builtinAscending_ = ascending;
        const Qt::SortOrder order = ascending ? Qt::AscendingOrder : Qt::DescendingOrder;
        header->setSortIndicator(column, order);
        // Turning sorting on connects sortIndicatorChanged to sortByColumn; the guard means that
        // connection is made and removed only once per enable, not on every call.
        if (!projList_->isSortingEnabled()) {
            projList_->setSortingEnabled(true);
            // Header clicks go through ProjList_ColumnClick only, which keeps
            // each column's own direction and ignores clicks while busy.
            QObject::disconnect(header, &QHeaderView::sortIndicatorChanged, projList_, &QTreeView::sortByColumn);
        }
        projList_->sortByColumn(column, order);
    } else {
        // Turning sorting off keeps the rows in their present order; only the indicator goes away.
        projList_->setSortingEnabled(false);
        header->setSortIndicatorShown(false);
    }
    // Turning sorting off also makes the header sections unclickable, so they are made clickable
    // again here.
    header->setSectionsClickable(true);
}

void ProjectorList::ProjList_ColumnClick(int column)
{
    QHeaderView* header = projList_->header();
    ConsoleState& st = state();
    // The header flips its indicator by itself on a click; put back the one
    // that matches the list's real order.
    if (builtinSorting_)
        header->setSortIndicator(builtinColumn_, builtinAscending_ ? Qt::AscendingOrder : Qt::DescendingOrder);
    // While OperateEnable is false, or for a column outside the list, a click only restores the
    // indicator.
    if (!st.OperateEnable || column < 0 || column >= kColumnCount)
        return;
    // The flag is the direction of the next click on that column and flips after each click: true
    // sorts ascending now and descending on the next click.
    bool& flag = st.SortAscFlag[static_cast<std::size_t>(column)];
    switch (column) {
    case ColInput:
    case ColNo:
    case ColIp: {
        // Own ordering needs the widget's sorting off first, or it would reorder the rebuilt rows
        // by cell text again.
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
    // Any other column, such as column 0 or the MAC column, only turns sorting off.
    default: setBuiltinSorting(false); break;
    }
}

// The re-added row keeps the background held for its MAC; only the text colour is applied.
QTreeWidgetItem* ProjectorList::readdRow(const ListRow& cells, Colour colour)
{
    const int position = appendRow(cells);
    QTreeWidgetItem* item = projList_->topLevelItem(position - 1);
    changeListLineColor(item, colour, kKeepBackground);
    return item;
}

void ProjectorList::runOwnOrder(int column, bool ascending)
{
    const int lang = settings().LangKind;
    const int n = projList_->topLevelItemCount();
    const bool ipOrderRuns = column == ColIp;
    // The busy pointer is shown only for IP ordering and is reset on each return path below.
    if (ipOrderRuns)
        setBusyPointer_(true);

    // Copy out, into the hidden scratch list as well.
    std::vector<ListRow> rows(static_cast<std::size_t>(n));
    std::vector<Colour> colours(static_cast<std::size_t>(n));
    std::vector<SortKey> keys(static_cast<std::size_t>(n));
    // SortList receives a copy of the rows before anything moves.
    copyRowsToSortList();
    for (int i = 0; i < n; ++i) {
        const auto at = static_cast<std::size_t>(i);
        rows[at] = row(i + 1);
        colours[at] = rowTextColour(i + 1);
        keys[at] = {rows[at][ColNo], rows[at][ColIp], rows[at][ColInput]};
    }

    SortResult result;
    // Input ordering cannot fail; No. and IP ordering may refuse, for instance on duplicate IP
    // texts.
    if (column == ColInput)
        result = {SortError::None, inputOrder(keys, ascending)};
    else if (column == ColNo)
        result = noOrder(keys, ascending);
    else
        result = ipOrder(keys, ascending);

    if (result.error != SortError::None) {
        // Refused before anything moved: the list keeps every row.
        if (ipOrderRuns)
            setBusyPointer_(false);
        if (result.error == SortError::DuplicateIp)
            showMessage(mainMessages(lang).duplicateIpSort);
        else
            showErrorMain();
        return;
    }

    // Each row's own projector (by its MAC), for the stored text colours.
    std::unordered_map<std::string, int> rowOfMac;
    // The map is built only for No. and Input ordering and only when the settings file exists;
    // lines with too few fields are skipped, and on a duplicate MAC the first line wins.
    if (column != ColIp && fileExists(kProjSettingFile)) {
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
    const auto ownRow = [&](const ListRow& cells) {
        const auto it = rowOfMac.find(cells[ColMac]);
        return it == rowOfMac.end() ? -1 : it->second;
    };

    projList_->clear();
    auto& tbl = state().ProjInfoTbl;
    for (int index : result.order) {
        const auto& cells = rows[static_cast<std::size_t>(index)];
        Colour colour = colours[static_cast<std::size_t>(index)];
        // For No. ordering each projector's stored text colour is set to the colour its row
        // showed.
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
            ProjState& cur = tbl[static_cast<std::size_t>(r)].cur;
            const auto any = [&](int code) { return cur.power == code || cur.input == code || cur.mute == code; };
            // No answer is tested first, so a projector with both a no-answer and a failed state
            // gets white; other projectors keep their stored colour.
            if (any(ST_NO_ANSWER))
                cur.lineColor = kWhite;
            else if (any(ST_FAILED))
                cur.lineColor = kRed;
        }
    }
    repaint();
    if (ipOrderRuns)
        setBusyPointer_(false);
}

// ============================================================================
// SortList
// ============================================================================

void ProjectorList::copyRowsToSortList()
{
    // Replaces SortList's whole content with the text cells from column 1 on and each row's No.
    // colour; backgrounds are not copied.
    sortList_->clear();
    for (int i = 0; i < projList_->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* item = projList_->topLevelItem(i);
        auto* copy = new QTreeWidgetItem;
        for (int c = 1; c < kColumnCount; ++c)
            copy->setText(c, item->text(c));
        copy->setForeground(ColNo, QBrush(toQColor(rowTextColour(i + 1))));
        sortList_->addTopLevelItem(copy);
    }
}

int ProjectorList::sortListRowCount() const
{
    return sortList_->topLevelItemCount();
}

ListRow ProjectorList::sortListRow(int position) const
{
    // Positions are 1-based like ProjList's; a position with no row gives empty cells.
    return cellsOf(sortList_->topLevelItem(position - 1));
}

} // namespace vanta
