// Reply checks: every reply the library receives is judged here.
//
// Replies are NUL-terminated texts of any length, possibly garbled: no check
// reads past a reply's terminator, and a missing reply counts as the empty text.
// The one exception is the receive step's own buffer (judgeReply), whose length
// is known: there the lamp time is read from every byte that came.
#include "beamwire.h"
#include "blocks.h"
#include "command_table.h"

#include <array>
#include <cstring>

namespace beamwire {
namespace {

// A new-system projector's reply when it accepts the password's hash.
constexpr char kAcceptance[] = "$AF\r";

const char* orEmpty(const char* text)
{
    return text ? text : "";
}

bool startsWith(const char* text, const char* prefix)
{
    return std::strncmp(text, prefix, std::strlen(prefix)) == 0;
}

// Character at pos, or NUL when the text ends before it.
char charAt(const char* text, size_t pos)
{
    return ::strnlen(text, pos + 1) > pos ? text[pos] : '\0';
}

// Decodes a query reply against a list of texts: the index of the first text the
// reply begins with, else `other`.
template <size_t N> int32_t matchOne(const char* reply, const std::array<const char*, N>& texts, int32_t other)
{
    for (size_t i = 0; i < N; ++i) {
        if (startsWith(reply, texts[i]))
            return static_cast<int32_t>(i);
    }
    return other;
}

// Power and mute rows come in threes: two set commands that decode to 0 and 1,
// then the query whose reply is decoded against the two state texts.
int32_t setPairOrQuery(int32_t kind, int32_t first, const char* reply, const std::array<const char*, 2>& states,
                       int32_t other)
{
    if (kind == first || kind == first + 1)
        return kind - first;
    if (kind == first + 2)
        return matchOne(orEmpty(reply), states, other);
    return -1;
}

int32_t hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return 0;
}

// Refusal marker: a ":" where the command's carriage return would be echoed,
// followed by "N" (kind 2) or anything else (kind 3).
int32_t refusalKind(int32_t kind, const char* reply)
{
    const size_t length = std::strlen(commandText(0, kind));
    if (length == 0)
        return REFUSAL_NONE; // no command text, nothing to compare with
    const size_t p = length - 1;
    if (charAt(reply, p) != ':')
        return REFUSAL_NONE;
    return charAt(reply, p + 1) == 'N' ? REFUSAL_N : REFUSAL_OTHER;
}

// "PRV=ERRA": the projector refused the hash that prefixed the command. The stored
// password is wrong, so it is emptied and the console asks again next run.
void passwordRefused(int32_t entryIndex)
{
    if (PasswordData* row = passwordRowFor(entryIndex))
        std::memset(row->password, 0, sizeof row->password);
    if (IssueEntry* entry = runEntry(entryIndex))
        entry->status = ST_FAILED;
}

int32_t overtextAck(const char* reply)
{
    static constexpr std::array<const char*, 3> acks{"00&0\r", "00&1\r", "00&2\r"};
    const char selector = charAt(reply, 3);
    if (selector < '0' || selector > '2')
        return -1;
    return startsWith(reply, acks[selector - '0']) ? 0 : -1;
}

int32_t keyReply(const char* reply, char* answer)
{
    constexpr size_t kKeyReplyLength = 12;
    constexpr size_t kKeyOffset = 3;
    constexpr size_t kKeyLength = 8;
    if (::strnlen(reply, kKeyReplyLength + 1) != kKeyReplyLength)
        return -1;
    if (answer)
        std::memcpy(answer, reply + kKeyOffset, kKeyLength);
    return 0;
}

int32_t readiness(const char* reply)
{
    static constexpr std::array<const char*, 4> states{"00xSTATE0\r", "00xSTATE1\r", "00xSTATE2\r", "00xSTATE3\r"};
    return matchOne(reply, states, 4);
}

// Six lamp-time characters follow the five-character echo "00vLE". Leading
// NULs are skipped; only the first `length` bytes of the reply are read, and
// positions past them count as NUL.
int32_t copyLampTime(const char* reply, size_t length, char* answer)
{
    constexpr size_t kFirst = 5;
    constexpr size_t kCount = 6;
    std::array<char, kCount> window{};
    for (size_t i = 0; i < kCount; ++i)
        window[i] = kFirst + i < length ? reply[kFirst + i] : '\0';
    size_t start = 0;
    while (start < kCount && window[start] == '\0')
        ++start;
    if (answer && start < kCount)
        std::memcpy(answer, window.data() + start, kCount - start);
    return 0;
}

int32_t terminalListForEntry(const char* reply, int32_t entryIndex)
{
    int32_t scratch[BW_TERMINAL_CATEGORIES] = {};
    IssueEntry* entry = runEntry(entryIndex);
    return decodeTerminalList(reply, entry ? entry->terminals : scratch);
}

} // namespace

