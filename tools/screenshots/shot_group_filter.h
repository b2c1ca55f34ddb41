// The main window's group filter as the pictures of the group and projector
// windows need it: four fixed entries, one of them selected, changes ignored.
#pragma once

#include "console/config/group_filter_link.h"

#include <string>
#include <vector>

namespace shot {

class FixedGroupFilter final : public vanta::GroupFilterLink {
public:
    explicit FixedGroupFilter(int selected) : selected_(selected) {}
    int groupFilterIndex() const override { return selected_; }
    std::string groupFilterItem(int index) const override
    {
        return index >= 0 && index < static_cast<int>(items_.size()) ? items_[static_cast<std::size_t>(index)]
                                                                     : std::string();
    }
    void addGroupFilterItem(const std::string&) override {}
    void replaceGroupFilterItem(int, const std::string&) override {}
    void removeGroupFilterItem(int) override {}
    void selectGroupFilter(int) override {}
    void CmbGroup_Click() override {}

private:
    int selected_;
    std::vector<std::string> items_{"All", "No Group", "Hall", "Lab"};
};

} // namespace shot
