// The system settings editor without a window: the checks of the typed values,
// the values shown at load, and the rewrite of the settings file.
#include "console/config/system_settings.h"
#include "console/core/core_clock.h"
#include "console/core/files/settings.h"
#include "console/core/runs/beamwire_api.h"
#include "support/cwd_fixture.h"
#include "support/fake_clock.h"
#include "support/linked_beamwire.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>

namespace {

using namespace vanta;
using testsupport::TempCwdTest;

// Exercises the settings editor's logic inside the temporary working directory that TempCwdTest
// provides, where kIni names the settings file each test writes or reads. ChkNumRange and
// rangeLabelText are checked against the kNumberKeys table, readShownSettings is checked against
// files it should or cannot read, and writeSystemSettings is checked against before-and-after file
// texts. Message boxes are captured in ui.boxes rather than shown. vanta::settings().LangKind is
// shared state that picks the message language (0 for Japanese text, otherwise English), so each
// test that checks a box sets it first. The linked beamwire API and the fake clock are global too,
// and each test that installs one resets it before it returns.
constexpr const char* kIni = "Lumerix Vanta+.ini";

// ---- ChkNumRange ---------------------------------------------------------------

struct RangeCase {
    // Used only to build the parameterized test name, so it must be a valid, unique identifier
    // within each language.
    const char* name;
    // The text as typed into the box, passed to ChkNumRange unchanged.
    const char* text;
    // The INI_* key index, which selects both the range bounds and the expected message.
    int index;
    // Whether ChkNumRange is expected to return 0 (accepted) rather than -1 (refused).
    bool valid;
};

// Each parameter pairs one RangeCase with a language value, either 0 or 1.
class NumRangeTest : public TempCwdTest, public ::testing::WithParamInterface<std::tuple<RangeCase, int>> {};

// Finds the kNumberKeys entry whose index matches, so the bounds come from the same table the
// editor uses.
const NumberKey& numberKey(int index)
{
    for (const NumberKey& key : kNumberKeys)
        if (key.index == index)
            return key;
    // The fallback lets a key that has no number entry, such as INI_PROJ_CMP, still be passed to
    // ChkNumRange; it is static so the returned reference stays valid.
    static constexpr NumberKey none{INI_PROJ_CMP, 0, 2, 1, false};
    return none;
}

// A valid text must return 0 and show no box; an invalid one must return -1 and show exactly one
// box, but only if the key has a message of its own.
TEST_P(NumRangeTest, RefusesWithTheKeysMessage)
{
    const auto& [c, lang] = GetParam();
    // Set before the call, because the box text depends on the language held in settings at check
    // time.
    vanta::settings().LangKind = static_cast<std::int16_t>(lang);
    const NumberKey& key = numberKey(c.index);
    EXPECT_EQ(ChkNumRange(c.text, key.maxValue, key.minValue, c.index), c.valid ? 0 : -1);
    if (c.valid) {
        EXPECT_TRUE(ui.boxes.empty());
        return;
    }
    // Keyed by INI index; the pair's first text is expected for language 0 and the second for any
    // other value.
    static const std::map<int, std::pair<const char*, const char*>> messages{
        {INI_SEARCH_TIME,
         {"検出タイムアウト時間の設定が無効です。", "Timeout duration for detection you have entered is invalid."}},
        {INI_RELOAD_CYCLE, {"更新周期の設定が無効です。", "Refresh cycle you have entered is invalid."}},
        {INI_MAIL_SEND_TIMEOUT,
         {"メール送信タイムアウト時間の設定が無効です。",
          "Timeout duration for sending mail you have entered is invalid."}},
        {INI_CONFIRM_EXIST, {"盗難確認周期設定が無効です。", "Confirmation cycle you have entered is invalid."}},
    };
    const auto message = messages.find(c.index);
    // A key without a message, such as INI_PROJ_CMP in KeyWithoutMessage, must be refused
    // silently.
    if (message == messages.end()) {
        EXPECT_TRUE(ui.boxes.empty());
        return;
    }
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].prompt, lang == 0 ? message->second.first : message->second.second);
    EXPECT_EQ(ui.boxes[0].title, "Lumerix Vanta+");
    EXPECT_EQ(ui.boxes[0].style, 0);
}

