// The console's data files as Watchpost reads them: the registered projectors
// (ProjSetting.csv) and the mail settings (MailSetting.csv), refilled before
// every watch cycle.
#pragma once

#include "platform/file_fields.h"

#include <array>
#include <filesystem>
#include <string>

namespace watchpost {

inline constexpr std::size_t kProjRows = 200;

using ProjRow = std::array<std::string, filefields::kProjFields>;

struct WatchTables {
    std::array<ProjRow, kProjRows> projSettingTable;
    std::array<std::string, filefields::kMailFields> mailSettingTable;
};

// Why a data file that is there could not be read; empty when it was read
// or is missing. A MailSetting.csv line too wide for the watch's line buffer
// counts as unreadable (kMailLineTooLong).
inline constexpr const char* kMailLineTooLong = "its line is 1023 bytes or longer";
struct TableProblems {
    std::string mail;
    std::string proj;
};

inline constexpr const char* kMailSettingFile = "MailSetting.csv";
inline constexpr const char* kProjSettingFile = "ProjSetting.csv";

// Empties both tables and reads MailSetting.csv (first line) and
// ProjSetting.csv (200 lines at most) from `folder`. A file that is missing or
// cannot be read leaves its table empty.
TableProblems loadCsvFiles(const std::filesystem::path& folder, WatchTables& tables);

// The one rule of which projectors the watch looks after: theft check "1".
bool isWatched(const ProjRow& row);

// The MAC address as the theft table keys it: its first 17 characters.
std::string macKey(const std::string& macField);

} // namespace watchpost
