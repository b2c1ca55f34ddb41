/*
 * Refills the watch's two tables from the CSV files and decides which projector rows are watched
 * and how their MAC is keyed. loadCsvFiles empties both tables first, so a missing or shorter file
 * leaves no rows from the previous cycle.
 */
#include "watch/watchpost/tables.h"

#include "platform/cp932_width.h"
#include "watch/common/csv_field.h"

namespace watchpost {

TableProblems loadCsvFiles(const std::filesystem::path& folder, WatchTables& tables)
{
    for (auto& row : tables.projSettingTable)
        row.fill(std::string());
    tables.mailSettingTable.fill(std::string());

    // Only the first line is asked for; a file without lines leaves the mail table empty.
    const auto mail = watch::readCsvRows(folder / kMailSettingFile, filefields::kMailFields, 1);
    if (!mail.rows.empty()) {
        for (std::size_t f = 0; f < filefields::kMailFields; ++f)
            tables.mailSettingTable[f] = mail.rows[0][f];
    }
    const auto projectors = watch::readCsvRows(folder / kProjSettingFile, filefields::kProjFields, kProjRows);
    // Rows beyond 200 are never copied, even if the reader returned more.
    for (std::size_t r = 0; r < projectors.rows.size() && r < kProjRows; ++r) {
        for (std::size_t f = 0; f < filefields::kProjFields; ++f)
            tables.projSettingTable[r][f] = projectors.rows[r][f];
    }
    TableProblems problems{mail.problem, projectors.problem};
    // A mail line the watch cannot read leaves it without server and
    // recipients: every alert mail would be lost without a word.
    if (mail.status == watch::CsvRows::Status::TooLong)
        problems.mail = kMailLineTooLong;
    return problems;
}

bool isWatched(const ProjRow& row)
{
    return row[filefields::kProjTheftFlag] == "1";
}

// pingCheckThread and purgeTheftTable both key entries by this cut, so a longer MAC field still
// matches its entry.
std::string macKey(const std::string& macField)
{
    return std::string(platform::cutToCp932Width(macField, 17));
}

} // namespace watchpost
