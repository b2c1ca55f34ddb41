// The console's colour names. Colours are kept as 0x00BBGGRR values, as the
// state tables and the row-colour table store them, and converted only when
// painted.
#pragma once

#include <cstdint>

namespace vanta {

using Colour = std::int32_t;

inline constexpr Colour kBlack = 0x000000;
inline constexpr Colour kRed = 0x0000FF;
inline constexpr Colour kYellow = 0x00FFFF;
inline constexpr Colour kWhite = 0xFFFFFF;
inline constexpr Colour kGrey = 0x808080;
inline constexpr Colour kBlue = 0xFF0000;

struct Rgb {
    int r = 0;
    int g = 0;
    int b = 0;
    bool operator==(const Rgb&) const = default;
};

constexpr Rgb toRgb(Colour c)
{
    return {c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF};
}

} // namespace vanta
