// The log file (at most 1000 lines; a full log replaces
// its oldest line) and the error message window: every per-projector failure
// goes to both.
#pragma once

#include "console/core/files/csv.h" // kLogFile

#include <cstdint>
#include <string>

namespace vanta {

inline constexpr int kLogMaxLines = 1000;

// Kinds of result message.
enum ResultMsgKind : std::int16_t {
    RMSG_NO_CONNECTION = 0,
    RMSG_FAILED = 1,
    RMSG_NOT_READY = 2,
    RMSG_TOO_MANY = 3,
    RMSG_OVERTEXT_FAILED = 4,
    RMSG_OVERTEXT_OLD = 5,
    RMSG_LAMP_WARNING = -14,
};

// Message text of a kind in the language (empty for an unknown kind).
std::string resultMsgText(int msgKind, int langKind);

// Bracketed command text ("[Power ON]"); commands without a text leave
// `text` as it was.
void GetCmdText(int cmdKind, std::string& text);

// One message line: date and time, projector, command, message.
void MakeLogMessage(int cmdKind, const std::string& name, int msgKind, std::string& line);

// Fields 0 and 1 of line `row` of ./ProjSetting.csv: false when found.
bool GetProjNameMac(std::int32_t row, std::string& name, std::string& mac);

// 1-based number of the log line the next line goes to (0: no log yet).
void GetLogReplaceLine(int& lineNo);

// Adds a line to the log (appended, or replacing the oldest line when full).
void WriteLog(const std::string& line);

// An event about the projector of `row`: log line and window line.
void AddErrorMessage(int msgKind, int cmdKind, std::int32_t row);
// An event about no projector.
void AddErrorMessageNoProj(int msgKind);

// A line of the console's own in the error message window, not logged (a
// file the start-up changed, a note it found): the date and time now, a
// blank, `text`, CR LF.
void appendStampedErrorLine(const std::string& text);

} // namespace vanta
