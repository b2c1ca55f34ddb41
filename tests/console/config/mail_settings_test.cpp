// MailSetting.csv, the checks of the typed mail values and the texts of the
// test mail, without a window.
#include "console/config/mail_settings.h"
#include "console/config/mail_texts.h"
#include "console/core/core_clock.h"
#include "console/core/files/settings.h"
#include "support/cwd_fixture.h"
#include "support/fake_clock.h"
#include "watch/common/csv_field.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

using namespace vanta;
using testsupport::TempCwdTest;

// Adds nothing to TempCwdTest; the tests below use its writeFile, readFile and the message boxes
// recorded in ui, and every file name they use is relative to the current directory.
class MailFileTest : public TempCwdTest {};

// ---- Reading -----------------------------------------------------------------

struct ReadCase {
    // Suffix of the test name, taken by the name generator of the instantiation.
    const char* name;
    const char* content; // nullptr: no file
    // The fields readMailSettingFile should return, in file order; a failed read may still return
    // fewer than six.
    std::vector<std::string> fields;
    // A missing file is not a failure; a file whose first line is not a full record is.
    bool failed;
};

class MailReadTest : public MailFileTest, public ::testing::WithParamInterface<ReadCase> {};

TEST_P(MailReadTest, FillsWhatTheFirstLineHolds)
{
    const ReadCase& c = GetParam();
    // With no content no file is written, so the Missing case reads a directory that holds no
    // MailSetting.csv.
    if (c.content)
        writeFile("MailSetting.csv", c.content);
    const MailReadResult read = readMailSettingFile();
    EXPECT_EQ(read.fields, c.fields);
    EXPECT_EQ(read.failed, c.failed);
}

// Both CRLF and a lone LF end the line. A doubled quote inside a quoted field comes back as one
// quote. A seventh field and any second line are dropped. Three fields are kept but the read
// fails. An empty file fails, and so does an empty first line even when the next line is a full
// record: only the first line counts.
INSTANTIATE_TEST_SUITE_P(
    Files, MailReadTest,
    ::testing::Values(
        ReadCase{"Missing", nullptr, {}, false},
        ReadCase{
            "Full",
            "\"10.0.0.5\",\"watch@example.com\",\"Alert\",\"a@example.com\",\"b@example.com\",\"c@example.com\"\r\n",
            {"10.0.0.5", "watch@example.com", "Alert", "a@example.com", "b@example.com", "c@example.com"},
            false},
        ReadCase{"EmptyFirstRecipientLineFeedOnly",
                 "\"mx\",\"f@x\",\"s\",\"\",\"b@x\",\"c@x\"\n",
                 {"mx", "f@x", "s", "", "b@x", "c@x"},
                 false},
        ReadCase{"QuoteInSubjectAndFieldsAfterTheSixth",
                 "\"mx\",\"f@x\",\"say \"\"hi\"\"\",\"a@x\",\"\",\"\",\"extra\"\r\nsecond line\r\n",
                 {"mx", "f@x", "say \"hi\"", "a@x", "", ""},
                 false},
        ReadCase{"ThreeFields", "\"mx\",\"f@x\",\"s\"\r\n", {"mx", "f@x", "s"}, true},
        ReadCase{"EmptyFile", "", {}, true},
        ReadCase{"EmptyFirstLine", "\r\n\"mx\",\"f@x\",\"s\",\"a@x\",\"\",\"\"\r\n", {}, true}),
    [](const auto& c) { return std::string(c.param.name); });

// ---- Writing -----------------------------------------------------------------

TEST_F(MailFileTest, WritesOneQuotedLineAndReadsItBack)
{
    // Covers what a save must not alter: a sender of only spaces, a subject with quotes, and an
    // empty first recipient beside two filled ones.
    const MailFields fields{"mail.example.com", "   ", "say \"hi\"", "", "b@example.com", "c@example.com"};
    ASSERT_TRUE(writeMailSettingFile(fields));
    // Every field is quoted, each inner quote doubled, and the record is one line ended by CRLF.
    EXPECT_EQ(readFile("MailSetting.csv"),
              "\"mail.example.com\",\"   \",\"say \"\"hi\"\"\",\"\",\"b@example.com\",\"c@example.com\"\r\n");
    // Reading back returns all six fields unchanged, the blank sender included, so a save and a
    // read round-trip.
    const MailReadResult read = readMailSettingFile();
    EXPECT_FALSE(read.failed);
    EXPECT_EQ(read.fields, std::vector<std::string>(fields.begin(), fields.end()));
    // A successful save leaves no scratch file named tmp.csv behind.
    EXPECT_FALSE(std::filesystem::exists("tmp.csv"));
}

