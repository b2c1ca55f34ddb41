/*
 * Checks the error log and its texts: each line is built from the clock's stamp, the projector's
 * name or MAC from ProjSetting.csv, a command text and a message in the chosen language, then
 * written to the log and appended with CRLF to the error window. The log grows to 1000 lines and
 * then overwrites the line with the earliest stamp in place. A rewrite that fails, or a link in
 * the log's place, raises an "Error" box titled "Settings" while the window still gets the line.
 */
#include "console/core/core_clock.h"
#include "console/core/files/csv.h"
#include "console/core/runs/error_log.h"
#include "platform/text_lines.h"
#include "support/cwd_fixture.h"
#include "support/fake_clock.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>

namespace fs = std::filesystem;

namespace {

class ErrorLog : public testsupport::TempCwdTest {
protected:
    void SetUp() override
    {
        TempCwdTest::SetUp();
        // The fake wall time appears as 2024/03/05 07:04:09 in every stamp below; TearDown clears
        // it so later tests see the real clock.
        clock.setWall({2024, 3, 5, 2, 7, 4, 9});
        vanta::setClockForTesting(&clock);
    }
    void TearDown() override
    {
        vanta::setClockForTesting(nullptr);
        TempCwdTest::TearDown();
    }

    // A log of `n` lines, line i stamped with the day i (all before 2024).
    static std::string logOf(int n)
    {
        std::string text;
        for (int i = 0; i < n; ++i) {
            char stamp[32];
            std::snprintf(stamp, sizeof stamp, "2023/%02d/%02d %02d:00:00", 1 + i / 600, 1 + (i / 24) % 25, i % 24);
            text += std::string(stamp) + " line" + std::to_string(i) + "\r\n";
        }
        return text;
    }
    // The expected lines carry no CRLF, so comparisons here are per line without line ends.
    std::vector<std::string> logLines() const { return platform::splitLines(readFile(vanta::kLogFile)); }

