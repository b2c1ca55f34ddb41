// The password callbacks against the real library's password table, checked
// on the bytes of passwd.dat.
#include "console/core/console_state.h"
#include "console/core/files/password_store.h"
#include "console/core/files/secret_box.h"
#include "console/core/files/settings.h"
#include "console/core/runs/beamwire_api.h"
#include "console/core/ui/ui_services.h"
#include "support/cwd_fixture.h"
#include "support/linked_beamwire.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <utility>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace vanta;

constexpr const char* kMacA = "00-11-22-33-44-aa";
constexpr const char* kMacB = "00-11-22-33-44-bb";
constexpr const char* kMacC = "00-11-22-33-44-cc";

using Row = std::pair<std::string, std::string>; // MAC, password (library bytes)

std::string projLine(const std::string& mac)
{
    return "\"Proj\",\"" + mac + "\",\"192.168.0.10\",\"\",\"\",\"0\",\"0\",\"1\"\r\n";
}

class PasswordStoreTest : public testsupport::TempCwdTest {
protected:
    void SetUp() override
    {
        TempCwdTest::SetUp();
        // Points the console's library interface at the linked library before anything else in the
        // test runs, so loads and saves act on the table that getPasswordData and setPasswordData
        // reach.
        beamwireApi() = testsupport::linkedBeamwireApi();
        // The table is emptied both here and in TearDown, so rows left by one test cannot leak
        // into the next test's load or expectations.
        clearLibraryRows();
    }

    void TearDown() override
    {
        // Each ScriptedPrompt is a local of its test and dies with it, so the link is reset here
        // rather than left pointing at a destroyed object.
        setPasswordPromptLink(nullptr);
        clearLibraryRows();
        TempCwdTest::TearDown();
    }

    // What the library does after every run.
    static void clearLibraryRows()
    {
        // Note the direction of the library calls: getPasswordData(mac, password, row) stores a
        // row into the library, and setPasswordData copies one back out. Writing an empty MAC and
        // password to every one of the BW_PASSWORD_ROWS rows resets the whole table.
        for (int row = 0; row < BW_PASSWORD_ROWS; ++row)
            getPasswordData("", "", row);
    }

    // Thin wrappers over the support file helpers. Paths are relative, so they resolve inside the
    // temporary working directory the fixture set up.
    static void write(const std::string& name, const std::string& bytes) { writeFile(name, bytes); }
    static std::string read(const std::string& name) { return readFile(name); }

    // Replaces ProjSetting.csv with one line per MAC, in the given order.
    // DeletedProjectorLosesItsLine relies on a second call overwriting the first list rather than
    // adding to it.
    static void registerProjectors(const std::vector<std::string>& macs)
    {
        std::string text;
        for (const auto& mac : macs)
            text += projLine(mac);
        write("ProjSetting.csv", text);
    }

    // The library's rows up to and including the first one without a MAC.
    static std::vector<Row> libraryRows()
    {
        std::vector<Row> rows;
        for (int row = 0; row < BW_PASSWORD_ROWS; ++row) {
            std::array<char, BW_MAC_FIELD> mac{};
            std::array<char, BW_PASSWORD_FIELD> password{};
            std::int32_t macLength = 0;
            std::int32_t passwordLength = 0;
            setPasswordData(mac.data(), password.data(), row, &macLength, &passwordLength);
            // The returned lengths, not a terminator, bound each string, so password bytes past a
            // zero byte are not cut off.
            rows.emplace_back(std::string(mac.data(), macLength), std::string(password.data(), passwordLength));
            if (macLength == 0)
                break;
        }
        return rows;
    }

    // Masks to the nine permission bits, so the result compares directly against 0600. If stat
    // fails, st stays zeroed and the result is 0.
    static mode_t modeOf(const char* path)
    {
        struct stat st {};
        ::stat(path, &st);
        return st.st_mode & 0777;
    }
};