TEST_F(MailFileTest, ReplacesTheFileSoAReaderOfTheOldOneSeesItWhole)
{
    // The theft watch may be reading the file at the moment of a save: the
    // old contents must stay whole for it, never be truncated under it.
    const std::string old = "\"old.example.com\",\"f@x\",\"s\",\"a@x\",\"\",\"\"\r\n";
    writeFile("MailSetting.csv", old);
    ::chmod("MailSetting.csv", 0640);
    // Opened before the save and read only after it. A save that truncated or rewrote this same
    // file would give the stream new or partial text instead of the old line.
    std::ifstream reader("MailSetting.csv", std::ios::binary);
    ASSERT_TRUE(writeMailSettingFile({"new.example.com", "f@x", "s", "a@x", "", ""}));
    // Reads the stream through to its end.
    const std::string seen{std::istreambuf_iterator<char>(reader), std::istreambuf_iterator<char>()};
    EXPECT_EQ(seen, old);
    EXPECT_EQ(readFile("MailSetting.csv"), "\"new.example.com\",\"f@x\",\"s\",\"a@x\",\"\",\"\"\r\n");
    struct stat st {};
    ASSERT_EQ(::stat("MailSetting.csv", &st), 0);
    // The 07777 mask also compares the set-id and sticky bits, not only the 0640 permissions.
    EXPECT_EQ(st.st_mode & 07777, 0640u);
}

TEST_F(MailFileTest, StoresADottedServerWithLeadingZerosInItsPlainForm)
{
    // The typed server is stored in the same form mailServerForUse returns for it: 000 becomes 0
    // and 010 becomes 10.
    ASSERT_TRUE(writeMailSettingFile({"192.168.000.010", "f@x", "s", "a@x", "", ""}));
    EXPECT_EQ(readFile("MailSetting.csv"), "\"192.168.0.10\",\"f@x\",\"s\",\"a@x\",\"\",\"\"\r\n");
}

TEST_F(MailFileTest, FailedReplacementIsRetriedThenLeavesThingsAsTheyWere)
{
    testsupport::FakeClock clock;
    // Every wait between attempts goes to the fake clock, so the retries cost no real time and
    // their total can be read back.
    vanta::setClockForTesting(&clock);
    // A folder in the file's place cannot be replaced by a file.
    std::filesystem::create_directory("MailSetting.csv");
    // A directory in the file's place makes every attempt fail.
    EXPECT_FALSE(writeMailSettingFile({"mx", "f@x", "s", "a@x", "", ""}));
    // Cleared before the clock goes out of scope at the end of the test, so nothing later holds a
    // pointer to it.
    vanta::setClockForTesting(nullptr);
    // The attempts must have waited 1000 ms in all before the save gives up.
    EXPECT_EQ(clock.sleptMs(), 10 * 100);
    // A failed save neither removes nor replaces what stood there.
    EXPECT_TRUE(std::filesystem::is_directory("MailSetting.csv"));
    EXPECT_FALSE(std::filesystem::exists("tmp.csv"));
}

// ---- Server text as used -------------------------------------------------------

struct ServerCase {
    const char* typed;
    const char* used;
};

class MailServerFormTest : public ::testing::TestWithParam<ServerCase> {};

TEST_P(MailServerFormTest, DottedAddressesAreReadAsDecimal)
{
    // Maps the server as typed to the text used for sending.
    EXPECT_EQ(mailServerForUse(GetParam().typed), GetParam().used);
}

INSTANTIATE_TEST_SUITE_P(Texts, MailServerFormTest,
                         ::testing::Values(ServerCase{"192.168.000.010", "192.168.0.10"},
                                           ServerCase{"010.001.002.003", "10.1.2.3"},
                                           ServerCase{"010.0.0.1  ", "10.0.0.1"},
                                           ServerCase{"192.168.0.10", "192.168.0.10"},
                                           ServerCase{"mail.example.com", "mail.example.com"},
                                           ServerCase{"010.1.2", "010.1.2"}, ServerCase{"10.0.0.256", "10.0.0.256"}));

// ---- Checks --------------------------------------------------------------------

