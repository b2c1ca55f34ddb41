// The settings reader and the library's small utilities: settings rows read
// from the console's settings file, the two start-up values of the console,
// the mail time-zone text and two text-to-number conversions.
#include "settings.h"

#include "beamwire.h"
#include "platform/file_read.h"
#include "platform/ipv4_text.h"
#include "platform/settings_file.h"
#include "platform/time_zone.h"

#include <arpa/inet.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

namespace {

// The library's own settings table: nine keys in the order of GetIniData's
// index, then an empty key that ends the table. Values start empty and keep
// the text of the last file that held their key.
std::array<IniItem, BW_INI_ROWS + 1> makeSettingsTable()
{
    constexpr std::array<const char*, BW_INI_ROWS> keys = {"CmdKind",      "SearchTime",      "ProjCmp",
                                                           "LangKind",     "ReloadCycle",     "MailSendTimeout",
                                                           "ConfirmExist", "FirewallSetting", "SettingMode"};
    std::array<IniItem, BW_INI_ROWS + 1> table{};
    for (std::size_t i = 0; i < keys.size(); ++i)
        std::snprintf(table[i].key, sizeof table[i].key, "%s", keys[i]);
    return table;
}

std::array<IniItem, BW_INI_ROWS + 1> g_settings = makeSettingsTable();
std::mutex g_settingsMutex;

// The console's SearchTime default, so a probe before setIniInfo still waits a
// sensible time.
std::atomic<int32_t> g_probeTimeoutSec{2};
// The display language setIniInfo hands over: kept, read by nothing here.
std::atomic<int32_t> g_language{0};

// A line is read with room for 1024 bytes: a longer one comes in pieces of at
// most this many characters, each treated as a line of its own.
constexpr std::size_t kLinePiece = 1023;

// Gives the row of `key` the value; a value longer than the field holds keeps
// its first 255 characters.
void setRow(IniItem* table, std::string_view key, std::string_view value)
{
    for (IniItem* row = table; row->key[0] != '\0'; ++row) {
        const std::string_view rowKey(row->key, strnlen(row->key, sizeof row->key));
        if (rowKey != key)
            continue;
        const std::size_t n = std::min(value.size(), sizeof row->value - 1);
        value.copy(row->value, n);
        row->value[n] = '\0';
        return;
    }
}

} // namespace

namespace beamwire {

int32_t probeTimeoutSec()
{
    return g_probeTimeoutSec.load();
}

} // namespace beamwire

extern "C" {

// Like every export, neither reader lets an exception out to its C caller.
BEAMWIRE_API int32_t loadFileData(const char* path, IniItem* table)
try {
    // A file that cannot be read to its end (a directory in its place, a read
    // error) counts as one that cannot be opened: no row takes a value from a
    // part of it.
    const std::optional<std::string> text = path ? platform::readWholeFile(path) : std::nullopt;
    if (!text) {
        std::fputs("ファイルOPENエラー\n", stdout);
        std::fflush(stdout);
        return -1;
    }
    if (table) {
        platform::readSettingsText(
            *text, kLinePiece, [table](std::string_view key, std::string_view value) { setRow(table, key, value); });
    }
    return 0;
} catch (...) {
    return -1;
}

BEAMWIRE_API int32_t GetIniData(int32_t index, const char* path, IniItem* out)
try {
    if (index < 0 || index >= BW_INI_ROWS)
        return -1;
    std::lock_guard lock(g_settingsMutex);
    const int32_t result = loadFileData(path, g_settings.data());
    if (result == 0 && out)
        *out = g_settings[static_cast<std::size_t>(index)];
    return result;
} catch (...) {
    return -1;
}

BEAMWIRE_API int32_t setIniInfo(int32_t language, int32_t probeTimeoutSec)
{
    g_language.store(language);
    g_probeTimeoutSec.store(probeTimeoutSec);
    return 0;
}

BEAMWIRE_API int32_t GetTimezoneStr(char* out)
{
    // The offset in force now, daylight saving included, as the mail Date
    // header wants it: east of UTC is "+".
    static_assert(BW_TIMEZONE_FIELD == platform::kUtcOffsetField);
    if (out)
        platform::writeLocalUtcOffset(out);
    return 0;
}

BEAMWIRE_API uint32_t cngIpStrToInt(const char* text)
{
    // Leading zeros are decimal, as the console's address check admits them;
    // the classic converter would read "192.168.0.010" as host 8 and send the
    // projector's commands to another machine.
    const auto address = platform::parseIpv4Decimal(text ? text : "");
    return address ? address->s_addr : INADDR_NONE;
}

BEAMWIRE_API int32_t ToDec(const char* hex)
{
    uint32_t value = 0;
    for (const char* p = hex ? hex : ""; *p; ++p) {
        uint32_t digit = 0;
        const char c = *p;
        if (c >= '0' && c <= '9') {
            digit = static_cast<uint32_t>(c - '0');
        } else if (c >= 'a' && c <= 'f') {
            digit = static_cast<uint32_t>(c - 'a' + 10);
        } else if (c >= 'A' && c <= 'F') {
            digit = static_cast<uint32_t>(c - 'A' + 10);
        } else {
            std::fputs("無効な文字です。\n", stdout);
            std::fflush(stdout);
            return -1;
        }
        value = value * 16u + digit;
    }
    return static_cast<int32_t>(value);
}

} // extern "C"
