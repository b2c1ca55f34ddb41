// The theft table: one entry per watched projector that stopped answering.
// Workers and the dispatcher share it under theftLock.
#pragma once

#include "watch/watchpost/tables.h"

#include <array>
#include <mutex>
#include <string>

namespace watchpost {

struct TheftEntry {
    std::string mac; // empty: the entry is free
    std::string name;
    int mailed = 0;   // 1 once the alert-mail step of this absence is done
    int reported = 0; // 1 once the entry stands in a list file

    bool inUse() const { return !mac.empty(); }
    void clear() { *this = TheftEntry{}; }
};

inline constexpr std::size_t kTheftRows = 4096;
// Entries in use always lie in the lowest rows: at most one per projector row
// and the lowest free row is taken first.
inline constexpr std::size_t kTheftScanRows = 200;

class TheftTable {
public:
    // Index of the entry for `mac` (exact), or -1.
    int findTheftEntry(const std::string& mac) const;
    // Index of the lowest free entry, or -1.
    int findFreeTheftEntry() const;
    // Frees the entry of `mac` among rows 0..199, if any.
    void freeEntry(const std::string& mac);
    // Frees every entry whose projector is no longer watched.
    void purgeTheftTable(const WatchTables& tables);

    std::mutex theftLock;
    std::array<TheftEntry, kTheftRows> rows;
};

} // namespace watchpost
