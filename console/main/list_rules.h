// Rules of the projector list that need no widget: the texts of the cells, the
// colour pair of a row for every status, the group filter and the three orders
// of the console's own (Input Source, No., IP address). The main window applies
// them to ProjList; tests check them directly.
#pragma once

#include "console/core/colours.h"
#include "console/core/console_state.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vanta {

constexpr Colour kKeepBackground = -1; // changeListLineColor: leave the background entry

struct ColourPair {
    Colour text = kBlack;
    Colour background = kWhite;
    bool operator==(const ColourPair&) const = default;
};

// Name of input source v (0 COMPUTER 1 .. 6 NETWORK); empty outside 0..6.
std::string_view inputName(int v);

// Cell text of a rebuilt row: kind 2 power, 13 input, 5 mute.
std::string GetStateText(int kind, const ProjState& cur, const ProjState& prev);

// Lamp cell: "***" when empty, else 4 characters, "時間"/"hour", the last 2,
// "分"/"min".
std::string lampText(std::string_view lampTime, int langKind);

// Numeric value of the theft-check field; nullopt when it is not a number.
std::optional<long> numericValue(std::string_view text);

// The group filter: index 0 passes every line, any other index (also -1, no
// entry) passes lines whose group field equals the filter text exactly.
bool passesFilter(int filterIndex, std::string_view filterText, std::string_view group);

// Colour pair of a rebuilt row. failedCounts adds the command-failed step of
// the group filter's rebuild. lampWarning: any lamp-check group holds a
// warning for the row.
ColourPair rebuildColours(const ProjState& cur, bool theftOn, bool muteNotReady, bool lampWarning, bool failedCounts);

// Cell text that a status run writes (DispStateProjList): nullopt keeps the
// cell as it is; also nullopt for a kind that has no cell.
std::optional<std::string> stateCellText(int kind, const ProjState& cur, int langKind);

// Column a kind writes (6 power, 7 input, 8 mute, 9 lamp), or -1.
int stateCellColumn(int kind);

// Lamp-check group of a kind (0 power, 1 input, 2 mute, 3 lamp), or -1.
int lampGroupOfKind(int kind);

// Colour pair after a status run of this kind. lampWarnings holds, for each
// lamp-check group 0..3, whether the row has a warning there. theftOn: the
// row's theft mark is shown; white on red becomes grey on white without it.
ColourPair statusColours(int kind, const ProjState& cur, const std::array<bool, 4>& lampWarnings, bool muteNotReady,
                         bool theftOn);

// ---- Orders of the console's own ------------------------------------------

// Rank of an Input Source cell: 0 any other text, 1 COMPUTER 1 .. 7 NETWORK.
int inputRank(std::string_view cellText);

// The rows of the list in their current order, as far as the orders read them.
struct SortKey {
    std::string no;    // cell 2
    std::string ip;    // cell 5
    std::string input; // cell 7
};

enum class SortError { None, DuplicateIp, BadValue };

struct SortResult {
    SortError error = SortError::None;
    std::vector<int> order; // positions of the current rows, in their new order
};

// Stable: rows of one rank keep their order in both directions.
std::vector<int> inputOrder(const std::vector<SortKey>& rows, bool ascending);

// By the number in the No. cell; equal numbers keep their order and no row is
// dropped. A No. text that is not a number refuses the order.
SortResult noOrder(const std::vector<SortKey>& rows, bool ascending);

// Numeric address order. Refused when two IP texts are equal after trimming
// blanks; a text with fewer than three dots refuses it as a bad value. Equal
// values (leading zeros, 255.255.255.255, unreadable octets) keep their order.
SortResult ipOrder(const std::vector<SortKey>& rows, bool ascending);

std::string ReverseIpOctets(const std::string& ip); // throws std::invalid_argument
bool HikakuParam(int32_t a, int32_t b);
uint32_t ipSortValue(const std::string& ip); // throws std::invalid_argument

std::string trimBlanks(std::string_view text);

} // namespace vanta
