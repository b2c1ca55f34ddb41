/*
 * Turns the rows handed back by a GetIniData-style reader into the Settings values. readSettings
 * presets, then asks for each row by index and passes it to applyIniRow. applyIniRow parses the
 * value with parseSettingInt and uses the key's default when the text does not parse or lies
 * outside the key's range. settings() holds the one program-wide copy.
 */
#include "console/core/files/settings.h"

#include <charconv>
#include <cstring>

namespace vanta {

std::optional<std::int16_t> parseSettingInt(std::string_view text)
{
    auto isBlank = [](char c) { return c == ' ' || c == '\t'; };
    while (!text.empty() && isBlank(text.front()))
        text.remove_prefix(1);
    // Trailing CR and LF are dropped as well as blanks; only blanks are dropped at the front.
    while (!text.empty() && (isBlank(text.back()) || text.back() == '\r' || text.back() == '\n'))
        text.remove_suffix(1);
    if (text.empty())
        return std::nullopt;
    bool negative = false;
    if (text.front() == '+' || text.front() == '-') {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    if (text.empty())
        return std::nullopt;
    long value = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + (c - '0');
        // Stopping past 32768 at each digit keeps long digit strings from overflowing `long`,
        // while still letting "-32768" through.
        if (value > 32768)
            return std::nullopt;
    }
    if (negative)
        value = -value;
    if (value < -32768 || value > 32767)
        return std::nullopt;
    return static_cast<std::int16_t>(value);
}

void applyIniRow(Settings& settings, int index, std::int32_t getIniResult, const IniItem& row)
{
    if (index < 0 || index >= static_cast<int>(kSettingKeys.size()) || getIniResult != 0)
        return;
    const SettingKey& key = kSettingKeys[static_cast<std::size_t>(index)];
    // strnlen keeps the read inside the row's buffer even when the value fills it with no
    // terminating NUL.
    const std::size_t len = strnlen(row.value, sizeof row.value);
    auto value = parseSettingInt(std::string_view(row.value, len));
    // For SearchTime, "15" parses but exceeds 10, so the value becomes 2.
    if (!value || *value < key.minValue || *value > key.maxValue)
        value = key.defaultValue;
    settings.*key.field = *value;
}

void readSettings(Settings& settings, const GetIniDataFn& getIniData, const char* path)
{
    for (std::size_t i = 0; i < 6; ++i)
        settings.*kSettingKeys[i].field = kSettingKeys[i].defaultValue;
    for (int index = 0; index < static_cast<int>(kSettingKeys.size()); ++index) {
        IniItem row{};
        // With no reader the result is -1, and every value stays as preset.
        const std::int32_t result = getIniData ? getIniData(index, path, &row) : -1;
        applyIniRow(settings, index, result, row);
    }
}

Settings& settings()
{
    static Settings values;
    return values;
}

} // namespace vanta
