/*
 * Parses dotted decimal by hand, building the address octet by octet. The other two functions
 * compare or rewrite addresses through this parse.
 */
#include "platform/ipv4_text.h"

#include <arpa/inet.h>

#include <array>
#include <cstdint>

namespace platform {

std::optional<in_addr> parseIpv4Decimal(std::string_view text)
{
    std::uint32_t host = 0;
    std::size_t pos = 0;
    for (int octet = 0; octet < 4; ++octet) {
        if (octet > 0) {
            if (pos >= text.size() || text[pos] != '.')
                return std::nullopt;
            ++pos;
        }
        unsigned value = 0;
        const std::size_t start = pos;
        while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9') {
            value = value * 10 + static_cast<unsigned>(text[pos] - '0');
            // Checked after each digit, so a long run such as "0000300" fails at 300 and value
            // cannot overflow.
            if (value > 255)
                return std::nullopt;
            ++pos;
        }
        if (pos == start)
            return std::nullopt;
        host = host << 8 | value;
    }
    if (pos != text.size())
        return std::nullopt;
    in_addr address{};
    address.s_addr = htonl(host);
    return address;
}

std::optional<std::string> plainIpv4Text(std::string_view text)
{
    const std::optional<in_addr> address = parseIpv4Decimal(text);
    if (!address)
        return std::nullopt;
    std::array<char, INET_ADDRSTRLEN> plain{};
    if (::inet_ntop(AF_INET, &*address, plain.data(), plain.size()) == nullptr)
        return std::nullopt;
    return std::string(plain.data());
}

bool sameIpv4Address(std::string_view a, std::string_view b)
{
    const auto x = parseIpv4Decimal(a);
    const auto y = parseIpv4Decimal(b);
    if (x && y)
        return x->s_addr == y->s_addr;
    // When the texts are not both addresses they must match exactly, so "host" matches only
    // "host".
    return a == b;
}

} // namespace platform
