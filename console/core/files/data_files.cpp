#include "console/core/files/data_files.h"

#include "console/core/console_state.h"
#include "console/core/core_clock.h"
#include "console/core/files/csv.h"
#include "console/core/files/dropped_lines.h"
#include "console/core/files/settings.h"
#include "console/core/texts.h"
#include "console/core/ui/ui_services.h"
#include "platform/file_fields.h"

#include <algorithm>
#include <chrono>
#include <stdexcept>

namespace vanta {
namespace {

using namespace filefields;

// One line of the error message window: `count` projectors left `group`.
std::string clearedGroupMessage(const std::string& group, int count)
{
    const std::string n = std::to_string(count);
    const std::string file = kProjSettingFile;
    const std::string copy = file + ".bak";
    if (settings().LangKind == 0)
        return std::string(kScheSettingFile) + " にないグループ「" + group + "」から " + file + " のプロジェクター " +
               n + " 台を外しました。元のファイルを " + copy + " に退避しました。";
    return n + (count == 1 ? " projector of " : " projectors of ") + file + (count == 1 ? " was" : " were") +
           " taken out of the group \"" + group + "\", which " + kScheSettingFile +
           " does not hold; the file as it was is kept in " + copy + ".";
}

} // namespace

std::vector<std::string> ReadDataLines(const std::string& path, std::size_t maxLines)
{
    auto lines = ReadTextLines(path);
    if (!lines)
        throw std::runtime_error("unreadable");
    std::size_t used = 0;
    while (used < lines->size() && used < maxLines && !(*lines)[used].empty())
        ++used;
    lines->resize(used);
    return std::move(*lines);
}

std::string PadZero(std::string text, int length)
{
    while (static_cast<int>(text.size()) < length)
        text.insert(text.begin(), '0');
    return text;
}

int scheTimeValue(std::string_view text, int maxValue)
{
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t'))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    int value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
        value = std::min(value * 10 + (text[i] - '0'), maxValue + 1);
    if (negative)
        return 0;
    return std::min(value, maxValue);
}

std::int16_t scheFlagValue(std::string_view text)
{
    const auto value = parseSettingInt(text);
    return value && *value == 1 ? 1 : 0;
}

std::string scheTimeText(std::string_view hour, std::string_view minute)
{
    return PadZero(std::to_string(scheTimeValue(hour, kMaxScheHour)), 2) + ":" +
           PadZero(std::to_string(scheTimeValue(minute, kMaxScheMinute)), 2);
}

ScheReadResult ReadScheSetting()
{
    ScheReadResult result;
    if (!FileExists(kScheSettingFile))
        return result;
    auto& table = state().GroupScheTbl;
    try {
        const auto lines = ReadDataLines(kScheSettingFile, kTableRows);
        for (std::size_t n = 0; n < lines.size(); ++n) {
            const auto fields = SplitCsvLine(lines[n]);
            GroupScheInfo& group = table[n];
            result.groupNames.push_back(fields.at(kScheGroupName));
            group.Name = fields.at(kScheGroupName);
            for (std::size_t d = 0; d < kScheDays; ++d) {
                DayScheInfo& day = group.Day[d];
                const auto at = [&](std::size_t dayField) -> const std::string& {
                    return fields.at(scheField(d, dayField));
                };
                day.OnTime = scheTimeText(at(kScheOnHour), at(kScheOnMinute));
                day.EnableOn = scheFlagValue(at(kScheOnEnable));
                day.OffTime = scheTimeText(at(kScheOffHour), at(kScheOffMinute));
                day.EnableOff = scheFlagValue(at(kScheOffEnable));
            }
        }
    } catch (const std::exception&) {
        result.complete = false;
        showErrorMain();
    }
    return result;
}

bool ConvertProjCsv(bool* setAside)
{
    if (setAside)
        *setAside = false;
    if (!FileExists(kProjSettingFile))
        return false;
    try {
        std::vector<std::string> out;
        const std::vector<std::string> lines = ReadDataLines(kProjSettingFile, kMaxProjectors);
        for (const std::string& line : lines) {
            auto fields = SplitCsvLine(line);
            if (fields.size() >= kProjFields) {
                out.push_back(line);
                continue;
            }
            if (fields.size() < kProjFieldsOld)
                throw std::out_of_range("projector line");
            fields.push_back("1"); // the theft-check flag, on
            out.push_back(JoinCsvFields(fields));
        }
        if (!SetAsideDroppedLines(kProjSettingFile, lines.size(), setAside) || !ReplaceFileLines(kProjSettingFile, out))
            throw std::runtime_error("replace");
    } catch (const std::exception&) {
        showErrorMain();
        return false;
    }
    return true;
}

bool CheckProjGroup(const std::vector<std::string>& filterItems, bool copyKept)
{
    if (!FileExists(kProjSettingFile))
        return false;
    std::vector<std::string> out;
    std::size_t kept = 0;
    // The groups taken from projectors, in the order first met, and how many
    // projectors each lost.
    std::vector<std::pair<std::string, int>> cleared;
    try {
        const std::vector<std::string> lines = ReadDataLines(kProjSettingFile, kTableRows);
        kept = lines.size();
        for (const std::string& line : lines) {
            auto fields = SplitCsvLine(line);
            const std::string& group = fields.at(kProjGroup);
            bool known = false;
            for (const std::string& item : filterItems) {
                if (item == group) {
                    known = true;
                    break;
                }
            }
            if (known) {
                out.push_back(line);
                continue;
            }
            fields.at(kProjTheftFlag); // a line to rebuild must have all eight fields
            if (!group.empty()) {
                auto it = std::find_if(cleared.begin(), cleared.end(), [&](const auto& c) { return c.first == group; });
                if (it == cleared.end())
                    cleared.emplace_back(group, 1);
                else
                    ++it->second;
            }
            fields.resize(kProjFields);
            fields[kProjGroup].clear();
            out.push_back(JoinCsvFields(fields));
        }
    } catch (const std::exception&) {
        showErrorMain();
        return false;
    }
    // A group name goes from a projector only with the file as it was kept
    // beside it: the name may be all that is left of the projector's group
    // after a change of the group file that did not go through.
    bool copied = false;
    if (!SetAsideDroppedLines(kProjSettingFile, kept, &copied) ||
        (!cleared.empty() && !copied && !copyKept && !KeepFileBeside(kProjSettingFile)) ||
        !ReplaceFileLinesRetrying(kProjSettingFile, out, kScratchFile)) {
        showErrorMain();
        return false;
    }
    for (const auto& [group, count] : cleared)
        mainWindow().appendErrorWindowText(formatDateTime(clock().localNow()) + " " +
                                           clearedGroupMessage(group, count) + kCrLf);
    return true;
}

bool SaveProjPreData()
{
    if (!FileExists(kProjSettingFile))
        return false;
    std::vector<std::string> lines;
    try {
        lines = ReadDataLines(kProjSettingFile, kTableRows);
    } catch (const std::exception&) {
        // Nothing to describe the rows with: the last saved state is kept.
        showErrorMain();
        return false;
    }
    std::vector<std::string> out;
    bool ok = true;
    try {
        const auto& table = state().ProjInfoTbl;
        for (std::size_t n = 0; n < lines.size(); ++n) {
            const auto fields = SplitCsvLine(lines[n]);
            const ProjState& cur = table[n].cur;
            out.push_back(JoinCsvFields({fields.at(kProjMac), std::to_string(cur.lineColor), std::to_string(cur.power),
                                         std::to_string(cur.input), std::to_string(cur.mute), cur.lampTime,
                                         std::to_string(cur.lampState)}));
        }
    } catch (const std::exception&) {
        // The lines built before the damaged one are still saved.
        ok = false;
    }
    if (!ReplaceFileLinesRetrying(kProjPreDataFile, out, kProjPreDataScratch))
        ok = false;
    if (!ok)
        showErrorMain();
    return ok;
}

bool ReplaceFileLinesRetrying(const std::string& path, const std::vector<std::string>& lines,
                              const std::string& scratch, mode_t newFileMode)
{
    for (int attempt = 0;; ++attempt) {
        if (ReplaceFileLines(path, lines, scratch, newFileMode))
            return true;
        if (attempt == kReplaceRetries)
            return false;
        clock().sleepFor(std::chrono::milliseconds(kReplaceRetryPauseMs));
    }
}

} // namespace vanta