TEST_F(PasswordStoreTest, MissingPasswordFileIsMadeEmptyAndPrivate)
{
    // With no passwd.dat present, the load creates an empty one with mode 0600. It then hands the
    // library one empty-password row per registered projector, in file order. The save writes one
    // quoted, CRLF-ended line per row.
    registerProjectors({kMacA, kMacB});
    EXPECT_EQ(fnLoadPassword(), 0);
    EXPECT_EQ(read("passwd.dat"), "");
    EXPECT_EQ(modeOf("passwd.dat"), 0600u);
    EXPECT_EQ(libraryRows(), (std::vector<Row>{{kMacA, ""}, {kMacB, ""}, {"", ""}}));

    fnSavePassword();
    EXPECT_EQ(read("passwd.dat"), std::string("\"") + kMacA + "\",\"\"\r\n\"" + kMacB + "\",\"\"\r\n");
    EXPECT_EQ(modeOf("passwd.dat"), 0600u);
}

TEST_F(PasswordStoreTest, StoredPasswordsComeFirstAndUnregisteredOnesDropOut)
{
    // Stored lines lead, in their file order (C before A). The stored MAC that is not registered
    // is dropped. Registered projectors without a stored line (B) follow with empty passwords.
    registerProjectors({kMacA, kMacB, kMacC});
    write("passwd.dat",
          std::string("\"00-99-99-99-99-99\",\"gone\"\r\n\"") + kMacC + "\",\"pc\"\r\n\"" + kMacA + "\",\"pa\"\r\n");
    EXPECT_EQ(fnLoadPassword(), 0);
    EXPECT_EQ(libraryRows(), (std::vector<Row>{{kMacC, "pc"}, {kMacA, "pa"}, {kMacB, ""}, {"", ""}}));
}

TEST_F(PasswordStoreTest, MacIsComparedExactlyWithCase)
{
    registerProjectors({kMacA});
    // The upper-case MAC does not equal kMacA, so its secret is not handed over and the following
    // save drops the line.
    write("passwd.dat", "\"00-11-22-33-44-AA\",\"secret\"\r\n");
    fnLoadPassword();
    EXPECT_EQ(libraryRows(), (std::vector<Row>{{kMacA, ""}, {"", ""}}));
    fnSavePassword();
    EXPECT_EQ(read("passwd.dat"), std::string("\"") + kMacA + "\",\"\"\r\n");
}

TEST_F(PasswordStoreTest, RefusedPasswordIsSavedEmpty)
{
    registerProjectors({kMacA, kMacB});
    write("passwd.dat", std::string("\"") + kMacA + "\",\"wrong\"\r\n");
    fnLoadPassword();
    // The library clears the password of a refused projector during the run.
    getPasswordData(kMacA, "", 0);
    // The save writes what the library holds at the end of the run, not what was loaded. The
    // cleared row therefore replaces "wrong".
    fnSavePassword();
    EXPECT_EQ(read("passwd.dat"), std::string("\"") + kMacA + "\",\"\"\r\n\"" + kMacB + "\",\"\"\r\n");
}

TEST_F(PasswordStoreTest, ClearTextFileIsReadAndWrittenBackSealed)
{
    registerProjectors({kMacA, kMacB});
    // LF-only lines holding clear passwords are accepted on load. The save then seals them, writes
    // each field with a "vpw1:" prefix and creates secret.key with mode 0600.
    write("passwd.dat", std::string("\"") + kMacA + "\",\"alpha\"\n\"" + kMacB + "\",\"bravo\"\n");
    fnLoadPassword();
    EXPECT_EQ(libraryRows(), (std::vector<Row>{{kMacA, "alpha"}, {kMacB, "bravo"}, {"", ""}}));
    fnSavePassword();

    const std::string text = read("passwd.dat");
    EXPECT_EQ(text.find("alpha"), std::string::npos) << text;
    EXPECT_EQ(text.find("bravo"), std::string::npos) << text;
    const std::string sealedStart = std::string("\"") + kMacA + "\",\"vpw1:";
    EXPECT_EQ(text.rfind(sealedStart, 0), 0u) << text;
    EXPECT_EQ(modeOf("secret.key"), 0600u);
    EXPECT_EQ(modeOf("passwd.dat"), 0600u);

    // The next run reads the sealed passwords back.
    clearLibraryRows();
    fnLoadPassword();
    EXPECT_EQ(libraryRows(), (std::vector<Row>{{kMacA, "alpha"}, {kMacB, "bravo"}, {"", ""}}));
}

