#include "watch/common/csv_field.h"

#include "platform/text_lines.h"
#include "watch/common/data_file.h"

#include <sstream>

namespace watch {
namespace {

struct Utf8Char {
    std::size_t length; // bytes in the text
    std::size_t width;  // bytes in CP932
};

// Decodes the character at pos. A byte that does not begin a valid, shortest
// UTF-8 sequence stands alone as a one-byte character.
Utf8Char charAt(std::string_view text, std::size_t pos)
{
    const auto lead = static_cast<unsigned char>(text[pos]);
    if (lead < 0x80)
        return {1, 1};
    std::size_t length = 0;
    char32_t code = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        code = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        code = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        code = lead & 0x07;
    } else {
        return {1, 1};
    }
    if (pos + length > text.size())
        return {1, 1};
    for (std::size_t i = 1; i < length; ++i) {
        const auto next = static_cast<unsigned char>(text[pos + i]);
        if ((next & 0xC0) != 0x80)
            return {1, 1};
        code = (code << 6) | (next & 0x3F);
    }
    constexpr char32_t kMinimum[] = {0, 0, 0x80, 0x800, 0x10000};
    if (code < kMinimum[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
        return {1, 1};
    // Half-width katakana are CP932's only single-byte characters beyond ASCII.
    const bool halfWidthKana = code >= 0xFF61 && code <= 0xFF9F;
    return {length, halfWidthKana ? std::size_t{1} : std::size_t{2}};
}

} // namespace

std::size_t cp932Width(std::string_view utf8)
{
    std::size_t width = 0;
    for (std::size_t pos = 0; pos < utf8.size();) {
        const Utf8Char c = charAt(utf8, pos);
        width += c.width;
        pos += c.length;
    }
    return width;
}

std::string_view cutToCp932Width(std::string_view utf8, std::size_t maxWidth)
{
    std::size_t width = 0;
    std::size_t pos = 0;
    while (pos < utf8.size()) {
        const Utf8Char c = charAt(utf8, pos);
        if (width + c.width > maxWidth)
            break;
        width += c.width;
        pos += c.length;
    }
    return utf8.substr(0, pos);
}

bool csvLineFits(std::string_view line)
{
    return cp932Width(line) <= kCsvLongestLine;
}

std::optional<std::size_t> getCsvField(std::string_view line, std::size_t pos, std::string& out, std::size_t width)
{
    out.clear();
    while (pos < line.size() && (line[pos] == ' ' || line[pos] == '\t'))
        ++pos;
    if (pos >= line.size())
        return std::nullopt;

    const std::size_t room = width > 0 ? width - 1 : 0;
    std::size_t used = 0;
    bool full = false; // once a character does not fit, the rest of the field is skipped
    auto store = [&](std::size_t at, std::size_t length, std::size_t charWidth) {
        if (full)
            return;
        if (used + charWidth > room) {
            full = true;
            return;
        }
        out.append(line.substr(at, length));
        used += charWidth;
    };

    bool quoted = false;
    while (pos < line.size()) {
        const char c = line[pos];
        if (c == '"') {
            if (!quoted) {
                quoted = true;
                ++pos;
                continue;
            }
            if (pos + 1 == line.size())
                return line.size();
            const char after = line[pos + 1];
            if (after == ',')
                return pos + 2;
            if (after == '"') {
                store(pos, 1, 1);
                pos += 2;
                continue;
            }
            out.clear();
            return std::nullopt;
        }
        if (c == ',' && !quoted)
            return pos + 1;
        const Utf8Char ch = charAt(line, pos);
        store(pos, ch.length, ch.width);
        pos += ch.length;
    }
    return line.size();
}

CsvLineReader::Result CsvLineReader::next(std::string& line)
{
    // A character takes at most three UTF-8 bytes per CP932 byte, so a line
    // this long in UTF-8 is too wide whatever it holds: stop reading there.
    constexpr std::size_t kRawLimit = 3 * (kCsvLineWidth - 1);
    std::streambuf* buf = in_.rdbuf();
    if (buf == nullptr)
        return Result::End;
    switch (platform::readLine(*buf, line, kRawLimit - 1)) {
    case platform::LineEnd::Cut: return Result::TooLong;
    case platform::LineEnd::None:
    case platform::LineEnd::Failed: // a file that cannot be read ends like one that is done
        return Result::End;
    case platform::LineEnd::Ended:
    case platform::LineEnd::Unended: break;
    }
    if (!csvLineFits(line))
        return Result::TooLong;
    return Result::Line;
}

CsvRows readCsvRows(std::istream& in, std::size_t fieldCount, std::size_t rowLimit)
{
    CsvRows result;
    CsvLineReader reader(in);
    std::string line;
    while (result.rows.size() < rowLimit) {
        const auto got = reader.next(line);
        if (got == CsvLineReader::Result::End)
            break;
        if (got == CsvLineReader::Result::TooLong) {
            result.status = CsvRows::Status::TooLong;
            break;
        }
        std::vector<std::string> row(fieldCount);
        std::optional<std::size_t> pos = 0;
        for (std::size_t field = 0; field < fieldCount && pos; ++field)
            pos = getCsvField(line, *pos, row[field]);
        result.rows.push_back(std::move(row));
    }
    return result;
}

CsvRows readCsvRows(const std::filesystem::path& file, std::size_t fieldCount, std::size_t rowLimit)
{
    DataFile data = readDataFile(file);
    if (data.status != DataFile::Status::Read) {
        CsvRows result;
        result.status = CsvRows::Status::NotOpened;
        result.problem = std::move(data.problem);
        return result;
    }
    std::istringstream in(std::move(data.bytes));
    return readCsvRows(in, fieldCount, rowLimit);
}

} // namespace watch
