// The rules of the group window's time boxes and week chart, apart from the
// widgets: the key filter that keeps a box at a valid two-digit value, the
// clean-up when a box loses the focus, the up/down step with wrap-around, and
// the chart cells of each day's ON and OFF time.
#pragma once

#include "console/core/files/sche_file.h"

#include <string>
#include <string_view>

namespace vanta {

inline constexpr int kKeyBackspace = 8;
inline constexpr int kKeyEscape = 27;

// Decides one typed character `key` for a box holding `text` with the caret
// at `caret` and `selLength` characters selected, the value to stay within
// `minimum` to `maximum`:
//   the key code  the key goes through; `kept` is the part of the text to
//                 keep before the key is inserted, or empty when the box is
//                 to be left as it is;
//   0             Backspace or Esc, which go through unchanged;
//   -1            the key is swallowed (anything but a digit, a full box, or
//                 a value out of range).
// So a box never takes a third digit, never shows a value above its maximum
// through typing, and a typed digit replaces a selected one.
int KeyPressNum(int key, std::string_view text, int caret, int selLength, std::string& kept, int maximum, int minimum);

// The text a box shows after losing the focus: anything but a non-empty run
// of digits becomes "00", one digit gains a leading "0", a value above
// `maximum` becomes `maximum`.
std::string normaliseTimeText(std::string_view text, int maximum);

// The text after one up (or down) step from `text`: the next (previous)
// two-digit value, wrapping from `maximum` to "00" and from "00" to
// `maximum`. A text that is no two-digit value of the range counts as "00".
std::string stepTimeText(std::string_view text, int maximum, bool up);

// Chart row of a time: 1 for 00:00 to 00:29 ... 48 for 23:30 to 23:59.
int GetPaintpos(int hour, int minute);

inline constexpr int kChartRows = 48;

// What the chart shows for one weekday: the rows of its ON cell (red) and OFF
// cell (blue), 0 for none, and the time labels under the column.
struct ChartDay {
    int onRow = 0;
    int offRow = 0;
    std::string onLabel;
    std::string offLabel;
    bool operator==(const ChartDay&) const = default;
};

// The cells of one day. When both enabled times fall into the same half
// hour, the later one (OFF when the minutes are equal) takes the following
// half hour, and in the last half hour of the day the earlier one takes the
// preceding half hour.
ChartDay chartRows(const DayScheEdit& day);

} // namespace vanta
