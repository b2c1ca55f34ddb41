// The system settings window offscreen, in both languages: captions, the
// values shown at load, the checks at Save and the rewrite of the file.
#include "console/config/system_settings_window.h"
#include "console/core/console_state.h"
#include "prefs_window_fixture.h"
#include "support/controls.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <string>
#include <tuple>

namespace {

using prefstest::WindowTest;
using vanta::frmChangeIniFile;

// The settings file name has no directory part, so every test creates, reads and rewrites it in
// the current directory that the fixture provides.
constexpr const char* kIni = "Lumerix Vanta+.ini";

// The file has CRLF line ends, a leading comment line, a non-numeric ReloadCycle, and text after
// the SettingMode value. The load test expects ReloadCycle to show its default 10 and SettingMode
// to read as 0. The save test expects unedited lines such as CmdKind, MailSendTimeout and
// FirewallSetting to come back as they were, and SettingMode to lose its trailing text.
const std::string kFile = "# Lumerix Vanta+\r\n"
                          "CmdKind=0\r\n"
                          "SearchTime=5\r\n"
                          "ProjCmp=1\r\n"
                          "LangKind=0\r\n"
                          "ReloadCycle=abc\r\n"
                          "MailSendTimeout=30\r\n"
                          "ConfirmExist=120\r\n"
                          "FirewallSetting=1\r\n"
                          "SettingMode=0 # watch on\r\n";

// A radio button group of the window, found by name and index ("LangBtn1").
template <std::size_t N> std::array<QRadioButton*, N> optionButtons(const QWidget& w, const char* name)
{
    // Each slot starts null and is then looked up by the group name plus its index. For example,
    // "SetModeBtn" and 1 give "SetModeBtn1".
    std::array<QRadioButton*, N> buttons{};
    for (std::size_t i = 0; i < N; ++i)
        buttons[i] = testsupport::control<QRadioButton>(w, (std::string(name) + std::to_string(i)).c_str());
    return buttons;
}

// The window's controls, found by their names.
struct IniControls {
    // Keeps a reference to the window, so an IniControls must not outlive it. Members are
    // initialised in declaration order, so w must stay declared before the lookups below that use
    // it.
    explicit IniControls(const QWidget& window) : w(window) {}
    const QWidget& w;
    QLineEdit* SearchTxtBox = testsupport::control<QLineEdit>(w, "SearchTxtBox");
    QLineEdit* RefCycTxtBox = testsupport::control<QLineEdit>(w, "RefCycTxtBox");
    QLineEdit* MailSendTxtBox = testsupport::control<QLineEdit>(w, "MailSendTxtBox");
    QLineEdit* ConfExTxtBox = testsupport::control<QLineEdit>(w, "ConfExTxtBox");
    std::array<QRadioButton*, 3> ChkOveLapBtn = optionButtons<3>(w, "ChkOveLapBtn");
    std::array<QRadioButton*, 2> LangBtn = optionButtons<2>(w, "LangBtn");
    std::array<QRadioButton*, 2> FireWallBtn = optionButtons<2>(w, "FireWallBtn");
    std::array<QRadioButton*, 2> SetModeBtn = optionButtons<2>(w, "SetModeBtn");
    QPushButton* BtnSet = testsupport::control<QPushButton>(w, "BtnSet");
    QPushButton* BtnCancel = testsupport::control<QPushButton>(w, "BtnCancel");
    QLabel* SearchTime = testsupport::control<QLabel>(w, "SearchTime");
    QLabel* Procmp = testsupport::control<QLabel>(w, "Procmp");
    QLabel* LangKind = testsupport::control<QLabel>(w, "LangKind");
    QLabel* ReloadCycle = testsupport::control<QLabel>(w, "ReloadCycle");
    QLabel* MailSendTimeout = testsupport::control<QLabel>(w, "MailSendTimeout");
    QLabel* ConfirmExist = testsupport::control<QLabel>(w, "ConfirmExist");
    QLabel* FirewallSetting = testsupport::control<QLabel>(w, "FirewallSetting");
    QLabel* SettingMode = testsupport::control<QLabel>(w, "SettingMode");
    QLabel* SearchRange = testsupport::control<QLabel>(w, "SearchRange");
    QLabel* ReloadCycleRange = testsupport::control<QLabel>(w, "ReloadCycleRange");
    QLabel* MailSendTimeoutRange = testsupport::control<QLabel>(w, "MailSendTimeoutRange");
    QLabel* ConfirmExistRange = testsupport::control<QLabel>(w, "ConfirmExistRange");
};

// Extends the shared window fixture with the restart prompt. pick returns the Japanese or the
// English text for the language under test.
class IniWindowTest : public WindowTest {
protected:
    std::string restart() const
    {
        return pick("設定を有効にするためには再起動が必要です。",
                    "Please restart the computer to make the setting effective.");
    }
};

TEST_P(IniWindowTest, CaptionsFollowTheLanguageAndEveryControlIsReachable)
{
    frmChangeIniFile w;
    const IniControls c(w);
    // Each pair holds the text the window shows and the text expected for the running language.
    // The loop below compares them as std::string.
    const std::pair<QString, const char*> texts[] = {
        {w.windowTitle(), pick("初期設定ファイル変更", "Edit System Info")},
        {c.SearchTime->text(), pick("検出タイムアウト時間", "Timeout duration for detection")},
        {c.Procmp->text(), pick("プロジェクター名重複時の許可", "Permission when projector name is duplicated")},
        {c.LangKind->text(), pick("表示言語", "Language")},
        {c.ReloadCycle->text(), pick("状態取得の更新周期", "Refresh Cycle")},
        {c.MailSendTimeout->text(), pick("メール送信タイムアウト時間", "Timeout duration for sending mail")},
        {c.ConfirmExist->text(), pick("盗難確認の周期設定", "Confirmation cycle for theft detection")},
        {c.FirewallSetting->text(), pick("Windowsファイアウォール設定", "Windows firewall setting")},
        {c.SettingMode->text(), pick("盗難検知モード", "Theft detection mode")},
        {c.ChkOveLapBtn[0]->text(), pick("重複許可", "Yes")},
        {c.ChkOveLapBtn[1]->text(), pick("重複許可（警告）", "Yes(with Warning)")},
        {c.ChkOveLapBtn[2]->text(), pick("重複禁止", "No(Error)")},
        {c.LangBtn[0]->text(), pick("日本語", "Japanese")},
        {c.LangBtn[1]->text(), pick("英語", "English")},
        {c.FireWallBtn[0]->text(), pick("無効", "Disable")},
        {c.FireWallBtn[1]->text(), pick("有効", "Enable")},
        {c.SetModeBtn[0]->text(), pick("オフ", "OFF")},
        {c.SetModeBtn[1]->text(), pick("オン", "ON")},
        {c.BtnSet->text(), pick("保存", "Save")},
        {c.BtnCancel->text(), pick("キャンセル", "Cancel")},
        {c.SearchRange->text(), pick("(1秒 - 10秒)", "(1sec - 10sec)")},
        {c.ReloadCycleRange->text(), pick("(1分 - 60分)", "(1min - 60min)")},
        {c.MailSendTimeoutRange->text(), pick("(1秒 - 60秒)", "(1sec - 60sec)")},
        {c.ConfirmExistRange->text(), pick("(10秒 - 600秒)", "(10sec - 600sec)")},
    };
    for (const auto& [shown, expected] : texts)
        EXPECT_EQ(shown.toStdString(), expected);
    // The overlap group is appended separately because its array has three slots. A pointer to it
    // has a different type from the two-slot arrays, so it cannot share their initializer list.
    std::vector<QWidget*> controls{c.SearchTxtBox, c.RefCycTxtBox, c.MailSendTxtBox,
                                   c.ConfExTxtBox, c.BtnSet,       c.BtnCancel};
    for (const auto* group : {&c.LangBtn, &c.FireWallBtn, &c.SetModeBtn})
        controls.insert(controls.end(), group->begin(), group->end());
    controls.insert(controls.end(), c.ChkOveLapBtn.begin(), c.ChkOveLapBtn.end());
    // The text boxes, both buttons and every radio button go to a shared check that each is
    // keyboard-reachable and named.
    prefstest::expectKeyboardReachableAndNamed(w, controls);
    // The lengths match the caption ranges: two digits for maxima of 10, 60 and 60, and three for
    // 600.
    EXPECT_EQ(c.SearchTxtBox->maxLength(), 2);
    EXPECT_EQ(c.RefCycTxtBox->maxLength(), 2);
    EXPECT_EQ(c.MailSendTxtBox->maxLength(), 2);
    EXPECT_EQ(c.ConfExTxtBox->maxLength(), 3);
}

TEST_P(IniWindowTest, LoadShowsTheFilesValuesWithDefaultsForBadOnes)
{
    writeFile(kIni, kFile);
    frmChangeIniFile w;
    const IniControls c(w);
    EXPECT_EQ(c.SearchTxtBox->text(), "5");
    // The file's ReloadCycle is "abc", so the box falls back to 10.
    EXPECT_EQ(c.RefCycTxtBox->text(), "10");
    EXPECT_EQ(c.MailSendTxtBox->text(), "30");
    EXPECT_EQ(c.ConfExTxtBox->text(), "120");
    // ProjCmp=1 checks the button at index 1, and LangKind=0 checks index 0.
    EXPECT_TRUE(c.ChkOveLapBtn[1]->isChecked());
    EXPECT_TRUE(c.LangBtn[0]->isChecked());
    EXPECT_TRUE(c.FireWallBtn[1]->isChecked());
    // "SettingMode=0 # watch on" checks index 0, so text after the number does not change the
    // value read.
    EXPECT_TRUE(c.SetModeBtn[0]->isChecked());
    // Bad values are replaced without any message box during load.
    EXPECT_TRUE(ui.boxes.empty());
}

TEST_P(IniWindowTest, SaveRewritesTheEditedLinesAndAsksForARestart)
{
    writeFile(kIni, kFile);
    frmChangeIniFile w;
    const IniControls c(w);
    // The window is shown so that isVisible can show whether Save closed it.
    w.show();
    c.SearchTxtBox->clear();
    // "07" is kept as typed and written with its leading zero.
    QTest::keyClicks(c.SearchTxtBox, "07");
    c.ConfExTxtBox->clear();
    // With maxLength 3, keyClicks of "6000" leaves "600", which is the top of the 10 to 600 range.
    QTest::keyClicks(c.ConfExTxtBox, "6000"); // stops at three characters
    // Button indices become the written values: ProjCmp=2, LangKind=1 and SettingMode=1.
    c.ChkOveLapBtn[2]->click();
    c.LangBtn[1]->click();
    c.SetModeBtn[1]->click();
    c.BtnSet->click();
    // The leading comment and CmdKind, which has no control, are kept. ReloadCycle is rewritten as
    // the shown default 10, and SettingMode loses its trailing text.
    EXPECT_EQ(readFile(kIni), "# Lumerix Vanta+\r\n"
                              "CmdKind=0\r\n"
                              "SearchTime=07\r\n"
                              "ProjCmp=2\r\n"
                              "LangKind=1\r\n"
                              "ReloadCycle=10\r\n"
                              "MailSendTimeout=30\r\n"
                              "ConfirmExist=600\r\n"
                              "FirewallSetting=1\r\n"
                              "SettingMode=1\r\n");
    // Save raises exactly one box, the restart prompt.
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].prompt, restart());
    EXPECT_EQ(ui.boxes[0].title, "Lumerix Vanta+");
    // A successful save ends the dialog as Accepted, which hides it.
    EXPECT_EQ(w.result(), QDialog::Accepted);
    EXPECT_FALSE(w.isVisible());
    // The captions keep the language the console started with.
    EXPECT_EQ(w.windowTitle().toStdString(), pick("初期設定ファイル変更", "Edit System Info"));
}