// 18 cases times 2 languages give 36 tests, named for example SearchAbove_en. Only plain ASCII
// digits pass: full-width digits, katakana, a leading blank and a sign are all refused. Leading
// zeros are accepted, even 27 characters that come to 60, and a value far beyond int range must be
// refused rather than wrapped into range.
INSTANTIATE_TEST_SUITE_P(
    Texts, NumRangeTest,
    ::testing::Combine(::testing::Values(RangeCase{"SearchLowest", "1", INI_SEARCH_TIME, true},
                                         RangeCase{"SearchLeadingZero", "05", INI_SEARCH_TIME, true},
                                         RangeCase{"SearchHighest", "10", INI_SEARCH_TIME, true},
                                         RangeCase{"SearchAbove", "11", INI_SEARCH_TIME, false},
                                         RangeCase{"SearchZero", "0", INI_SEARCH_TIME, false},
                                         RangeCase{"SearchEmpty", "", INI_SEARCH_TIME, false},
                                         RangeCase{"FullWidthDigit", "５", INI_SEARCH_TIME, false},
                                         RangeCase{"HalfWidthKatakana", "ｱ", INI_RELOAD_CYCLE, false},
                                         RangeCase{"Blank", " 5", INI_RELOAD_CYCLE, false},
                                         RangeCase{"Sign", "+5", INI_MAIL_SEND_TIMEOUT, false},
                                         RangeCase{"MailHighest", "60", INI_MAIL_SEND_TIMEOUT, true},
                                         RangeCase{"ConfirmLowest", "10", INI_CONFIRM_EXIST, true},
                                         RangeCase{"ConfirmBelow", "9", INI_CONFIRM_EXIST, false},
                                         RangeCase{"ConfirmHighest", "600", INI_CONFIRM_EXIST, true},
                                         RangeCase{"ConfirmAbove", "601", INI_CONFIRM_EXIST, false},
                                         RangeCase{"ManyDigits", "000000000000000000000000060", INI_RELOAD_CYCLE, true},
                                         RangeCase{"HugeNumber", "99999999999999999999999", INI_CONFIRM_EXIST, false},
                                         RangeCase{"KeyWithoutMessage", "x", INI_PROJ_CMP, false}),
                       ::testing::Values(0, 1)),
    [](const auto& c) { return std::string(std::get<0>(c.param).name) + (std::get<1>(c.param) == 0 ? "_ja" : "_en"); });

// The first argument is the language, where 1 gives sec/min units and 0 gives Japanese units.
// kNumberKeys entries 0 to 3 are expected to hold the search, reload, mail and confirm bounds, in
// that order.
TEST(RangeLabels, ShowBothEndsWithTheirUnit)
{
    EXPECT_EQ(rangeLabelText(1, kNumberKeys[0]), "(1sec - 10sec)");
    EXPECT_EQ(rangeLabelText(1, kNumberKeys[1]), "(1min - 60min)");
    EXPECT_EQ(rangeLabelText(1, kNumberKeys[2]), "(1sec - 60sec)");
    EXPECT_EQ(rangeLabelText(1, kNumberKeys[3]), "(10sec - 600sec)");
    EXPECT_EQ(rangeLabelText(0, kNumberKeys[0]), "(1秒 - 10秒)");
    EXPECT_EQ(rangeLabelText(0, kNumberKeys[1]), "(1分 - 60分)");
    EXPECT_EQ(rangeLabelText(0, kNumberKeys[3]), "(10秒 - 600秒)");
}

// ---- Values shown at load --------------------------------------------------------

class ShownSettingsTest : public TempCwdTest {
protected:
    // readShownSettings reads through the beamwire API, so each test here starts with the linked
    // one installed.
    void SetUp() override
    {
        TempCwdTest::SetUp();
        vanta::beamwireApi() = testsupport::linkedBeamwireApi();
    }
    void TearDown() override
    {
        // The API is cleared so that no later test inherits a linked library.
        vanta::beamwireApi() = {};
        TempCwdTest::TearDown();
    }
};

