// The nine settings values of the console, read once at start-up from
// the settings file through Beamwire's GetIniData and never changed in
// memory afterwards (the one-shot keys are reset in the file only).
#pragma once

#include "beamwire/beamwire.h"
#include "platform/product.h"

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>

namespace vanta {

inline constexpr const char* kIniFileName = platform::kSettingsFileName.c_str();

struct Settings {
    std::int16_t CmdKind = 0;
    std::int16_t SearchTime = 2;
    std::int16_t ProjCmp = 2;
    std::int16_t LangKind = 1;
    std::int16_t ReloadCycle = 10;
    std::int16_t MailSendTimeout = 10;
    // Not preset by the reader: it stays 0 when the file cannot be read.
    std::int16_t ConfirmExist = 0;
    std::int16_t FirewallSetting = 0;
    std::int16_t SettingMode = 0;
};

// One key of the settings file: its row index in the library's reader (the
// order of this table), its default and the range the console accepts.
struct SettingKey {
    const char* key;
    std::int16_t defaultValue;
    std::int16_t minValue;
    std::int16_t maxValue;
    std::int16_t Settings::*field;
};

inline constexpr std::array<SettingKey, 9> kSettingKeys{{
    {"CmdKind", 0, 0, 0, &Settings::CmdKind},
    {"SearchTime", 2, 1, 10, &Settings::SearchTime},
    {"ProjCmp", 2, 0, 2, &Settings::ProjCmp},
    {"LangKind", 1, 0, 1, &Settings::LangKind},
    {"ReloadCycle", 10, 1, 60, &Settings::ReloadCycle},
    {"MailSendTimeout", 10, 1, 60, &Settings::MailSendTimeout},
    {"ConfirmExist", 10, 10, 600, &Settings::ConfirmExist},
    {"FirewallSetting", 0, 0, 1, &Settings::FirewallSetting},
    {"SettingMode", 0, 0, 1, &Settings::SettingMode},
}};

// The value text of a settings row as a 16-bit integer: leading blanks are
// skipped, then an optional sign and decimal digits (trailing blanks allowed).
// nullopt for an empty or non-numeric text or one outside the 16-bit range.
std::optional<std::int16_t> parseSettingInt(std::string_view text);

// Applies one row as read by GetIniData. A non-zero result (file not read)
// leaves the value unchanged; an unreadable or out-of-range value becomes the
// key's default.
void applyIniRow(Settings& settings, int index, std::int32_t getIniResult, const IniItem& row);

// The whole start-up reading: presets the first six values, then asks
// `getIniData` (Beamwire's GetIniData or a stand-in) for rows 0 to 8 of
// `path`. ConfirmExist, FirewallSetting and SettingMode keep what they held.
using GetIniDataFn = std::function<std::int32_t(std::int32_t index, const char* path, IniItem* out)>;
void readSettings(Settings& settings, const GetIniDataFn& getIniData, const char* path = kIniFileName);

// The console's settings values (one per program).
Settings& settings();

} // namespace vanta
