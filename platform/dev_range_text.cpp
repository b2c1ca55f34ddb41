/*
 * Splits DevRangeSetting.csv text into at most 16 lines and cuts each into up to 6 comma-separated
 * fields. readDevRangeText runs splitDevRangeText, then readDevRangeLine on each line, which calls
 * getCsvToken once per field.
 */
#include "platform/dev_range_text.h"

#include "platform/text_lines.h"

#include <algorithm>

namespace platform {

std::optional<std::size_t> getCsvToken(std::string_view line, std::size_t pos, std::string& dst, std::size_t max)
{
    dst.clear();
    while (pos < line.size() && (line[pos] == ' ' || line[pos] == '\t'))
        ++pos;
    if (pos >= line.size())
        return std::nullopt;
    // With max 0 nothing is kept, but the field is still consumed up to its comma.
    const std::size_t keep = max > 0 ? max - 1 : 0;
    while (pos < line.size() && line[pos] != ',') {
        if (dst.size() < keep)
            dst.push_back(line[pos]);
        ++pos;
    }
    if (pos < line.size())
        ++pos; // the comma
    // In "a,,b" the second call starts at a comma, keeps an empty field and returns 3. In "a," the
    // call after "a" reaches the end and gives nullopt, so no trailing empty field is cut.
    return pos;
}

std::string_view devRangeLineText(std::string_view line)
{
    return line.substr(0, std::min(line.find('\0'), line.size()));
}

std::size_t readDevRangeLine(std::string_view line, std::size_t nFields, DevRangeFields& row)
{
    const std::string_view text = devRangeLineText(line);
    std::size_t pos = 0;
    std::size_t cut = 0;
    for (; cut < std::min(nFields, kRangeFields); ++cut) {
        const auto next = getCsvToken(text, pos, row[cut], kRangeFieldRoom);
        if (!next)
            break;
        pos = *next;
    }
    return cut;
}

DevRangeLines splitDevRangeText(std::string_view text)
{
    DevRangeLines split;
    std::size_t at = 0;
    std::string_view line;
    while (split.lines.size() < kRangeRows) {
        const LineEnd read = nextLine(text, at, line, kRangeLineMax);
        if (read == LineEnd::None)
            break;
        if (read == LineEnd::Cut) {
            // For example, a cut third line sets 3 and stops the split, so readDevRangeText
            // returns false after reading the first two lines.
            split.tooLong = split.lines.size() + 1;
            break;
        }
        split.lines.push_back(line);
        if (read == LineEnd::Unended)
            break;
    }
    return split;
}

bool readDevRangeText(std::string_view text, std::size_t nFields, DevRangeTable& table)
{
    const DevRangeLines split = splitDevRangeText(text);
    // Rows past the lines read keep their previous fields. n stays below 16 because the split
    // stops at kRangeRows.
    for (std::size_t n = 0; n < split.lines.size(); ++n)
        readDevRangeLine(split.lines[n], nFields, table.rows[n]);
    return split.tooLong == 0;
}

} // namespace platform