int32_t decodeTerminalList(const char* reply, int32_t (&terminals)[BW_TERMINAL_CATEGORIES])
{
    reply = orEmpty(reply);
    for (int32_t& mask : terminals)
        mask = 0;
    const auto bad = [&terminals] {
        setDefaultTerminals(terminals);
        return -1;
    };
    if (!startsWith(reply, "00xS") || reply[4] == ':')
        return bad();
    // Items of three characters: separator, category digit, terminal digit. A
    // terminal character that is not a digit marks every terminal of the category
    // present and then serves as the next item's separator.
    const char* item = reply + 4;
    while (*item != '\0' && *item != '\r') {
        const char category = item[1];
        if (category < '1' || category > '5')
            return bad();
        int32_t& mask = terminals[category - '0'];
        const char terminal = item[2];
        if (terminal >= '1' && terminal <= '9') {
            mask |= int32_t{1} << (terminal - '1');
            item += 3;
        } else {
            mask = -1;
            item += 2;
        }
    }
    return 0;
}

} // namespace beamwire

extern "C" {

BEAMWIRE_API int32_t chkCmdPowerStateLX(int32_t kind, const char* reply)
{
    static constexpr std::array<const char*, 2> states{"00vP0\r", "00vP1\r"};
    return beamwire::setPairOrQuery(kind, CMD_POWER_OFF, reply, states, 5);
}

BEAMWIRE_API int32_t chkCmdMuteStateLX(int32_t kind, const char* reply)
{
    static constexpr std::array<const char*, 2> states{"00MUTE1\r", "00MUTE0\r"};
    return beamwire::setPairOrQuery(kind, CMD_MUTE_ON, reply, states, 2);
}

BEAMWIRE_API int32_t chkCmdInputStateLX(int32_t kind, const char* reply)
{
    static constexpr std::array<const char*, 7> inputs{"00vIr1\r", "00vIr2\r", "00vIv1\r", "00vIv2\r",
                                                       "00vId1\r", "00vId2\r", "00vIn1\r"};
    if (kind >= CMD_INPUT_COMPUTER1 && kind <= CMD_INPUT_NETWORK)
        return kind - CMD_INPUT_COMPUTER1;
    if (kind == CMD_INPUT_STATUS)
        return beamwire::matchOne(beamwire::orEmpty(reply), inputs, 7);
    return -1;
}

BEAMWIRE_API int32_t chkCmdLampTimeLX(const char* reply, char* answer)
{
    reply = beamwire::orEmpty(reply);
    return beamwire::copyLampTime(reply, std::strlen(reply), answer);
}

BEAMWIRE_API int32_t chkCmdErrStateLX(const char* reply)
{
    reply = beamwire::orEmpty(reply);
    if (!beamwire::startsWith(reply, "00Ep0"))
        return -1;
    std::array<int32_t, 7> d{};
    for (size_t i = 0; i < d.size(); ++i)
        d[i] = beamwire::hexValue(beamwire::charAt(reply, 5 + i));
    // Faults that outrank a lamp warning.
    if ((d[3] & 0xC) || (d[4] & 0x7) || (d[5] & 0xE))
        return 2;
    if (d[5] & 0x1)
        return 1;
    // Faults that a lamp warning outranks. Bit 3 of d0 means nothing.
    if ((d[6] & 0xF) || (d[0] & 0x7) || d[1] || d[2] || (d[3] & 0x3) || (d[4] & 0x8))
        return 2;
    return 0;
}

} // extern "C"

