/*
 * Looks up, allocates and frees theft entries, keyed by the MAC key from macKey; the watch calls
 * each of them with theftLock held.
 */
#include "watch/watchpost/theft_table.h"

namespace watchpost {

int TheftTable::findTheftEntry(const std::string& mac) const
{
    // A free entry has an empty MAC, so an empty key would find it; -1 prevents that.
    if (mac.empty())
        return -1;
    // All 4096 rows are searched, not only the lowest 200.
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (rows[i].mac == mac)
            return static_cast<int>(i);
    }
    return -1;
}

int TheftTable::findFreeTheftEntry() const
{
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (!rows[i].inUse())
            return static_cast<int>(i);
    }
    return -1;
}

void TheftTable::freeEntry(const std::string& mac)
{
    // Every matching entry among the scanned rows is freed, not only the first.
    for (std::size_t i = 0; i < kTheftScanRows; ++i) {
        if (rows[i].inUse() && rows[i].mac == mac)
            rows[i].clear();
    }
}

void TheftTable::purgeTheftTable(const WatchTables& tables)
{
    for (auto& entry : rows) {
        if (!entry.inUse())
            continue;
        bool watched = false;
        for (const auto& row : tables.projSettingTable) {
            // An entry stays only if some row with theft check "1" has the same MAC key; a row
            // whose check was turned off frees its entry here.
            if (isWatched(row) && macKey(row[filefields::kProjMac]) == entry.mac) {
                watched = true;
                break;
            }
        }
        if (!watched)
            entry.clear();
    }
}

} // namespace watchpost
