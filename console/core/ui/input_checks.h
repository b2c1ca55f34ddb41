// Checks of the values the operator types into the settings dialogs. Each
// Chk* applies its rules in order; at the first rule that fails it shows that
// rule's message box (title "Settings" unless stated) and returns true
// (invalid). A valid text gives false without a message.
#pragma once

#include <string>
#include <string_view>

namespace vanta {

// Kinds of ChkIpAddress.
enum IpCheckKind : int { IP_KIND_ADDRESS = 0, IP_KIND_SUBNET = 1, IP_KIND_GATEWAY = 2 };

bool ChkGroupName(const std::string& name);
bool ChkProjectorName(const std::string& name);
bool ChkMacAddress(const std::string& mac);
bool ChkIpAddress(const std::string& address, int kind, bool rangeFlag);
// The projector window does not call it: its password box is hidden and
// holds only the stored field, which the operator cannot type into.
bool ChkPassword(const std::string& password);
bool ChkMailAddress(const std::string& address);
bool ChkMailServer(const std::string& server);

// The mail server text as it is mailed to and stored: a dotted address with
// leading zeros ("192.168.000.010") in its plain decimal form, so the test
// mail, the stored file and the theft watch all name the same host (the
// system's resolver would read such octets as octal); trailing blanks go with
// it. Any other text stays as typed. ChkMailServer compares this form with
// the projectors' addresses.
std::string plainMailServerText(const std::string& typed);

// Every character is printable ASCII other than \ ^ ` ~ (empty passes).
bool ChkValidChar(std::string_view text);
// Not empty and only "0" to "9".
bool IsNumString(std::string_view text);
// At least one character of the on-screen message set.
bool HasAllowedChar(std::string_view text);

// Half-width: as many CP932 bytes as characters (every double-byte character
// fails; half-width katakana passes; a text CP932 cannot carry fails).
bool isHalfWidth(std::string_view text);
// Holds a half-width katakana letter U+FF71 to U+FF9D.
bool hasHalfWidthKatakana(std::string_view text);
// Number of characters (code points) of a UTF-8 text.
std::size_t charCount(std::string_view text);

} // namespace vanta