TEST_F(PasswordStoreTest, MalformedLineIsSkippedAndTheRestKept)
{
    registerProjectors({kMacA, kMacB});
    // The first line has no password field, and the second has text after a closing quote. Both
    // are skipped, B still comes first as a stored row, and A follows as unstored.
    write("passwd.dat", std::string("\"") + kMacA + "\"\r\n" + "\"x\"junk\",\"y\"\r\n\"" + kMacB + "\",\"pb\"\r\n");
    EXPECT_EQ(fnLoadPassword(), 0);
    EXPECT_EQ(libraryRows(), (std::vector<Row>{{kMacB, "pb"}, {kMacA, ""}, {"", ""}}));
}

TEST_F(PasswordStoreTest, LinesAfterAnEmptyLineAreNotRead)
{
    registerProjectors({kMacA, kMacB});
    // Reading stops at the empty line, so kMacB's stored password never reaches the library and B
    // is handed over with none.
    write("passwd.dat", std::string("\"") + kMacA + "\",\"pa\"\r\n\r\n\"" + kMacB + "\",\"pb\"\r\n");
    fnLoadPassword();
    EXPECT_EQ(libraryRows(), (std::vector<Row>{{kMacA, "pa"}, {kMacB, ""}, {"", ""}}));
}

// A load that could not read its files hands nothing over, and the save at
// the end of that run leaves passwd.dat exactly as it was.
TEST_F(PasswordStoreTest, UnreadablePasswordFileIsNeverReplaced)
{
    registerProjectors({kMacA});
    // A link to itself: it exists but cannot be opened.
    ASSERT_EQ(::symlink("passwd.dat", "passwd.dat"), 0);
    // The load still returns 0, but the table holds only the terminating empty row.
    EXPECT_EQ(fnLoadPassword(), 0);
    EXPECT_EQ(libraryRows(), (std::vector<Row>{{"", ""}}));
    // Even with a row filled in during the run, the save must not write over the unreadable file.
    getPasswordData(kMacA, "typed", 0); // asked for during the run
    fnSavePassword();
    // read_symlink still finding the self-link shows that nothing was written in its place.
    EXPECT_EQ(fs::read_symlink("passwd.dat"), "passwd.dat");
}

TEST_F(PasswordStoreTest, DamagedKeyLeavesTheFileAsItWas)
{
    registerProjectors({kMacA, kMacB});
    // The first run seals "alpha" under a fresh key. Overwriting secret.key with a non-key then
    // makes the next load hand nothing over, and the save after it must leave the sealed file byte
    // for byte.
    fnLoadPassword();
    getPasswordData(kMacA, "alpha", 0);
    fnSavePassword();
    const std::string sealed = read("passwd.dat");

    write("secret.key", "not a key");
    clearLibraryRows();
    fnLoadPassword();
    EXPECT_EQ(libraryRows(), (std::vector<Row>{{"", ""}}));
    fnSavePassword();
    EXPECT_EQ(read("passwd.dat"), sealed);
}

TEST_F(PasswordStoreTest, LostKeyMeansThePasswordIsAskedAgain)
{
    registerProjectors({kMacA});
    fnLoadPassword();
    getPasswordData(kMacA, "alpha", 0);
    fnSavePassword();
    // Unlike the damaged key above, a removed key still lets the load hand over the registered
    // projector, only without its password.
    fs::remove("secret.key");

    clearLibraryRows();
    fnLoadPassword();
    EXPECT_EQ(libraryRows(), (std::vector<Row>{{kMacA, ""}, {"", ""}}));
}

TEST_F(PasswordStoreTest, MissingProjectorFileHandsNothingAndKeepsPasswords)
{
    write("passwd.dat", std::string("\"") + kMacA + "\",\"alpha\"\r\n");
    // Without ProjSetting.csv the load returns -1 and hands nothing over. The save then keeps
    // passwd.dat, clear-text line included.
    EXPECT_EQ(fnLoadPassword(), -1);
    EXPECT_EQ(libraryRows(), (std::vector<Row>{{"", ""}}));
    fnSavePassword();
    EXPECT_EQ(read("passwd.dat"), std::string("\"") + kMacA + "\",\"alpha\"\r\n");
}

TEST_F(PasswordStoreTest, DeletedProjectorLosesItsLine)
{
    registerProjectors({kMacA, kMacB});
    write("passwd.dat", std::string("\"") + kMacA + "\",\"\"\r\n\"" + kMacB + "\",\"\"\r\n");
    // The second registration replaces the first, so A's stored line is dropped at load and
    // missing from the save.
    registerProjectors({kMacB});
    fnLoadPassword();
    fnSavePassword();
    EXPECT_EQ(read("passwd.dat"), std::string("\"") + kMacB + "\",\"\"\r\n");
}

