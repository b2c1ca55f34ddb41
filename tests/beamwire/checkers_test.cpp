// Reply checks: the command table's wire bytes, every decoding rule and the
// refusal and password-refusal handling of chkCmdLX.
#include "beamwire.h"
#include "blocks.h"
#include "command_table.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>
#include <vector>

namespace {

using beamwire::blocks;

// ---- The command table -------------------------------------------------------

struct TableRow {
    // kind is the row's index in the command table. command is the text sent, and reply is the
    // expected echo. reply is empty where the reply is decoded rather than compared, and both are
    // empty for rows without a command.
    int kind;
    const char* command;
    const char* reply;
};

// The bytes projectors expect, written out literally.
constexpr std::array<TableRow, 27> kWire{{
    {0, "00\"\r", "00\"\r"},
    {1, "00!\r", "00!\r"},
    {2, "00vP\r", ""},
    {3, "00MUTE1\r", "00MUTE1\r"},
    {4, "00MUTE0\r", "00MUTE0\r"},
    {5, "00MUTE\r", ""},
    {6, "00_r1\r", "00_r1\r"},
    {7, "00_r2\r", "00_r2\r"},
    {8, "00_v1\r", "00_v1\r"},
    {9, "00_v2\r", "00_v2\r"},
    {10, "00_d1\r", "00_d1\r"},
    {11, "00_d2\r", "00_d2\r"},
    {12, "00_n1\r", "00_n1\r"},
    {13, "00vI\r", ""},
    {14, "00xS\r", ""},
    {15, "00vLE\r", ""},
    {16, "00Ep0\r", ""},
    {17, "", ""},
    {18, "$AK\r", ""},
    {19, "", ""},
    {20, "00xSTATE\r", ""},
    {21, "00xSTATE0\r", "00xSTATE0\r"},
    {22, "00xSTATE1\r", "00xSTATE1\r"},
    {23, "00xSTATE2\r", "00xSTATE2\r"},
    {24, "00xSTATE3\r", "00xSTATE3\r"},
    {25, "00xSTATE4\r", "00xSTATE4\r"},
    {26, "", ""},
}};

// Set 0 holds the rows above and set 1 is empty for every kind. Sets and kinds outside 0-1 and
// 0-26 give the empty text rather than failing. No command contains an LF, since each ends with CR
// alone.
TEST(CmdTable, HalfZeroHoldsTheWireBytesAndHalfOneIsEmpty)
{
    for (const TableRow& row : kWire) {
        EXPECT_STREQ(beamwire::commandText(0, row.kind), row.command) << row.kind;
        EXPECT_STREQ(beamwire::expectedReply(0, row.kind), row.reply) << row.kind;
        EXPECT_STREQ(beamwire::commandText(1, row.kind), "") << row.kind;
        EXPECT_STREQ(beamwire::expectedReply(1, row.kind), "") << row.kind;
        EXPECT_EQ(std::strchr(row.command, '\n'), nullptr);
    }
    for (auto [set, kind] : {std::pair{0, -1}, {0, 27}, {2, 0}, {-1, 1}}) {
        EXPECT_STREQ(beamwire::commandText(set, kind), "");
        EXPECT_STREQ(beamwire::expectedReply(set, kind), "");
    }
}

// ---- chkCmdLX ----------------------------------------------------------------

class ChkCmdTest : public ::testing::Test {
protected:
    // The run-list entry whose projector mac has password row 2. Row 3 belongs to another
    // projector and must stay as it is.
    static constexpr int kEntry = 4;

    // Five devices keep entry 4 in range. Row 2 gets both a password and an authHash, so the tests
    // can see which parts a password refusal clears.
    void SetUp() override
    {
        beamwire::resetBlocksForTesting();
        blocks().devices.count = 5;
        std::strcpy(blocks().devices.entries[kEntry].mac, "00-11-22-33-44-55");
        getPasswordData("00-11-22-33-44-55", "secret", 2);
        std::strcpy(blocks().passwords[2].authHash, "0123456789ABCDEF0123456789ABCDEF");
        getPasswordData("00-11-22-33-44-66", "neighbour", 3);
    }
    void TearDown() override { beamwire::resetBlocksForTesting(); }

