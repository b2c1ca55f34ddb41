// The captions of the IP setting window. SetCaptionJp and SetCaptionEn show
// one set; the mode options, the check boxes of the automatic methods and the
// labels of the manual boxes are fixed English texts in both languages. Kept
// here, away from the widgets, tests can read them without a window.
#pragma once

#include <array>
#include <string_view>

namespace vanta {

// optIpMode(0) and optIpMode(1).
inline constexpr std::array<std::string_view, 2> kIpModeCaptions{"Auto", "Manual"};
// chkAuto(0) to chkAuto(2).
inline constexpr std::array<std::string_view, 3> kAutoCaptions{"DHCP", "AUTO IP", "BOOTP"};
// The labels of TxtIpAddr, TxtSubnet and TxtGateway.
inline constexpr std::array<std::string_view, 3> kManualLabels{"IP Address", "Subnet Mask", "Default Gateway"};

struct IpSettingTexts {
    std::string_view windowTitle;
    std::string_view btnSet;
    std::string_view btnCansel;
};

// The caption set of a language: 0 Japanese, any other value English.
const IpSettingTexts& ipSettingTexts(int langKind);

// The messages of the address set-up the window runs. Those that name an
// address are followed by it.
struct IpAssignTexts {
    std::string_view notFound;
    std::string_view inUse;
    std::string_view badMask;
    // A set-up the projector did not take, and a change the file could not
    // keep: the operator must know either way.
    std::string_view setupFailed;
    std::string_view notSaved;
    // The verification found the projector, but not where it was told to be;
    // and an address another projector's line holds, which the file may not
    // hold twice. Either way the file stays as it was, and the operator learns
    // where the projector answers.
    std::string_view elsewhere;
    std::string_view entered;
    std::string_view detected;
    std::string_view registered;
    // The line after notFound while the look-up by MAC could not read the
    // detection ranges: "{head}" and "{advice}" say what stands there and
    // what to do (devRangeNotReadText, console/core/files/dev_range_setting.h).
    std::string_view rangesNotRead;
};

// The message set of a language: 0 Japanese, any other value English.
const IpAssignTexts& ipAssignTexts(int langKind);

} // namespace vanta