// ---- Projector lines that share a MAC ---------------------------------------

// Hand-edited projector files can list one projector twice, or its MAC in
// another letter case. Each projector keeps exactly one row, run after run,
// and no other projector's row is pushed out.
struct SharedMacCase {
    // Printed by PrintTo and used as the instantiated test's name.
    const char* name;
    std::vector<std::string> registered; // MAC of each ProjSetting.csv line
    std::string passwd;                  // passwd.dat before the first run
    // Includes the terminating {"", ""} pair, as libraryRows returns it.
    std::vector<Row> rows;               // handed to the library in every run
};

// Lets gtest print a failing case by its name instead of dumping the struct's bytes.
void PrintTo(const SharedMacCase& c, std::ostream* os)
{
    *os << c.name;
}

class SharedMacTest : public PasswordStoreTest, public ::testing::WithParamInterface<SharedMacCase> {};

TEST_P(SharedMacTest, OneRowPerProjectorRunAfterRun)
{
    const SharedMacCase& c = GetParam();
    registerProjectors(c.registered);
    write("passwd.dat", c.passwd);
    // Enough runs for a row that doubled in each of them to fill the table.
    for (int run = 0; run < 10; ++run) {
        clearLibraryRows();
        ASSERT_EQ(fnLoadPassword(), 0);
        ASSERT_EQ(libraryRows(), c.rows) << "run " << run;
        fnSavePassword();
    }
    const std::string text = read("passwd.dat");
    // The file holds one line per non-empty row. The newline count is therefore the row count
    // minus the terminating pair; for example, three expected rows give two lines.
    EXPECT_EQ(static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')), c.rows.size() - 1) << text;
}

INSTANTIATE_TEST_SUITE_P(
    Lines, SharedMacTest,
    ::testing::Values(SharedMacCase{"SameMacTwiceBeforeAnother",
                                    {kMacA, kMacA, kMacB},
                                    std::string("\"") + kMacA + "\",\"\"\r\n\"" + kMacB + "\",\"pb\"\r\n",
                                    {{kMacA, ""}, {kMacB, "pb"}, {"", ""}}},
                      SharedMacCase{"SameMacInTwoCases",
                                    {kMacA, "00-11-22-33-44-AA", kMacB},
                                    std::string("\"") + kMacA + "\",\"pa\"\r\n\"" + kMacB + "\",\"pb\"\r\n",
                                    {{kMacA, "pa"}, {kMacB, "pb"}, {"", ""}}},
                      SharedMacCase{"FileAlreadyHoldingRepeatedRows",
                                    {kMacB, kMacA},
                                    std::string("\"") + kMacA + "\",\"pa\"\r\n\"" + kMacA + "\",\"\"\r\n\"" + kMacA +
                                        "\",\"other\"\r\n\"" + kMacB + "\",\"pb\"\r\n",
                                    {{kMacA, "pa"}, {kMacB, "pb"}, {"", ""}}},
                      SharedMacCase{
                          "EveryLineTheSameProjector", {kMacC, kMacC, kMacC, kMacC}, "", {{kMacC, ""}, {"", ""}}}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

// The rows the library holds at the end of a run are saved one per projector,
// the first of them winning.
TEST_F(PasswordStoreTest, SaveWritesOneLinePerProjector)
{
    registerProjectors({kMacA, kMacB});
    fnLoadPassword();
    // Rows 2 and 3 repeat A (once in upper case) and B with empty passwords. After the save and a
    // reload, only the first rows remain, with their passwords, and the file has two lines.
    getPasswordData(kMacA, "pa", 0);
    getPasswordData(kMacB, "pb", 1);
    getPasswordData("00-11-22-33-44-AA", "", 2);
    getPasswordData(kMacB, "", 3);
    fnSavePassword();

    clearLibraryRows();
    fnLoadPassword();
    EXPECT_EQ(libraryRows(), (std::vector<Row>{{kMacA, "pa"}, {kMacB, "pb"}, {"", ""}}));
    const std::string text = read("passwd.dat");
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 2) << text;
}

// ---- The prompt and the failure message ------------------------------------

class ScriptedPrompt final : public PasswordPromptLink {
public:
    void unloadPopupMenu() override
    {
        ++popupUnloads;
        state().PopupMenuOpen = false;
    }
    void showPasswordPrompt(const std::string& mac) override
    {
        shownMac = mac;
        state().InputPassword = typed;
        // -1 marks a cancelled prompt, 0 an accepted one.
        state().PasswordCancel = cancel ? -1 : 0;
    }

    std::string typed;
    bool cancel = false;
    std::string shownMac;
    int popupUnloads = 0;
};

TEST_F(PasswordStoreTest, AskedPasswordGoesToTheRowAsCodePageBytes)
{
    // The first argument of fnAskPassword picks the xportInfo entry (3 here), and the second picks
    // the library row (5). This entry's MAC carries two extra characters past the usual 17.
    std::strcpy(state().xportInfo.entries[3].mac, "00-11-22-33-44-aaXY");
    ScriptedPrompt prompt;
    prompt.typed = "pwｱ"; // half-width katakana: one CP932 byte
    setPasswordPromptLink(&prompt);

    EXPECT_EQ(fnAskPassword(3, 5), 0);
    EXPECT_EQ(prompt.shownMac, kMacA); // the first 17 characters
    std::array<char, BW_MAC_FIELD> mac{};
    std::array<char, BW_PASSWORD_FIELD> password{};
    std::int32_t macLength = 0, passwordLength = 0;
    setPasswordData(mac.data(), password.data(), 5, &macLength, &passwordLength);
    EXPECT_STREQ(mac.data(), kMacA);
    EXPECT_EQ(std::string(password.data(), passwordLength), "pw\xB1");
    // The typed text is cleared from the shared state once it has been handed to the library.
    EXPECT_EQ(state().InputPassword, "");
    // A successful prompt leaves the popup menu alone.
    EXPECT_EQ(prompt.popupUnloads, 0);
}

TEST_F(PasswordStoreTest, ClosedPromptHandsOverNothingAndClosesTheMenu)
{
    std::strcpy(state().xportInfo.entries[0].mac, kMacA);
    state().PopupMenuOpen = true;
    ScriptedPrompt prompt;
    prompt.typed = "";
    prompt.cancel = true;
    setPasswordPromptLink(&prompt);
    // Row 0 starts with "old", so the check below shows that a cancel still overwrites the row
    // with the MAC and an empty password.
    getPasswordData(kMacA, "old", 0);

    EXPECT_EQ(fnAskPassword(0, 0), -1);
    EXPECT_EQ(prompt.popupUnloads, 1);
    EXPECT_EQ(libraryRows().front(), (Row{kMacA, ""}));
}

TEST_F(PasswordStoreTest, WithoutAWindowThePromptCountsAsClosed)
{
    // No link is set here (TearDown cleared any earlier one), and that gives the same -1 as a
    // cancel.
    EXPECT_EQ(fnAskPassword(0, 0), -1);
}

TEST_F(PasswordStoreTest, AuthErrorShowsTheCodesMessage)
{
    const struct {
        int lang;
        int code;
        const char* text; // nullptr: nothing shown
    } cases[] = {
        {1, 0, "Password certification key error."},
        {1, 1, "The password you entered is incorrect."},
        {1, 2, "Please confirm the password, and reconnect the software later."},
        {0, 1, "パスワードが間違えています。"},
        {0, 2, "パスワード認証に失敗しました。パスワードを確認の上、再接続してください。"},
        {1, 3, nullptr},
        {0, -1, nullptr},
    };
    // In this table, LangKind 1 selects the English texts and 0 the Japanese ones. Codes outside 0
    // to 2 show no box.
    for (const auto& c : cases) {
        // Clearing the recorded boxes before each case makes a size of exactly one mean this call
        // alone produced the box.
        ui.boxes.clear();
        settings().LangKind = static_cast<std::int16_t>(c.lang);
        fnAuthError(c.code);
        if (!c.text) {
            EXPECT_TRUE(ui.boxes.empty()) << c.code;
            continue;
        }
        ASSERT_EQ(ui.boxes.size(), 1u);
        EXPECT_EQ(ui.boxes[0].prompt, c.text);
        EXPECT_EQ(ui.boxes[0].style, kMbOk);
        EXPECT_EQ(ui.boxes[0].title, "Lumerix Vanta+");
    }
}

} // namespace