TEST_P(IniWindowTest, ChecksStopAtTheFirstBadBoxAndWriteNothing)
{
    writeFile(kIni, kFile);
    frmChangeIniFile w;
    const IniControls c(w);
    w.show();
    // Two boxes are out of range at once: search time 0 is below its minimum of 1, and refresh 99
    // is above 60. Only the search time is reported, so the checks stop at the first bad box.
    c.SearchTxtBox->setText("0");
    c.RefCycTxtBox->setText("99");
    c.BtnSet->click();
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].prompt, pick("検出タイムアウト時間の設定が無効です。",
                                       "Timeout duration for detection you have entered is invalid."));
    // In the second round, search time and refresh are corrected, with 60 being the refresh
    // maximum. The mail timeout gets a full-width digit, which is refused.
    c.SearchTxtBox->setText("2");
    c.MailSendTxtBox->setText("６");
    c.RefCycTxtBox->setText("60");
    c.BtnSet->click();
    ASSERT_EQ(ui.boxes.size(), 2u);
    EXPECT_EQ(ui.boxes[1].prompt, pick("メール送信タイムアウト時間の設定が無効です。",
                                       "Timeout duration for sending mail you have entered is invalid."));
    // After both refusals the file is byte for byte as written and the window stays open.
    EXPECT_EQ(readFile(kIni), kFile);
    EXPECT_TRUE(w.isVisible());
}

