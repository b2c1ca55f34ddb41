// The main window's projector list ProjList as the projector window and the
// list's context menu use it. Positions are 1-based, columns as in the list
// (enum Column, console/core/ui/list_columns.h). The scroll and selection of
// the next rebuild are ReDispTopIndex and ReDispSelIndex of the console state.
#pragma once

#include <string>
#include <vector>

namespace vanta {

class ProjListLink {
public:
    virtual ~ProjListLink() = default;

    virtual int listRowCount() const = 0;
    virtual std::string listCell(int position, int column) const = 0;
    // Selected positions and their MAC texts, top to bottom.
    virtual std::vector<int> selectedListRows() const = 0;
    virtual std::vector<std::string> selectedListMacs() const = 0;
    // Rows scrolled off the top.
    virtual int listScrollPosition() const = 0;
    // Appends a row with cells 0 to 11 (cell 0 has no text) in the colours
    // given (0x00BBGGRR) and returns its position.
    virtual int appendListRow(const std::vector<std::string>& cells, int textColour, int background) = 0;
};

} // namespace vanta
