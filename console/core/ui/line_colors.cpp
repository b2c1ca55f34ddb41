#include "console/core/ui/line_colors.h"

#include <algorithm>

namespace vanta {

std::array<LineColorInfo, kTableRows>& LineColorTbl()
{
    static std::array<LineColorInfo, kTableRows> table{};
    return table;
}

void resetLineColorTbl()
{
    LineColorTbl().fill(LineColorInfo{});
}

void writeLineColor(int position, std::string_view key, Colour colour)
{
    if (position < 1 || position > kTableRows)
        return;
    LineColorInfo& entry = LineColorTbl()[static_cast<std::size_t>(position - 1)];
    entry.set = true;
    if (colour == kKeepLineColor)
        return;
    entry.key = std::string(key);
    entry.colour = colour;
}

Colour lineBackground(std::string_view mac, int rowCount)
{
    const auto& table = LineColorTbl();
    // Only entries of rows that exist are searched: a stale entry beyond
    // them (the filter now shows fewer rows) has no effect.
    const int n = std::clamp(rowCount, 0, kTableRows);
    for (int i = 0; i < n; ++i) {
        const LineColorInfo& entry = table[static_cast<std::size_t>(i)];
        if (entry.key == mac)
            return entry.set ? entry.colour : kWhite;
    }
    return kWhite;
}

} // namespace vanta
