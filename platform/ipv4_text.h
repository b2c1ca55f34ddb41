// IPv4 address texts as the console's address check admits them.
#pragma once

#include <netinet/in.h>

#include <optional>
#include <string>
#include <string_view>

namespace platform {

// Four runs of decimal digits joined by single dots, each run at most 255.
// Leading zeros are decimal ("192.168.000.010" is host 10), as the console's
// check reads them; the classic converters would read them as octal and name
// another host. No blanks, signs or other characters. nullopt for anything else.
std::optional<in_addr> parseIpv4Decimal(std::string_view text);

// The same address written plainly ("192.168.0.10"), or nullopt.
std::optional<std::string> plainIpv4Text(std::string_view text);

// True when both texts are addresses of the same host ("10.0.0.010" and
// "10.0.0.10" are one), or, when either is no address, when they are the
// same text.
bool sameIpv4Address(std::string_view a, std::string_view b);

} // namespace platform