// A first start has no settings file: the window shows every default, and a
// save after typing the four numbers writes the options as shown, never a
// value nobody chose (SettingMode=1 would keep the theft watch off).
TEST_P(IniWindowTest, FirstStartWithoutAFileSavesTheShownOptions)
{
    // No writeFile is called, so no settings file exists in the working directory.
    frmChangeIniFile w;
    const IniControls c(w);
    w.show();
    // An emptied box is still refused, and nothing is created.
    c.SearchTxtBox->clear();
    c.BtnSet->click();
    ASSERT_EQ(ui.boxes.size(), 1u);
    // The refused save must not create the file.
    EXPECT_FALSE(std::filesystem::exists(kIni));

    // All four numbers are within their ranges, so this save succeeds.
    c.SearchTxtBox->setText("3");
    c.RefCycTxtBox->setText("5");
    c.MailSendTxtBox->setText("20");
    c.ConfExTxtBox->setText("30");
    c.BtnSet->click();
    // The new file has no comment line and no CmdKind line. The options are written at their shown
    // defaults: ProjCmp 2, LangKind 1, FirewallSetting 0 and SettingMode 0.
    EXPECT_EQ(readFile(kIni), "SearchTime=3\r\nProjCmp=2\r\nLangKind=1\r\nReloadCycle=5\r\nMailSendTimeout=20\r\n"
                              "ConfirmExist=30\r\nFirewallSetting=0\r\nSettingMode=0\r\n");
    // back() is used because the earlier refusal already recorded one box.
    EXPECT_EQ(ui.boxes.back().prompt, restart());
    EXPECT_FALSE(w.isVisible());
}

