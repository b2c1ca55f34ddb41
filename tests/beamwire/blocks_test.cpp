// Copy semantics of the exchange blocks as the console sees them.
#include "beamwire.h"
#include "blocks.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

// Each test starts and ends with the library's blocks reset, so a write made by one test can never
// reach the next. lib() is the same set of blocks that the exported functions fill and read.
class BlocksTest : public ::testing::Test {
protected:
    void SetUp() override { beamwire::resetBlocksForTesting(); }
    void TearDown() override { beamwire::resetBlocksForTesting(); }

    static beamwire::LibraryBlocks& lib() { return beamwire::blocks(); }

    // Builds one device entry. mac and ipText are cut to their fields by snprintf, and the numeric
    // ip is set apart from its text, so the two can be checked separately.
    static XportEntry device(const char* mac, const char* ipText, uint32_t ip)
    {
        XportEntry e{};
        std::snprintf(e.mac, sizeof e.mac, "%s", mac);
        std::snprintf(e.ipText, sizeof e.ipText, "%s", ipText);
        e.ip = ip;
        return e;
    }
};

// Right after a reset, the device count, the run list's busy flag, the last overtext line, the
// start callback and every password row's mac are all zero or empty.
TEST_F(BlocksTest, AllBlocksStartZero)
{
    const beamwire::LibraryBlocks& b = lib();
    EXPECT_EQ(b.devices.count, 0);
    EXPECT_EQ(b.runList.busy, 0);
    EXPECT_EQ(b.overtextLastLine, 0);
    EXPECT_EQ(b.callbacks.start, nullptr);
    for (const PasswordData& row : b.passwords)
        EXPECT_EQ(row.mac[0], '\0');
}

// Three entries are filled but the count is 2, so the third must not arrive. The 0xDEADBEEF
// planted in the output shows that ip stays as the caller left it, while mac and ipText are
// copied.
TEST_F(BlocksTest, XportInfoCopiesOnlyTextCharactersOfDevicesInUse)
{
    auto in = std::make_unique<XportInfo>();
    in->count = 2;
    in->entries[0] = device("00-11-22-33-44-55", "10.0.0.1", 0x0100000A);
    in->entries[1] = device("00-11-22-33-44-66", "10.0.0.2", 0x0200000A);
    in->entries[2] = device("00-11-22-33-44-77", "10.0.0.3", 0x0300000A);
    setDataXportInfo(in.get());

    auto out = std::make_unique<XportInfo>();
    std::memset(out.get(), 0, sizeof *out);
    out->entries[0].ip = 0xDEADBEEF;
    getDataXportInfo(out.get());

    EXPECT_EQ(out->count, 2);
    EXPECT_STREQ(out->entries[0].mac, "00-11-22-33-44-55");
    EXPECT_STREQ(out->entries[1].ipText, "10.0.0.2");
    EXPECT_EQ(out->entries[0].ip, 0xDEADBEEF) << "ip is not copied out";
    EXPECT_EQ(out->entries[2].mac[0], '\0') << "device beyond count copied";
}

TEST_F(BlocksTest, XportInfoShorterTextKeepsTheOldTailUntilTheCallerClears)
{
    auto in = std::make_unique<XportInfo>();
    in->count = 1;
    in->entries[0] = device("ab-cd", "1.2.3.4", 0);
    setDataXportInfo(in.get());

    auto out = std::make_unique<XportInfo>();
    std::memset(out.get(), 0, sizeof *out);
    out->entries[0] = device("00-11-22-33-44-55", "192.168.100.200", 0);
    getDataXportInfo(out.get());
    EXPECT_STREQ(out->entries[0].mac, "ab-cd-22-33-44-55");
    EXPECT_STREQ(out->entries[0].ipText, "1.2.3.4.100.200");

    std::memset(out.get(), 0, sizeof *out);
    getDataXportInfo(out.get());
    EXPECT_STREQ(out->entries[0].mac, "ab-cd");
    EXPECT_STREQ(out->entries[0].ipText, "1.2.3.4");
}

// A count of 5000 lies beyond the block's entries. The count itself is copied as it is, while the
// copy of entries stops at the end of the list, so entry 199 still arrives.
TEST_F(BlocksTest, XportInfoCountOutsideTheBlockCopiesAtMostTheWholeList)
{
    auto in = std::make_unique<XportInfo>();
    in->count = 5000;
    in->entries[199] = device("last", "9.9.9.9", 0);
    setDataXportInfo(in.get());
    auto out = std::make_unique<XportInfo>();
    std::memset(out.get(), 0, sizeof *out);
    getDataXportInfo(out.get());
    EXPECT_EQ(out->count, 5000);
    EXPECT_STREQ(out->entries[199].mac, "last");
}