    // As the receive step calls it: the expected reply of the kind's row.
    static int32_t check(int kind, const char* reply, int32_t* refusal = nullptr, char* answer = nullptr)
    {
        // Passes the kind's expected reply from set 0, as the receive step does. A scratch answer
        // is used where the test doesn't read one.
        char scratch[BW_ANSWER_FIELD] = {};
        return chkCmdLX(kind, beamwire::expectedReply(0, kind), reply, answer ? answer : scratch, kEntry, refusal, 0);
    }
};

// refusal is what chkCmdLX must store: REFUSAL_N for ":N" after the echo, and REFUSAL_OTHER for
// any other character, or none, after ":".
struct ReplyCase {
    int kind;
    const char* reply;
    int32_t result;
    int32_t refusal;
};

// An echo command gives its own value only when the reply starts with the whole echo, CR included:
// trailing text is allowed, a missing CR is not. Power status maps 0 and 1 as they are and
// anything else, a missing CR included, to 5. Mute status maps 1 to 0, 0 to 1 and no digit to 2.
// xSTATE gives its digit, or 4 without CR. Kinds 21 and 25 have no decoder and give -1.
constexpr ReplyCase kReplyCases[] = {
    // Echo commands: the echo decides, then the command's own value.
    {CMD_POWER_OFF, "00\"\r", 0, REFUSAL_NONE},
    {CMD_POWER_ON, "00!\r", 1, REFUSAL_NONE},
    {CMD_POWER_ON, "00!\rtrailing", 1, REFUSAL_NONE},
    {CMD_POWER_ON, "00\"\r", -1, REFUSAL_NONE},
    {CMD_POWER_ON, "00!", -1, REFUSAL_NONE},
    {CMD_POWER_ON, "", -1, REFUSAL_NONE},
    {CMD_POWER_ON, "00!:N\r", -1, REFUSAL_N},
    {CMD_POWER_ON, "00!:E\r", -1, REFUSAL_OTHER},
    {CMD_POWER_ON, "00!:", -1, REFUSAL_OTHER},
    {CMD_MUTE_ON, "00MUTE1\r", 0, REFUSAL_NONE},
    {CMD_MUTE_OFF, "00MUTE0\r", 1, REFUSAL_NONE},
    {CMD_MUTE_OFF, "00MUTE0:N\r", -1, REFUSAL_N},
    {CMD_INPUT_COMPUTER1, "00_r1\r", 0, REFUSAL_NONE},
    {CMD_INPUT_COMPUTER2, "00_r2\r", 1, REFUSAL_NONE},
    {CMD_INPUT_VIDEO, "00_v1\r", 2, REFUSAL_NONE},
    {CMD_INPUT_SVIDEO, "00_v2\r", 3, REFUSAL_NONE},
    {CMD_INPUT_DIGITAL1, "00_d1\r", 4, REFUSAL_NONE},
    {CMD_INPUT_DIGITAL2, "00_d2\r", 5, REFUSAL_NONE},
    {CMD_INPUT_NETWORK, "00_n1\r", 6, REFUSAL_NONE},
    {CMD_INPUT_COMPUTER1, "00_r2\r", -1, REFUSAL_NONE},
    {CMD_INPUT_NETWORK, "00_n1:X\r", -1, REFUSAL_OTHER},
    // Queries.
    {CMD_POWER_STATUS, "00vP0\r", 0, REFUSAL_NONE},
    {CMD_POWER_STATUS, "00vP1\r", 1, REFUSAL_NONE},
    {CMD_POWER_STATUS, "00vP2\r", 5, REFUSAL_NONE},
    {CMD_POWER_STATUS, "00vP9\r", 5, REFUSAL_NONE},
    {CMD_POWER_STATUS, "00vP1", 5, REFUSAL_NONE},
    {CMD_POWER_STATUS, "00vP:N\r", -1, REFUSAL_N},
    {CMD_MUTE_STATUS, "00MUTE1\r", 0, REFUSAL_NONE},
    {CMD_MUTE_STATUS, "00MUTE0\r", 1, REFUSAL_NONE},
    {CMD_MUTE_STATUS, "00MUTE\r", 2, REFUSAL_NONE},
    {CMD_INPUT_STATUS, "00vIr1\r", 0, REFUSAL_NONE},
    {CMD_INPUT_STATUS, "00vIr2\r", 1, REFUSAL_NONE},
    {CMD_INPUT_STATUS, "00vIv1\r", 2, REFUSAL_NONE},
    {CMD_INPUT_STATUS, "00vIv2\r", 3, REFUSAL_NONE},
    {CMD_INPUT_STATUS, "00vId1\r", 4, REFUSAL_NONE},
    {CMD_INPUT_STATUS, "00vId2\r", 5, REFUSAL_NONE},
    {CMD_INPUT_STATUS, "00vIn1\r", 6, REFUSAL_NONE},
    {CMD_INPUT_STATUS, "00vIn2\r", 7, REFUSAL_NONE},
    {CMD_INPUT_STATUS, "00vI:Q\r", -1, REFUSAL_OTHER},
    {CMD_ERROR_STATUS, "00Ep00000000\r", 0, REFUSAL_NONE},
    {CMD_ERROR_STATUS, "00Ep1\r", -1, REFUSAL_NONE},
    {CMD_ERROR_STATUS, "00Ep0:N\r", -1, REFUSAL_N},
    {CMD_XSTATE, "00xSTATE0\r", 0, REFUSAL_NONE},
    {CMD_XSTATE, "00xSTATE1\r", 1, REFUSAL_NONE},
    {CMD_XSTATE, "00xSTATE2\r", 2, REFUSAL_NONE},
    {CMD_XSTATE, "00xSTATE3\r", 3, REFUSAL_NONE},
    {CMD_XSTATE, "00xSTATE4\r", 4, REFUSAL_NONE},
    {CMD_XSTATE, "00xSTATE2", 4, REFUSAL_NONE},
    {CMD_XSTATE, "00xSTATE:N\r", -1, REFUSAL_N},
    // Overtext acknowledgement and key confirmation.
    {CMD_OVERTEXT, "00&0\r", 0, REFUSAL_NONE},
    {CMD_OVERTEXT, "00&1\r", 0, REFUSAL_NONE},
    {CMD_OVERTEXT, "00&2\r", 0, REFUSAL_NONE},
    {CMD_OVERTEXT, "00&3\r", -1, REFUSAL_NONE},
    {CMD_OVERTEXT, "00&1", -1, REFUSAL_NONE},
    {CMD_OVERTEXT, "01&1\r", -1, REFUSAL_NONE},
    {CMD_OVERTEXT, "00", -1, REFUSAL_NONE},
    {CMD_AUTH_CONFIRM, "$AF\r", 0, REFUSAL_NONE},
    {CMD_AUTH_CONFIRM, "$AF", -1, REFUSAL_NONE},
    {CMD_AUTH_CONFIRM, "$AX\r", -1, REFUSAL_NONE},
    // Rows without a decoder, and kinds outside the table.
    {CMD_XSTATE0, "00xSTATE0\r", -1, REFUSAL_NONE},
    {CMD_XSTATE4, "00xSTATE4\r", -1, REFUSAL_NONE},
    {26, "anything\r", -1, REFUSAL_NONE},
    {27, "00!\r", -1, REFUSAL_NONE},
    {-1, ":N", -1, REFUSAL_NONE},
};

// refusal starts at 77 so an untouched value shows. Kinds 17 and 19 leave it alone; every other
// case sets it, the out-of-table kinds included. Each case runs again with a null refusal pointer
// and must give the same result.
TEST_F(ChkCmdTest, DecodesEveryReplyKind)
{
    for (const ReplyCase& c : kReplyCases) {
        int32_t refusal = 77;
        EXPECT_EQ(check(c.kind, c.reply, &refusal), c.result) << "kind " << c.kind << " reply " << c.reply;
        // Kinds 17 and 19 have no command text: no refusal check, nothing stored.
        const bool noRefusalCheck = c.kind == CMD_OVERTEXT || c.kind == CMD_AUTH_CONFIRM;
        EXPECT_EQ(refusal, noRefusalCheck ? 77 : c.refusal) << "kind " << c.kind << " reply " << c.reply;
        EXPECT_EQ(check(c.kind, c.reply), c.result) << "without refusal pointer, kind " << c.kind;
    }
}

// The second argument is the expected reply, and the reply is compared against it. Two nulls count
// as equal empty texts, which gives the power-on value 1.
TEST_F(ChkCmdTest, EchoCommandsCompareWithTheExpectedReplyArgument)
{
    EXPECT_EQ(chkCmdLX(CMD_POWER_ON, "00!\r", "00!\r", nullptr, kEntry, nullptr, 0), 1);
    EXPECT_EQ(chkCmdLX(CMD_POWER_ON, "XX\r", "00!\r", nullptr, kEntry, nullptr, 0), -1);
    EXPECT_EQ(chkCmdLX(CMD_POWER_ON, nullptr, nullptr, nullptr, kEntry, nullptr, 0), 1)
        << "an absent expected reply and an absent reply are both the empty text";
}

// "PRV=ERRA\r" returns ST_FAILED for every one of these kinds. It marks the run-list entry failed
// and empties only the password of the entry's own row, keeping that row's mac and authHash. SetUp
// runs on each pass to restore row 2.
TEST_F(ChkCmdTest, PasswordRefusalEmptiesTheRowAndFailsTheEntry)
{
    for (int kind : {CMD_POWER_ON, CMD_POWER_STATUS, CMD_INPUT_STATUS, CMD_OVERTEXT, CMD_AUTH_CONFIRM,
                     CMD_TERMINAL_LIST, CMD_LAMP_TIME}) {
        SetUp();
        int32_t refusal = 77;
        EXPECT_EQ(check(kind, "PRV=ERRA\r", &refusal), ST_FAILED) << kind;
        if (kind != CMD_OVERTEXT && kind != CMD_AUTH_CONFIRM) {
            EXPECT_EQ(refusal, REFUSAL_NONE) << kind;
        }
        EXPECT_EQ(blocks().runList.entries[kEntry].status, ST_FAILED) << kind;
        EXPECT_STREQ(blocks().passwords[2].password, "") << kind;
        EXPECT_STREQ(blocks().passwords[2].mac, "00-11-22-33-44-55") << kind;
        EXPECT_STREQ(blocks().passwords[2].authHash, "0123456789ABCDEF0123456789ABCDEF") << kind;
        EXPECT_STREQ(blocks().passwords[3].password, "neighbour") << "another projector's row changed";
    }
}

// Without its CR the marker is not a refusal: the power-status reply decodes to 5, and neither the
// entry nor the password changes.
TEST_F(ChkCmdTest, PasswordRefusalNeedsTheWholeMarker)
{
    EXPECT_EQ(check(CMD_POWER_STATUS, "PRV=ERRA"), 5);
    EXPECT_EQ(blocks().runList.entries[kEntry].status, 0);
    EXPECT_STREQ(blocks().passwords[2].password, "secret");
    // An echo command receives only as many characters as its echo: "PRV=" is just a wrong echo.
    EXPECT_EQ(check(CMD_POWER_ON, "PRV="), -1);
    EXPECT_STREQ(blocks().passwords[2].password, "secret");
}

// When no row holds the entry's mac, or the entry index is 200 or -1, the reply still gives
// ST_FAILED. Even so, the table stays byte for byte the same.
TEST_F(ChkCmdTest, PasswordRefusalForAProjectorWithoutARowTouchesNoOtherRow)
{
    std::strcpy(blocks().devices.entries[kEntry].mac, "aa-aa-aa-aa-aa-aa");
    const auto rows = blocks().passwords;
    EXPECT_EQ(check(CMD_POWER_ON, "PRV=ERRA\r"), ST_FAILED);
    EXPECT_EQ(std::memcmp(blocks().passwords.data(), rows.data(), sizeof rows), 0);
    // Nor does an entry index outside the run list write anywhere.
    EXPECT_EQ(chkCmdLX(CMD_POWER_ON, "", "PRV=ERRA\r", nullptr, 200, nullptr, 0), ST_FAILED);
    EXPECT_EQ(chkCmdLX(CMD_POWER_ON, "", "PRV=ERRA\r", nullptr, -1, nullptr, 0), ST_FAILED);
    EXPECT_EQ(std::memcmp(blocks().passwords.data(), rows.data(), sizeof rows), 0);
}

// A key reply is taken only at exactly 12 characters: "$AK", eight key characters and CR. Then the
// eight go into answer. Replies of 11 or 13 characters, one with no CR, and the empty reply all
// give -1 and leave answer empty.
TEST_F(ChkCmdTest, KeyReplyMustBeExactlyTwelveCharacters)
{
    struct KeyCase {
        const char* reply;
        int32_t result;
        const char* answer;
    };
    const KeyCase cases[] = {
        {"$AK1A2B3C4D\r", 0, "1A2B3C4D"}, {"$AK1A2B3C4\r", -1, ""}, // 11
        {"$AK1A2B3C4DE\r", -1, ""},                                 // 13
        {"$AK1A2B3C4D", -1, ""},          {"", -1, ""},
    };
    for (const KeyCase& c : cases) {
        char answer[BW_ANSWER_FIELD] = {};
        EXPECT_EQ(check(CMD_AUTH_KEY, c.reply, nullptr, answer), c.result) << c.reply;
        // strnlen bounds the read to the field, whether or not answer holds a terminator.
        EXPECT_EQ(std::string(answer, ::strnlen(answer, sizeof answer)), c.answer) << c.reply;
    }
    int32_t refusal = 0;
    EXPECT_EQ(check(CMD_AUTH_KEY, "$AK:N\r", &refusal), -1);
    EXPECT_EQ(refusal, REFUSAL_N);
}

// The result is 0 in every case. Characters past the reply's end count as NUL, so "00vLE12\r"
// leaves "12\r", ending the old text. A reply with nothing after the echo keeps the answer as it
// was.
TEST_F(ChkCmdTest, LampTimeCopiesTheSixCharactersAfterTheEcho)
{
    struct LampCase {
        const char* reply;
        const char* before;
        const char* after;
    };
    const LampCase cases[] = {
        {"00vLE001234\r", "", "001234"},     {"00vLE123456789\r", "", "123456"},
        {"00vLE12\r", "ABCDEFGHI", "12\r"},  // characters past the reply's end count as NUL
        {"00vLE", "ABCDEFGHI", "ABCDEFGHI"}, // all six missing: answer kept
        {"", "ABCDEFGHI", "ABCDEFGHI"},
    };
    for (const LampCase& c : cases) {
        char answer[BW_ANSWER_FIELD] = {};
        std::strcpy(answer, c.before);
        EXPECT_EQ(check(CMD_LAMP_TIME, c.reply, nullptr, answer), 0) << c.reply;
        EXPECT_STREQ(answer, c.after) << c.reply;
    }
    char answer[BW_ANSWER_FIELD] = "XXXXXXXXX";
    // Exactly six characters are written and no terminator, so the old "XXX" after them stays.
    EXPECT_EQ(chkCmdLampTimeLX("00vLEabcdef\r", answer), 0);
    EXPECT_STREQ(answer, "abcdefXXX") << "only six characters are written";
}

// ---- Error status ------------------------------------------------------------

struct ErrCase {
    // The seven characters that follow "00Ep0" in the reply.
    const char* digits; // d0 .. d6
    int32_t result;
};

// d3 bits 2-3, d4 bits 0-2 and d5 bits 1-3 give 2 whatever else is set. Failing those, d5 bit 0
// (the lamp warning) gives 1. Failing that, any of d0 bits 0-2, d1, d2, d3 bits 0-1, d4 bit 3 or
// d6 gives 2, and otherwise the result is 0. Non-hex characters and missing digits count as 0.
constexpr ErrCase kErrCases[] = {
    {"0000000", 0}, {"0000010", 1}, // lamp warning only
    {"0004010", 2},                 // d3 bit 2 outranks the lamp warning
    {"0008010", 2},                 // d3 bit 3
    {"0000110", 2},                 // d4 bit 0
    {"0000210", 2},                 // d4 bit 1
    {"0000410", 2},                 // d4 bit 2
    {"0000030", 2},                 // d5 bit 1
    {"0000050", 2},                 // d5 bit 2
    {"0000090", 2},                 // d5 bit 3
    {"0000011", 1},                 // d6 bit 0: the lamp warning outranks it
    {"0000018", 1},                 // d6 bit 3
    {"1000010", 1},                 // d0 bit 0
    {"0F00010", 1},                 // d1
    {"0010010", 1},                 // d2
    {"0003010", 1},                 // d3 bits 0 and 1
    {"0000810", 1},                 // d4 bit 3
    {"8000000", 0},                 // d0 bit 3 is not tested
    {"1000000", 2}, {"2000000", 2}, {"4000000", 2}, {"0100000", 2}, {"0800000", 2},
    {"0020000", 2}, {"0080000", 2}, {"0001000", 2}, {"0002000", 2}, {"0000800", 2},
    {"0000001", 2}, {"0000002", 2}, {"0000004", 2}, {"0000008", 2}, {"0a00000", 2}, // lower-case hex digits count
    {"ZZZZZZZ", 0}, // characters that are not hex digits count as 0
    {"00000", 0},   // a short reply: the missing digits count as 0
    {"", 0},
};

// Only a reply that starts "00Ep0" is decoded. "00Ep", a "1" in place of that "0", and null all
// give -1.
TEST(ErrorStatus, BitRulesAndPrecedence)
{
    for (const ErrCase& c : kErrCases) {
        const std::string reply = std::string("00Ep0") + c.digits + "\r";
        EXPECT_EQ(chkCmdErrStateLX(reply.c_str()), c.result) << c.digits;
    }
    EXPECT_EQ(chkCmdErrStateLX("00Ep"), -1);
    EXPECT_EQ(chkCmdErrStateLX("00Ep1000000\r"), -1);
    EXPECT_EQ(chkCmdErrStateLX(nullptr), -1);
}

// ---- Terminal list -----------------------------------------------------------

struct TerminalCase {
    const char* reply;
    int32_t result;
    std::array<int32_t, 6> masks;
};

// The masks a failed decode leaves: categories 1-3 and 5 as the defaults set them, and categories
// 0 and 4 zero.
constexpr std::array<int32_t, 6> kDefaults{0, 3, 3, 3, 0, 1};

// Items follow "00xS", each made of a separator character, a category 1-5 and a terminal
// character. A digit n from 1 to 9 sets bit n-1 of the category's mask, so "41,49" gives 0x101.
// Any other terminal sets all bits and then serves as the next item's separator. Decoding starts
// from zero masks and gives 0 when the text ends. Any other category, or a reply not starting
// "00xS", gives -1 with the defaults.
constexpr TerminalCase kTerminalCases[] = {
    {"00xS 11 12 21 31 51\r", 0, {0, 3, 1, 1, 0, 1}},
    {"00xS 11 12 21 31 51", 0, {0, 3, 1, 1, 0, 1}},
    {"00xS,41,49\r", 0, {0, 0, 0, 0, 0x101, 0}},
    {"00xS 1A21\r", 0, {0, -1, 1, 0, 0, 0}}, // letter: whole category, then it separates
    {"00xS 1A\r", -1, kDefaults},            // the letter separates an item whose category is CR
    {"00xS 1", 0, {0, -1, 0, 0, 0, 0}},
    {"00xS 1A 11\r", -1, kDefaults},
    {"00xS\r", 0, {0, 0, 0, 0, 0, 0}},
    {"00xS", 0, {0, 0, 0, 0, 0, 0}},
    {"00xS:N\r", -1, kDefaults},
    {"00xS 61\r", -1, kDefaults},
    {"00xS 11 61\r", -1, kDefaults}, // masks already read are replaced by the defaults
    {"00xS 01\r", -1, kDefaults},
    {"00xS 10\r", -1, kDefaults}, // "0" separates the next item, whose category is CR
    {"00xS 1A", -1, kDefaults},
    {"00xS 19 19", 0, {0, 0x100, 0, 0, 0, 0}},
    {"00x", -1, kDefaults},
    {"", -1, kDefaults},
    {"PRV", -1, kDefaults},
};

// Masks start at 9, so both the zeroing on success and the defaults on failure show.
TEST(TerminalList, DecodesItemsAndFallsBackToDefaults)
{
    for (const TerminalCase& c : kTerminalCases) {
        int32_t masks[6] = {9, 9, 9, 9, 9, 9};
        EXPECT_EQ(beamwire::decodeTerminalList(c.reply, masks), c.result) << c.reply;
        for (int i = 0; i < 6; ++i)
            EXPECT_EQ(masks[i], c.masks[i]) << c.reply << " category " << i;
    }
}

// A decoded list lands in the entry's terminals. An entry index of 200 still decodes to 0 but
// writes nowhere.
TEST_F(ChkCmdTest, TerminalListGoesIntoTheEntry)
{
    EXPECT_EQ(check(CMD_TERMINAL_LIST, "00xS 11 12 21 31 51\r"), 0);
    const int32_t* t = blocks().runList.entries[kEntry].terminals;
    EXPECT_EQ(std::vector<int32_t>(t, t + 6), (std::vector<int32_t>{0, 3, 1, 1, 0, 1}));

    int32_t refusal = 0;
    EXPECT_EQ(check(CMD_TERMINAL_LIST, "00xS:N\r", &refusal), -1);
    EXPECT_EQ(refusal, REFUSAL_N);
    // An entry outside the run list is decoded but written nowhere.
    EXPECT_EQ(chkCmdLX(CMD_TERMINAL_LIST, "", "00xS 11\r", nullptr, 200, nullptr, 0), 0);
}

// Over an array, setDefaultTerminals fills categories 1-3 and 5, zeroes category 4 and leaves
// category 0 as it was. With these masks every input command from 6 to 12 counts as present. The
// entry-index form writes into that run-list entry and does nothing for 200 or -1.
TEST(TerminalMasks, DefaultsAllowEveryInputCommand)
{
    int32_t masks[6] = {42, 0, 0, 0, 7, 0};
    beamwire::setDefaultTerminals(masks);
    EXPECT_EQ(std::vector<int32_t>(masks, masks + 6), (std::vector<int32_t>{42, 3, 3, 3, 0, 1}));
    for (int kind = CMD_INPUT_COMPUTER1; kind <= CMD_INPUT_NETWORK; ++kind)
        EXPECT_TRUE(beamwire::terminalPresent(kind, masks)) << kind;

    beamwire::resetBlocksForTesting();
    beamwire::setDefaultTerminals(7);
    EXPECT_EQ(blocks().runList.entries[7].terminals[5], 1);
    beamwire::setDefaultTerminals(200); // outside the run list: nothing happens
    beamwire::setDefaultTerminals(-1);
    beamwire::resetBlocksForTesting();
}

// Each input kind reads one bit. Kinds 6-7 read bits 0-1 of category 1, kinds 8-9 of category 2,
// kinds 10-11 of category 3, and kind 12 reads bit 0 of category 5. Categories 0 and 4 serve none.
// Kinds that are not input commands count as present even with all masks zero.
TEST(TerminalMasks, PresenceTestReadsOneBitPerInputCommand)
{
    struct Place {
        int kind;
        int category;
        int bit;
    };
    constexpr Place places[] = {{6, 1, 0}, {7, 1, 1}, {8, 2, 0}, {9, 2, 1}, {10, 3, 0}, {11, 3, 1}, {12, 5, 0}};
    for (const Place& p : places) {
        int32_t masks[6] = {-1, 0, 0, 0, -1, 0};
        EXPECT_FALSE(beamwire::terminalPresent(p.kind, masks)) << p.kind << " (category 4 serves none)";
        masks[p.category] = 1 << p.bit;
        EXPECT_TRUE(beamwire::terminalPresent(p.kind, masks)) << p.kind;
        masks[p.category] = ~(1 << p.bit);
        EXPECT_FALSE(beamwire::terminalPresent(p.kind, masks)) << p.kind;
        masks[p.category] = -1;
        EXPECT_TRUE(beamwire::terminalPresent(p.kind, masks)) << p.kind;
    }
    int32_t none[6] = {};
    for (int kind : {CMD_POWER_ON, CMD_INPUT_STATUS, CMD_OVERTEXT})
        EXPECT_TRUE(beamwire::terminalPresent(kind, none)) << kind;
}

// ---- Exported checkers for non-query kinds, retry times, status queries --------

TEST(ExportedCheckers, KindsOutsideTheirGroupGiveMinusOne)
{
    // Each checker returns -1 for kinds outside its group. With a null reply, power kinds 1 and 2
    // give 1 and 5, mute kind 5 gives 2, and input kinds 12 and 13 give 6 and 7.
    EXPECT_EQ(chkCmdPowerStateLX(3, "00vP1\r"), -1);
    EXPECT_EQ(chkCmdPowerStateLX(1, nullptr), 1);
    EXPECT_EQ(chkCmdPowerStateLX(2, nullptr), 5);
    EXPECT_EQ(chkCmdMuteStateLX(2, "00MUTE1\r"), -1);
    EXPECT_EQ(chkCmdMuteStateLX(5, nullptr), 2);
    EXPECT_EQ(chkCmdInputStateLX(5, "00vIr1\r"), -1);
    EXPECT_EQ(chkCmdInputStateLX(14, "00vIr1\r"), -1);
    EXPECT_EQ(chkCmdInputStateLX(12, nullptr), 6);
    EXPECT_EQ(chkCmdInputStateLX(13, nullptr), 7);
}

TEST(RetryTime, SecondsPerKind)
{
    // Kinds 0-2 wait 60 seconds, kinds 3-5, 15 and 16 wait one, and kinds 6-14 wait ten. Kinds
    // 17-19 return 0 and leave the seconds alone, and any other kind returns -1 without writing. A
    // null seconds pointer is accepted.
    for (int kind = -2; kind <= 28; ++kind) {
        int32_t seconds = 1234;
        const int32_t result = getRetryTime(kind, &seconds);
        int32_t want = 1234;
        int32_t wantResult = 0;
        if (kind >= 0 && kind <= 2)
            want = 60;
        else if ((kind >= 3 && kind <= 5) || kind == 15 || kind == 16)
            want = 1;
        else if (kind >= 6 && kind <= 14)
            want = 10;
        else if (kind < 17 || kind > 19)
            wantResult = -1;
        EXPECT_EQ(result, wantResult) << kind;
        EXPECT_EQ(seconds, want) << kind;
    }
    EXPECT_EQ(getRetryTime(0, nullptr), 0);
}

TEST(StatusQuery, MapsEachCommandToTheQueryThatReadsItBack)
{
    // Power commands 0-2 are read back by CMD_POWER_STATUS, mute commands 3-5 by CMD_MUTE_STATUS
    // and input commands 6-13 by CMD_INPUT_STATUS. Other kinds, and any kind in set 1, return -1
    // and leave the query untouched.
    for (int kind = -1; kind <= 27; ++kind) {
        int32_t query = -99;
        const int32_t result = beamwire::statusQueryKind(0, kind, &query);
        if (kind <= 2 && kind >= 0)
            EXPECT_EQ(query, CMD_POWER_STATUS) << kind;
        else if (kind >= 3 && kind <= 5)
            EXPECT_EQ(query, CMD_MUTE_STATUS) << kind;
        else if (kind >= 6 && kind <= 13)
            EXPECT_EQ(query, CMD_INPUT_STATUS) << kind;
        else
            EXPECT_EQ(query, -99) << kind;
        EXPECT_EQ(result, query == -99 ? -1 : 0) << kind;
    }
    int32_t query = -99;
    EXPECT_EQ(beamwire::statusQueryKind(1, CMD_POWER_ON, &query), -1);
    EXPECT_EQ(query, -99);
}

} // namespace
