// The Overtext command lines: the attribute line, one positioned text line per
// line of the message on the projector's 13 x 30 grid, the end line, and the
// stop line that takes a message off the screen. Also the entry rules of the
// message box, which keep every message within the grid and within the
// library's line slots. Plain logic: the window feeds it its controls' values.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vanta {

inline constexpr int kGridRows = 13;
inline constexpr int kGridColumns = 30;
// Lines of the sequence array the window keeps (indices 0 to 15).
inline constexpr int kSequenceSize = 16;
// Width of one line as the library takes it: the line, then zero bytes.
inline constexpr int kLineField = 35;

inline constexpr const char* kStopLine = "20\r";
inline constexpr const char* kEndLine = "21\r";

// One pair of a code table: the 1-based combo item and its command code.
struct ListCode {
    std::int16_t item = 0;
    std::int16_t code = 0;
};

// The four tables, as the window fills them at load; the unused pairs hold
// item 0, which no combo item has.
struct CodeTables {
    std::array<ListCode, 5> FontTbl{};
    std::array<ListCode, 9> TextColorTbl{};
    std::array<ListCode, 9> FrameColorTbl{};
    std::array<ListCode, 5> LineTbl{};
};
CodeTables makeCodeTables();

// Picture of a colour item: red, green, blue of its swatch.
struct Swatch {
    int r, g, b;
};
inline constexpr std::array<Swatch, 7> kColorSwatches{
    {{255, 255, 255}, {255, 255, 0}, {255, 0, 255}, {255, 0, 0}, {0, 255, 255}, {0, 128, 0}, {0, 0, 255}}};

// codes[k] := the code of the pair whose item is items[k] (0 font, 1 text
// colour, 2 frame colour, 3 frame line); unmatched codes keep their value.
void GetListData(const CodeTables& tables, const std::array<std::int32_t, 5>& items,
                 std::array<std::int32_t, 5>& codes);

// The window's choices, read from its controls.
struct OvertextChoice {
    // The lines as the box shows them (see sendableLines), 1 to 13.
    std::vector<std::string> lines;
    // 1-based items of font, text colour, frame colour, frame line.
    std::array<std::int32_t, 5> items{1, 1, 1, 2, 0};
    bool flashing = false;
    int horizontal = 0; // 0 left, 1 centre, 2 right; -1 none chosen
    int vertical = 0;   // 0 upper, 1 centre, 2 lower; -1 none chosen
};

// Grid row of the first line and grid column of the block; an output whose
// list has no entry chosen keeps its value.
void GetStartPos(const OvertextChoice& choice, std::int16_t& row, std::int16_t& col);

// Writes entries 0 to n + 1 of `lines`: attribute line, n text lines, end
// line. Lines longer than the grid are read as their first 30 characters.
void makecommand(const CodeTables& tables, const OvertextChoice& choice, std::array<std::string, kSequenceSize>& lines);

// A line as the library's 35-byte field: its bytes, then zero bytes.
std::array<char, kLineField + 1> lineField(const std::string& line);

// ---- The message box

// The lines the box displays, as its own layout breaks them (a line break, or
// the box's right edge; blanks at a wrap point hang on the line they end
// rather than starting the next one), made into message lines: each read as
// its first 30 characters, one byte each. So every character goes to the row
// and column the box shows it in.
std::vector<std::string> sendableLines(const std::vector<std::u16string>& shown);

// Outcome of the entry rules for one change of the box's text.
struct EntryVerdict {
    bool putBack = false; // restore the last good text
    int caret = 0;        // caret position after the restore
};
// `text` is the changed text, `caret` the caret position after the change,
// `prevText` the last good text, `shownLines` the number of lines the box
// displays for `text`.
EntryVerdict checkEntry(std::u16string_view text, int caret, std::u16string_view prevText, std::size_t shownLines);

} // namespace vanta
