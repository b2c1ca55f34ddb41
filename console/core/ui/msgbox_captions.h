// The button captions of the localized message box, and which buttons each
// style shows. The box itself is a widget (console/widgets/msgbox.h); the table and the
// rules live here so they can be checked without a window.
#pragma once

#include "console/core/ui/ui_services.h"

#include <array>
#include <string>
#include <vector>

namespace vanta {

// MsgBoxCaptionTbl: captions indexed by button id 1 (OK) to 7 (No); index 0
// is unused. An empty caption leaves the system's own.
std::array<std::string, 8>& MsgBoxCaptionTbl();

// Fills the table with the captions of the language (LangKind 0 Japanese,
// anything else English). Loaded once at start-up.
void SetMsgBoxCaptions(int language);

// Stores one caption. False, and nothing stored, for an id outside 1 to 7.
bool SetMsgBoxButtonText(int id, const std::string& caption);

// Back to the start-up state: every caption empty (tests).
void clearMsgBoxCaptions();

// Button ids of the style's button set, left to right. Sets 6 and 7 have no
// localized buttons and show a single OK.
std::vector<int> msgBoxButtonIds(int style);

// Index (into msgBoxButtonIds) of the default button: the first, or the
// second or third when the style asks for it (0x100, 0x200) and it exists.
int msgBoxDefaultIndex(int style);

// Id the box answers when the operator closes it without a button (Esc or
// the close box): Cancel where there is one, OK for an OK-only box; 0 when the
// box cannot be closed that way.
int msgBoxEscapeId(int style);

// Icon kind of the style's bits 4 to 6: 16, 32, 48 or 64; 0 for none.
int msgBoxIconKind(int style);

// Longest automatic closing time MsgBoxEx accepts, in seconds.
inline constexpr int kMsgBoxMaxTimeoutSeconds = 32;

} // namespace vanta
