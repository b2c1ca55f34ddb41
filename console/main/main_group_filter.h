// The main window's group filter as the configuration windows change it.
#pragma once

#include "console/config/group_filter_link.h"

namespace mainwin {

class Main;

class MainGroupFilter final : public vanta::GroupFilterLink {
public:
    explicit MainGroupFilter(Main& window) : window_(window) {}

    int groupFilterIndex() const override;
    std::string groupFilterItem(int index) const override;
    void addGroupFilterItem(const std::string& text) override;
    void replaceGroupFilterItem(int index, const std::string& text) override;
    void removeGroupFilterItem(int index) override;
    void selectGroupFilter(int index) override;
    void CmbGroup_Click() override;

private:
    Main& window_;
};

} // namespace mainwin
