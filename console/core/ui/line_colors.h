// Row backgrounds of the projector list. Every row's text colours live in its
// cells; its background lives here, keyed by the row's MAC text, so a row keeps
// its background when a sort moves it to another position.
#pragma once

#include "console/core/console_state.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace vanta {

struct LineColorInfo {
    std::string key;  // MAC text of the row last written in full
    bool set = false; // the entry holds a colour
    Colour colour = kBlack;
};

// Background passed to writeLineColor to mark a row as coloured while keeping
// its entry's key and colour (used after a sort).
inline constexpr Colour kKeepLineColor = -1;

// LineColorTbl: 201 entries; entry p - 1 belongs to list position p. Empty at
// start; entries are never cleared.
std::array<LineColorInfo, kTableRows>& LineColorTbl();

// Back to the start-up state (start-up and tests).
void resetLineColorTbl();

// Writes the entry of 1-based list position `position`: in full (key, set,
// colour), or with kKeepLineColor only `set`. Positions outside 1..201 are
// ignored.
void writeLineColor(int position, std::string_view key, Colour colour);

// The background a row with MAC text `mac` is drawn on, in a list of
// `rowCount` rows: the colour of the first of the first `rowCount` entries
// whose key equals `mac` exactly (white when that entry is not set), white
// when none matches.
Colour lineBackground(std::string_view mac, int rowCount);

} // namespace vanta