// The fields as typed and what the checks make of them. A field a case leaves
// out is the accepted case's: valid, no message, the focus left where it was.
struct CheckCase {
    const char* name = "";
    MailFields fields{};
    // What checkMailFields should return; true means the fields are refused.
    bool invalid = false;
    std::optional<std::size_t> focus = std::nullopt; // the box the focus moves to, if any
    const char* japanese = nullptr;                  // expected message, or nullptr for none
    const char* english = nullptr;
    const char* title = nullptr; // nullptr: the window's own title
};

// Only the third recipient is filled, so one recipient in any of the three places is enough.
const MailFields kValid{"mx.example.com", "watch@example.com", "Alert", "", "", "c@example.com"};

// Copy of kValid with one field replaced, so each case differs from the accepted one in that field
// alone.
MailFields with(std::size_t field, std::string text)
{
    MailFields f = kValid;
    f[field] = std::move(text);
    return f;
}

// Concatenates n copies; needed for multibyte characters, which std::string(n, c) cannot repeat.
std::string repeat(const std::string& s, std::size_t n)
{
    std::string out;
    for (std::size_t i = 0; i < n; ++i)
        out += s;
    return out;
}

// kValid's line is 66 bytes wide with a subject of 5: a subject of 961 bytes
// makes the widest line the theft watch reads (1022 bytes).
constexpr std::size_t kWidestSubject = 961;
constexpr const char* kLineTooLongJp = "メール設定は全項目の合計を半角1005文字以内で入力してください";
constexpr const char* kLineTooLongEn = "Unable to set the e-mail settings more than 1005 characters in total.";

// kValid with the server typed with leading zeros: stored as "10.0.0.1", 6
// bytes shorter than kValid's server.
MailFields zeroServerWithSubject(std::size_t subject)
{
    MailFields f = with(filefields::kMailServer, "010.000.000.001");
    // Worked: a subject of 967 bytes makes 66 - 5 + 967 - 6 = 1022, which is accepted; 968 makes
    // 1023, which is refused. The length check therefore measures the stored form of the server,
    // not the typed one.
    f[filefields::kMailSubject] = std::string(subject, 'x');
    return f;
}

// Each CheckCase runs once per language, given by the second tuple element (0 or 1).
class MailCheckTest : public MailFileTest, public ::testing::WithParamInterface<std::tuple<CheckCase, int>> {};

TEST_P(MailCheckTest, StopsAtTheFirstFailingCheck)
{
    const auto& [c, lang] = GetParam();
    // checkMailFields reads this language when it picks the text of a message.
    vanta::settings().LangKind = static_cast<std::int16_t>(lang);
    // A registered projector whose address the server may not take.
    writeFile("ProjSetting.csv", "\"P1\",\"00-11-22-33-44-55\",\"10.0.0.9\",\"\",\"\",\"1\",\"0\",\"1\"\r\n");
    // The title passed to the checks; messages that carry no title of their own are expected to
    // show this one.
    const std::string title(mailTexts(lang).windowTitle);
    // Starts at 99, an index no case expects. Even the cases that move no focus then show that
    // checkMailFields sets focus, to empty, rather than leaving it as it was.
    std::optional<std::size_t> focus = 99;
    EXPECT_EQ(checkMailFields(c.fields, title, focus), c.invalid);
    EXPECT_EQ(focus, c.focus);
    if (!c.japanese) {
        // On failure, lastPrompt prints the message that was shown unexpectedly.
        EXPECT_TRUE(ui.boxes.empty()) << ui.lastPrompt();
        return;
    }
    // One refusal shows exactly one message: the checks stop at the first that fails.
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].prompt, lang == 0 ? c.japanese : c.english);
    EXPECT_EQ(ui.boxes[0].title, c.title ? c.title : title);
    // Every message uses style 0.
    EXPECT_EQ(ui.boxes[0].style, 0);
}

