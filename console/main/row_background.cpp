/*
 * Reads and rewrites the row-background table for the main window's list. setRowBackground
 * snapshots each MAC's current colour, then rewrites the table so each entry sits at its row's
 * position. For example, macs {A, B} over entries [B red, A blue], with position 2 given green,
 * become [A blue, B green].
 */
#include "console/main/row_background.h"

#include "console/core/ui/line_colors.h"
#include "console/main/list_rules.h"

#include <algorithm>
#include <unordered_map>

namespace vanta {

Colour rowBackgroundFor(const std::string& mac, int rowCount)
{
    return lineBackground(mac, rowCount);
}

void markRowBackground(int position)
{
    writeLineColor(position, {}, kKeepLineColor);
}

void setRowBackground(const std::vector<std::string>& macs, int position, Colour colour)
{
    auto& tbl = LineColorTbl();
    // Rows past the table's size are neither read nor rewritten.
    const int n = std::min(static_cast<int>(macs.size()), static_cast<int>(tbl.size()));
    // What each MAC shows now: the first entry with its key decides.
    std::unordered_map<std::string, Colour> current;
    // Walking backwards lets the lowest entry with a key overwrite later ones, so the first entry
    // decides.
    for (int i = n - 1; i >= 0; --i) {
        const LineColorInfo& e = tbl[static_cast<std::size_t>(i)];
        current[e.key] = e.set ? e.colour : kWhite;
    }
    std::vector<Colour> colours(static_cast<std::size_t>(n), kWhite);
    for (int i = 0; i < n; ++i) {
        const auto it = current.find(macs[static_cast<std::size_t>(i)]);
        if (it != current.end())
            colours[static_cast<std::size_t>(i)] = it->second;
    }
    // A position outside 1 to n only rewrites the rows with their current colours.
    if (position >= 1 && position <= n)
        colours[static_cast<std::size_t>(position - 1)] = colour;
    for (int i = 0; i < n; ++i)
        writeLineColor(i + 1, macs[static_cast<std::size_t>(i)], colours[static_cast<std::size_t>(i)]);
}

} // namespace vanta
