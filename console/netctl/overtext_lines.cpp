#include "console/netctl/overtext_lines.h"

#include "console/core/ui/input_checks.h"

#include <algorithm>
#include <cstdio>
#include <string_view>

namespace vanta {

CodeTables makeCodeTables()
{
    CodeTables t;
    for (std::int16_t i = 0; i < 4; ++i) {
        t.FontTbl[static_cast<std::size_t>(i)] = {static_cast<std::int16_t>(i + 1), i};
        // Frame line: blank, bold, double, dotted.
        t.LineTbl[static_cast<std::size_t>(i)] = {static_cast<std::int16_t>(i + 1), i};
    }
    // Colour codes carry red, green and blue as bits 2, 1 and 0: white first,
    // blue last.
    for (std::int16_t i = 0; i < 7; ++i) {
        const ListCode pair{static_cast<std::int16_t>(i + 1), static_cast<std::int16_t>(7 - i)};
        t.TextColorTbl[static_cast<std::size_t>(i)] = pair;
        t.FrameColorTbl[static_cast<std::size_t>(i)] = pair;
    }
    return t;
}

namespace {

template <std::size_t N> void lookUp(const std::array<ListCode, N>& table, std::int32_t item, std::int32_t& code)
{
    for (const ListCode& pair : table)
        if (pair.item == item)
            code = pair.code;
}

std::string upperHex(int value)
{
    char buf[8];
    std::snprintf(buf, sizeof buf, "%X", static_cast<unsigned>(value));
    return buf;
}

std::string firstColumns(const std::string& line)
{
    return line.substr(0, std::min<std::size_t>(line.size(), kGridColumns));
}

// One character a projector can show: the on-screen message set of
// HasAllowedChar, asked of the character alone.
bool isMessageChar(char16_t c)
{
    if (c >= 0x80)
        return false;
    const char ascii = static_cast<char>(c);
    return HasAllowedChar(std::string_view(&ascii, 1));
}

} // namespace

void GetListData(const CodeTables& tables, const std::array<std::int32_t, 5>& items, std::array<std::int32_t, 5>& codes)
{
    lookUp(tables.FontTbl, items[0], codes[0]);
    lookUp(tables.TextColorTbl, items[1], codes[1]);
    lookUp(tables.FrameColorTbl, items[2], codes[2]);
    lookUp(tables.LineTbl, items[3], codes[3]);
}

void GetStartPos(const OvertextChoice& choice, std::int16_t& row, std::int16_t& col)
{
    const int n = static_cast<int>(std::max<std::size_t>(choice.lines.size(), 1));
    int longest = 0;
    for (const std::string& line : choice.lines)
        longest = std::max(longest, static_cast<int>(firstColumns(line).size()));
    switch (choice.vertical) {
    case 0: row = 1; break;
    case 1: row = static_cast<std::int16_t>((kGridRows - n) / 2 + 1); break;
    case 2: row = static_cast<std::int16_t>(kGridRows + 1 - n); break;
    default: break;
    }
    switch (choice.horizontal) {
    case 0: col = 1; break;
    case 1: col = static_cast<std::int16_t>((kGridColumns - longest) / 2 + 1); break;
    case 2: col = static_cast<std::int16_t>(kGridColumns + 1 - longest); break;
    default: break;
    }
}

void makecommand(const CodeTables& tables, const OvertextChoice& choice, std::array<std::string, kSequenceSize>& lines)
{
    // More lines than the grid holds would overrun the library's slots; the
    // box's entry rules never let that happen, so nothing is built.
    const std::size_t n = choice.lines.size();
    if (n == 0 || n > static_cast<std::size_t>(kGridRows))
        return;
    std::array<std::int32_t, 5> codes{};
    GetListData(tables, choice.items, codes);
    std::int16_t row = 0;
    std::int16_t col = 0;
    GetStartPos(choice, row, col);
    const std::string columnDigits = col >= 16 ? upperHex(col) : "0" + upperHex(col);

    std::string attribute = "0";
    for (int k = 0; k < 4; ++k)
        attribute += std::to_string(codes[static_cast<std::size_t>(k)]);
    attribute += choice.flashing ? "1" : "0";
    attribute += '\r';
    lines[0] = attribute;
    for (std::size_t i = 0; i < n; ++i)
        lines[i + 1] = "1" + upperHex(row + static_cast<int>(i)) + columnDigits + firstColumns(choice.lines[i]) + "\r";
    lines[n + 1] = kEndLine;
}

std::array<char, kLineField + 1> lineField(const std::string& line)
{
    std::array<char, kLineField + 1> field{};
    std::copy_n(line.begin(), std::min<std::size_t>(line.size(), kLineField), field.begin());
    return field;
}

std::vector<std::string> sendableLines(const std::vector<std::u16string>& shown)
{
    std::vector<std::string> out;
    for (const std::u16string& line : shown) {
        std::string ascii;
        // The entry rules check these very characters, so only permitted
        // ones should arrive; any other that did would not be one byte on
        // the wire, so it is left out rather than mangled.
        for (char16_t c : std::u16string_view(line).substr(0, kGridColumns))
            if (isMessageChar(c))
                ascii += static_cast<char>(c);
        out.push_back(std::move(ascii));
    }
    return out;
}

EntryVerdict checkEntry(std::u16string_view text, int caret, std::u16string_view prevText, std::size_t shownLines)
{
    const int length = static_cast<int>(text.size());
    caret = std::clamp(caret, 0, length);
    auto putBack = [&] {
        int pos = caret >= length ? length - 1 : caret == 0 ? 0 : caret - 1;
        pos = std::clamp(pos, 0, static_cast<int>(prevText.size()));
        return EntryVerdict{true, pos};
    };

    if (shownLines > static_cast<std::size_t>(kGridRows))
        return putBack();

    // The line that holds the caret, from the line break before it to the next.
    const std::size_t lineStart = caret == 0 ? 0 : [&] {
        const std::size_t br = text.rfind(u'\n', static_cast<std::size_t>(caret - 1));
        return br == std::u16string_view::npos ? 0 : br + 1;
    }();
    std::size_t lineEnd = text.find(u'\n', static_cast<std::size_t>(caret));
    if (lineEnd == std::u16string_view::npos)
        lineEnd = text.size();
    if (lineEnd - lineStart > static_cast<std::size_t>(kGridColumns))
        return putBack();

    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        if (c == u'\n')
            continue;
        // A CR of a pasted CR LF stands for the line break with its LF.
        if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') {
            ++i;
            continue;
        }
        if (!isMessageChar(c)) {
            const int pos = std::min(static_cast<int>(i), static_cast<int>(prevText.size()));
            return EntryVerdict{true, pos};
        }
    }
    return EntryVerdict{};
}

} // namespace vanta
