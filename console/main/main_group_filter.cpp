#include "console/main/main_group_filter.h"

#include "console/main/main_window.h"

namespace mainwin {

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

} // namespace mainwin
