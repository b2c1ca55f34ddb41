// The main window's group filter CmbGroup as the group window changes it:
// entry 0 is all projectors, entry 1 those without a group, then one entry
// per group in the order of ScheSetting.csv. The selected entry is the group
// being edited or deleted.
#pragma once

#include <string>

namespace vanta {

class GroupFilterLink {
public:
    virtual ~GroupFilterLink() = default;

    // Index of the selected entry, -1 for none.
    virtual int groupFilterIndex() const = 0;
    // Text of entry `index`; empty when there is none.
    virtual std::string groupFilterItem(int index) const = 0;
    // Appends an entry; the selection stays where it was.
    virtual void addGroupFilterItem(const std::string& text) = 0;
    // Changes the text of entry `index`; the list is not rebuilt.
    virtual void replaceGroupFilterItem(int index, const std::string& text) = 0;
    // Removes entry `index` without rebuilding the list.
    virtual void removeGroupFilterItem(int index) = 0;
    // Selects entry `index` and rebuilds the list for it (CmbGroup_Click),
    // also when it was selected already.
    virtual void selectGroupFilter(int index) = 0;
    // Rebuilds the projector list for the selected entry.
    virtual void CmbGroup_Click() = 0;
};

} // namespace vanta
