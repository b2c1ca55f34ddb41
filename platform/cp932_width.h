// Widths in the Japanese system code page, counted without converting, and
// the theft watch's line rule. Watchpost keeps each line of its CSV files in a
// 1024-byte buffer of CP932 bytes; the console's mail window measures the line
// it writes for the watch by the same rule, so both programs agree on what
// fits.
#pragma once

#include <cstddef>
#include <string_view>

namespace platform {

// One character of a UTF-8 text as CP932 holds it.
struct Cp932Char {
    std::size_t length; // bytes in the UTF-8 text
    std::size_t width;  // bytes in CP932
};

// The character at pos: ASCII and half-width katakana are one CP932 byte,
// every other character two. A byte that does not begin a valid, shortest
// UTF-8 sequence stands alone as a one-byte character.
Cp932Char cp932CharAt(std::string_view utf8, std::size_t pos);

// Bytes the text takes in CP932.
std::size_t cp932Width(std::string_view utf8);

// The longest leading run of whole characters whose CP932 width is at most
// maxWidth.
std::string_view cutToCp932Width(std::string_view utf8, std::size_t maxWidth);

// Width of the theft watch's line buffer, terminator included: a line of 1023
// bytes or more (line end not counted) is too long.
inline constexpr std::size_t kCsvLineWidth = 1024;
// The widest line the watch reads, in CP932 bytes without its line end: the
// buffer less its terminator and the newline that must fit beside the text.
inline constexpr std::size_t kCsvLongestLine = kCsvLineWidth - 2;

// True when the watch reads `line` (without its line end) whole: its CP932
// width is at most kCsvLongestLine.
bool csvLineFits(std::string_view line);

} // namespace platform
