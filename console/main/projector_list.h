// The main window's projector list ProjList and its hidden scratch copy
// SortList: filling the list from ProjSetting.csv under the group filter, the
// status cells and row colours after a command run, and the sorting by a
// column header (the built-in order for most columns, the console's own for
// No., IP address and Input Source). The rules themselves live in list_rules
// and row_background; this class moves them onto the two tree widgets.
//
// Rows are addressed by their 1-based position in the list as it is shown.
#pragma once

#include "console/main/list_rules.h"
#include "console/main/main_texts.h"

#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

class QColor;
class QTreeWidget;
class QTreeWidgetItem;
class QWidget;

namespace vanta {

// The cells of one row by column number (cell 0 has no text).
using ListRow = std::array<std::string, kColumnCount>;

// The group filter as the list applies it: entry 0 passes every projector,
// any other entry those whose group equals `text` (empty for entry 1, "Group
// unsetting", and for no entry at all).
struct GroupFilter {
    int index = 0;
    std::string text;
};

// Cell text of kind 2 (power), 13 (input) or 5 (mute) for the projector of
// ProjInfoTbl row `row`; "***" for a row outside the table.
std::string GetStateText(int kind, int row);

// Colour conversion for painting.
QColor toQColor(Colour c);
Colour fromQColor(const QColor& c);

class ProjectorList {
public:
    // Both lists are made as children of `parent`. `setBusyPointer` shows the
    // hourglass while the IP address order runs.
    ProjectorList(QWidget* parent, std::function<void(bool)> setBusyPointer);
    ~ProjectorList();
    ProjectorList(const ProjectorList&) = delete;
    ProjectorList& operator=(const ProjectorList&) = delete;

    // The visible list, for placement and the window's mouse handling.
    QTreeWidget* view() const { return projList_; }

    // Header texts by column key, never by position.
    void setHeaderTexts(const std::array<std::string_view, kColumnCount>& columns);

    // ---- Filling
    // Reads the projector lines and appends the rows the filter passes.
    // Throws on a damaged line; the rows added so far stay. `failedCounts`
    // adds the command-failed step of the rebuild's colours.
    void addFilteredRows(const GroupFilter& filter, bool failedCounts);
    // The scroll and selection that ReDispTopIndex and ReDispSelIndex ask for,
    // each applied once and then set to 0; a list with fewer rows than the
    // scroll asks for keeps both for the next rebuild.
    void applyRedisplay();
    void repaint();

    // ---- Rows
    int rowCount() const;
    std::string cellText(int position, int column) const; // empty for no row
    ListRow row(int position) const;                      // empty cells for no row
    // Appends a row with the given cells (not selected, colours untouched)
    // and returns its position.
    int appendRow(const ListRow& cells);
    void clearRows();
    // Text colour (the No. cell's) and background as painted.
    Colour rowTextColour(int position) const;
    Colour rowBackground(int position) const;
    // Text colour and bold type of cells 1 to 11, and the row's background
    // (kKeepBackground keeps the entry's colour and only marks it set).
    // Throws std::out_of_range for a position that is not in the list.
    void changeListLineColor(int position, Colour foreColor, Colour bkColor);

    // ---- Selection and scroll position
    bool isRowSelected(int position) const;
    void setRowSelected(int position, bool selected);
    std::vector<int> selectedRows() const;         // positions, top to bottom
    std::vector<std::string> selectedMacs() const; // MAC texts, top to bottom
    void selectAll();
    // Clears the selection and makes the first row current.
    void cancelAll();
    // After a click: the first selected row stays selected.
    void keepFirstSelected();
    // Rows scrolled off the top (0 for none).
    int scrollPosition() const;

    // ---- Status cells: the row of the projector of `row` after a run of
    // command `kind` on device `xportIndex`, when the filter shows it.
    void DispStateProjList(int row, int xportIndex, int kind, const GroupFilter& filter);

    // ---- Sorting: a click on the header of `column`.
    void ProjList_ColumnClick(int column);

    // ---- SortList, the hidden scratch copy
    // Copies every row (cells 1 to 11 and the text colour) into SortList.
    void copyRowsToSortList();
    int sortListRowCount() const;
    ListRow sortListRow(int position) const;

private:
    void addRow(const std::vector<std::string>& fields, int row, bool failedCounts);
    void changeListLineColor(QTreeWidgetItem* item, Colour foreColor, Colour bkColor);
    std::vector<std::string> rowMacs() const;
    void setBuiltinSorting(bool on, int column = 0, bool ascending = true);
    void runOwnOrder(int column, bool ascending);
    QTreeWidgetItem* readdRow(const ListRow& cells, Colour colour);

    QTreeWidget* projList_ = nullptr;
    QTreeWidget* sortList_ = nullptr;
    std::function<void(bool)> setBusyPointer_;
    bool builtinSorting_ = false;
    int builtinColumn_ = 0;
    bool builtinAscending_ = true;
};

} // namespace vanta
