#include "console/main/row_background.h"

#include "console/main/list_rules.h"

#include <algorithm>
#include <array>
#include <unordered_map>

namespace mainwin {

namespace {

struct LineColorInfo {
    std::string key;
    bool set = false;
    std::int32_t colour = 0;
};

std::array<LineColorInfo, 201>& table()
{
    static std::array<LineColorInfo, 201> tbl{};
    return tbl;
}

int clampCount(int n)
{
    return std::clamp(n, 0, static_cast<int>(table().size()));
}

} // namespace

std::int32_t rowBackgroundFor(const std::string& mac, int rowCount)
{
    const auto& tbl = table();
    for (int i = 0; i < clampCount(rowCount); ++i) {
        if (tbl[static_cast<std::size_t>(i)].key == mac)
            return tbl[static_cast<std::size_t>(i)].set ? tbl[static_cast<std::size_t>(i)].colour
                                                        : kWhite;
    }
    return kWhite;
}

void markRowBackground(int position)
{
    if (position >= 1 && position <= static_cast<int>(table().size()))
        table()[static_cast<std::size_t>(position - 1)].set = true;
}

void setRowBackground(const std::vector<std::string>& macs, int position, std::int32_t colour)
{
    auto& tbl = table();
    const int n = clampCount(static_cast<int>(macs.size()));
    // What each MAC shows now: the first entry with its key decides.
    std::unordered_map<std::string, std::int32_t> current;
    for (int i = n - 1; i >= 0; --i) {
        const LineColorInfo& e = tbl[static_cast<std::size_t>(i)];
        current[e.key] = e.set ? e.colour : kWhite;
    }
    std::vector<std::int32_t> colours(static_cast<std::size_t>(n), kWhite);
    for (int i = 0; i < n; ++i) {
        const auto it = current.find(macs[static_cast<std::size_t>(i)]);
        if (it != current.end())
            colours[static_cast<std::size_t>(i)] = it->second;
    }
    if (position >= 1 && position <= n)
        colours[static_cast<std::size_t>(position - 1)] = colour;
    for (int i = 0; i < n; ++i) {
        LineColorInfo& e = tbl[static_cast<std::size_t>(i)];
        e.key = macs[static_cast<std::size_t>(i)];
        e.set = true;
        e.colour = colours[static_cast<std::size_t>(i)];
    }
}

} // namespace mainwin
