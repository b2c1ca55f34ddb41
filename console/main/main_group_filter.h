// The main window's group filter as the configuration windows change it.
#pragma once

#include "console/config/group_filter_link.h"
#include "console/config/proj_list_link.h"

namespace vanta {

class Main;

class MainGroupFilter final : public GroupFilterLink {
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

// The main window's projector list as the projector window and the list's
// context menu use it.
class MainProjList final : public ProjListLink {
public:
    explicit MainProjList(Main& window) : window_(window) {}

    int listRowCount() const override;
    std::string listCell(int position, int column) const override;
    std::vector<int> selectedListRows() const override;
    std::vector<std::string> selectedListMacs() const override;
    int listScrollPosition() const override;
    int appendListRow(const std::vector<std::string>& cells, int textColour, int background) override;

private:
    Main& window_;
};

} // namespace vanta
