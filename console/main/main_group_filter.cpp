/*
 * Adapts the main window to the two link interfaces that the configuration windows and the list's
 * context menu use. Each method of MainGroupFilter and MainProjList forwards to the Main held by
 * reference, so that Main must outlive both adapters. Only two methods add logic of their own:
 * selectGroupFilter forces a rebuild when the index does not change, and appendListRow fits the
 * cells to a ListRow and colours the new row.
 */
#include "console/main/main_group_filter.h"

#include "console/main/main_window.h"

namespace vanta {

int MainGroupFilter::groupFilterIndex() const
{
    return window_.groupFilterIndex();
}

std::string MainGroupFilter::groupFilterItem(int index) const
{
    return window_.groupFilterItem(index);
}

void MainGroupFilter::addGroupFilterItem(const std::string& text)
{
    window_.addGroupFilterItem(text);
}

void MainGroupFilter::replaceGroupFilterItem(int index, const std::string& text)
{
    window_.replaceGroupFilterItem(index, text);
}

void MainGroupFilter::removeGroupFilterItem(int index)
{
    window_.removeGroupFilterItem(index);
}

// Main::selectGroupFilter only sets the combo box index. A change then reaches CmbGroup_Click
// through the box's index-changed signal, and an unchanged index sends no signal, hence the direct
// call.
void MainGroupFilter::selectGroupFilter(int index)
{
    // Selecting the entry already selected rebuilds the list all the same.
    if (window_.groupFilterIndex() == index)
        window_.CmbGroup_Click();
    else
        window_.selectGroupFilter(index);
}

void MainGroupFilter::CmbGroup_Click()
{
    window_.CmbGroup_Click();
}

int MainProjList::listRowCount() const
{
    return window_.rowCount();
}

std::string MainProjList::listCell(int position, int column) const
{
    return window_.cellText(position, column);
}

std::vector<int> MainProjList::selectedListRows() const
{
    return window_.selectedRows();
}

std::vector<std::string> MainProjList::selectedListMacs() const
{
    return window_.selectedMacs();
}

int MainProjList::listScrollPosition() const
{
    return window_.listScrollPosition();
}

int MainProjList::appendListRow(const std::vector<std::string>& cells, int textColour, int background)
{
    ListRow row{};
    // Cells past the size of ListRow are dropped and missing ones stay empty, so a short or long
    // cells vector never overruns the row.
    for (std::size_t c = 0; c < row.size() && c < cells.size(); ++c)
        row[c] = cells[c];
    const int position = window_.appendRow(row);
    // The colour comes after the append because changeListLineColor needs the position that
    // appendRow returns.
    window_.changeListLineColor(position, textColour, background);
    return position;
}

} // namespace vanta