// Only one device is set, so of the two issue entries only entry 0 is copied out. mode, count and
// next come across as set, and number stays at the caller's 7. The answer's two characters
// overwrite "AB" with no terminator, which leaves "12CDEF".
TEST_F(BlocksTest, IssueListCopyIsBoundedByTheDeviceCountAndKeepsNumber)
{
    auto devices = std::make_unique<XportInfo>();
    devices->count = 1;
    setDataXportInfo(devices.get());

    auto in = std::make_unique<IssueList>();
    in->mode = ISSUE_MODE_STATUS;
    in->count = 2;
    in->next = 2;
    for (int i = 0; i < 2; ++i) {
        IssueEntry& e = in->entries[i];
        e.number = 40 + i;
        e.xportIndex = i;
        e.status = ST_NOT_READY;
        std::strcpy(e.answer, "12");
        e.terminals[1] = 3;
        e.newSystem = 1;
    }
    setDataIssueList(in.get());

    auto out = std::make_unique<IssueList>();
    std::memset(out.get(), 0, sizeof *out);
    out->entries[0].number = 7;
    std::strcpy(out->entries[0].answer, "ABCDEF");
    getDataIssueList(out.get());

    EXPECT_EQ(out->mode, ISSUE_MODE_STATUS);
    EXPECT_EQ(out->count, 2);
    EXPECT_EQ(out->next, 2);
    EXPECT_EQ(out->entries[0].number, 7) << "number is not copied out";
    EXPECT_EQ(out->entries[0].status, ST_NOT_READY);
    EXPECT_STREQ(out->entries[0].answer, "12CDEF") << "answer copied without terminator";
    EXPECT_EQ(out->entries[0].terminals[1], 3);
    EXPECT_EQ(out->entries[0].newSystem, 1);
    EXPECT_EQ(out->entries[1].status, 0) << "entry beyond the device count copied";
    EXPECT_EQ(out->entries[1].newSystem, 0);
}

// The input's count is zero, so no entry is copied and the planted status 5 survives. busy,
// however, is overwritten with the input's zero.
TEST_F(BlocksTest, IssueListAfterAnEmptyRunCopiesNoEntry)
{
    auto in = std::make_unique<IssueList>();
    in->entries[0].status = ST_FAILED;
    setDataIssueList(in.get());
    auto out = std::make_unique<IssueList>();
    std::memset(out.get(), 0, sizeof *out);
    out->busy = -1;
    out->entries[0].status = 5;
    getDataIssueList(out.get());
    EXPECT_EQ(out->busy, 0);
    EXPECT_EQ(out->entries[0].status, 5);
}

// The lamp block is copied whole. A byte comparison of input and output must match, with odd
// entries holding -1 and a zero code.
TEST_F(BlocksTest, LampBlockRoundTripsWhole)
{
    auto in = std::make_unique<LampLifeStatus>();
    for (int i = 0; i < BW_MAX_DEVICES; ++i) {
        in->number[i] = i % 2 ? -1 : i;
        in->code[i] = i % 2 ? 0 : ST_LAMP_WARNING;
    }
    setLampLifeStatus(in.get());
    auto out = std::make_unique<LampLifeStatus>();
    getLampLifeStatus(out.get());
    EXPECT_EQ(std::memcmp(in.get(), out.get(), sizeof *in), 0);
}

// "forty" is 39 x's plus CR, 40 characters in all, and the slot keeps the first 35. A 34-character
// line plus its CR is exactly 35 and is kept whole, with byte 35 as the terminator.
TEST_F(BlocksTest, OvertextLineIsCutAtThirtyFiveCharactersAndStaysTerminated)
{
    const std::string forty(39, 'x');
    setDataOvertextCmd((forty + "\r").c_str(), 0);
    EXPECT_EQ(std::string(lib().overtextLines[0].data()), std::string(35, 'x'));

    const std::string whole = std::string(34, 'y') + "\r";
    setDataOvertextCmd(whole.c_str(), 1);
    EXPECT_EQ(std::string(lib().overtextLines[1].data()), whole);
    EXPECT_EQ(lib().overtextLines[1][35], '\0');

    // A shorter line replaces the slot entirely: no tail of the earlier one.
    setDataOvertextCmd("ab\r", 1);
    EXPECT_EQ(std::string(lib().overtextLines[1].data()), "ab\r");
    EXPECT_EQ(lib().overtextLines[1][4], '\0');
}

// overtextLastLine records the index of the latest write, not the highest one: writing 3 and then
// 1 leaves 1.
TEST_F(BlocksTest, OvertextLastLineFollowsTheLatestIndex)
{
    setDataOvertextCmd("three\r", 3);
    EXPECT_EQ(lib().overtextLastLine, 3);
    setDataOvertextCmd("one\r", 1);
    EXPECT_EQ(lib().overtextLastLine, 1);
}