    testsupport::FakeClock clock;
};

TEST_F(ErrorLog, LineFormatsOfEveryKind)
{
    writeFile("./ProjSetting.csv", "\"PJ1\",\"00-12-34-ab-cd-ef\",\"10.0.0.1\",\"\",\"\",\"1\",\"0\",\"1\"\r\n"
                                   "\"\",\"00-12-34-ab-cd-00\",\"10.0.0.2\",\"\",\"\",\"1\",\"0\",\"1\"\r\n");
    // Row 0 is PJ1, and command 1 reads [Power ON], while command 0 reads [Power OFF].
    vanta::AddErrorMessage(vanta::RMSG_FAILED, 1, 0);
    vanta::AddErrorMessage(vanta::RMSG_NO_CONNECTION, 2, 1); // no name: the MAC
    vanta::AddErrorMessage(vanta::RMSG_LAMP_WARNING, 15, 7); // row that does not exist
    vanta::AddErrorMessageNoProj(vanta::RMSG_TOO_MANY);
    // From here LangKind 0 selects the Japanese texts; the lines above used the fixture's setting,
    // which gives English.
    vanta::settings().LangKind = 0;
    vanta::AddErrorMessage(vanta::RMSG_FAILED, 13, 0);
    // Command 17 adds no bracketed command text to this message, unlike command 13 above.
    vanta::AddErrorMessage(vanta::RMSG_OVERTEXT_OLD, 17, 0);

    const std::vector<std::string> expected{
        "2024/03/05 07:04:09 PJ1 :: [Power ON] Please check Lumerix.",
        "2024/03/05 07:04:09 00-12-34-ab-cd-00 :: Cannot make connection to socket.",
        "2024/03/05 07:04:09  :: Lamp life warning.",
        "2024/03/05 07:04:09 The number of registered projectors goes beyond the upper limit.",
        "2024/03/05 07:04:09 PJ1 :: [入力切替状態取得] Lumerix で確認してください",
        "2024/03/05 07:04:09 PJ1 :: Overtextコマンドは旧プロジェクターには送信されません。",
    };
    EXPECT_EQ(logLines(), expected);
    std::string window;
    for (const auto& line : expected)
        window += line + "\r\n";
    // The window receives the same lines in the same order, each ending in CRLF, and no message
    // box is raised.
    EXPECT_EQ(ui.errorWindow, window);
    EXPECT_TRUE(ui.boxes.empty());
}

TEST_F(ErrorLog, CommandTexts)
{
    struct Case {
        int cmd;
        int lang;
        const char* text;
    };
    // Commands 14, 18 and -1 leave the text empty in the language each case sets.
    for (const Case& c : {Case{0, 1, "[Power OFF]"}, Case{3, 0, "[映像+音声ミュート]"}, Case{9, 0, "[S-VIDEO]"},
                          Case{16, 1, "[Refresh Error state]"}, Case{14, 1, ""}, Case{18, 0, ""}, Case{-1, 1, ""}}) {
        vanta::settings().LangKind = static_cast<std::int16_t>(c.lang);
        std::string text;
        vanta::GetCmdText(c.cmd, text);
        EXPECT_EQ(text, c.text) << c.cmd;
    }
}

TEST_F(ErrorLog, GrowsUpToTheCapThenReplacesTheOldestLine)
{
    // 999 lines is one short of the cap, so the first message appends rather than replaces.
    writeFile(vanta::kLogFile, logOf(999));
    vanta::AddErrorMessageNoProj(vanta::RMSG_TOO_MANY);
    auto lines = logLines();
    ASSERT_EQ(lines.size(), 1000u);
    EXPECT_EQ(lines.back().substr(0, 19), "2024/03/05 07:04:09");

    // Full: the oldest stamp (line 1 here) is replaced in place.
    clock.setWall({2024, 3, 5, 2, 7, 5, 0});
    // The clock moves on so the replaced line can be told from the appended one by its stamp.
    vanta::AddErrorMessageNoProj(vanta::RMSG_TOO_MANY);
    lines = logLines();
    ASSERT_EQ(lines.size(), 1000u);
    EXPECT_EQ(lines[0].substr(0, 19), "2024/03/05 07:05:00");
    EXPECT_EQ(lines[1], platform::splitLines(logOf(2))[1]);
}

TEST_F(ErrorLog, FullLogReplacesTheEarliestOfEqualOldestStamps)
{
    std::string text = logOf(1000);
    // Lines 3 and 5 (1-based) carry the same, lowest stamp.
    auto lines = platform::splitLines(text);
    lines[2] = "2000/01/01 00:00:00 first";
    lines[4] = "2000/01/01 00:00:00 second";
    text.clear();
    for (const auto& l : lines)
        text += l + "\r\n";
    writeFile(vanta::kLogFile, text);
    int lineNo = 0;
    vanta::GetLogReplaceLine(lineNo);
    EXPECT_EQ(lineNo, 3);
    vanta::WriteLog("2024/03/05 07:04:09 new");
    lines = logLines();
    ASSERT_EQ(lines.size(), 1000u);
    EXPECT_EQ(lines[2], "2024/03/05 07:04:09 new");
    EXPECT_EQ(lines[4], "2000/01/01 00:00:00 second");
}

TEST_F(ErrorLog, EmptyLineDropsTheRestAndStaleScratchIsRemoved)
{
    // The empty second line ends what is read, so line b is lost when the log is rewritten with c
    // appended.
    writeFile(vanta::kLogFile, "2024/01/01 00:00:00 a\r\n\r\n2024/01/01 00:00:01 b\r\n");
    writeFile("./tmp.csv", "stale\r\n");
    vanta::WriteLog("2024/01/02 00:00:00 c");
    // A leftover ./tmp.csv does not block the rewrite and is gone afterwards.
    EXPECT_EQ(readFile(vanta::kLogFile), "2024/01/01 00:00:00 a\r\n2024/01/02 00:00:00 c\r\n");
    EXPECT_FALSE(fs::exists("./tmp.csv"));
}

TEST_F(ErrorLog, LogThatCannotBeReplacedShowsTheErrorAndTheWindowStillGetsTheLine)
{
    writeFile(vanta::kLogFile, "2024/01/01 00:00:00 a\r\n");
    fs::create_directory("./tmp.csv"); // the scratch name cannot be taken
    vanta::AddErrorMessageNoProj(vanta::RMSG_TOO_MANY);
    // Exactly one box is raised, and the log keeps its old line, so the failed rewrite changes
    // nothing on disk.
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].prompt, "Error");
    EXPECT_EQ(ui.boxes[0].title, "Settings");
    EXPECT_EQ(readFile(vanta::kLogFile), "2024/01/01 00:00:00 a\r\n");
    EXPECT_NE(ui.errorWindow.find("upper limit."), std::string::npos);
}

