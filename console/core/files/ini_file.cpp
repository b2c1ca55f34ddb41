/*
 * Reads the settings file into settings() through the loaded library's GetIniData, and rewrites it
 * with FirewallSetting and SettingMode set back to 0 when they are 1 in memory. The rewrite reads
 * every line, changes only those two keys and replaces the file through a scratch name.
 */
#include "console/core/files/ini_file.h"

#include "console/core/files/csv.h"
#include "console/core/files/file_entries.h"
#include "console/core/files/settings.h"
#include "console/core/runs/beamwire_api.h"
#include "console/core/texts.h"
#include "console/core/ui/ui_services.h"

#include <string>
#include <string_view>

namespace vanta {

void ReadIniFile()
{
    auto* getIniData = beamwireApi().GetIniData;
    GetIniDataFn reader;
    // Without GetIniData the reader stays empty, and readSettings gets no function to call.
    if (getIniData)
        reader = [getIniData](std::int32_t index, const char* path, IniItem* out) {
            return getIniData(index, path, out);
        };
    readSettings(settings(), reader, kIniFileName);
}

bool WriteIniFile()
{
    constexpr std::string_view kFirewallKey = "FirewallSetting=";
    constexpr std::string_view kSettingModeKey = "SettingMode=";
    const Settings& values = settings();

    const std::string path = kIniFileName;
    // A missing file counts as a failure, so no file is created just to reset keys.
    bool ok = fileExists(path);
    if (ok) {
        auto lines = readTextLines(path);
        ok = lines.has_value();
        if (ok) {
            for (std::string& line : *lines) {
                const std::string_view text(line);
                // Only an in-memory value of exactly 1 resets the line; a FirewallSetting of 2
                // keeps it as read.
                if (text.starts_with(kFirewallKey) && values.FirewallSetting == 1)
                    line = "FirewallSetting=0";
                else if (text.starts_with(kSettingModeKey) && values.SettingMode == 1)
                    line = "SettingMode=0";
            }
            ok = replaceFileLines(path, *lines, path + ".tmp");
        }
    }
    if (!ok)
        showErrorMain();
    return ok;
}

} // namespace vanta