// Indices -1, 15, 16, 1000 and INT32_MIN are all rejected without touching the lines or the
// last-line index. A null text at the valid index 4 also changes no line.
TEST_F(BlocksTest, OvertextLineIndexOutsideTheSlotsChangesNothing)
{
    setDataOvertextCmd("keep\r", 2);
    const auto lines = lib().overtextLines;
    for (int index : {-1, 15, 16, 1000, INT32_MIN}) {
        setDataOvertextCmd("intruder\r", index);
        EXPECT_EQ(lib().overtextLines, lines) << index;
        EXPECT_EQ(lib().overtextLastLine, 2) << index;
    }
    setDataOvertextCmd(nullptr, 4);
    EXPECT_EQ(lib().overtextLines, lines);
}

// Slots 0 and 199 read back the values written straight into the result block. Slots -1, 200, 201
// and INT32_MAX leave both outputs at their planted 99.
TEST_F(BlocksTest, OvertextResultSlotsAreReadBackAndOutOfRangeSlotsWriteNothing)
{
    lib().overtextResult.number[0] = 1;
    lib().overtextResult.result[0] = 1;
    lib().overtextResult.number[199] = 200;
    lib().overtextResult.result[199] = -1;
    int32_t number = 99;
    int32_t result = 99;
    getDataOvertextResult(&number, &result, 199);
    EXPECT_EQ(number, 200);
    EXPECT_EQ(result, -1);
    getDataOvertextResult(&number, &result, 0);
    EXPECT_EQ(number, 1);
    EXPECT_EQ(result, 1);
    for (int slot : {-1, 200, 201, INT32_MAX}) {
        number = 99;
        result = 99;
        getDataOvertextResult(&number, &result, slot);
        EXPECT_EQ(number, 99) << slot;
        EXPECT_EQ(result, 99) << slot;
    }
}

// getPasswordData stores a mac and a password into row 5. The longer old password must vanish, so
// the row is cleared before the copy, but authHash survives. setPasswordData then hands the texts
// back along with their lengths, 17 and 2.
TEST_F(BlocksTest, PasswordRowHandOverKeepsTheHashAndReadsBack)
{
    std::strcpy(lib().passwords[5].authHash, "0123456789ABCDEF0123456789ABCDEF");
    std::strcpy(lib().passwords[5].password, "a-much-longer-old-password");
    getPasswordData("00-11-22-33-44-55", "pw", 5);
    EXPECT_STREQ(lib().passwords[5].password, "pw") << "row is cleared before the copy";
    EXPECT_STREQ(lib().passwords[5].authHash, "0123456789ABCDEF0123456789ABCDEF");

    char mac[BW_MAC_FIELD];
    char password[BW_PASSWORD_FIELD];
    std::memset(mac, 'z', sizeof mac);
    std::memset(password, 'z', sizeof password);
    int32_t macLength = -1;
    int32_t passwordLength = -1;
    setPasswordData(mac, password, 5, &macLength, &passwordLength);
    EXPECT_STREQ(mac, "00-11-22-33-44-55");
    EXPECT_STREQ(password, "pw");
    EXPECT_EQ(macLength, 17);
    EXPECT_EQ(passwordLength, 2);
}

// A 30-character mac keeps 19 characters and a 50-character password keeps 32. A fresh row's
// authHash stays empty.
TEST_F(BlocksTest, OverlongPasswordTextsAreCutToTheirFields)
{
    const std::string mac(30, 'm');
    const std::string password(50, 'p');
    getPasswordData(mac.c_str(), password.c_str(), 0);
    EXPECT_EQ(std::string(lib().passwords[0].mac), std::string(19, 'm'));
    EXPECT_EQ(std::string(lib().passwords[0].password), std::string(32, 'p'));
    EXPECT_EQ(lib().passwords[0].authHash[0], '\0');
}

// Row 199 is filled first, so the snapshot is not an all-empty table. Rows -1, 200, 201 and
// INT32_MIN then neither change the table nor touch any of setPasswordData's outputs, which keep
// "untouched" and -5.
TEST_F(BlocksTest, PasswordRowsOutsideTheTableChangeNothing)
{
    getPasswordData("00-11-22-33-44-55", "pw", 199);
    const auto rows = lib().passwords;
    for (int row : {-1, 200, 201, INT32_MIN}) {
        getPasswordData("ff-ff-ff-ff-ff-ff", "intruder", row);
        EXPECT_EQ(std::memcmp(lib().passwords.data(), rows.data(), sizeof rows), 0) << row;

        char mac[BW_MAC_FIELD] = "untouched";
        char password[BW_PASSWORD_FIELD] = "untouched";
        int32_t macLength = -5;
        int32_t passwordLength = -5;
        setPasswordData(mac, password, row, &macLength, &passwordLength);
        EXPECT_STREQ(mac, "untouched") << row;
        EXPECT_STREQ(password, "untouched") << row;
        EXPECT_EQ(macLength, -5) << row;
        EXPECT_EQ(passwordLength, -5) << row;
    }
}

