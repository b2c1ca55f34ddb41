// Giving one projector a new address configuration: what the IP setting
// window reads when it opens, and the assignment its OK button runs, Auto
// (the projector obtains its address itself) or Manual (fixed address, mask
// and gateway), for a new-system projector or an XPort network module.
//
// The assignment looks the projector up by its MAC, sends the set-up, waits,
// looks it up again until it answers and puts the address it answers from
// into field 2 of its line of ProjSetting.csv, then lets the main list be
// rebuilt. In Manual mode only the typed address counts: the set-up's own
// result does not (a set-up that was taken may still report a failure), and
// a projector found anywhere else leaves the file as it was, with a message
// naming both addresses. No address that another projector's line holds is
// ever stored. Should the console end between the set-up and the look-up
// that settles it, the log says what was sent and what the file still holds.
//
// Addresses are compared as the numbers they name: "10.0.0.010" and
// "10.0.0.10" are one address.
#pragma once

#include <array>
#include <chrono>
#include <functional>
#include <optional>
#include <string>

namespace vanta {

// ---- Text rules

// The leading run of digits and "." of `text` (the library returns addresses
// in a padded buffer).
std::string GetIpDigits(const std::string& text);

// The class mask of an address text: first number below 128 "255.0.0.0",
// 128 to 191 "255.255.0.0", 192 and above "255.255.255.0"; nullopt when the
// text has no "." or its part before the first "." is not a whole number.
std::optional<std::string> defaultMask(const std::string& ip);

// The four pieces of a dotted text: before the first ".", between the first
// and second, between the second and third, everything after the third
// (missing pieces empty).
std::array<std::string, 4> splitOctets(const std::string& text);

// The digit an XPort module gets as third octet of 0.0.n.0 in Auto mode, from
// the states (0 clear, 1 ticked, 2 greyed) of "DHCP", "AUTO IP", "BOOTP".
std::string AutoIpCode(int dhcp, int autoIp, int bootp);

// True when the mask octets are not one run of one-bits from the left, as far
// as the octet order rules tell (the octet values themselves are checked by
// ChkIpAddress).
bool maskRuleBroken(int m1, int m2, int m3, int m4);

// ---- Waits and library calls kept off the window's thread (window_wait.h):
// the window paints and answers meanwhile, the operator's input waits. Both
// end the procedure quietly when the console's end cuts them short.
void ipSetupPause(std::chrono::milliseconds duration);
void ipSetupCall(const std::function<void()>& call);

inline constexpr std::chrono::milliseconds kAutoVerifyWait{10000};
inline constexpr std::chrono::milliseconds kManualSetupWait{7000};
inline constexpr std::chrono::milliseconds kManualVerifyWait{3000};
inline constexpr int kVerifyAttempts = 3;

// ---- The window's load

struct IpSettingLoad {
    std::string OrgIpAddr;
    std::string OrgSubnet = "0.0.0.0";
    std::string OrgGateway = "0.0.0.0";
    int IsNewSystem = 0;
    // What the boxes show.
    std::string txtIpAddr;
    std::string txtSubnet;
    std::string txtGateway;
    int mode = 1; // 0 Auto, 1 Manual
    // Auto mode of a new-system projector: the "DHCP" box's state; otherwise
    // the box keeps its initial state.
    std::optional<bool> dhcpTicked;
};

// Probes the projector at `ip` (the list's address) and reads its
// configuration. A projector that answers nothing gives Manual mode with the
// list's address, its class mask and gateway "0.0.0.0".
IpSettingLoad loadIpSetting(const std::string& ip);

// ---- The assignment

struct IpAssignInput {
    std::string mac; // the selected row's MAC text
    std::string OrgIpAddr;
    std::string OrgSubnet;
    std::string OrgGateway;
    int IsNewSystem = 0;
    bool autoMode = false;
    std::array<int, 3> chkAuto{1, 2, 0}; // "DHCP", "AUTO IP", "BOOTP"
    std::string ipAddr;
    std::string subnet;
    std::string gateway;
};

enum class IpFocus { None, IpAddr, Subnet, Gateway };

struct IpAssignOutcome {
    bool closeWindow = false;
    IpFocus focus = IpFocus::None;
    bool saved = false; // field 2 of the projector's lines was rewritten
};

// The OK button's procedure; does nothing while the console is busy.
// `rebuildList` rebuilds the main list from the file (CmbGroup_Click); it
// runs with the console idle, after a saved change.
IpAssignOutcome runIpAssign(const IpAssignInput& input, const std::function<void()>& rebuildList);

} // namespace vanta
