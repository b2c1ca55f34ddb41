#include "console/main/main_group_filter.h"

#include "console/main/main_window.h"

#include <QComboBox>
#include <QSignalBlocker>

namespace mainwin {

int MainGroupFilter::groupFilterIndex() const
{
    return window_.CmbGroup->currentIndex();
}

std::string MainGroupFilter::groupFilterItem(int index) const
{
    return window_.groupFilterItem(index);
}

void MainGroupFilter::addGroupFilterItem(const std::string& text)
{
    window_.CmbGroup->addItem(QString::fromStdString(text));
}

void MainGroupFilter::replaceGroupFilterItem(int index, const std::string& text)
{
    window_.CmbGroup->setItemText(index, QString::fromStdString(text));
}

void MainGroupFilter::removeGroupFilterItem(int index)
{
    // The combo moves its selection elsewhere; the list follows only the
    // selection made next.
    const QSignalBlocker block(window_.CmbGroup);
    window_.CmbGroup->removeItem(index);
}

void MainGroupFilter::selectGroupFilter(int index)
{
    if (window_.CmbGroup->currentIndex() == index)
        window_.CmbGroup_Click();
    else
        window_.CmbGroup->setCurrentIndex(index);
}

void MainGroupFilter::CmbGroup_Click()
{
    window_.CmbGroup_Click();
}

} // namespace mainwin
