/*
 * Builds, appends and rewrites the group lines of ScheSetting.csv. MakeScheFields turns an edited
 * week into the schedule fields, makeScheLine puts the quoted name in front, and addScheSetting or
 * replaceScheSetting passes the finished line to the data-file writers. replaceScheSetting picks
 * the lines to replace by name through scheLineName, which splits a line in full only within the
 * table rows.
 */
#include "console/core/files/sche_file.h"

#include "console/core/files/csv.h"

namespace vanta {

std::string twoDigits(int value)
{
    // A negative value becomes "00", and one of 100 or more keeps its last two digits: 7 gives
    // "07" and 123 gives "23".
    const int v = value < 0 ? 0 : value % 100;
    return {static_cast<char>('0' + v / 10), static_cast<char>('0' + v % 10)};
}

std::optional<int> MakeScheFields(const WeekScheEdit& week, std::string& fields)
{
    for (int d = 0; d < kWeekdays; ++d) {
        const DayScheEdit& day = week[static_cast<std::size_t>(d)];
        const std::string on = AddCsvQuote(twoDigits(day.HourOn)) + "," + AddCsvQuote(twoDigits(day.MinOn)) + "," +
                               AddCsvQuote(std::to_string(day.EnableOn));
        const std::string off = AddCsvQuote(twoDigits(day.HourOff)) + "," + AddCsvQuote(twoDigits(day.MinOff)) + "," +
                                AddCsvQuote(std::to_string(day.EnableOff));
        // The quoted texts are compared, so ON and OFF both enabled at 08:30 stop here and return
        // that day, leaving `fields` with the earlier days only.
        if (day.EnableOn == 1 && day.EnableOff == 1 && on == off)
            return d;
        fields += on + "," + off;
        if (d != kWeekdays - 1)
            fields += ",";
    }
    return std::nullopt;
}

std::string makeScheLine(const std::string& name, const std::string& fields)
{
    return AddCsvQuote(name) + "," + fields;
}

DataFileResult addScheSetting(const std::string& line)
{
    return appendDataLine(kScheSettingKind, line);
}

std::string scheLineName(std::string_view line, std::size_t row)
{
    // Past the table rows only field 0 is taken, however long the line.
    if (row >= static_cast<std::size_t>(kTableRows))
        return firstCsvField(line);
    return SplitCsvLine(line).at(filefields::kScheGroupName);
}

DataFileResult replaceScheSetting(const std::string& oldName, const std::string& line)
{
    return rewriteDataLines(kScheDataKind, [&](const std::string& read, std::size_t row) {
        return scheLineName(read, row) == oldName ? LineChange::replace(line) : LineChange::keep();
    });
}

} // namespace vanta