// A sender of only spaces passes, but an empty field is refused without moving the focus. A line
// break or a tab is refused and focuses its field. ServerOfAProjector uses the projector address
// written above. Emptying the last recipient leaves none. With a spaced first recipient and a
// second without @, the first is reported. For width, 961 x's pass and 962 do not. 481 full-width
// characters or 481 quotes make 962 bytes, while 961 half-width kana make 961. A 1002-byte sender,
// the longest field, takes the focus.
INSTANTIATE_TEST_SUITE_P(
    Fields, MailCheckTest,
    ::testing::Combine(
        ::testing::Values(
            CheckCase{.name = "Valid", .fields = kValid},
            CheckCase{.name = "BlankSender", .fields = with(filefields::kMailSender, "  ")},
            CheckCase{.name = "EmptyServer",
                      .fields = with(filefields::kMailServer, ""),
                      .invalid = true,
                      .focus = filefields::kMailServer,
                      .japanese = "メールサーバのアドレスを入力してください",
                      .english = "Please check the entered IP Address",
                      .title = "Settings"},
            CheckCase{.name = "ServerOfAProjector",
                      .fields = with(filefields::kMailServer, "10.0.0.9"),
                      .invalid = true,
                      .focus = filefields::kMailServer,
                      .japanese = "メールサーバのアドレスが重複しています",
                      .english = "Please check the entered IP Address",
                      .title = "Settings"},
            CheckCase{.name = "EmptySender",
                      .fields = with(filefields::kMailSender, ""),
                      .invalid = true,
                      .japanese = "From を入力してください",
                      .english = "Please enter Senders e-mail address."},
            CheckCase{.name = "SenderWithLineBreak",
                      .fields = with(filefields::kMailSender, "a@x\r\nrcpt to: z@y"),
                      .invalid = true,
                      .focus = filefields::kMailSender,
                      .japanese = "From を入力してください",
                      .english = "Please enter Senders e-mail address."},
            CheckCase{.name = "EmptySubject",
                      .fields = with(filefields::kMailSubject, ""),
                      .invalid = true,
                      .japanese = "Subject を入力してください",
                      .english = "Please enter the e-mail subject."},
            CheckCase{.name = "SubjectWithTab",
                      .fields = with(filefields::kMailSubject, "a\tb"),
                      .invalid = true,
                      .focus = filefields::kMailSubject,
                      .japanese = "Subject を入力してください",
                      .english = "Please enter the e-mail subject."},
            CheckCase{.name = "NoRecipient",
                      .fields = with(filefields::kMailFirstRecipient + 2, ""),
                      .invalid = true,
                      .japanese = "メールアドレスを入力してください",
                      .english = "Please enter the e-mail address."},
            CheckCase{.name = "SecondRecipientWithoutAt",
                      .fields = with(filefields::kMailFirstRecipient + 1, "b.example.com"),
                      .invalid = true,
                      .focus = filefields::kMailFirstRecipient + 1,
                      .japanese = "アットマークがありません",
                      .english = "Please check the e-mail address!",
                      .title = "Settings"},
            CheckCase{.name = "RecipientsCheckedInOrder",
                      .fields = MailFields{"mx", "f@x", "s", "a b@x", "b.example.com", ""},
                      .invalid = true,
                      .focus = filefields::kMailFirstRecipient,
                      .japanese = "メールアドレスには空白を入力しないでください",
                      .english = "Please check the e-mail address.",
                      .title = "Settings"},
            // The stored line, measured in CP932 bytes as the theft watch reads
            // it: at most 1022 bytes without its line end.
            CheckCase{.name = "WidestLine", .fields = with(filefields::kMailSubject, std::string(kWidestSubject, 'x'))},
            CheckCase{.name = "LineOneByteTooWide",
                      .fields = with(filefields::kMailSubject, std::string(kWidestSubject + 1, 'x')),
                      .invalid = true,
                      .focus = filefields::kMailSubject,
                      .japanese = kLineTooLongJp,
                      .english = kLineTooLongEn},
            CheckCase{.name = "BoxesTakeTheirLongestText",
                      .fields = with(filefields::kMailSubject, std::string(32767, 'x')),
                      .invalid = true,
                      .focus = filefields::kMailSubject,
                      .japanese = kLineTooLongJp,
                      .english = kLineTooLongEn},
            CheckCase{.name = "FullWidthCountsTwo",
                      .fields = with(filefields::kMailSubject, repeat("警", (kWidestSubject + 1) / 2)),
                      .invalid = true,
                      .focus = filefields::kMailSubject,
                      .japanese = kLineTooLongJp,
                      .english = kLineTooLongEn},
            CheckCase{.name = "HalfWidthKanaCountsOne",
                      .fields = with(filefields::kMailSubject, repeat("ｱ", kWidestSubject))},
            CheckCase{.name = "QuotesAreWrittenDoubled",
                      .fields = with(filefields::kMailSubject, std::string((kWidestSubject + 1) / 2, '"')),
                      .invalid = true,
                      .focus = filefields::kMailSubject,
                      .japanese = kLineTooLongJp,
                      .english = kLineTooLongEn},
            CheckCase{.name = "ServerCountsAsStored", .fields = zeroServerWithSubject(kWidestSubject + 6)},
            CheckCase{.name = "ServerCountsAsStoredTooWide",
                      .fields = zeroServerWithSubject(kWidestSubject + 7),
                      .invalid = true,
                      .focus = filefields::kMailSubject,
                      .japanese = kLineTooLongJp,
                      .english = kLineTooLongEn},
            CheckCase{.name = "LongestBoxTakesTheFocus",
                      .fields = with(filefields::kMailSender, std::string(1000, 'f') + "@x"),
                      .invalid = true,
                      .focus = filefields::kMailSender,
                      .japanese = kLineTooLongJp,
                      .english = kLineTooLongEn}),
        ::testing::Values(0, 1)),
    [](const auto& c) { return std::string(std::get<0>(c.param).name) + (std::get<1>(c.param) == 0 ? "_ja" : "_en"); });

