// The library's static exchange blocks, shared by every part of Beamwire.
//
// The console reaches these blocks only through the copy exports (blocks.cpp);
// the dispatcher, the connection and the sequences work on them directly. During
// a run each worker writes only its own entry, lamp slot, Overtext result slot and
// password row, so the blocks carry no lock.
#pragma once

#include "beamwire.h"
#include "bw_seam.h"

#include <array>
#include <cstdint>

namespace beamwire {

// One Overtext line: up to 35 characters, always NUL-terminated.
using OvertextLine = std::array<char, BW_OVERTEXT_LINE_MAX + 1>;

// Overtext result slots: slot s belongs to the projector whose entry number is s + 1.
struct OvertextResultBlock {
    std::array<int32_t, BW_RESULT_SLOTS> number{};
    std::array<int32_t, BW_RESULT_SLOTS> result{};
};

struct Callbacks {
    CbStart start = nullptr;
    CbEnd end = nullptr;
    CbAskPassword askPassword = nullptr;
    CbAuthError authError = nullptr;
};

struct LibraryBlocks {
    XportInfo devices{};
    IssueList runList{};
    LampLifeStatus lamp{};
    std::array<OvertextLine, BW_OVERTEXT_LINES> overtextLines{};
    int32_t overtextLastLine = 0;
    OvertextResultBlock overtextResult{};
    std::array<PasswordData, BW_PASSWORD_ROWS> passwords{};
    Callbacks callbacks{};
};

// The one instance, zero at load.
BEAMWIRE_SEAM LibraryBlocks& blocks();

// Test seam: every block back to its load state (callbacks and hooks included).
BEAMWIRE_SEAM void resetBlocksForTesting();

// Row index one past the password table: "this projector has no row".
inline constexpr int32_t kNoPasswordRow = BW_PASSWORD_ROWS;

// Characters of a MAC text that take part in comparisons.
inline constexpr int kMacChars = 17;

// Bounds-checked access; nullptr for an index outside the block.
BEAMWIRE_SEAM IssueEntry* runEntry(int32_t entryIndex);
BEAMWIRE_SEAM XportEntry* device(int32_t deviceIndex);

// Password row of an entry: the first row whose mac equals, over its first 17
// characters, the mac of the device with the entry's index; kNoPasswordRow when
// no row holds it (or the entry index is outside the run list).
BEAMWIRE_SEAM int32_t passwordRowIndex(int32_t entryIndex);

// The row the entry's challenge and "PRV=ERRA" work on: the table row when there
// is one, else whatever the unlisted-password store keeps for the entry's MAC
// (nullptr when it keeps nothing). Never another projector's row.
BEAMWIRE_SEAM PasswordData* passwordRowFor(int32_t entryIndex);

// Passwords of projectors without a row. The console hands such a password over
// with getPasswordData(mac, password, 200); the dispatcher keeps it for the run,
// keyed by MAC. The dispatcher installs both functions; without them a row-200
// password is dropped and such a projector has no row.
struct UnlistedPasswordHooks {
    // Called by getPasswordData for row 200 with a row built like a table row
    // (mac and password copied and cut to their fields, authHash empty).
    void (*store)(const PasswordData& row) = nullptr;
    // Row kept for this MAC (17 characters compared), or nullptr.
    PasswordData* (*find)(const char* mac) = nullptr;
};
BEAMWIRE_SEAM void setUnlistedPasswordHooks(const UnlistedPasswordHooks& hooks);

} // namespace beamwire