// A link in the log's place is neither read nor written through, nor
// replaced: the log's failure rule applies (the general error message titled
// "Settings"), and the window still gets the line.
TEST_F(ErrorLog, SymlinkedLogIsNeverReadOrWrittenThrough)
{
    const struct {
        const char* name;
        bool targetExists;
    } cases[] = {{"ToAFile", true}, {"Dangling", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string target = std::string("./elsewhere-") + c.name;
        if (c.targetExists)
            writeFile(target, "not for the log\n");
        // Removing first lets create_symlink succeed in the second case, where the previous case's
        // link still stands.
        fs::remove(vanta::kLogFile);
        fs::create_symlink(target, vanta::kLogFile);
        ui.boxes.clear();
        ui.errorWindow.clear();

        vanta::AddErrorMessageNoProj(vanta::RMSG_TOO_MANY);

        EXPECT_TRUE(fs::is_symlink(vanta::kLogFile));
        EXPECT_EQ(fs::read_symlink(vanta::kLogFile), target);
        // A dangling target is never created, and an existing one keeps its bytes.
        EXPECT_EQ(fs::exists(target), c.targetExists);
        if (c.targetExists) {
            EXPECT_EQ(readFile(target), "not for the log\n");
        }
        ASSERT_FALSE(ui.boxes.empty());
        for (const auto& box : ui.boxes) {
            EXPECT_EQ(box.prompt, "Error");
            EXPECT_EQ(box.title, "Settings");
        }
        EXPECT_NE(ui.errorWindow.find("upper limit."), std::string::npos);
        EXPECT_FALSE(fs::exists("./tmp.csv"));
    }
}

// The log and the projector file hold what only the operator should read:
// made by a rewrite, they are private; a file that exists keeps its bits.
TEST_F(ErrorLog, NewLogAndProjectorFileArePrivate)
{
    // The stat result is unchecked; the zeroed struct makes a missing file read as mode 0.
    const auto mode = [](const char* path) {
        struct stat st {};
        ::stat(path, &st);
        return st.st_mode & 07777;
    };
    vanta::WriteLog("2024/01/01 00:00:00 first");
    EXPECT_EQ(mode(vanta::kLogFile), 0600u);
    EXPECT_TRUE(vanta::replaceFileLines(vanta::kProjSettingFile, {"\"P\""}));
    EXPECT_EQ(mode(vanta::kProjSettingFile), 0600u);
    // ScheSetting.csv is not made private: a rewrite that creates it gives 0644.
    EXPECT_TRUE(vanta::replaceFileLines("./ScheSetting.csv", {"\"G\""}));
    EXPECT_EQ(mode("./ScheSetting.csv"), 0644u);

    ::chmod(vanta::kLogFile, 0640);
    vanta::WriteLog("2024/01/01 00:00:01 second");
    EXPECT_EQ(mode(vanta::kLogFile), 0640u);
    EXPECT_TRUE(ui.boxes.empty());
}

TEST_F(ErrorLog, GetProjNameMacStopsAtEmptyLine)
{
    writeFile("./ProjSetting.csv", "\"A\",\"m1\"\r\n\r\n\"B\",\"m2\"\r\n");
    std::string name, mac;
    // Success returns false: row 0 fills name and mac from its first two quoted fields.
    EXPECT_FALSE(vanta::GetProjNameMac(0, name, mac));
    EXPECT_EQ(name, "A");
    EXPECT_EQ(mac, "m1");
    // Row 2 lies past the empty line, so it counts as missing and returns true, as does the
    // negative row -1.
    EXPECT_TRUE(vanta::GetProjNameMac(2, name, mac));
    EXPECT_TRUE(vanta::GetProjNameMac(-1, name, mac));
}

} // namespace
