// DevRangeSetting.csv as the projector link library reads it for its sweep:
// the one reading that both the library and the detection ranges window go
// by. The window fills its rows with the fields cut here, so every range the
// search probes shows in a row, and tells by it whether the search takes a
// line as the window shows it.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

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

// The text of one line without its line end that the fields are cut from:
// what comes before its first NUL, as in any C string.
std::string_view devRangeLineText(std::string_view line);

// Cuts up to nFields fields off the text of one line (devRangeLineText) into
// `row`, field i in column i, stopping at the first call that finds no field;
// the row's other fields keep what they held. Returns the number of fields
// cut: fewer than nFields for a short line, 0 for an empty one. A short line
// is no fault: its row holds what it gave and the next line is read all the
// same. The line's length is not checked here: one longer than kRangeLineMax
// makes the whole file unreadable (splitDevRangeText).
std::size_t readDevRangeLine(std::string_view line, std::size_t nFields, DevRangeFields& row);

// The lines of the file's text that the library reads: the first 16, each
// without its line end (lines after the sixteenth are never read).
struct DevRangeLines {
    std::vector<std::string_view> lines;
    // The number, counted from 1, of the first of those lines longer than
    // kRangeLineMax (a NUL and what follows it count too); 0 when there is
    // none. With such a line the file is not read at all: `lines` holds only
    // the lines before it.
    std::size_t tooLong = 0;
};
DevRangeLines splitDevRangeText(std::string_view text);

// Reads the lines of splitDevRangeText into `table`, at most nFields fields
// each. False when one of them is too long (the rows before it stay in the
// table).
bool readDevRangeText(std::string_view text, std::size_t nFields, DevRangeTable& table);

} // namespace platform
