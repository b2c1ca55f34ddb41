#include "console/netctl/detect_range_file.h"

#include "console/core/files/csv.h"
#include "console/core/files/file_entries.h"
#include "console/core/files/settings.h"
#include "console/core/texts.h"
#include "console/core/ui/input_checks.h"
#include "console/core/ui/ui_services.h"
#include "console/netctl/detect_range_texts.h"
#include "platform/dev_range_text.h"

#include <algorithm>
#include <string_view>

namespace vanta {
namespace {

// One of the checks' messages, in the language of the settings.
void show(std::string_view DevRangeTexts::*message, const std::string& title)
{
    showMessageBox(std::string(devRangeTexts(settings().LangKind).*message), kMbOk, title);
}

// The value of a text of digits; texts too long to be an octet read as a
// value no range admits.
long digitsValue(const std::string& text)
{
    if (text.size() > 6)
        return 1000000;
    return text.empty() ? 0 : std::stol(text);
}

// Ranges of the five boxes: txtIp1 and the two host boxes 1 to 254, the middle
// octets 0 to 255.
constexpr std::array<std::pair<long, long>, kDevRangeBoxes> kBoxRange{
    {{1, 254}, {0, 255}, {0, 255}, {1, 254}, {1, 254}}};
constexpr std::array<bool, kDevRangeBoxes> kBoxRangeCheck{true, false, false, true, true};

// A field read as a whole number: decimal digits with an optional sign
// before them and blanks around. nullopt for anything else, and for a value
// too large to be any field's.
std::optional<long> wholeNumber(const std::string& text)
{
    static constexpr const char* kBlanks = " \t";
    const auto first = text.find_first_not_of(kBlanks);
    if (first == std::string::npos)
        return std::nullopt;
    std::string_view digits(text);
    digits = digits.substr(first, text.find_last_not_of(kBlanks) - first + 1);
    const bool negative = digits.front() == '-';
    if (digits.front() == '+' || digits.front() == '-')
        digits.remove_prefix(1);
    if (!IsNumString(digits))
        return std::nullopt;
    digits.remove_prefix(std::min(digits.find_first_not_of('0'), digits.size()));
    if (digits.size() > 9)
        return std::nullopt;
    long value = 0;
    for (char c : digits)
        value = value * 10 + (c - '0');
    return negative ? -value : value;
}

std::optional<int> flagValue(const std::string& text)
{
    const auto value = wholeNumber(text);
    if (!value || *value < 0 || *value > 2)
        return std::nullopt;
    return static_cast<int>(*value);
}

// Whether the library's search takes `line` exactly as the window shows
// `row`: the same flag text and the same octet texts, read by the library's
// own rules.
bool libraryReadsAsShown(const std::string& line, const DevRangeRow& row)
{
    static_assert(platform::kRangeFields == kDevRangeBoxes + 1);
    platform::DevRangeFields fields{};
    platform::readDevRangeLine(line, platform::kRangeFields, fields);
    return fields[0] == std::to_string(row.enable) && std::equal(row.ip.begin(), row.ip.end(), fields.begin() + 1);
}

// What stands in the way of a save, read now: the file as it stands when the
// search does not read it, else the file as the window found it when it did
// not read that and something stands there now (ranges the window has not
// shown); nullptr when the save may replace the file.
const DevRangeFile* unreadInTheWay(const DevRangeLoad& loaded, const DevRangeFile& now)
{
    if (now.notRead())
        return &now;
    if (loaded.file.notRead() && now.status != DevRangeStatus::Missing)
        return &loaded.file;
    return nullptr;
}

} // namespace

DevRangeLoad loadDevRangeSetting()
{
    DevRangeLoad load;
    load.file = readDevRangeFile();
    const std::vector<std::string>& lines = load.file.lines;
    for (std::size_t n = 0; n < lines.size(); ++n) {
        // Each line fills its row with the fields the library's search cuts
        // off it, and the next line is read whatever this one gave: a line
        // the window stopped at would hide every range after it, and the
        // next OK would write those rows blank although the search probes
        // them.
        const std::string_view text = platform::devRangeLineText(lines[n]);
        platform::DevRangeFields fields{};
        const std::size_t cut = platform::readDevRangeLine(text, platform::kRangeFields, fields);
        DevRangeRow& row = load.rows[n];
        // A flag that is no whole number from 0 to 2 is not "1" either: the
        // search passes the line over, and the row shows it not ticked.
        row.enable = flagValue(fields[0]).value_or(0);
        for (std::size_t b = 0; b < row.ip.size(); ++b)
            row.ip[b] = devRangeBoxText(fields[b + 1]);
        // Only a line of all six fields is the file's form, fit to keep.
        if (cut == platform::kRangeFields)
            load.lines[n] = std::string(text);
    }
    return load;
}

std::string devRangeBoxText(const std::string& field)
{
    if (field.size() <= static_cast<std::size_t>(kDevRangeBoxChars) && (field.empty() || IsNumString(field)))
        return field;
    if (const auto value = wholeNumber(field)) {
        std::string text = std::to_string(*value);
        if (text.size() <= static_cast<std::size_t>(kDevRangeBoxChars))
            return text;
    }
    return field;
}

std::vector<std::string> devRangeLines(const DevRangeRows& rows, const DevRangeLoad* loaded)
{
    std::vector<std::string> lines;
    for (std::size_t r = 0; r < platform::kRangeRows; ++r) {
        const DevRangeRow& row = rows[r];
        // A hand-edited line the library reads just as the row shows (a
        // note after the sixth field, blanks before a field) stays as it was
        // while the operator leaves the row alone. One the window reads more
        // kindly than the library ("01", "1 ", "+127", "7 ", a line over
        // 1023 characters) takes its plain form, so that every row shown
        // ticked is a range the search probes.
        if (loaded && loaded->lines[r] && loaded->rows[r] == row && libraryReadsAsShown(*loaded->lines[r], row)) {
            lines.push_back(*loaded->lines[r]);
            continue;
        }
        std::string line = std::to_string(row.enable);
        for (const std::string& box : row.ip)
            line += "," + box;
        lines.push_back(std::move(line));
    }
    return lines;
}

bool writeDevRangeSetting(const DevRangeRows& rows, const DevRangeLoad& loaded)
{
    if (unreadInTheWay(loaded, readDevRangeFile()))
        return false;
    return replaceFileLinesRetrying(kDevRangeFile, devRangeLines(rows, &loaded), kScratchFile);
}

std::string devRangeNotReadMessage(const DevRangeLoad& loaded, int langKind)
{
    return devRangeNotReadText(devRangeTexts(langKind).notReadOnOpening, loaded.file, langKind);
}

std::string devRangeSaveFailedMessage(const DevRangeLoad& loaded, int langKind)
{
    const DevRangeFile now = readDevRangeFile();
    const DevRangeFile* unread = unreadInTheWay(loaded, now);
    if (!unread)
        return pickLang(langKind, kErrorJp, kErrorEn);
    const DevRangeTexts& texts = devRangeTexts(langKind);
    // Moved away, a link or a folder leaves nothing under the name, and the
    // rows shown may go there; any other remedy leaves ranges there that the
    // window has to read first.
    const bool movedAway = unread->status == DevRangeStatus::NoFile && unread->kind != EntryKind::Unreadable;
    return fillIn(texts.saveRefused, {{"{head}", devRangeNotReadHead(*unread, langKind)},
                                      {"{action}", devRangeNotReadAction(*unread, langKind)},
                                      {"{again}", std::string(movedAway ? texts.saveAgain : texts.openAgain)}});
}

bool CheckIPStrByParts(const std::string& text, bool checkRange)
{
    if (text.empty()) {
        show(&DevRangeTexts::emptyMessage, kTitleSettings);
        return true;
    }
    if (!isHalfWidth(text) || text.size() > kDevRangeBoxChars || !IsNumString(text)) {
        show(&DevRangeTexts::badValueMessage, kTitleSettings);
        return true;
    }
    if (!checkRange)
        return false;
    const long value = digitsValue(text);
    if (value >= 1 && value <= 254)
        return false;
    show(&DevRangeTexts::rangeMessage, kTitleSettings);
    return true;
}

std::optional<DevRangeFault> checkDevRangeRows(const DevRangeRows& rows)
{
    for (std::size_t r = 0; r < platform::kRangeRows; ++r) {
        const DevRangeRow& row = rows[r];
        if (row.enable == 1) {
            for (int b = 0; b < kDevRangeBoxes; ++b)
                if (CheckIPStrByParts(row.ip[static_cast<std::size_t>(b)], kBoxRangeCheck[static_cast<std::size_t>(b)]))
                    return DevRangeFault{r, b};
            if (digitsValue(row.ip[3]) > digitsValue(row.ip[4])) {
                show(&DevRangeTexts::orderMessage, kTitleSettings);
                return DevRangeFault{r, 4};
            }
        } else {
            for (int b = 0; b < kDevRangeBoxes; ++b) {
                const std::string& box = row.ip[static_cast<std::size_t>(b)];
                if (!box.empty() && !IsNumString(box)) {
                    // Without a title of its own: the box carries the program's.
                    show(&DevRangeTexts::rangeMessage, "");
                    return DevRangeFault{r, b};
                }
            }
        }
        for (int b = 0; b < kDevRangeBoxes; ++b) {
            const std::string& box = row.ip[static_cast<std::size_t>(b)];
            if (box.empty())
                continue;
            const long value = digitsValue(box);
            const auto [low, high] = kBoxRange[static_cast<std::size_t>(b)];
            if (value < low || value > high) {
                show(&DevRangeTexts::rangeMessage, kTitleSettings);
                return DevRangeFault{r, b};
            }
        }
    }
    return std::nullopt;
}

} // namespace vanta
