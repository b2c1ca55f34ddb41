/*
 * Reads the watch's CSV data. CsvLineReader::next takes one line at a time with a raw byte cap and
 * then the CP932 width check. readCsvRows turns each accepted line into a fixed-size row by
 * calling getCsvField field after field. The file overload first loads the whole file through
 * readDataFile. getCsvField walks a field character by character with platform::cp932CharAt, so a
 * width cut always falls on a character boundary.
 */
#include "watch/common/csv_field.h"

#include "platform/cp932_width.h"
#include "platform/text_lines.h"
#include "watch/common/data_file.h"

#include <sstream>

namespace watch {

std::optional<std::size_t> getCsvField(std::string_view line, std::size_t pos, std::string& out, std::size_t width)
{
    out.clear();
    while (pos < line.size() && (line[pos] == ' ' || line[pos] == '\t'))
        ++pos;
    // A line holding only blanks after pos gives nullopt, so the row's remaining fields stay
    // empty.
    if (pos >= line.size())
        return std::nullopt;

    // room is the byte budget without the terminator: width 100 gives 99, while width 0 or 1 gives
    // 0 and nothing is stored.
    const std::size_t room = width > 0 ? width - 1 : 0;
    std::size_t used = 0;
    bool full = false; // once a character does not fit, the rest of the field is skipped
    auto store = [&](std::size_t at, std::size_t length, std::size_t charWidth) {
        if (full)
            return;
        // Example with room 99: after 98 bytes, a 2-byte character sets full, and a later 1-byte
        // character is dropped too, so no character past a gap is kept.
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
            // The first quote opens quoting wherever it stands in the field; the quote itself is
            // not stored.
            if (!quoted) {
                quoted = true;
                ++pos;
                continue;
            }
            // A closing quote that ends the line ends the field and the line.
            if (pos + 1 == line.size())
                return line.size();
            const char after = line[pos + 1];
            if (after == ',')
                return pos + 2;
            // Inside quotes a doubled quote stores one quote, counted as width 1.
            if (after == '"') {
                store(pos, 1, 1);
                pos += 2;
                continue;
            }
            out.clear();
            return std::nullopt;
        }
        // Outside quotes a comma ends the field; inside, it is stored like any other character.
        if (c == ',' && !quoted)
            return pos + 1;
        const platform::Cp932Char ch = platform::cp932CharAt(line, pos);
        store(pos, ch.length, ch.width);
        pos += ch.length;
    }
    return line.size();
}

CsvLineReader::Result CsvLineReader::next(std::string& line)
{
    // A character takes at most three UTF-8 bytes per CP932 byte, so a line
    // this long in UTF-8 is too wide whatever it holds: stop reading there.
    constexpr std::size_t kRawLimit = 3 * (platform::kCsvLineWidth - 1);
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
    // A line short enough in raw bytes still gets the exact CP932 width check.
    if (!platform::csvLineFits(line))
        return Result::TooLong;
    return Result::Line;
}

CsvRows readCsvRows(std::istream& in, std::size_t fieldCount, std::size_t rowLimit)
{
    CsvRows result;
    CsvLineReader reader(in);
    std::string line;
    // rowLimit counts lines, blank ones included; a limit of 0 reads nothing.
    while (result.rows.size() < rowLimit) {
        const auto got = reader.next(line);
        if (got == CsvLineReader::Result::End)
            break;
        // The too-long line adds no row; the rows before it stay in result.
        if (got == CsvLineReader::Result::TooLong) {
            result.status = CsvRows::Status::TooLong;
            break;
        }
        std::vector<std::string> row(fieldCount);
        // pos turns nullopt once the line runs out or a field is malformed; the loop stops and the
        // remaining fields keep the empty strings the row was built with.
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
    // Missing and Unreadable both become NotOpened; problem stays empty for a missing file because
    // readDataFile sets it only when unreadable.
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
