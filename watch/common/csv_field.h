// The theft watch's CSV rules, shared by Watchpost (ProjSetting.csv,
// MailSetting.csv) and Alarmpane (the ManageFile list).
//
// Texts are UTF-8. The watch keeps each field in a 100-byte slot and each line
// in a 1024-byte buffer of the Japanese system code page, so widths are counted
// in CP932 bytes (platform/cp932_width.h, with the line rule): a name the
// console accepted stays whole however it is encoded here, and a cut never
// splits a character.
#pragma once

#include <cstddef>
#include <filesystem>
#include <istream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace watch {

// Width of one field slot, terminator included: a field keeps at most 99 bytes.
inline constexpr std::size_t kCsvFieldWidth = 100;

// Takes one field of a CSV line (line end already removed), starting at pos.
// Leading blanks and tabs are skipped. Returns the position where the next
// field starts, or nullopt when the line has no more fields or the field is
// malformed (a closing quote followed by anything but a comma or the line's
// end); a malformed field leaves out empty. A field wider than width - 1 CP932
// bytes is cut on a character boundary; the rest of it is skipped, so the
// following fields keep their places.
std::optional<std::size_t> getCsvField(std::string_view line, std::size_t pos, std::string& out,
                                       std::size_t width = kCsvFieldWidth);

// Reads lines one by one, with the line ends of platform/text_lines.h.
class CsvLineReader {
public:
    enum class Result { Line, End, TooLong };

    explicit CsvLineReader(std::istream& in) : in_(in) {}

    // Line: `line` holds the next line. End: no more lines. TooLong: the line
    // is platform::kCsvLineWidth - 1 CP932 bytes or wider; reading should stop.
    Result next(std::string& line);

private:
    std::istream& in_;
};

struct CsvRows {
    enum class Status { Read, NotOpened, TooLong };
    Status status = Status::Read;
    // One entry per line read, each with exactly fieldCount fields; fields the
    // line does not give are empty. On TooLong, the rows before that line.
    std::vector<std::vector<std::string>> rows;
    // NotOpened for a file that is there but cannot be read: why. Empty when
    // the file is simply missing.
    std::string problem;
};

// Reads at most rowLimit lines, each into fieldCount fields by getCsvField.
// Every line takes a row, a blank one too; later lines are not read.
CsvRows readCsvRows(std::istream& in, std::size_t fieldCount, std::size_t rowLimit);
// The same for a file; NotOpened, with no rows, when it is missing or cannot
// be opened or read.
CsvRows readCsvRows(const std::filesystem::path& file, std::size_t fieldCount, std::size_t rowLimit);

} // namespace watch