// ---- A key the file does not hold ------------------------------------------------

struct KeyLine {
    // The key as it is spelled on its line in the file.
    const char* key;
    std::int16_t inFile;       // the value of the full file below
    std::int16_t defaultValue; // what the window shows without the line
};

// Rows are indexed by the window's key constants, with CmdKind at row 0. Every key except CmdKind
// has an in-file value that differs from its default, so a shown default can be told apart from a
// loaded value.
const std::array<KeyLine, vanta::kIniKeys> kKeyLines{{
    {"CmdKind", 0, 0},
    {"SearchTime", 5, 2},
    {"ProjCmp", 1, 2},
    {"LangKind", 0, 1},
    {"ReloadCycle", 30, 10},
    {"MailSendTimeout", 30, 10},
    {"ConfirmExist", 120, 10},
    {"FirewallSetting", 1, 0},
    {"SettingMode", 1, 0},
}};

// Every key with a value other than its default.
std::string fileWithout(int missing)
{
    // The header line mirrors kFile. kNoFile (-1) matches no index, so every key is written;
    // fileWithout(2), by contrast, leaves out ProjCmp.
    std::string text = "# Lumerix Vanta+\r\n";
    for (int index = 0; index < vanta::kIniKeys; ++index) {
        if (index != missing)
            text += std::string(kKeyLines[index].key) + "=" + std::to_string(kKeyLines[index].inFile) + "\r\n";
    }
    return text;
}

