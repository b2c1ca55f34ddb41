// The projector command table and the small lookups built on the command numbers.
//
// Every command the library sends comes from CmdTable and every reply is judged by
// chkCmdLX (exported in beamwire.h). Half 0 of each row is the one in use; half 1
// is empty throughout (cmdSet 1 sends an empty command and checks nothing).
#pragma once

#include "beamwire.h"
#include "bw_seam.h"

#include <array>
#include <cstddef>
#include <cstdint>

namespace beamwire {

struct CmdTableHalf {
    char command[BW_CMD_FIELD];
    char reply[BW_CMD_FIELD]; // expected reply; empty where the reply is decoded instead
};

struct CmdTableRow {
    CmdTableHalf half[2];
};

using CommandTable = std::array<CmdTableRow, BW_CMD_ROWS>;

BEAMWIRE_SEAM extern const CommandTable CmdTable;

// Command text and expected reply of a kind's row, half cmdSet; the empty text
// for a kind or half outside the table.
BEAMWIRE_SEAM const char* commandText(int32_t cmdSet, int32_t kind);
BEAMWIRE_SEAM const char* expectedReply(int32_t cmdSet, int32_t kind);

// Whether `kind` asks the projector for something to report rather than
// telling it to do something. The receive waits for a query's reply as long as
// the caller allows (but at least its shortest wait); a command that sets a
// state, an Overtext line and the two steps of the password challenge get only
// the shortest wait.
constexpr bool isQuery(int32_t kind)
{
    switch (kind) {
    case CMD_POWER_STATUS:
    case CMD_MUTE_STATUS:
    case CMD_INPUT_STATUS:
    case CMD_TERMINAL_LIST:
    case CMD_LAMP_TIME:
    case CMD_ERROR_STATUS:
    case CMD_XSTATE:
    case CMD_XSTATE0: // the readiness answers are never sent, but wait as their query does
    case CMD_XSTATE1:
    case CMD_XSTATE2:
    case CMD_XSTATE3:
    case CMD_XSTATE4: return true;
    case CMD_POWER_OFF:
    case CMD_POWER_ON:
    case CMD_MUTE_ON:
    case CMD_MUTE_OFF:
    case CMD_INPUT_COMPUTER1:
    case CMD_INPUT_COMPUTER2:
    case CMD_INPUT_VIDEO:
    case CMD_INPUT_SVIDEO:
    case CMD_INPUT_DIGITAL1:
    case CMD_INPUT_DIGITAL2:
    case CMD_INPUT_NETWORK:
    case CMD_OVERTEXT:
    case CMD_AUTH_KEY:
    case CMD_AUTH_CONFIRM: return false;
    // A number no kind has: the spare row and anything past the table wait as
    // a query does; a number below 0 does not.
    default: return kind >= 0;
    }
}

// Terminal masks used whenever the terminal list cannot be read: with them every
// input command is allowed. Element 0 is left as it is.
inline constexpr std::array<int32_t, BW_TERMINAL_CATEGORIES> kDefaultTerminals{0, 3, 3, 3, 0, 1};

BEAMWIRE_SEAM void setDefaultTerminals(int32_t (&terminals)[BW_TERMINAL_CATEGORIES]);
// Same for run-list entry entryIndex; an index outside the run list does nothing.
BEAMWIRE_SEAM void setDefaultTerminals(int32_t entryIndex);

// Whether the terminal an input command (kinds 6 to 12) switches to is present
// in the masks. Kinds that switch to no terminal are always allowed.
BEAMWIRE_SEAM bool terminalPresent(int32_t kind, const int32_t (&terminals)[BW_TERMINAL_CATEGORIES]);

// Status query that reads back what a command sets: power 0-2 -> 2, mute 3-5 -> 5,
// input 6-13 -> 13; result 0. Only for cmdSet 0; anything else -1, queryKind untouched.
BEAMWIRE_SEAM int32_t statusQueryKind(int32_t cmdSet, int32_t kind, int32_t* queryKind);

// Terminal-list reply decoder (kind 14): fills all six masks (defaults on a bad
// reply). 0, or -1 on a bad reply.
BEAMWIRE_SEAM int32_t decodeTerminalList(const char* reply, int32_t (&terminals)[BW_TERMINAL_CATEGORIES]);

// chkCmdLX over a received buffer whose first `length` bytes are the reply. The
// lamp time is read by position from those bytes, so NUL padding in front of
// the hours does not hide them; everything else reads the reply as a text.
BEAMWIRE_SEAM int32_t judgeReply(int32_t kind, const char* expected, const char* reply, size_t length, char* answer,
                                 int32_t entryIndex, int32_t* refusal, int32_t lineIndex);

// Whether the first `length` bytes received so far are only the beginning of a
// reply still on its way, so the receive reads on before anything is judged:
// true for a password confirmation reply that is a proper beginning of the
// acceptance ("$", "$A", "$AF"). Every other reply of every kind is judged as
// it came.
BEAMWIRE_SEAM bool replyUnfinished(int32_t kind, const char* reply, size_t length);

} // namespace beamwire
