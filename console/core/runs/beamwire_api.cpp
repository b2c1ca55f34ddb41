/*
 * Holds the console's single Beamwire export table and gives address text in the plain form the
 * library matches.
 */
#include "console/core/runs/beamwire_api.h"

#include "platform/ipv4_text.h"

namespace vanta {

BeamwireApi& beamwireApi()
{
    static BeamwireApi api;
    return api;
}

std::string libraryIpText(const std::string& text)
{
    // Text that plainIpv4Text does not admit goes to the library unchanged.
    return platform::plainIpv4Text(text).value_or(text);
}

} // namespace vanta
