// The system settings editor without a window: which of the nine keys of
// "Lumerix Vanta+.ini" it shows, their checks and messages, and the rewrite of
// the lines that hold them.
#pragma once

#include "console/core/files/settings.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vanta {

// Indices of GetIniData's rows, in key order.
enum IniKeyIndex : int {
    INI_CMD_KIND = 0,
    INI_SEARCH_TIME = 1,
    INI_PROJ_CMP = 2,
    INI_LANG_KIND = 3,
    INI_RELOAD_CYCLE = 4,
    INI_MAIL_SEND_TIMEOUT = 5,
    INI_CONFIRM_EXIST = 6,
    INI_FIREWALL_SETTING = 7,
    INI_SETTING_MODE = 8,
};
inline constexpr int kIniKeys = 9;
static_assert(kSettingKeys.size() == kIniKeys);

// The four keys typed as numbers, in the order Save checks them. Their range
// is the one the start-up reading accepts (kSettingKeys), so the
// editor can never save a value the console would then replace by default.
struct NumberKey {
    int index;
    std::int16_t minValue;
    std::int16_t maxValue;
    int maxChars; // the box's length limit
    bool minutes; // unit: minutes, else seconds
};
constexpr NumberKey numberKey(IniKeyIndex index, int maxChars, bool minutes)
{
    const SettingKey& key = kSettingKeys[static_cast<std::size_t>(index)];
    return {index, key.minValue, key.maxValue, maxChars, minutes};
}
inline constexpr std::array<NumberKey, 4> kNumberKeys{{
    numberKey(INI_SEARCH_TIME, 2, false),
    numberKey(INI_RELOAD_CYCLE, 2, true),
    numberKey(INI_MAIL_SEND_TIMEOUT, 2, false),
    numberKey(INI_CONFIRM_EXIST, 3, false),
}};

// "(1sec - 10sec)": the range label of a number key.
std::string rangeLabelText(int langKind, const NumberKey& key);

// ChkNumRange: 0 when `text` is a value of key `index` within min to max;
// otherwise -1 after the key's message (titled "Lumerix Vanta+"; a key
// without a message shows none). Empty text, a double-byte character or any
// character but 0 to 9 is refused.
std::int16_t ChkNumRange(const std::string& text, int maxValue, int minValue, int index);

// The values the window shows at load, per key index: the value of the key's
// line in "Lumerix Vanta+.ini", read by the loaded library's reader; the key's
// default where that is not a number or out of range, where no line holds the
// key, and for every key when the file (or the library) cannot be read.
std::array<std::int16_t, kIniKeys> readShownSettings();

// What the operator set: the typed texts of the number keys, and the selected
// option of each group (nullopt while none is selected).
struct SettingsEdit {
    std::array<std::string, kIniKeys> typed;           // indices of kNumberKeys
    std::array<std::optional<int>, kIniKeys> selected; // ProjCmp, LangKind, FirewallSetting, SettingMode
};

// The line written for key `index`, or nullopt where the line stays as it is
// (CmdKind always; an option group while none of its options is selected).
std::optional<std::string> writtenIniLine(int index, const SettingsEdit& edit);

// The settings file's lines after a save: every line that begins with an
// edited key and "=" (case-sensitive, at the very start) becomes its written
// form, every other line stays as it is; an edited key no line holds is
// appended as its own line, in key order.
std::vector<std::string> rewriteIniLines(std::vector<std::string> lines, const SettingsEdit& edit);

// WriteIniFile: rewrites "Lumerix Vanta+.ini" as above through
// "Lumerix Vanta+.ini.tmp", every line ending in CR LF; creates the file when
// there is none. On failure shows the general error message (title
// "Lumerix Vanta+"), leaves the file as it was and returns false.
bool writeSystemSettings(const SettingsEdit& edit);

// Shown after a successful save (title "Lumerix Vanta+").
const char* restartMessage(int langKind);

} // namespace vanta
