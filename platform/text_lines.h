// Lines of the text files every program here reads: the console's data files,
// the settings file, the detection ranges and the theft watch's lists. Writers
// end lines with CR LF; a reader takes CR LF, LF and CR alike, so a file edited
// on Linux reads the same. Only the line end is removed: a last line without
// one keeps all its characters.
#pragma once

#include <cstddef>
#include <limits>
#include <streambuf>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

enum class LineEnd {
    Ended,   // a line end followed the line; it has been read too
    Unended, // the text ended after the line's last character
    Cut,     // the line reached the length limit with more of it to come; the next read goes on with it
    None,    // nothing was left to read
    Failed,  // the stream could not be read
};

inline constexpr std::size_t kNoLineLimit = std::numeric_limits<std::size_t>::max();

// Reads the next line of `in` into `line`, without its line end, taking at most
// `limit` characters (at least one). A line of exactly `limit` characters
// followed by its line end is Ended, not Cut.
LineEnd readLine(std::streambuf& in, std::string& line, std::size_t limit = kNoLineLimit);

// The same over text in memory: the line that starts at `pos`; `pos` moves
// past what was read. Never Failed.
LineEnd nextLine(std::string_view text, std::size_t& pos, std::string_view& line, std::size_t limit = kNoLineLimit);

// Every line of the text. A line end at the very end of the text starts no
// further line, so "a\r\n" is one line and "" none.
std::vector<std::string> splitLines(std::string_view text);

} // namespace platform