// Against the defaults used in the next test, CmdKind=3 shows 0, while ReloadCycle=abc,
// MailSendTimeout=61 and ConfirmExist=2.5 each show 10. FirewallSetting with a leading blank and
// SettingMode with a trailing comment still read as 1.
TEST_F(ShownSettingsTest, BadValuesShowTheirDefaults)
{
    writeFile(kIni, "# settings\r\n"
                    "CmdKind=3\r\n"
                    "SearchTime=5\r\n"
                    "ProjCmp=1\r\n"
                    "LangKind=0\r\n"
                    "ReloadCycle=abc\r\n"
                    "MailSendTimeout=61\r\n"
                    "ConfirmExist=2.5\r\n"
                    "FirewallSetting= 1\r\n"
                    "SettingMode=1 # one start without the watch\r\n");
    const auto shown = readShownSettings();
    const std::array<std::int16_t, kIniKeys> expected{0, 5, 1, 0, 10, 10, 10, 1, 1};
    EXPECT_EQ(shown, expected);
}

// What a first start shows: every key's default, never an empty box or a
// group without a selection that a save would turn into a value.
TEST_F(ShownSettingsTest, UnreadableFileShowsTheDefaults)
{
    // The expected values when nothing can be read, in the same key order as the array returned by
    // readShownSettings.
    const std::array<std::int16_t, kIniKeys> defaults{0, 2, 2, 1, 10, 10, 10, 0, 0};
    // An earlier file with other values first: none of them may show through.
    writeFile(kIni, "SearchTime=5\r\nProjCmp=0\r\nLangKind=0\r\nReloadCycle=30\r\nMailSendTimeout=30\r\n"
                    "ConfirmExist=120\r\nFirewallSetting=1\r\nSettingMode=1\r\n");
    // This first proves the file's values are really read, so the later equalities cannot pass
    // just because reading never happens.
    ASSERT_NE(readShownSettings(), defaults);
    std::filesystem::remove(kIni);
    EXPECT_EQ(readShownSettings(), defaults) << "no file";
    // A directory named like the file exists, but it cannot be read as settings.
    std::filesystem::create_directory(kIni);
    EXPECT_EQ(readShownSettings(), defaults) << "a folder in the file's place";
    std::filesystem::remove(kIni);
    writeFile(kIni, "SearchTime=5\r\n");
    // Even with a readable file present, removing the library must fall back to every default.
    vanta::beamwireApi() = {};
    EXPECT_EQ(readShownSettings(), defaults) << "no library";
}

// ---- Writing ---------------------------------------------------------------------

SettingsEdit edit(std::string search, std::optional<int> projCmp, std::optional<int> lang, std::string reload,
                  std::string mail, std::string confirm, std::optional<int> firewall, std::optional<int> mode)
{
    // number keys get their typed text, and option groups get an optional, where nullopt stands
    // for a group with nothing selected.
    SettingsEdit e;
    e.typed[INI_SEARCH_TIME] = std::move(search);
    e.typed[INI_RELOAD_CYCLE] = std::move(reload);
    e.typed[INI_MAIL_SEND_TIMEOUT] = std::move(mail);
    e.typed[INI_CONFIRM_EXIST] = std::move(confirm);
    e.selected[INI_PROJ_CMP] = projCmp;
    e.selected[INI_LANG_KIND] = lang;
    e.selected[INI_FIREWALL_SETTING] = firewall;
    e.selected[INI_SETTING_MODE] = mode;
    return e;
}

struct RewriteCase {
    const char* name;
    std::string before; // nullopt-like: "<none>" for no file
    SettingsEdit edit;
    std::string after;
};

// Every other line keeps its text; every edited key's line is replaced; the
// comparison covers the key and "=" at the very start, case-sensitive.
const std::string kMixedLines = "# Lumerix Vanta+ settings\n"
                                "CmdKind=0\n"
                                "SearchTime=2\n"
                                " SearchTime=9\n"
                                "searchtime=9\n"
                                "ProjCmp=2\n"
                                "LangKind=1\n"
                                "\n"
                                "ReloadCycle=abc\n"
                                "MailSendTimeout=10\n"
                                "ConfirmExist=10\n"
                                "FirewallSetting=0\n"
                                "Unknown=7\n"
                                "SettingModeX=1\n"
                                "SettingMode=1 # one start without the watch\n"
                                "# SettingMode=1 as a comment of its own\n"
                                "SearchTime=3";
