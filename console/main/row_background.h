// The main window's side of the row-background table (LineColorTbl): entry
// p - 1 holds the background of the list row at position p, keyed by the
// row's MAC text; the painter finds a row's colour by that key among the first
// n entries, so a row keeps its background wherever it is placed.
#pragma once

#include "console/core/colours.h"

#include <string>
#include <vector>

namespace vanta {

// The background stored for `mac` among the first `rowCount` entries: the
// colour of the first entry with that key when it is set, else white.
Colour rowBackgroundFor(const std::string& mac, int rowCount);

// Entry `position - 1` marked set; key and colour stay.
void markRowBackground(int position);

// Gives the row at `position` (1-based) the background `colour`. `macs` are
// the MAC texts of all rows in list order. The first macs.size() entries are
// rewritten so that entry i belongs to the row at position i + 1, every other
// row keeping the background its MAC had: after a sort, an insertion into a
// sorted list or a status update of a moved row, no row loses its entry to
// another row's position.
void setRowBackground(const std::vector<std::string>& macs, int position, Colour colour);

} // namespace vanta
