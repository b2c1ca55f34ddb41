/*
 * Holds the table of projector command lines and their expected replies, indexed by command kind,
 * with the lookups built on it. commandText and expectedReply read half 0 or half 1 of a row and
 * give the empty text for any out-of-range kind or set. The terminal helpers fill or test the
 * per-category bit masks that decide which input commands apply. statusQueryKind maps a setting
 * command to the status query that reads it back.
 */
#include "command_table.h"

#include "blocks.h"

namespace beamwire {
namespace {

constexpr CmdTableRow row(const char* command, const char* reply)
{
    // Zero-initialising first leaves every copied field terminated and keeps half 1 wholly empty,
    // so cmdSet 1 always yields the empty text.
    CmdTableRow r{};
    for (int i = 0; command[i] != '\0'; ++i)
        r.half[0].command[i] = command[i];
    for (int i = 0; reply[i] != '\0'; ++i)
        r.half[0].reply[i] = reply[i];
    return r;
}

// A row whose expected reply is its own command text.
constexpr CmdTableRow echo(const char* command)
{
    return row(command, command);
}

constexpr bool validKind(int32_t kind)
{
    // kind indexes CmdTable directly, so only 0 to BW_CMD_ROWS-1 pass.
    return kind >= 0 && kind < BW_CMD_ROWS;
}

} // namespace

// Rows sit in kind order, so row k serves the kind numbered k; the final empty row fills the spare
// slot.
const CommandTable CmdTable = {
    echo("00\"\r"),        // CMD_POWER_OFF
    echo("00!\r"),         // CMD_POWER_ON
    row("00vP\r", ""),     // CMD_POWER_STATUS
    echo("00MUTE1\r"),     // CMD_MUTE_ON
    echo("00MUTE0\r"),     // CMD_MUTE_OFF
    row("00MUTE\r", ""),   // CMD_MUTE_STATUS
    echo("00_r1\r"),       // CMD_INPUT_COMPUTER1
    echo("00_r2\r"),       // CMD_INPUT_COMPUTER2
    echo("00_v1\r"),       // CMD_INPUT_VIDEO
    echo("00_v2\r"),       // CMD_INPUT_SVIDEO
    echo("00_d1\r"),       // CMD_INPUT_DIGITAL1
    echo("00_d2\r"),       // CMD_INPUT_DIGITAL2
    echo("00_n1\r"),       // CMD_INPUT_NETWORK
    row("00vI\r", ""),     // CMD_INPUT_STATUS
    row("00xS\r", ""),     // CMD_TERMINAL_LIST
    row("00vLE\r", ""),    // CMD_LAMP_TIME
    row("00Ep0\r", ""),    // CMD_ERROR_STATUS
    row("", ""),           // CMD_OVERTEXT: built per line
    row("$AK\r", ""),      // CMD_AUTH_KEY
    row("", ""),           // CMD_AUTH_CONFIRM: built from the key and password
    row("00xSTATE\r", ""), // CMD_XSTATE
    echo("00xSTATE0\r"),   // CMD_XSTATE0 .. CMD_XSTATE4 are never sent
    echo("00xSTATE1\r"),   echo("00xSTATE2\r"), echo("00xSTATE3\r"), echo("00xSTATE4\r"), row("", ""),
};

const char* commandText(int32_t cmdSet, int32_t kind)
{
    if (!validKind(kind) || (cmdSet != 0 && cmdSet != 1))
        return "";
    return CmdTable[kind].half[cmdSet].command;
}

const char* expectedReply(int32_t cmdSet, int32_t kind)
{
    if (!validKind(kind) || (cmdSet != 0 && cmdSet != 1))
        return "";
    return CmdTable[kind].half[cmdSet].reply;
}

void setDefaultTerminals(int32_t (&terminals)[BW_TERMINAL_CATEGORIES])
{
    // Starts at 1, so element 0 keeps whatever the caller held.
    for (int c = 1; c < BW_TERMINAL_CATEGORIES; ++c)
        terminals[c] = kDefaultTerminals[c];
}

void setDefaultTerminals(int32_t entryIndex)
{
    if (IssueEntry* entry = runEntry(entryIndex))
        setDefaultTerminals(entry->terminals);
}

bool terminalPresent(int32_t kind, const int32_t (&terminals)[BW_TERMINAL_CATEGORIES])
{
    struct Place {
        int category;
        int bit;
    };
    // Kinds 6 to 12 in order; category 4 belongs to no input command.
    constexpr std::array<Place, 7> places{{{1, 0}, {1, 1}, {2, 0}, {2, 1}, {3, 0}, {3, 1}, {5, 0}}};
    if (kind < CMD_INPUT_COMPUTER1 || kind > CMD_INPUT_NETWORK)
        return true;
    // Example: kind 8 (CMD_INPUT_VIDEO) gives places[2] = {2, 0}, bit 0 of terminals[2]; the
    // default mask 3 has it set.
    const Place p = places[kind - CMD_INPUT_COMPUTER1];
    return (static_cast<uint32_t>(terminals[p.category]) >> p.bit & 1u) != 0;
}

int32_t statusQueryKind(int32_t cmdSet, int32_t kind, int32_t* queryKind)
{
    if (cmdSet != 0)
        return -1;
    int32_t query;
    // Each group ends with its own status kind, so one range test covers it: kind 4 (CMD_MUTE_OFF)
    // falls in 3 to 5 and gets 5.
    if (kind >= CMD_POWER_OFF && kind <= CMD_POWER_STATUS)
        query = CMD_POWER_STATUS;
    else if (kind >= CMD_MUTE_ON && kind <= CMD_MUTE_STATUS)
        query = CMD_MUTE_STATUS;
    else if (kind >= CMD_INPUT_COMPUTER1 && kind <= CMD_INPUT_STATUS)
        query = CMD_INPUT_STATUS;
    else
        return -1;
    // queryKind may be null; the return value alone then tells whether a query exists.
    if (queryKind)
        *queryKind = query;
    return 0;
}

} // namespace beamwire