// The store handed to the library as its unlisted-password hooks: the store hook appends rows
// here.
std::vector<PasswordData> g_unlisted;

// The lookup hook: it returns the first stored row whose mac matches in its first 17 characters,
// or null.
PasswordData* findUnlisted(const char* mac)
{
    for (PasswordData& row : g_unlisted) {
        if (std::strncmp(row.mac, mac, 17) == 0)
            return &row;
    }
    return nullptr;
}

// Row 200 goes to the store hooks instead of the table. With no hooks set, the password is
// dropped. Once entry 0 carries the mac, passwordRowIndex finds no table row and passwordRowFor
// falls back to the store. A table row for the same mac, added at 3, then takes precedence over
// the stored one.
TEST_F(BlocksTest, RowTwoHundredGoesToTheUnlistedStore)
{
    g_unlisted.clear();
    // Without a store the password is dropped and the table is untouched.
    getPasswordData("aa-bb-cc-dd-ee-ff", "lost", 200);
    for (const PasswordData& row : lib().passwords)
        EXPECT_EQ(row.password[0], '\0');

    beamwire::setUnlistedPasswordHooks({[](const PasswordData& row) { g_unlisted.push_back(row); }, findUnlisted});
    getPasswordData("aa-bb-cc-dd-ee-ff", "kept", 200);
    ASSERT_EQ(g_unlisted.size(), 1u);
    EXPECT_STREQ(g_unlisted[0].mac, "aa-bb-cc-dd-ee-ff");
    EXPECT_STREQ(g_unlisted[0].password, "kept");
    for (const PasswordData& row : lib().passwords)
        EXPECT_EQ(row.password[0], '\0');

    // The entry's row is found in the store only when the table holds no row for it.
    lib().devices.count = 1;
    std::strcpy(lib().devices.entries[0].mac, "aa-bb-cc-dd-ee-ff");
    EXPECT_EQ(beamwire::passwordRowIndex(0), beamwire::kNoPasswordRow);
    EXPECT_EQ(beamwire::passwordRowFor(0), &g_unlisted[0]);
    getPasswordData("aa-bb-cc-dd-ee-ff", "table", 3);
    EXPECT_EQ(beamwire::passwordRowIndex(0), 3);
    EXPECT_EQ(beamwire::passwordRowFor(0), &lib().passwords[3]);
}

// Rows 7 and 9 both hold entry 1's mac, and the lookup gives the first, 7. Row 0 differs only in
// its last character and is not matched.
TEST_F(BlocksTest, PasswordRowOfAnEntryIsTheFirstRowWithTheSameSeventeenCharacters)
{
    std::strcpy(lib().devices.entries[1].mac, "00-11-22-33-44-55");
    getPasswordData("00-11-22-33-44-56", "other", 0);
    getPasswordData("00-11-22-33-44-55", "first", 7);
    getPasswordData("00-11-22-33-44-55", "second", 9);
    EXPECT_EQ(beamwire::passwordRowIndex(1), 7);
    // Case matters: the lookup compares the texts exactly.
    std::strcpy(lib().devices.entries[2].mac, "00-11-22-33-44-5A");
    getPasswordData("00-11-22-33-44-5a", "lower", 10);
    EXPECT_EQ(beamwire::passwordRowIndex(2), beamwire::kNoPasswordRow);
    EXPECT_EQ(beamwire::passwordRowFor(2), nullptr);
    for (int entry : {-1, 200, 5000})
        EXPECT_EQ(beamwire::passwordRowIndex(entry), beamwire::kNoPasswordRow) << entry;
}

// Empty callbacks; only their addresses matter, checked to come back unchanged from the callbacks
// block.
void startCb()
{
}
void endCb()
{
}
int32_t askCb(int32_t, int32_t)
{
    return -1;
}
void authCb(int32_t)
{
}

TEST_F(BlocksTest, CallbacksAreStoredAsGiven)
{
    setCallBack(startCb, endCb, askCb, authCb);
    EXPECT_EQ(lib().callbacks.start, &startCb);
    EXPECT_EQ(lib().callbacks.end, &endCb);
    EXPECT_EQ(lib().callbacks.askPassword, &askCb);
    EXPECT_EQ(lib().callbacks.authError, &authCb);
}

} // namespace
