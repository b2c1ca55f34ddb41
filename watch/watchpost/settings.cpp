/*
 * Reads seven keys from the settings file and gives each a value that passes its key's rule, then
 * turns three of them into numbers. readWatchSettings calls GetIniData once per key with one
 * shared IniKeyTable, so the file is read again on each of the seven calls and the rows keep what
 * the last successful read gave them. GetIniData copies the asked row and checks it against the
 * KeyRule at the same index; readWatchSettings then reads rows 3, 5 and 6 as LangKind,
 * MailSendTimeout and ConfirmExist, which matches the order of kKeyRules.
 */
#include "watch/watchpost/settings.h"

#include "platform/settings_file.h"
#include "platform/text_lines.h"
#include "watch/common/data_file.h"

#include <charconv>

namespace watchpost {
namespace {

// The inclusive range a key's value must lie in, and the text that replaces a value outside it.
struct KeyRule {
    const char* key;
    long minimum;
    long maximum;
    const char* fallback;
};

constexpr std::array<KeyRule, kIniKeyCount> kKeyRules{{
    {"CmdKind", 0, 0, "0"},
    {"SearchTime", 1, 1, "1"},
    {"ProjCmp", 0, 2, "2"},
    {"LangKind", 0, 1, "1"},
    {"ReloadCycle", 1, 60, "10"},
    {"MailSendTimeout", 1, 60, "10"},
    {"ConfirmExist", 10, 600, "10"},
}};

// The whole string must parse, so "12x" fails on its end and a number too big for long fails on
// the error; an empty string also fails.
bool inRange(const std::string& digits, long minimum, long maximum)
{
    long value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    return error == std::errc() && end == digits.data() + digits.size() && value >= minimum && value <= maximum;
}

// A value that does not parse completely as an int gives the fallback; "010" gives 10.
int numberOf(const IniItem& item, int fallback)
{
    int value = 0;
    const auto [end, error] = std::from_chars(item.value.data(), item.value.data() + item.value.size(), value);
    return error == std::errc() && end == item.value.data() + item.value.size() ? value : fallback;
}

} // namespace

// The end row keeps its empty key, which is where the lookup in loadFileData stops.
IniKeyTable::IniKeyTable()
{
    for (int i = 0; i < kIniKeyCount; ++i)
        rows[static_cast<std::size_t>(i)].key = kKeyRules[static_cast<std::size_t>(i)].key;
}

int IniKeyTable::loadFileData(const std::filesystem::path& file)
{
    const watch::DataFile data = watch::readDataFile(file);
    problem = data.problem;
    if (data.status != watch::DataFile::Status::Read)
        return -1;
    // Only the first row with the key takes the value, cut to 255 characters; a later call for the
    // same key replaces it, and an unknown key changes nothing.
    const auto use = [this](std::string_view key, std::string_view value) {
        for (auto& row : rows) {
            if (row.key.empty())
                break;
            if (row.key == key) {
                row.value.assign(value.substr(0, kIniValueMax));
                break;
            }
        }
    };
    platform::readSettingsText(data.bytes, platform::kNoLineLimit, use);
    return 0;
}

int GetIniData(IniKeyTable& table, int index, const std::filesystem::path& file, IniItem& out)
{
    const int read = table.loadFileData(file);
    // Index 7 copies the empty end row without a check; an index outside 0..7 leaves `out` as it
    // was.
    if (index < 0 || index > kIniKeyCount)
        return read;
    out = table.rows[static_cast<std::size_t>(index)];
    if (index == kIniKeyCount)
        return read;
    const KeyRule& rule = kKeyRules[static_cast<std::size_t>(index)];
    // For example ReloadCycle=75 is outside 1..60 and "-5" holds a non-digit, so both become "10".
    // After a failed read the earlier value is kept unchecked.
    if (read == 0) {
        if (out.value.find_first_not_of("0123456789") != std::string::npos)
            out.value = rule.fallback;
        else if (!out.value.empty() && !inRange(out.value, rule.minimum, rule.maximum))
            out.value = rule.fallback;
    }
    // An empty value, from a missing key or a file that was not read, takes the default.
    if (out.value.empty())
        out.value = rule.fallback;
    return read;
}

WatchSettings readWatchSettings(const std::filesystem::path& iniFile)
{
    WatchSettings settings;
    IniKeyTable table;
    for (int k = 0; k < kIniKeyCount; ++k)
        GetIniData(table, k, iniFile, settings.iniRows[static_cast<std::size_t>(k)]);
    // Every value is now decimal digits within its range, "010" or "00" too:
    // they are read as numbers, so "00" is Japanese like "0".
    settings.langKind = numberOf(settings.iniRows[3], 1);
    settings.mailSendTimeout = numberOf(settings.iniRows[5], 10);
    settings.confirmExist = numberOf(settings.iniRows[6], 10);
    settings.fileProblem = table.problem;
    return settings;
}

} // namespace watchpost
