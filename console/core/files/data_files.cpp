#include "console/core/files/data_files.h"

#include "console/core/console_state.h"
#include "console/core/files/csv.h"
#include "console/core/files/dropped_lines.h"
#include "console/core/files/file_entries.h"
#include "console/core/files/proj_file.h"
#include "console/core/files/sche_file.h"
#include "console/core/files/settings.h"
#include "console/core/runs/error_log.h"
#include "console/core/texts.h"
#include "console/core/ui/ui_services.h"
#include "platform/file_fields.h"

#include <algorithm>
#include <optional>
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

std::string copyNotWrittenMessage(const std::string& file, int lang)
{
    const std::string copy = besideCopyName(file);
    if (const EntryKind kind = entryKind(copy); inTheWay(kind)) {
        const std::string head = entryInTheWayHead(copy, kind, lang);
        const std::string advice = entryInTheWayAdvice(copy, kind, lang);
        if (lang == 0)
            return head + "、" + file + " の元のファイルを退避できず、" + file + " は変更していません。" + advice;
        return head + ": " + file + " cannot be kept there as it was, so it was left unchanged. " + advice;
    }
    // The copy is written under a scratch name first: a folder there (which
    // the write never removes) stops it just the same.
    const std::string scratch = besideCopyScratchName(file);
    if (const EntryKind kind = entryKind(scratch); inTheWay(kind)) {
        const std::string head = entryInTheWayHead(scratch, kind, lang);
        const std::string advice = entryInTheWayAdvice(scratch, kind, lang);
        if (lang == 0)
            return head + "、" + file + " の元のファイルを " + copy + " に退避できず、" + file +
                   " は変更していません。" + advice;
        return head + ": " + file + " cannot be kept as it was in " + copy + ", so it was left unchanged. " + advice;
    }
    // Nothing stands in the way: the folder refused the write.
    if (lang == 0)
        return file + " の元のファイルを " + copy + " に退避できなかったため、" + file +
               " は変更していません。プログラムのフォルダーにファイルを書き込めるか確認してください。";
    return file + " could not be kept as it was in " + copy +
           ", so it was left unchanged. Check that files can be written in the program folder.";
}

namespace {

// What a step that could not read a data file at all left undone ("{head}"
// and "{advice}" are the words on what stands under the file's name).
constexpr const char* kProjNotReadJp =
    "{head}、プロジェクターを読み込めませんでした。このファイルには何も書き込んでいません。{advice}";
constexpr const char* kProjNotReadEn = "{head}: no projector was read from it, and nothing was written to it. {advice}";
constexpr const char* kScheNotReadJp =
    "{head}、グループを読み込めませんでした。プロジェクターはグループから外していません。{advice}";
constexpr const char* kScheNotReadEn =
    "{head}: no group was read from it, and no projector was taken out of its group. {advice}";

// The box of a step that could not read `file` at all (`text`, one of the
// texts above): what stands under its name, what was left undone and what to
// do. A regular file that would not be read is one that cannot be read.
std::string notReadMessage(const std::string& file, const char* textJp, const char* textEn)
{
    const int lang = settings().LangKind;
    EntryKind kind = entryKind(file);
    if (!inTheWay(kind))
        kind = EntryKind::Unreadable;
    return fillIn(pickLang(lang, textJp, textEn), {{"{head}", entryInTheWayHead(file, kind, lang)},
                                                   {"{advice}", entryInTheWayAdvice(file, kind, lang)}});
}

// The copy messages shown while a CopyMessageOnce lives; nullptr when none
// does.
std::vector<std::string>*& copyMessagesShown()
{
    static std::vector<std::string>* shown = nullptr;
    return shown;
}

// Shows `message`, titled with the product name, unless a CopyMessageOnce
// lives that has shown it already.
void showOnce(const std::string& message)
{
    if (std::vector<std::string>* shown = copyMessagesShown()) {
        if (std::find(shown->begin(), shown->end(), message) != shown->end())
            return;
        shown->push_back(message);
    }
    showMessageBox(message, kMbOk, kAppTitle);
}

} // namespace

CopyMessageOnce::CopyMessageOnce()
{
    if (!copyMessagesShown())
        copyMessagesShown() = &shown_;
}

CopyMessageOnce::~CopyMessageOnce()
{
    if (copyMessagesShown() == &shown_)
        copyMessagesShown() = nullptr;
}

