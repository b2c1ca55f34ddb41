#include "console/config/system_settings.h"

#include "console/core/files/csv.h"
#include "console/core/files/file_entries.h"
#include "console/core/files/settings.h"
#include "console/core/runs/beamwire_api.h"
#include "console/core/texts.h"
#include "console/core/ui/input_checks.h"
#include "console/core/ui/ui_services.h"

#include <cstring>
#include <string_view>

namespace vanta {
namespace {

struct KeyMessage {
    int index;
    const char* japanese;
    const char* english;
};

constexpr std::array<KeyMessage, 4> kKeyMessages{{
    {INI_SEARCH_TIME, "検出タイムアウト時間の設定が無効です。",
     "Timeout duration for detection you have entered is invalid."},
    {INI_RELOAD_CYCLE, "更新周期の設定が無効です。", "Refresh cycle you have entered is invalid."},
    {INI_MAIL_SEND_TIMEOUT, "メール送信タイムアウト時間の設定が無効です。",
     "Timeout duration for sending mail you have entered is invalid."},
    {INI_CONFIRM_EXIST, "盗難確認周期設定が無効です。", "Confirmation cycle you have entered is invalid."},
}};

std::int16_t refuse(int index)
{
    for (const KeyMessage& m : kKeyMessages) {
        if (m.index == index)
            showMessageBox(pickLang(settings().LangKind, m.japanese, m.english), kMbOk, kAppTitle);
    }
    return -1;
}

std::string_view keyName(int index)
{
    return kSettingKeys.at(static_cast<std::size_t>(index)).key;
}

} // namespace

std::string rangeLabelText(int langKind, const NumberKey& key)
{
    const std::string unit = key.minutes ? pickLang(langKind, "分", "min") : pickLang(langKind, "秒", "sec");
    return "(" + std::to_string(key.minValue) + unit + " - " + std::to_string(key.maxValue) + unit + ")";
}

std::int16_t ChkNumRange(const std::string& text, int maxValue, int minValue, int index)
{
    if (text.empty() || !isHalfWidth(text))
        return refuse(index);
    long long value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9')
            return refuse(index);
        // Any value past the largest range is as wrong as any other.
        if (value <= 100000)
            value = value * 10 + (c - '0');
    }
    if (value < minValue || value > maxValue)
        return refuse(index);
    return 0;
}

std::array<std::int16_t, kIniKeys> readShownSettings()
{
    // A table of the window's own, fresh at every load: GetIniData's table in
    // the library keeps a key's value from an earlier file, so a line removed
    // by hand would come back with it and a save would write it again. Here a
    // key no line holds keeps the empty value, which shows its default.
    std::array<IniItem, kIniKeys + 1> table{};
    for (int index = 0; index < kIniKeys; ++index) {
        const std::string_view key = keyName(index);
        key.copy(table[static_cast<std::size_t>(index)].key, key.size());
    }
    auto* loadFileData = beamwireApi().loadFileData;
    const bool read = loadFileData && loadFileData(kIniFileName, table.data()) == 0;

    std::array<std::int16_t, kIniKeys> shown{};
    for (int index = 0; index < kIniKeys; ++index) {
        const auto i = static_cast<std::size_t>(index);
        const SettingKey& key = kSettingKeys[i];
        // A fraction ("2.5") counts as not a number, like any other letter.
        std::optional<std::int16_t> value;
        if (read)
            value = parseSettingInt(std::string_view(table[i].value, strnlen(table[i].value, sizeof table[i].value)));
        if (!value || *value < key.minValue || *value > key.maxValue)
            value = key.defaultValue;
        shown[i] = *value;
    }
    return shown;
}

std::optional<std::string> writtenIniLine(int index, const SettingsEdit& edit)
{
    const auto i = static_cast<std::size_t>(index);
    const std::string prefix = std::string(keyName(index)) + "=";
    switch (index) {
    case INI_SEARCH_TIME:
    case INI_RELOAD_CYCLE:
    case INI_MAIL_SEND_TIMEOUT:
    case INI_CONFIRM_EXIST: return prefix + edit.typed[i];
    case INI_PROJ_CMP:
    case INI_LANG_KIND:
    case INI_FIREWALL_SETTING:
    case INI_SETTING_MODE:
        // A group without a selection says nothing: writing it as 1 would set
        // a value nobody chose (SettingMode=1 keeps the theft watch off).
        if (!edit.selected[i])
            return std::nullopt;
        return prefix + std::to_string(*edit.selected[i]);
    default: return std::nullopt;
    }
}

std::vector<std::string> rewriteIniLines(std::vector<std::string> lines, const SettingsEdit& edit)
{
    std::array<bool, kIniKeys> held{};
    for (std::string& line : lines) {
        for (int index = INI_SEARCH_TIME; index < kIniKeys; ++index) {
            const std::string_view key = keyName(index);
            if (line.size() > key.size() && line.starts_with(key) && line[key.size()] == '=') {
                held[static_cast<std::size_t>(index)] = true;
                if (auto written = writtenIniLine(index, edit))
                    line = std::move(*written);
                break;
            }
        }
    }
    // A key the file lacks would otherwise be dropped while the window said
    // it was saved.
    for (int index = INI_SEARCH_TIME; index < kIniKeys; ++index) {
        if (held[static_cast<std::size_t>(index)])
            continue;
        if (auto written = writtenIniLine(index, edit))
            lines.push_back(std::move(*written));
    }
    return lines;
}

bool writeSystemSettings(const SettingsEdit& edit)
{
    const std::string path = kIniFileName;
    std::vector<std::string> lines;
    bool ok = true;
    if (fileExists(path)) {
        auto read = readTextLines(path);
        ok = read.has_value();
        if (ok)
            lines = std::move(*read);
    }
    if (ok)
        ok = replaceFileLinesRetrying(path, rewriteIniLines(std::move(lines), edit), path + ".tmp");
    if (!ok)
        showMessageBox(pickLang(settings().LangKind, kErrorJp, kErrorEn), kMbOk, kAppTitle);
    return ok;
}

const char* restartMessage(int langKind)
{
    return pickLang(langKind, "設定を有効にするためには再起動が必要です。",
                    "Please restart the computer to make the setting effective.");
}

} // namespace vanta