int32_t beamwire::judgeReply(int32_t kind, const char* expected, const char* reply, size_t length, char* answer,
                             int32_t entryIndex, int32_t* refusal, int32_t lineIndex)
{
    (void)lineIndex; // the acknowledgement of an Overtext line is the same for every line
    if (!reply)
        length = 0;
    reply = beamwire::orEmpty(reply);
    expected = beamwire::orEmpty(expected);

    if (kind != CMD_OVERTEXT && kind != CMD_AUTH_CONFIRM) {
        const int32_t refused = beamwire::refusalKind(kind, reply);
        if (refusal)
            *refusal = refused;
        if (refused != REFUSAL_NONE)
            return -1;
    }

    if (beamwire::startsWith(reply, "PRV=ERRA\r")) {
        beamwire::passwordRefused(entryIndex);
        return ST_FAILED;
    }

    // Commands whose reply is their own echo must echo before they are decoded.
    const bool echoed = kind == CMD_POWER_OFF || kind == CMD_POWER_ON || kind == CMD_MUTE_ON || kind == CMD_MUTE_OFF ||
                        (kind >= CMD_INPUT_COMPUTER1 && kind <= CMD_INPUT_NETWORK);
    if (echoed && !beamwire::startsWith(reply, expected))
        return -1;

    if (kind >= CMD_POWER_OFF && kind <= CMD_POWER_STATUS)
        return chkCmdPowerStateLX(kind, reply);
    if (kind >= CMD_MUTE_ON && kind <= CMD_MUTE_STATUS)
        return chkCmdMuteStateLX(kind, reply);
    if (kind >= CMD_INPUT_COMPUTER1 && kind <= CMD_INPUT_STATUS)
        return chkCmdInputStateLX(kind, reply);
    switch (kind) {
    case CMD_TERMINAL_LIST: return beamwire::terminalListForEntry(reply, entryIndex);
    case CMD_LAMP_TIME: return beamwire::copyLampTime(reply, length, answer);
    case CMD_ERROR_STATUS: return chkCmdErrStateLX(reply);
    case CMD_OVERTEXT: return beamwire::overtextAck(reply);
    case CMD_AUTH_KEY: return beamwire::keyReply(reply, answer);
    case CMD_AUTH_CONFIRM: return beamwire::startsWith(reply, beamwire::kAcceptance) ? 0 : -1;
    case CMD_XSTATE: return beamwire::readiness(reply);
    default: return -1;
    }
}

bool beamwire::replyUnfinished(int32_t kind, const char* reply, size_t length)
{
    const size_t whole = sizeof beamwire::kAcceptance - 1;
    return kind == CMD_AUTH_CONFIRM && reply && length > 0 && length < whole &&
           std::memcmp(reply, beamwire::kAcceptance, length) == 0;
}

extern "C" {

BEAMWIRE_API int32_t chkCmdLX(int32_t kind, const char* expected, const char* reply, char* answer, int32_t entryIndex,
                              int32_t* refusal, int32_t lineIndex)
{
    reply = beamwire::orEmpty(reply);
    return beamwire::judgeReply(kind, expected, reply, std::strlen(reply), answer, entryIndex, refusal, lineIndex);
}

BEAMWIRE_API int32_t getRetryTime(int32_t kind, int32_t* seconds)
{
    int32_t value;
    if (kind >= CMD_POWER_OFF && kind <= CMD_POWER_STATUS)
        value = 60;
    else if ((kind >= CMD_MUTE_ON && kind <= CMD_MUTE_STATUS) || kind == CMD_LAMP_TIME || kind == CMD_ERROR_STATUS)
        value = 1;
    else if (kind >= CMD_INPUT_COMPUTER1 && kind <= CMD_TERMINAL_LIST)
        value = 10;
    else if (kind >= CMD_OVERTEXT && kind <= CMD_AUTH_CONFIRM)
        return 0;
    else
        return -1;
    if (seconds)
        *seconds = value;
    return 0;
}

} // extern "C"