// Every line ends in CRLF, including the last one. The leading-blank and lower-case SearchTime
// lines stay as they were, while both exact SearchTime= lines get the typed "05" verbatim. The
// trailing comment on SettingMode disappears with its line, and SettingModeX survives because the
// match includes "=".
const std::string kMixedRewritten = "# Lumerix Vanta+ settings\r\n"
                                    "CmdKind=0\r\n"
                                    "SearchTime=05\r\n"
                                    " SearchTime=9\r\n"
                                    "searchtime=9\r\n"
                                    "ProjCmp=0\r\n"
                                    "LangKind=0\r\n"
                                    "\r\n"
                                    "ReloadCycle=10\r\n"
                                    "MailSendTimeout=60\r\n"
                                    "ConfirmExist=600\r\n"
                                    "FirewallSetting=1\r\n"
                                    "Unknown=7\r\n"
                                    "SettingModeX=1\r\n"
                                    "SettingMode=0\r\n"
                                    "# SettingMode=1 as a comment of its own\r\n"
                                    "SearchTime=05\r\n";

// Puts '\r' before each '\n', turning the LF fixture into its CRLF twin so that both inputs must
// give the same output.
std::string crlf(std::string text)
{
    std::string out;
    for (char c : text) {
        if (c == '\n')
            out += '\r';
        out += c;
    }
    return out;
}

// Changes every key, so that each edited line of kMixedLines differs from its old value.
const SettingsEdit kMixedEdit = edit("05", 0, 0, "10", "60", "600", 1, 0);

class IniRewriteTest : public TempCwdTest, public ::testing::WithParamInterface<RewriteCase> {};

TEST_P(IniRewriteTest, RewritesOnlyTheEditedKeys)
{
    const RewriteCase& c = GetParam();
    if (c.before != "<none>")
        writeFile(kIni, c.before);
    // After a successful write the file must match exactly, no box may have appened, and no ".tmp"
    // sibling may be left behind.
    ASSERT_TRUE(writeSystemSettings(c.edit));
    EXPECT_EQ(readFile(kIni), c.after);
    EXPECT_TRUE(ui.boxes.empty()) << ui.lastPrompt();
    EXPECT_FALSE(std::filesystem::exists(std::string(kIni) + ".tmp"));
}