// The line the checks let through is exactly the widest the theft watch's
// own reader takes whole: one byte more and the watch reads nothing.
TEST_F(MailFileTest, WidestAcceptedLineIsTheWidestTheWatchReads)
{
    // Each subject is 961 bytes by CP932 measure: 960 'x' plus one half-width kana, or 480
    // full-width characters plus one 'x'. Each makes a 1022-byte line, and one more 'x' makes
    // 1023.
    for (const std::string& subject :
         {std::string(kWidestSubject - 1, 'x') + "ｱ", repeat("警", kWidestSubject / 2) + "x"}) {
        const MailFields widest = with(filefields::kMailSubject, subject);
        MailFields wider = widest;
        wider[filefields::kMailSubject] += "x";
        // Only the verdict matters here; the focus and the title "t" are not checked.
        std::optional<std::size_t> focus;
        EXPECT_FALSE(checkMailFields(widest, "t", focus)) << ui.lastPrompt();
        EXPECT_TRUE(checkMailFields(wider, "t", focus));

        ASSERT_TRUE(writeMailSettingFile(widest));
        // The theft watch's own CSV reader reads the saved file back.
        const watch::CsvRows read =
            watch::readCsvRows(std::filesystem::path("MailSetting.csv"), filefields::kMailFields, 1);
        EXPECT_EQ(read.status, watch::CsvRows::Status::Read);
        ASSERT_EQ(read.rows.size(), 1u);
        // The first and last fields are intact, so the whole line was taken and none of it was cut
        // off.
        EXPECT_EQ(read.rows[0][filefields::kMailServer], "mx.example.com");
        EXPECT_EQ(read.rows[0][filefields::kMailFirstRecipient + 2], "c@example.com");

        ASSERT_TRUE(writeMailSettingFile(wider));
        // The 1023-byte line, which the checks refuse, is reported TooLong by the watch's reader
        // rather than read.
        EXPECT_EQ(watch::readCsvRows(std::filesystem::path("MailSetting.csv"), filefields::kMailFields, 1).status,
                  watch::CsvRows::Status::TooLong);
    }
}

// ---- Texts ---------------------------------------------------------------------

struct ResultTextCase {
    int lang;
    // Recipient 1 to 3, named in the text.
    int recipient;
    bool sent;
    const char* text;
};

class TestMailTextTest : public ::testing::TestWithParam<ResultTextCase> {};

TEST_P(TestMailTextTest, NamesTheRecipient)
{
    const auto& c = GetParam();
    EXPECT_EQ(testMailResultText(c.lang, c.recipient, c.sent), c.text);
}

// The Japanese texts write the recipient number as a full-width digit. Language 5, neither 0 nor
// 1, gets the English text.
INSTANTIATE_TEST_SUITE_P(
    Messages, TestMailTextTest,
    ::testing::Values(
        ResultTextCase{0, 1, true, "アドレス１のテストメールを送信しました｡受信できたかどうかを確認してください"},
        ResultTextCase{0, 3, false, "アドレス３のテストメール送信に失敗しました"},
        ResultTextCase{0, 2, true, "アドレス２のテストメールを送信しました｡受信できたかどうかを確認してください"},
        ResultTextCase{1, 2, true, "The test mail of address 2 was transmitted. Please confirm whether to receive it."},
        ResultTextCase{1, 1, false, "Operation failed, sending test e-mail address 1."},
        ResultTextCase{1, 3, false, "Operation failed, sending test e-mail address 3."},
        ResultTextCase{5, 3, true,
                       "The test mail of address 3 was transmitted. Please confirm whether to receive it."}));

TEST(MailCaption, FollowsTheLanguage)
{
    EXPECT_EQ(mailTexts(0).windowTitle, "メール設定");
    EXPECT_EQ(mailTexts(1).windowTitle, "E-mail Setting");
}

} // namespace