// The value a key's control shows: a box's number, a group's selected index
// (-1 when none is selected).
int shownValue(const frmChangeIniFile& w, int index)
{
    // Controls are looked up by name again on each call, so this works on any window passed in.
    const IniControls c(w);
    // Returns the index of the first checked button, so a group with none checked gives -1.
    const auto selected = [](const auto& buttons) {
        for (std::size_t i = 0; i < buttons.size(); ++i) {
            if (buttons[i]->isChecked())
                return static_cast<int>(i);
        }
        return -1;
    };
    // CmdKind has no control and lands in default. The test loops start at INI_SEARCH_TIME, so
    // they never ask for it.
    switch (index) {
    // QString::toInt gives 0 for text that is not a number.
    case vanta::INI_SEARCH_TIME: return c.SearchTxtBox->text().toInt();
    case vanta::INI_PROJ_CMP: return selected(c.ChkOveLapBtn);
    case vanta::INI_LANG_KIND: return selected(c.LangBtn);
    case vanta::INI_RELOAD_CYCLE: return c.RefCycTxtBox->text().toInt();
    case vanta::INI_MAIL_SEND_TIMEOUT: return c.MailSendTxtBox->text().toInt();
    case vanta::INI_CONFIRM_EXIST: return c.ConfExTxtBox->text().toInt();
    case vanta::INI_FIREWALL_SETTING: return selected(c.FireWallBtn);
    case vanta::INI_SETTING_MODE: return selected(c.SetModeBtn);
    default: return -1;
    }
}

// Being one below the first key index, Range(kNoFile, kIniKeys) covers "no file" plus each key in
// turn.
constexpr int kNoFile = -1;

// Parameters: the key whose line is missing (or kNoFile), the language.
class MissingKeyTest : public testsupport::TempCwdTest, public ::testing::WithParamInterface<std::tuple<int, int>> {
protected:
    void SetUp() override
    {
        TempCwdTest::SetUp();
        // The language is taken from the second parameter and stored before the test body builds
        // any window.
        vanta::settings().LangKind = static_cast<std::int16_t>(std::get<1>(GetParam()));
        // The API is installed for the test and reset to empty in TearDown, so later tests start
        // without it.
        vanta::beamwireApi() = testsupport::linkedBeamwireApi();
    }
    void TearDown() override
    {
        vanta::beamwireApi() = {};
        TempCwdTest::TearDown();
    }
    // Parameter 0 gives Japanese and any other value gives English.
    const char* pick(const char* japanese, const char* english) const
    {
        return std::get<1>(GetParam()) == 0 ? japanese : english;
    }
};