// CarriageReturnFile shows that a lone '\r' also ends a line. The NoOption cases show that a
// nullopt group neither rewrites an existing line nor appends a missing one. Keys missing from the
// file are appended after the last line in the order SearchTime, ProjCmp, LangKind, ReloadCycle,
// MailSendTimeout, ConfirmExist, FirewallSetting, SettingMode.
INSTANTIATE_TEST_SUITE_P(
    Files, IniRewriteTest,
    ::testing::Values(
        RewriteCase{"LineFeedFile", kMixedLines, kMixedEdit, kMixedRewritten},
        RewriteCase{"CrLfFile", crlf(kMixedLines), kMixedEdit, kMixedRewritten},
        RewriteCase{"CarriageReturnFile", "SearchTime=2\rLangKind=1", edit("7", std::nullopt, 1, "1", "1", "10", 0, 0),
                    "SearchTime=7\r\nLangKind=1\r\nReloadCycle=1\r\nMailSendTimeout=1\r\nConfirmExist=10\r\n"
                    "FirewallSetting=0\r\nSettingMode=0\r\n"},
        RewriteCase{
            "NoOptionSelected",
            "ProjCmp=1\r\nLangKind=0\r\nFirewallSetting=1\r\nSettingMode=1\r\nSearchTime=2\r\nReloadCycle=10\r\n"
            "MailSendTimeout=10\r\nConfirmExist=10\r\n",
            edit("2", std::nullopt, std::nullopt, "10", "10", "10", std::nullopt, std::nullopt),
            "ProjCmp=1\r\nLangKind=0\r\nFirewallSetting=1\r\nSettingMode=1\r\nSearchTime=2\r\nReloadCycle=10\r\n"
            "MailSendTimeout=10\r\nConfirmExist=10\r\n"},
        RewriteCase{"NoFileAndNoOptionSelected", "<none>",
                    edit("3", std::nullopt, std::nullopt, "5", "20", "30", std::nullopt, std::nullopt),
                    "SearchTime=3\r\nReloadCycle=5\r\nMailSendTimeout=20\r\nConfirmExist=30\r\n"},
        RewriteCase{"MissingKeysAreAppendedInKeyOrder", "# only two keys\r\nSearchTime=2\r\nLangKind=1\r\n",
                    edit("4", 2, 1, "15", "20", "30", 0, 1),
                    "# only two keys\r\nSearchTime=4\r\nLangKind=1\r\nProjCmp=2\r\nReloadCycle=15\r\n"
                    "MailSendTimeout=20\r\nConfirmExist=30\r\nFirewallSetting=0\r\nSettingMode=1\r\n"},
        RewriteCase{"MissingProjCmpWithoutSelectionStaysMissing",
                    "SearchTime=2\r\nLangKind=1\r\nReloadCycle=10\r\nMailSendTimeout=10\r\nFirewallSetting=0\r\n"
                    "SettingMode=0\r\n",
                    edit("2", std::nullopt, 1, "10", "10", "45", 0, 0),
                    "SearchTime=2\r\nLangKind=1\r\nReloadCycle=10\r\nMailSendTimeout=10\r\nFirewallSetting=0\r\n"
                    "SettingMode=0\r\nConfirmExist=45\r\n"},
        RewriteCase{"MissingFileIsCreated", "<none>", edit("2", 2, 0, "10", "10", "10", 0, 0),
                    "SearchTime=2\r\nProjCmp=2\r\nLangKind=0\r\nReloadCycle=10\r\nMailSendTimeout=10\r\n"
                    "ConfirmExist=10\r\nFirewallSetting=0\r\nSettingMode=0\r\n"},
        RewriteCase{"EmptyFile", "", edit("2", 1, 1, "10", "10", "10", 1, 1),
                    "SearchTime=2\r\nProjCmp=1\r\nLangKind=1\r\nReloadCycle=10\r\nMailSendTimeout=10\r\n"
                    "ConfirmExist=10\r\nFirewallSetting=1\r\nSettingMode=1\r\n"}),
    [](const auto& c) { return std::string(c.param.name); });

class IniSaveTest : public TempCwdTest {};

TEST_F(IniSaveTest, FailedSaveShowsTheErrorAndKeepsTheFile)
{
    // Installed for the whole test and cleared at its end, so later tests get the real clock
    // again.
    testsupport::FakeClock clock;
    vanta::setClockForTesting(&clock);
    // Runs once per language, because the error box text depends on LangKind.
    for (const int lang : {0, 1}) {
        ui.boxes.clear();
        vanta::settings().LangKind = static_cast<std::int16_t>(lang);
        // A folder in the scratch file's place: the new contents cannot be
        // written, so nothing may change.
        writeFile(kIni, "SearchTime=2\r\n");
        std::filesystem::create_directory(std::string(kIni) + ".tmp");
        // The inner folder keeps the scratch directory non-empty, so a plain file can never be
        // created at that path.
        std::filesystem::create_directory(std::string(kIni) + ".tmp/keep");
        EXPECT_FALSE(writeSystemSettings(kMixedEdit));
        EXPECT_EQ(readFile(kIni), "SearchTime=2\r\n");
        ASSERT_EQ(ui.boxes.size(), 1u);
        // Exactly one box is expected, with the generic error text in the chosen language, and the
        // original file text must stay byte for byte.
        EXPECT_EQ(ui.boxes[0].prompt, lang == 0 ? "エラーが発生しました" : "Error");
        EXPECT_EQ(ui.boxes[0].title, "Lumerix Vanta+");
        // Cleared so that the next language starts from the same state, with only the settings
        // file present.
        std::filesystem::remove_all(std::string(kIni) + ".tmp");
    }
    vanta::setClockForTesting(nullptr);
}

} // namespace
