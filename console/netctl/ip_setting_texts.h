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

} // namespace vanta