// The window shows a missing key's default (not the value an earlier load
// read), and a save writes exactly what it showed: the created file, or the
// appended line.
TEST_P(MissingKeyTest, ShowsTheDefaultAndSavesIt)
{
    const int missing = std::get<0>(GetParam());
    {
        // An earlier opening reads every key with a value of its own.
        writeFile(kIni, fileWithout(kNoFile));
        // This window loads the full file and is destroyed at the end of its scope. Showing
        // SettingMode 1 proves the load happened, so the next window must not carry these values
        // over.
        frmChangeIniFile earlier;
        ASSERT_EQ(shownValue(earlier, vanta::INI_SETTING_MODE), 1);
    }
    std::string expected;
    // Without a file, the expected output is every shown key at its default, starting after
    // CmdKind and without a header line.
    if (missing == kNoFile) {
        std::filesystem::remove(kIni);
        for (int index = vanta::INI_SEARCH_TIME; index < vanta::kIniKeys; ++index)
            expected +=
                std::string(kKeyLines[index].key) + "=" + std::to_string(kKeyLines[index].defaultValue) + "\r\n";
    } else {
        // With one line missing, the rest of the file is expected unchanged, with the missing key
        // appended last at its default.
        writeFile(kIni, fileWithout(missing));
        expected = fileWithout(missing);
        // CmdKind is shown nowhere and never written.
        if (missing != vanta::INI_CMD_KIND)
            expected +=
                std::string(kKeyLines[missing].key) + "=" + std::to_string(kKeyLines[missing].defaultValue) + "\r\n";
    }

    frmChangeIniFile w;

    const IniControls c(w);
    w.show();
    for (int index = vanta::INI_SEARCH_TIME; index < vanta::kIniKeys; ++index) {
        const KeyLine& key = kKeyLines[index];
        // A key shows its default only when the whole file or its own line is missing. For
        // example, with ProjCmp missing, ProjCmp shows 2 and SearchTime shows 5.
        const bool lacking = missing == kNoFile || missing == index;
        EXPECT_EQ(shownValue(w, index), lacking ? key.defaultValue : key.inFile) << key.key;
    }
    c.BtnSet->click();
    EXPECT_EQ(readFile(kIni), expected);
    // lastPrompt is printed on failure to reveal an unexpected box.
    ASSERT_EQ(ui.boxes.size(), 1u) << ui.lastPrompt();
    EXPECT_EQ(ui.boxes[0].prompt, pick("設定を有効にするためには再起動が必要です。",
                                       "Please restart the computer to make the setting effective."));
    EXPECT_FALSE(w.isVisible());
}

// The grid is kIniKeys + 1 missing-key values times two languages. The name generator turns (2, 1)
// into "ProjCmp_en" and (-1, 0) into "NoFile_ja".
INSTANTIATE_TEST_SUITE_P(Keys, MissingKeyTest,
                         ::testing::Combine(::testing::Range(kNoFile, vanta::kIniKeys), ::testing::Values(0, 1)),
                         [](const auto& c) {
                             const int missing = std::get<0>(c.param);
                             // kNoFile is tested first, so kKeyLines is only indexed with a valid
                             // key.
                             const std::string what = missing == kNoFile ? "NoFile" : kKeyLines[missing].key;
                             return what + (std::get<1>(c.param) == 0 ? "_ja" : "_en");
                         });

TEST_P(IniWindowTest, ButtonsDoNothingWhileTheConsoleIsBusy)
{
    writeFile(kIni, kFile);
    frmChangeIniFile w;
    const IniControls c(w);
    w.show();
    c.SearchTxtBox->setText("9");
    // While OperateEnable is false, both clicks are ignored: no box, no write, and the window
    // stays open with "9" unsaved.
    vanta::state().OperateEnable = false;
    c.BtnSet->click();
    c.BtnCancel->click();
    EXPECT_TRUE(w.isVisible());
    EXPECT_TRUE(ui.boxes.empty());
    EXPECT_EQ(readFile(kIni), kFile);
    // Once the flag is restored, Cancel closes the window, and the file still does not receive
    // "9".
    vanta::state().OperateEnable = true;
    c.BtnCancel->click();
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(readFile(kIni), kFile);
}

// Each IniWindowTest runs once per language, 0 and 1, named by prefstest::languageName.
INSTANTIATE_TEST_SUITE_P(Languages, IniWindowTest, ::testing::Values(0, 1), prefstest::languageName);

} // namespace
