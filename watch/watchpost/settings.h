// Watchpost's own reader of the console's settings file. It reads seven keys
// once at start; each value is tested and replaced by its default when it is
// unusable, so the watch always runs with values inside their ranges.
#pragma once

#include <array>
#include <filesystem>
#include <string>

namespace watchpost {

// One settings row: key of at most 31 characters, value of at most 255.
struct IniItem {
    std::string key;
    std::string value;
};

inline constexpr std::size_t kIniValueMax = 255;
inline constexpr int kIniKeyCount = 7;

// The keys Watchpost knows, in index order, then an end row with an empty key.
// Values start empty and keep what the last file that held the key gave them.
class IniKeyTable {
public:
    IniKeyTable();

    // Reads key=value lines (platform/settings_file.h). 0 when the file was read,
    // -1 when it is missing or could not be opened or read (nothing is
    // printed; `problem` then says why, unless the file is simply missing).
    int loadFileData(const std::filesystem::path& file);

    std::array<IniItem, kIniKeyCount + 1> rows;
    std::string problem;
};

// Copies row `index` (0..7) of the table, after reading `file` into it, to
// `out`, and for indexes 0..6 replaces an unusable value by the key's default.
// Returns loadFileData's result.
int GetIniData(IniKeyTable& table, int index, const std::filesystem::path& file, IniItem& out);

// The settings Watchpost uses, read once at start.
struct WatchSettings {
    std::array<IniItem, kIniKeyCount> iniRows;
    int langKind = 1;         // 0 Japanese, otherwise English
    int mailSendTimeout = 10; // seconds per SMTP step
    int confirmExist = 10;    // seconds of pause between two watch cycles
    // Why the settings file, though there, could not be read (the defaults
    // hold); empty when it was read or is missing.
    std::string fileProblem;
};

WatchSettings readWatchSettings(const std::filesystem::path& iniFile);

} // namespace watchpost
