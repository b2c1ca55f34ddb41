/*
 * Checks readSettings, which asks a GetIniDataFn for each entry of kSettingKeys by index and turns
 * the returned text into Settings fields, and parseSettingInt, the int16 parser behind those
 * numbers. IniFile answers reader calls from a map of key to text, or fails every call when marked
 * unreadable. The range test feeds one key at a time and checks the member it lands in through a
 * pointer to member, so the table shows each field's accepted values and the default used outside
 * them.
 */
#include "console/core/files/settings.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>

namespace {

using vanta::Settings;

// A stand-in for GetIniData over an in-memory settings file: rows by key, or
// a file that cannot be opened.
struct IniFile {
    // When false, every reader call returns -1 before touching the output item.
    bool readable = true;
    // A key absent from this map still gives a successful row, only with an empty value.
    std::map<std::string, std::string> values;

    vanta::GetIniDataFn reader() const
    {
        // The lambda captures this, so the IniFile must outlive the reader it hands out.
        return [this](std::int32_t index, const char*, IniItem* out) -> std::int32_t {
            if (!readable)
                return -1;
            // The index picks the key from kSettingKeys, so each row carries the name the reader
            // asked for.
            const auto& key = vanta::kSettingKeys[static_cast<std::size_t>(index)];
            // Zeroing first and then copying at most size - 1 bytes keeps both fields terminated,
            // even for over-long text.
            std::memset(out, 0, sizeof *out);
            std::strncpy(out->key, key.key, sizeof out->key - 1);
            const auto it = values.find(key.key);
            if (it != values.end())
                std::strncpy(out->value, it->second.c_str(), sizeof out->value - 1);
            return 0;
        };
    }
};

TEST(Settings, DefaultsWhenEveryKeyIsMissing)
{
    Settings s;
    IniFile file;
    vanta::readSettings(s, file.reader());
    EXPECT_EQ(s.CmdKind, 0);
    EXPECT_EQ(s.SearchTime, 2);
    EXPECT_EQ(s.ProjCmp, 2);
    EXPECT_EQ(s.LangKind, 1);
    EXPECT_EQ(s.ReloadCycle, 10);
    EXPECT_EQ(s.MailSendTimeout, 10);
    // A readable file without the key gives ConfirmExist 10; the unreadable case below ends with 0
    // instead.
    EXPECT_EQ(s.ConfirmExist, 10);
    EXPECT_EQ(s.FirewallSetting, 0);
    EXPECT_EQ(s.SettingMode, 0);
}

TEST(Settings, UnreadableFileKeepsConfirmExistZero)
{
    Settings s;
    s.LangKind = 0; // whatever was there: the first six are preset again
    IniFile file;
    file.readable = false;
    vanta::readSettings(s, file.reader());
    EXPECT_EQ(s.LangKind, 1);
    EXPECT_EQ(s.SearchTime, 2);
    EXPECT_EQ(s.ConfirmExist, 0);
    EXPECT_EQ(s.FirewallSetting, 0);
    EXPECT_EQ(s.SettingMode, 0);
}

struct RangeCase {
    const char* key;
    const char* text;
    std::int16_t expected;
    // Pointer to the int16 member the key fills, so one test body can check any field.
    std::int16_t Settings::*field;
};

class SettingsRange : public ::testing::TestWithParam<RangeCase> {};

TEST_P(SettingsRange, ValueOrDefault)
{
    const RangeCase& c = GetParam();
    IniFile file;
    file.values[c.key] = c.text;
    Settings s;
    vanta::readSettings(s, file.reader());
    EXPECT_EQ(s.*c.field, c.expected) << c.key << "=" << c.text;
}

// A value out of range falls back to the default, not to the nearest bound: ReloadCycle 61 gives
// 10, not 60, and ConfirmExist 601 gives 10. Leading spaces are accepted ("   5" gives 5) but
// trailing text is not ("1x" gives 0), and MailSendTimeout 70000, beyond int16, also falls back.
INSTANTIATE_TEST_SUITE_P(Table, SettingsRange,
                         ::testing::Values(RangeCase{"ReloadCycle", "0", 10, &Settings::ReloadCycle},
                                           RangeCase{"ReloadCycle", "1", 1, &Settings::ReloadCycle},
                                           RangeCase{"ReloadCycle", "60", 60, &Settings::ReloadCycle},
                                           RangeCase{"ReloadCycle", "61", 10, &Settings::ReloadCycle},
                                           RangeCase{"SearchTime", "11", 2, &Settings::SearchTime},
                                           RangeCase{"SearchTime", "0", 2, &Settings::SearchTime},
                                           RangeCase{"SearchTime", "10", 10, &Settings::SearchTime},
                                           RangeCase{"SearchTime", "   5", 5, &Settings::SearchTime},
                                           RangeCase{"LangKind", "x", 1, &Settings::LangKind},
                                           RangeCase{"LangKind", "0", 0, &Settings::LangKind},
                                           RangeCase{"LangKind", "2", 1, &Settings::LangKind},
                                           RangeCase{"LangKind", "", 1, &Settings::LangKind},
                                           RangeCase{"CmdKind", "1", 0, &Settings::CmdKind},
                                           RangeCase{"CmdKind", "-1", 0, &Settings::CmdKind},
                                           RangeCase{"ProjCmp", "0", 0, &Settings::ProjCmp},
                                           RangeCase{"ProjCmp", "3", 2, &Settings::ProjCmp},
                                           RangeCase{"MailSendTimeout", "60", 60, &Settings::MailSendTimeout},
                                           RangeCase{"MailSendTimeout", "70000", 10, &Settings::MailSendTimeout},
                                           RangeCase{"ConfirmExist", "9", 10, &Settings::ConfirmExist},
                                           RangeCase{"ConfirmExist", "600", 600, &Settings::ConfirmExist},
                                           RangeCase{"ConfirmExist", "601", 10, &Settings::ConfirmExist},
                                           RangeCase{"FirewallSetting", "1", 1, &Settings::FirewallSetting},
                                           RangeCase{"FirewallSetting", "2", 0, &Settings::FirewallSetting},
                                           RangeCase{"SettingMode", "1", 1, &Settings::SettingMode},
                                           RangeCase{"SettingMode", "1x", 0, &Settings::SettingMode}));

TEST(Settings, ParseSettingInt)
{
    EXPECT_EQ(vanta::parseSettingInt("  42"), 42);
    EXPECT_EQ(vanta::parseSettingInt("-32768"), -32768);
    EXPECT_EQ(vanta::parseSettingInt("32767"), 32767);
    // The parser gives nothing rather than wrapping: 32768 is one past the int16 maximum.
    EXPECT_FALSE(vanta::parseSettingInt("32768"));
    EXPECT_FALSE(vanta::parseSettingInt("99999999999999999999"));
    EXPECT_FALSE(vanta::parseSettingInt(""));
    EXPECT_FALSE(vanta::parseSettingInt("-"));
    EXPECT_FALSE(vanta::parseSettingInt("1.5"));
}

} // namespace
