// DevRangeSetting.csv as the projector link library reads it for its sweep:
// the one reading that both the library and the detection ranges window go
// by, so the window can tell whether the search takes a line as the window
// shows it.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

inline constexpr std::size_t kRangeRows = 16;
inline constexpr std::size_t kRangeFields = 6;
// Room of one field, terminator included: a field keeps at most 99 characters.
inline constexpr std::size_t kRangeFieldRoom = 100;
// Characters of one line, line end not counted.
inline constexpr std::size_t kRangeLineMax = 1023;

using DevRangeFields = std::array<std::string, kRangeFields>;

// The rows as read from the file: 16 rows of 6 fields, every field empty
// before a read.
struct DevRangeTable {
    std::array<DevRangeFields, kRangeRows> rows;
};

// Cuts the next field off `line` from `pos`: blanks and tabs skipped, then
// everything up to the next comma (skipped) or the line's end. A field longer
// than max - 1 characters keeps its first max - 1. nullopt when the line ends
// before a field starts; otherwise the position after the field.
std::optional<std::size_t> getCsvToken(std::string_view line, std::size_t pos, std::string& dst, std::size_t max);

// Cuts up to nFields fields off one line without its line end into `row`,
// field i in column i, stopping at the first call that finds no field; the
// row's other fields keep what they held. Only what comes before a NUL
// counts. The line's length is not checked here: one longer than
// kRangeLineMax makes the whole file unreadable.
void readDevRangeLine(std::string_view line, std::size_t nFields, DevRangeFields& row);

// Reads up to 16 lines of the file's text into `table`, at most nFields
// fields each; lines after the sixteenth are not read. False when one of
// those lines is longer than kRangeLineMax (the rows before it stay in the
// table).
bool readDevRangeText(std::string_view text, std::size_t nFields, DevRangeTable& table);

} // namespace platform
