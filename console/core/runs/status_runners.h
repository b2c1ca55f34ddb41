// The status runners: every command the console sends to projectors and every
// status query goes through one of them. A runner hands the prepared run list
// to Beamwire, runs the command over all its projectors in one synchronous
// call, reads the outcomes back, stores them in ProjInfoTbl through the result
// rule of its status group, reports new failures to the log and the error
// message window, and redraws each projector's row.
//
// Callers prepare the run list (count, numbers, device indices, mode) and the
// device list, hand the device list to the library and hold OperateEnable
// cleared; the runners do not look at it.
#pragma once

#include <cstdint>
#include <string>

namespace vanta {

// Power off (0), power on (1) or power status (2).
void ReloadPower(std::int16_t kind);
// Select an input (6 COMPUTER 1 .. 12 NETWORK) or input status (13).
void ReloadInput(std::int16_t kind);
// AV mute on (3), off (4) or mute status (5).
void ReloadMute(std::int16_t kind);
// Lamp time (15).
void ReloadLamp();

// The one place where the console starts a command run in the library.
std::int32_t RunCmdSendRecv(std::int16_t cmdSet, std::int16_t kind);

// After a send or receive error: does the projector still answer a ping?
// Returns -13 (no answer) or -11, and reports the outcome when it differs
// from `state`, the state before this run. With SettingMode 1 nothing is
// pinged and the outcome is -11, reported as "no connection".
std::int16_t ChkConnectState(std::int16_t cmdKind, std::int16_t state, const std::string& ipText, std::int32_t row);

} // namespace vanta