void showStartOrSearchRewriteFailure(const DataFileResult& result)
{
    switch (result.why) {
    case DataFileWhy::Unreadable: showOnce(notReadMessage(kProjSettingFile, kProjNotReadJp, kProjNotReadEn)); break;
    case DataFileWhy::CopyNotWritten: showOnce(copyNotWrittenMessage(kProjSettingFile, settings().LangKind)); break;
    default: showErrorMain(); break;
    }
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

namespace {

// The error window's line on the lines of ScheSetting.csv no slot takes.
constexpr const char* kUnusedScheLinesJp =
    "{file} の次の行は使用しません: {lines}。グループは 201 まで、同じ名前は最初の 1 行だけを使用するため、これらの行の"
    "グループは一覧に表示されず、スケジュールも実行されません。これらの行にしかないグループ名を持つプロジェクターは、"
    "その名前を保持したまま、グループなしとして表示されます。";
constexpr const char* kUnusedScheLinesEn =
    "Lines of {file} not used: {lines}. The console holds up to 201 groups, each name once: these lines are in no "
    "group list and never scheduled, and a projector that names a group only such a line holds keeps the name but is "
    "shown in no group.";

// "201, 203-205": the line numbers `lines` (from 1, ascending) with runs
// written as ranges.
std::string lineRanges(const std::vector<std::size_t>& lines)
{
    std::string text;
    for (std::size_t i = 0; i < lines.size();) {
        std::size_t j = i;
        while (j + 1 < lines.size() && lines[j + 1] == lines[j] + 1)
            ++j;
        text += (text.empty() ? "" : ", ") + std::to_string(lines[i]);
        if (j > i)
            text += "-" + std::to_string(lines[j]);
        i = j + 1;
    }
    return text;
}

// Fills the days of `group` from the fields of its line, Sunday first, each
// value once the fields it is made of are read: false at the first field the
// line lacks (a damaged line), the values before it kept.
bool readScheDays(GroupScheInfo& group, const std::vector<std::string>& fields)
{
    for (std::size_t d = 0; d < kScheDays; ++d) {
        DayScheInfo& day = group.Day[d];
        const auto has = [&](std::size_t dayField) { return scheField(d, dayField) < fields.size(); };
        const auto at = [&](std::size_t dayField) -> const std::string& { return fields[scheField(d, dayField)]; };
        if (!has(kScheOnMinute))
            return false;
        day.OnTime = scheTimeText(at(kScheOnHour), at(kScheOnMinute));
        if (!has(kScheOnEnable))
            return false;
        day.EnableOn = scheFlagValue(at(kScheOnEnable));
        if (!has(kScheOffMinute))
            return false;
        day.OffTime = scheTimeText(at(kScheOffHour), at(kScheOffMinute));
        if (!has(kScheOffEnable))
            return false;
        day.EnableOff = scheFlagValue(at(kScheOffEnable));
    }
    return true;
}

// Reads the data `lines` of ScheSetting.csv into GroupScheTbl, the names into
// `result`, and the line numbers (from 1) no slot takes into `unused`: false
// at the first damaged line of the table's rows (too long to read, or too few
// fields for a slot), the lines before it read. Such a line with a name
// takes its slot with the values read before the first field it lacks.
bool readScheLines(const std::vector<std::string>& lines, ScheReadResult& result, std::vector<std::size_t>& unused)
{
    auto& table = state().GroupScheTbl;
    std::size_t slot = 0;
    for (std::size_t n = 0; n < lines.size(); ++n) {
        if (n >= table.size()) {
            // Only its name is used, by the group check.
            unused.push_back(n + 1);
            result.namesBeyondTable.push_back(scheLineName(lines[n], n));
            continue;
        }
        const std::optional<std::vector<std::string>> fields = fieldsOf(lines[n]);
        if (!fields || fields->size() <= kScheGroupName)
            return false;
        const std::string& name = (*fields)[kScheGroupName];
        if (std::find(result.groupNames.begin(), result.groupNames.end(), name) != result.groupNames.end()) {
            unused.push_back(n + 1);
            continue;
        }
        GroupScheInfo& group = table[slot++];
        result.groupNames.push_back(name);
        group.Name = name;
        if (!readScheDays(group, *fields))
            return false;
    }
    return true;
}

} // namespace

ScheReadResult ReadScheSetting()
{
    ScheReadResult result;
    const DataLines read = readDataLines(kScheDataKind);
    if (read.status == DataFileStatus::Missing)
        return result;
    if (!read.ok()) {
        // Something stands under the name that cannot be read: no group is
        // known, so none may be taken from a projector.
        result.complete = false;
        showOnce(notReadMessage(kScheSettingFile, kScheNotReadJp, kScheNotReadEn));
        return result;
    }
    // Lines no slot takes: a name an earlier line holds (the schedule and a
    // save would serve only one of the two), and those past the table's
    // rows.
    std::vector<std::size_t> unused;
    if (!readScheLines(read.lines, result, unused)) {
        result.complete = false;
        showErrorMain();
    }
    if (!unused.empty())
        appendStampedErrorLine(fillIn(pickLang(settings().LangKind, kUnusedScheLinesJp, kUnusedScheLinesEn),
                                      {{"{file}", kScheSettingFile}, {"{lines}", lineRanges(unused)}}));
    return result;
}

bool ConvertProjCsv(bool* setAside)
{
    const DataFileResult result =
        rewriteDataFile(kProjUpgradeKind, [](const std::vector<std::string>& fields, const std::string&) {
            if (fields.size() >= kProjFields)
                return LineChange::keep();
            if (fields.size() < kProjFieldsOld)
                throw std::out_of_range("projector line");
            std::vector<std::string> line = fields;
            completeOlderProjFields(line);
            return LineChange::replace(joinCsvFields(line));
        });
    if (setAside)
        *setAside = result.keptCopy;
    if (result.status == DataFileStatus::Missing)
        return false;
    if (!result.ok()) {
        showStartOrSearchRewriteFailure(result);
        return false;
    }
    return true;
}

bool CheckProjGroup(const std::vector<std::string>& filterItems, bool copyKept)
{
    // The groups taken from projectors, in the order first met, and how many
    // projectors each lost.
    std::vector<std::pair<std::string, int>> cleared;
    const DataFileResult result =
        rewriteDataFile(kProjTableKind, [&](const std::vector<std::string>& fields, const std::string&) {
            const std::string& group = fields.at(kProjGroup);
            if (std::find(filterItems.begin(), filterItems.end(), group) != filterItems.end())
                return LineChange::keep();
            fields.at(kProjTheftFlag); // a line to rebuild must have all eight fields
            std::vector<std::string> line(fields.begin(), fields.begin() + kProjFields);
            line[kProjGroup].clear();
            if (group.empty())
                return LineChange::replace(joinCsvFields(line));
            auto it = std::find_if(cleared.begin(), cleared.end(), [&](const auto& c) { return c.first == group; });
            if (it == cleared.end())
                cleared.emplace_back(group, 1);
            else
                ++it->second;
            // A group name goes from a projector only with the file as it was
            // kept beside it: the name may be all that is left of the
            // projector's group after a change of the group file that did not
            // go through. The copy the upgrade made at this start holds it
            // already.
            return LineChange::replace(joinCsvFields(line), !copyKept);
        });
    if (result.status == DataFileStatus::Missing)
        return false;
    if (!result.ok()) {
        showStartOrSearchRewriteFailure(result);
        return false;
    }
    for (const auto& [group, count] : cleared)
        appendStampedErrorLine(clearedGroupMessage(group, count));
    return true;
}

bool SaveProjPreData()
{
    const DataLines read = readDataLines(kProjTableKind);
    if (read.status == DataFileStatus::Missing)
        return false;
    if (!read.ok()) {
        // Nothing to describe the rows with: the last saved state is kept.
        showErrorMain();
        return false;
    }
    const std::vector<std::string>& lines = read.lines;
    std::vector<std::string> out;
    bool ok = true;
    try {
        const auto& table = state().ProjInfoTbl;
        for (std::size_t n = 0; n < lines.size(); ++n) {
            const auto fields = SplitCsvLine(lines[n]);
            const ProjState& cur = table[n].cur;
            out.push_back(joinCsvFields({fields.at(kProjMac), std::to_string(cur.lineColor), std::to_string(cur.power),
                                         std::to_string(cur.input), std::to_string(cur.mute), cur.lampTime,
                                         std::to_string(cur.lampState)}));
        }
    } catch (const std::exception&) {
        // The lines built before the damaged one are still saved.
        ok = false;
    }
    if (!replaceFileLinesRetrying(kProjPreDataFile, out, kProjPreDataScratch))
        ok = false;
    if (!ok)
        showErrorMain();
    return ok;
}

} // namespace vanta
