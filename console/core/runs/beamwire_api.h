// The console reaches Beamwire only through this table of its exports. The
// start-up fills it from the library it loads with dlopen; tests fill it from
// the library they link, or put stand-ins into single entries.
#pragma once

#include "beamwire/beamwire.h"

#include <stdexcept>
#include <string>

namespace vanta {

// Every export of beamwire.h, once. The list is expanded into the members
// below, into the loader's dlsym calls and into the tests' filling from the
// linked library, so the three can never disagree.
#define VANTA_BEAMWIRE_EXPORTS(X)                                                                                      \
    X(setDataXportInfo)                                                                                                \
    X(getDataXportInfo)                                                                                                \
    X(setDataIssueList)                                                                                                \
    X(getDataIssueList)                                                                                                \
    X(setLampLifeStatus)                                                                                               \
    X(getLampLifeStatus)                                                                                               \
    X(setDataOvertextCmd)                                                                                              \
    X(getDataOvertextResult)                                                                                           \
    X(getPasswordData)                                                                                                 \
    X(setPasswordData)                                                                                                 \
    X(setCallBack)                                                                                                     \
    X(cmdSendRecv)                                                                                                     \
    X(cmdSend)                                                                                                         \
    X(cmdRecv)                                                                                                         \
    X(chkCmdPowerStateLX)                                                                                              \
    X(chkCmdMuteStateLX)                                                                                               \
    X(chkCmdInputStateLX)                                                                                              \
    X(chkCmdLampTimeLX)                                                                                                \
    X(chkCmdErrStateLX)                                                                                                \
    X(chkCmdLX)                                                                                                        \
    X(getRetryTime)                                                                                                    \
    X(loadFileData)                                                                                                    \
    X(GetIniData)                                                                                                      \
    X(setIniInfo)                                                                                                      \
    X(GetTimezoneStr)                                                                                                  \
    X(cngIpStrToInt)                                                                                                   \
    X(ToDec)                                                                                                           \
    X(sendF6)                                                                                                          \
    X(rcvResponse)                                                                                                     \
    X(searchProjector)                                                                                                 \
    X(sendFC)                                                                                                          \
    X(assignIP)                                                                                                        \
    X(getSubnetInfo)                                                                                                   \
    X(assignIPAll)                                                                                                     \
    X(rcvIpAddr)                                                                                                       \
    X(getIpAddrByMac)                                                                                                  \
    X(checkIpAddrByMac)                                                                                                \
    X(chkNewSystemProjector)                                                                                           \
    X(chkNewSystemProjectorAll)                                                                                        \
    X(getNewIpInfo)                                                                                                    \
    X(assignNewIpInfo)

struct BeamwireApi {
#define VANTA_BEAMWIRE_MEMBER(name) decltype(&::name) name = nullptr;
    VANTA_BEAMWIRE_EXPORTS(VANTA_BEAMWIRE_MEMBER)
#undef VANTA_BEAMWIRE_MEMBER
};

// The console's one table. Entries stay null until the library is loaded.
BeamwireApi& beamwireApi();

// The entry `fn` of the table, for a call that cannot go on without it: a
// null entry (library not loaded, or a build lacking the export) throws, so
// the caller's operation ends in its own failure path instead of a crash.
template <typename Fn> Fn& requireExport(Fn* const& fn)
{
    if (fn == nullptr)
        throw std::runtime_error("Beamwire export missing");
    return *fn;
}

// A projector's address text as the library is to get it: the plain form of
// an address the console's check admits ("10.77.0.002" is "10.77.0.2"), any
// other text as it is. The library tells a projector's kind by the text of
// the address its answer comes from, so a zero-padded text would never match;
// the projector window stores the same form, so file, list and library agree.
std::string libraryIpText(const std::string& text);

} // namespace vanta
