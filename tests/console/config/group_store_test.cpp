// The groups on disk and in memory: ScheSetting.csv as the group window
// writes it, GroupScheTbl with today's pending flags, and what the schedule
// runner then does with a group stored at a given minute.
#include "console/config/group_store.h"
#include "console/core/core_clock.h"
#include "console/core/files/csv.h"
#include "console/core/files/data_files.h"
#include "console/core/files/file_entries.h"
#include "console/core/files/sche_file.h"
#include "console/core/runs/refresh_cycle.h"
#include "console/core/runs/schedule_runner.h"
#include "console/core/runs/scripted_library.h"
#include "platform/file_fields.h"
#include "support/cwd_fixture.h"
#include "support/fake_clock.h"
#include "support/replace_faults.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace vanta;
using platform::WallTime;

// 2024-03-03 is a Sunday.
WallTime at(int weekday, int h, int m)
{
    return {2024, 3, 3 + weekday, weekday, h, m, 0};
}

// A week with one enabled ON and OFF time on `day`.
WeekScheEdit weekWith(int day, int hOn, int mOn, int hOff, int mOff, int enOn = 1, int enOff = 1)
{
    WeekScheEdit w{};
    w[static_cast<std::size_t>(day)] = {hOn, mOn, hOff, mOff, enOn, enOff};
    return w;
}

const std::string kEmptyDay = R"("00","00","0","00","00","0")";

std::string scheLine(const std::string& name, const std::string& day0 = kEmptyDay)
{
    std::string line = AddCsvQuote(name) + "," + day0;
    for (int d = 1; d < 7; ++d)
        line += "," + kEmptyDay;
    return line + "\r\n";
}

class GroupStoreTest : public testsupport::TempCwdTest {
protected:
    static std::string scheFile() { return readFile("ScheSetting.csv"); }
    GroupScheTable& table() { return state().GroupScheTbl; }
};

// ---- Lines of ScheSetting.csv ---------------------------------------------------

TEST_F(GroupStoreTest, GroupLineHoldsFortyThreeQuotedFields)
{
    WeekScheEdit w{};
    w[1] = {7, 5, 18, 30, 1, 0}; // Monday
    w[6] = {0, 0, 23, 59, 0, 1}; // Saturday; Friday never edited
    std::string fields;
    EXPECT_EQ(MakeScheFields(w, fields), std::nullopt);
    const std::string line = makeScheLine("Lab \"2\"", fields);
    EXPECT_EQ(line, R"("Lab ""2""",)" + kEmptyDay + R"(,"07","05","1","18","30","0",)" + kEmptyDay + "," + kEmptyDay +
                        "," + kEmptyDay + "," + kEmptyDay + R"(,"00","00","0","23","59","1")");
    const auto split = SplitCsvLine(line);
    ASSERT_EQ(split.size(), filefields::kScheFields);
    EXPECT_EQ(split[0], "Lab \"2\"");
    EXPECT_EQ(split[filefields::scheField(5, filefields::kScheOnHour)], "00"); // Friday, never edited
    EXPECT_EQ(split[filefields::scheField(5, filefields::kScheOnEnable)], "0");
}

TEST_F(GroupStoreTest, EqualEnabledTimesStopTheFieldsAtTheirDay)
{
    struct Case {
        const char* name;
        WeekScheEdit week;
        std::optional<int> day;
        int fieldsWritten; // days before the stop
    };
    WeekScheEdit wednesday{};
    wednesday[3] = {7, 0, 7, 0, 1, 1};
    wednesday[5] = {8, 0, 8, 0, 1, 1};
    WeekScheEdit oneDisabled{};
    oneDisabled[3] = {7, 0, 7, 0, 1, 0};
    WeekScheEdit differ{};
    differ[0] = {7, 0, 7, 1, 1, 1};
    const Case cases[] = {
        {"FirstEqualDayWins", wednesday, 3, 3},
        {"DisabledTimeNeverCollides", oneDisabled, std::nullopt, 7},
        {"OneMinuteApartIsFine", differ, std::nullopt, 7},
    };
    for (const Case& c : cases) {
        std::string fields;
        EXPECT_EQ(MakeScheFields(c.week, fields), c.day) << c.name;
        if (c.fieldsWritten == 7) {
            EXPECT_EQ(SplitCsvLine(fields).size(), 42u) << c.name;
            continue;
        }
        // The days before the stop, each followed by its comma.
        std::string before;
        for (int d = 0; d < c.fieldsWritten; ++d)
            before += kEmptyDay + ",";
        EXPECT_EQ(fields, before) << c.name;
    }
}

TEST_F(GroupStoreTest, FileOperationsByteForByte)
{
    const std::string a = scheLine("A"), b = scheLine("B"), c = scheLine("C");
    // Add to a missing file creates it; a trailing empty line never hides it.
    ASSERT_TRUE(addScheSetting(a.substr(0, a.size() - 2)).ok());
    EXPECT_EQ(scheFile(), a);
    writeFile("ScheSetting.csv", a + b + "\r\n");
    DataFileResult r = addScheSetting(c.substr(0, c.size() - 2));
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(r.rows, std::vector<int>{2});
    EXPECT_EQ(scheFile(), a + b + c);

    // A save keeps the line in its place and copies the others as read.
    const std::string bOdd = "B,00,00,0,00,00,0\n";
    writeFile("ScheSetting.csv", a + bOdd + c);
    r = replaceScheSetting("C", "\"C2\",\"x\"");
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(r.rows, std::vector<int>{2});
    EXPECT_EQ(scheFile(), a + "B,00,00,0,00,00,0\r\n" + "\"C2\",\"x\"\r\n");

    // A delete closes the gap; a name that is not there changes nothing.
    writeFile("ScheSetting.csv", a + b + c);
    EXPECT_EQ(deleteGroupFiles("A").result, GroupFilesResult::Done);
    EXPECT_EQ(scheFile(), b + c);
    EXPECT_EQ(deleteGroupFiles("a").result, GroupFilesResult::NotRegistered);
    EXPECT_EQ(scheFile(), b + c);
}

TEST_F(GroupStoreTest, LimitsOfTheScheduleFile)
{
    std::string full;
    for (int i = 0; i < 200; ++i)
        full += scheLine("G" + std::to_string(i));
    writeFile("ScheSetting.csv", full);
    EXPECT_EQ(checkDataRoom(kScheSettingKind).status, DataFileStatus::Full);
    EXPECT_EQ(addScheSetting("\"X\"").status, DataFileStatus::Full);
    // Save and delete still work at 200 lines, at the 201st a rename that
    // stopped between its files leaves, and beyond it (a hand edit): every
    // line is kept, a delete takes one away.
    EXPECT_TRUE(replaceScheSetting("G5", "\"G5\"").ok());
    writeFile("ScheSetting.csv", full + scheLine("G200"));
    EXPECT_EQ(addScheSetting("\"X\"").status, DataFileStatus::Full);
    EXPECT_TRUE(replaceScheSetting("G5", "\"G5\"").ok());
    EXPECT_EQ(deleteGroupFiles("G200").result, GroupFilesResult::Done);
    writeFile("ScheSetting.csv", full + scheLine("G200") + scheLine("G201"));
    EXPECT_EQ(addScheSetting("\"X\"").status, DataFileStatus::Full);
    EXPECT_EQ(deleteGroupFiles("G200").result, GroupFilesResult::Done);
    EXPECT_EQ(scheFile(), full + scheLine("G201"));
    EXPECT_TRUE(replaceScheSetting("G201", "\"G201\"").ok());
    EXPECT_EQ(scheFile(), full + "\"G201\"\r\n");

    std::remove("ScheSetting.csv");
    EXPECT_EQ(checkDataRoom(kScheSettingKind).status, DataFileStatus::Done);
    EXPECT_EQ(replaceScheSetting("G5", "\"G5\"").status, DataFileStatus::Missing);
    EXPECT_EQ(deleteGroupFiles("G5").result, GroupFilesResult::Unchanged);
    EXPECT_FALSE(fileExists("ScheSetting.csv"));
}

// ---- The table -------------------------------------------------------------------

TEST_F(GroupStoreTest, TodaysPendingFlagsFollowTheMinuteOfTheStore)
{
    struct Case {
        const char* name;
        WallTime now;
        int enableOn;
        bool onPending;
    };
    // Wednesday ON 10:00, OFF 18:00.
    const Case cases[] = {
        {"SavedBeforeTheTime", at(3, 9, 59), 1, true},   {"SavedInItsMinute", at(3, 10, 0), 1, true},
        {"SavedAfterIt", at(3, 10, 1), 1, false},        {"DisabledStaysPending", at(3, 10, 1), 0, true},
        {"OtherDayStaysPending", at(4, 10, 1), 1, true},
    };
    for (const Case& c : cases) {
        resetConsoleState();
        const WeekScheEdit w = weekWith(3, 10, 0, 18, 0, c.enableOn, 1);
        ASSERT_EQ(StoreGroupSche(table(), "", "G", w, c.now), 0) << c.name;
        const DayScheInfo& wed = table()[0].Day[3];
        EXPECT_EQ(wed.OnPending, c.onPending) << c.name;
        EXPECT_TRUE(wed.OffPending) << c.name;
        EXPECT_EQ(wed.OnTime, "10:00");
        EXPECT_EQ(wed.OffTime, "18:00");
        for (int d = 0; d < 7; ++d) {
            if (d == c.now.weekday)
                continue;
            EXPECT_TRUE(table()[0].Day[static_cast<std::size_t>(d)].OnPending) << c.name << " day " << d;
            EXPECT_TRUE(table()[0].Day[static_cast<std::size_t>(d)].OffPending) << c.name << " day " << d;
        }
    }
}

TEST_F(GroupStoreTest, StoreTakesTheOldSlotOrTheFirstFreeOne)
{
    const WallTime now = at(1, 12, 0);
    EXPECT_EQ(StoreGroupSche(table(), "", "A", {}, now), 0);
    EXPECT_EQ(StoreGroupSche(table(), "", "B", {}, now), 1);
    EXPECT_EQ(StoreGroupSche(table(), "B", "B2", weekWith(2, 1, 2, 3, 4), now), 1);
    EXPECT_EQ(table()[1].Name, "B2");
    EXPECT_EQ(table()[1].Day[2].OnTime, "01:02");
    EXPECT_EQ(table()[1].Day[2].OffTime, "03:04");
    EXPECT_EQ(table()[1].Day[2].EnableOn, 1);
    EXPECT_TRUE(table()[2].Name.empty());

    for (int i = 2; i < kMaxGroups; ++i)
        table()[static_cast<std::size_t>(i)].Name = "G" + std::to_string(i);
    EXPECT_EQ(StoreGroupSche(table(), "", "Late", {}, now), -1);
    EXPECT_TRUE(table()[200].Name.empty());
}

TEST_F(GroupStoreTest, RemovalMovesLaterGroupsUpWithTheirFlags)
{
    const WallTime now = at(1, 12, 0);
    for (const char* name : {"A", "B", "C"})
        StoreGroupSche(table(), "", name, weekWith(1, 8, 0, 9, 0), now); // passed: not pending
    table()[2].Day[1].OnPending = true;                                  // C: as if its time were still to come
    RemoveGroupSche(table(), "A");
    EXPECT_EQ(table()[0].Name, "B");
    EXPECT_EQ(table()[1].Name, "C");
    EXPECT_TRUE(table()[2].Name.empty());
    EXPECT_FALSE(table()[0].Day[1].OnPending);
    EXPECT_TRUE(table()[1].Day[1].OnPending);
    EXPECT_EQ(table()[1].Day[1].OnTime, "08:00");

    // The last of 200 groups leaves slot 199 free.
    resetConsoleState();
    for (int i = 0; i < kMaxGroups; ++i)
        table()[static_cast<std::size_t>(i)].Name = "G" + std::to_string(i);
    RemoveGroupSche(table(), "G199");
    EXPECT_EQ(table()[198].Name, "G198");
    EXPECT_TRUE(table()[199].Name.empty());
    // A name not in the table changes nothing.
    RemoveGroupSche(table(), "nope");
    EXPECT_EQ(table()[0].Name, "G0");
    EXPECT_EQ(table()[198].Name, "G198");
}

TEST_F(GroupStoreTest, LoadingReadsTimesBackAndClampsHandEditedOnes)
{
    GroupScheInfo& g = table()[3];
    g.Name = "Hall";
    g.Day[0] = {"07:45", "23:59", 1, 0, true, true};
    g.Day[4] = {"99:75", "", 2, 1, true, true};
    const auto week = LoadGroupSche(table(), "Hall");
    ASSERT_TRUE(week);
    EXPECT_EQ((*week)[0], (DayScheEdit{7, 45, 23, 59, 1, 0}));
    EXPECT_EQ((*week)[4], (DayScheEdit{23, 59, 0, 0, 0, 1}));
    EXPECT_EQ(LoadGroupSche(table(), "hall"), std::nullopt);
}

TEST_F(GroupStoreTest, StartUpReadClampsOutOfRangeValues)
{
    struct Case {
        const char* fields; // one day's six fields, repeated for every day
        const char* on;
        int enableOn;
        const char* off;
        int enableOff;
    };
    const Case cases[] = {
        {R"("7","5"," 1","","","2")", "07:05", 1, "00:00", 0},
        {R"("24","60","01","123","99","x")", "23:59", 1, "23:59", 0},
        {R"("-3","ab","-1"," 9","7x","1")", "00:00", 0, "09:07", 1},
    };
    for (const Case& c : cases) {
        resetConsoleState();
        std::string line = "\"G\"";
        for (int d = 0; d < 7; ++d)
            line += std::string(",") + c.fields;
        writeFile("ScheSetting.csv", line + "\r\n");
        const ScheReadResult r = ReadScheSetting();
        EXPECT_TRUE(r.complete) << c.fields;
        EXPECT_TRUE(ui.boxes.empty()) << c.fields;
        for (int d = 0; d < 7; ++d) {
            const DayScheInfo& day = table()[0].Day[static_cast<std::size_t>(d)];
            EXPECT_EQ(day.OnTime, c.on) << c.fields;
            EXPECT_EQ(day.EnableOn, c.enableOn) << c.fields;
            EXPECT_EQ(day.OffTime, c.off) << c.fields;
            EXPECT_EQ(day.EnableOff, c.enableOff) << c.fields;
        }
    }
}

// A hand-made ScheSetting.csv past the table: a line whose name an earlier
// line holds, and a line past the table's 201 rows, take no slot and are used
// nowhere but for the name of the latter, read however long the line; one
// stamped line in the error message window names them, and no error box
// stops the start.
TEST_F(GroupStoreTest, StartUpUsesEachNameOnceAndSaysWhichLinesItLeaves)
{
    struct Case {
        const char* name;
        std::vector<std::string> lines; // group names; "#" a line too long to read
        std::vector<std::string> slots; // the table's names, in order
        std::vector<std::string> beyond;
        const char* unused; // the line numbers the error window names; "" none
    };
    std::vector<std::string> g200;
    for (int i = 0; i < 200; ++i)
        g200.push_back("G" + std::to_string(i));
    const auto with = [](std::vector<std::string> names, const std::vector<std::string>& more) {
        names.insert(names.end(), more.begin(), more.end());
        return names;
    };
    const Case cases[] = {
        {"NameAgainOnLine201", with(g200, {"G0"}), g200, {}, "201"},
        {"NameAgainInTheTable", {"A", "B", "A", "C", "B"}, {"A", "B", "C"}, {}, "3, 5"},
        {"LinesPastTheTable", with(g200, {"X", "Y", "Z"}), with(g200, {"X"}), {"Y", "Z"}, "202-203"},
        {"LongLinePastTheTable",
         with(g200, {"X", "#", "Z"}),
         with(g200, {"X"}),
         {std::string(kMaxCsvLineChars, 'x'), "Z"},
         "202-203"},
        {"StoppedRenameAtTheLimit", with(g200, {"X"}), with(g200, {"X"}), {}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        resetConsoleState();
        ui.errorWindow.clear();
        std::string text;
        for (const std::string& n : c.lines)
            text += n == "#" ? "\"" + std::string(kMaxCsvLineChars, 'x') + "\"\r\n" : scheLine(n);
        writeFile("ScheSetting.csv", text);
        const ScheReadResult r = ReadScheSetting();
        EXPECT_TRUE(r.complete);
        EXPECT_TRUE(ui.boxes.empty());
        EXPECT_EQ(r.groupNames, c.slots);
        EXPECT_EQ(r.namesBeyondTable, c.beyond);
        std::vector<std::string> slots;
        for (const GroupScheInfo& g : table()) {
            if (!g.Name.empty())
                slots.push_back(g.Name);
        }
        EXPECT_EQ(slots, c.slots);
        if (*c.unused) {
            EXPECT_NE(ui.errorWindow.find("Lines of ./ScheSetting.csv not used: " + std::string(c.unused) +
                                          ". The console holds up to 201 groups, each name once: these lines are "
                                          "in no "
                                          "group list and never scheduled, and a projector that names a group only "
                                          "such a line holds keeps the name but is shown in no group.\r\n"),
                      std::string::npos)
                << ui.errorWindow;
        } else {
            EXPECT_EQ(ui.errorWindow, "");
        }
    }
}

TEST_F(GroupStoreTest, InsertPutsTheGroupBehindAnotherAndMovesTheRestDown)
{
    const WallTime now = at(1, 12, 0);
    for (const char* name : {"A", "B", "C"})
        StoreGroupSche(table(), "", name, weekWith(1, 8, 0, 9, 0), now); // passed: not pending
    table()[2].Day[1].OnPending = true;
    EXPECT_EQ(insertGroupSche(table(), "A", "X", weekWith(1, 13, 0, 14, 0), now), 1);
    std::vector<std::string> names;
    for (int i = 0; i < 5; ++i)
        names.push_back(table()[static_cast<std::size_t>(i)].Name);
    EXPECT_EQ(names, (std::vector<std::string>{"A", "X", "B", "C", ""}));
    EXPECT_EQ(table()[1].Day[1].OnTime, "13:00");
    EXPECT_TRUE(table()[1].Day[1].OnPending); // still to come today
    EXPECT_FALSE(table()[2].Day[1].OnPending);
    EXPECT_TRUE(table()[3].Day[1].OnPending);
    // Behind a group the table lacks: the first free slot.
    EXPECT_EQ(insertGroupSche(table(), "nope", "Y", {}, now), 4);

    // 200 groups: the last moves into slot 200, as the start-up reader puts a
    // 201st line there; then there is no room.
    resetConsoleState();
    for (int i = 0; i < kMaxGroups; ++i)
        table()[static_cast<std::size_t>(i)].Name = "G" + std::to_string(i);
    EXPECT_EQ(insertGroupSche(table(), "G5", "X", {}, now), 6);
    EXPECT_EQ(table()[200].Name, "G199");
    EXPECT_EQ(insertGroupSche(table(), "G5", "Y", {}, now), -1);
    EXPECT_EQ(table()[6].Name, "X");
}

// ---- Renaming and deleting in both files ------------------------------------------

const std::string kS = "./ScheSetting.csv";
const std::string kP = "./ProjSetting.csv";
const std::string kHallDay = R"("08","00","1","17","00","1")";
const std::string kHall2Day = R"("07","30","1","18","00","1")";

std::string projLine(const std::string& name, const std::string& group)
{
    return "\"" + name + "\",\"00-00-00-00-00-" + name + "\",\"10.0.0." + name.substr(1) + "\",\"\",\"" + group +
           "\",\"1\",\"0\",\"1\"\r\n";
}

// ProjSetting.csv as a case lays it out: a file of these lines, or a link
// (linkedProjFile) to a file holding a projector of Hall, which the console
// never reads.
struct ProjFile {
    ProjFile(std::string text) : lines(std::move(text)) {}
    std::string lines;
    bool link = false;
};

ProjFile linkedProjFile()
{
    ProjFile file(projLine("p1", "Hall"));
    file.link = true;
    return file;
}

void putProjFile(const ProjFile& file)
{
    std::filesystem::remove("ProjSetting.csv");
    std::ofstream(file.link ? "held.csv" : "ProjSetting.csv", std::ios::binary) << file.lines;
    if (file.link)
        std::filesystem::create_symlink("held.csv", "ProjSetting.csv");
}

// The schedule file of these groups: Hall and Hall2 with their own Sunday.
std::string groups(const std::vector<std::string>& names)
{
    std::string text;
    for (const std::string& n : names)
        text += scheLine(n, n == "Hall" ? kHallDay : n == "Hall2" ? kHall2Day : kEmptyDay);
    return text;
}

// p1 and p3 in `group`, p2 in Gym throughout.
std::string projectors(const std::string& group)
{
    return projLine("p1", group) + projLine("p2", "Gym") + projLine("p3", group);
}

using Write = testsupport::ReplaceFaults::Done;

// Hall renamed to Hall2, Hall deleted, or each of the two on files of its own
// with the same outcome.
enum class GroupChange { Rename, Delete, Either };

const std::vector<std::string> kBefore{"Gym", "Hall", "Lab"};
const std::vector<std::string> kBoth{"Gym", "Hall", "Hall2", "Lab"};

// A row that leaves fields out is a rename in which no write fails and the files stay as they were.
struct GroupFilesCase {
    const char* name = ""; // after "Rename" or "Delete"
    GroupChange change = GroupChange::Rename;
    std::function<bool(int, const std::string&)> fails = [](int, const std::string&) { return false; };
    GroupFilesResult result = GroupFilesResult::Unchanged;
    std::vector<std::string> sche = kBefore; // the groups ScheSetting.csv holds afterwards
    const char* projectorsIn = "Hall";       // the group p1 and p3 hold afterwards
    std::vector<Write> writes{};
    // The group they hold after the next start's clean-up; unset, the same:
    // it keeps them, unless a delete left them in a group that is gone.
    std::optional<const char*> projectorsAfterRestart{};
};

// One case as it runs: the rename or the delete.
struct GroupFilesRun {
    GroupFilesCase c;
    bool rename;
    std::string name() const { return (rename ? "Rename" : "Delete") + std::string(c.name); }
};

void PrintTo(const GroupFilesRun& run, std::ostream* os)
{
    *os << run.name();
}

std::vector<GroupFilesRun> runsOf(const std::vector<GroupFilesCase>& cases)
{
    std::vector<GroupFilesRun> runs;
    for (const GroupFilesCase& c : cases) {
        if (c.change != GroupChange::Delete)
            runs.push_back({c, true});
        if (c.change != GroupChange::Rename)
            runs.push_back({c, false});
    }
    return runs;
}

// The retries of a failing write pass on a fake clock.
class GroupFilesStore : public GroupStoreTest {
protected:
    void SetUp() override
    {
        GroupStoreTest::SetUp();
        setClockForTesting(&clock);
        clock.setWall(at(1, 12, 0));
    }
    void TearDown() override
    {
        setClockForTesting(nullptr);
        GroupStoreTest::TearDown();
    }

    testsupport::FakeClock clock;
};

class GroupFilesTest : public GroupFilesStore, public ::testing::WithParamInterface<GroupFilesRun> {};

// Whatever write fails, and whether its undo fails too, the result says what
// the files hold, and no projector is left in a group the schedule file lacks
// unless that group was being deleted: the next start keeps every membership.
TEST_P(GroupFilesTest, EveryFailureLeavesStatesTheResultTellsAndARestartKeeps)
{
    const GroupFilesCase& c = GetParam().c;
    writeFile("ScheSetting.csv", groups({"Gym", "Hall", "Lab"}));
    writeFile("ProjSetting.csv", projectors("Hall"));
    {
        testsupport::ReplaceFaults faults(c.fails);
        std::string fields;
        MakeScheFields(weekWith(0, 7, 30, 18, 0), fields);
        const GroupFilesResult result = GetParam().rename
                                            ? renameGroupFiles("Hall", "Hall2", makeScheLine("Hall2", fields)).result
                                            : deleteGroupFiles("Hall").result;
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(faults.log(), c.writes);
    }
    EXPECT_EQ(scheFile(), groups(c.sche));
    EXPECT_EQ(readFile("ProjSetting.csv"), projectors(c.projectorsIn));
    EXPECT_FALSE(fileExists("tmp.csv"));
    EXPECT_TRUE(ui.boxes.empty());

    // The next start.
    resetConsoleState();
    const ScheReadResult read = ReadScheSetting();
    std::vector<std::string> items{"All", "Group unsetting"};
    items.insert(items.end(), read.groupNames.begin(), read.groupNames.end());
    const std::string before = readFile("ProjSetting.csv");
    EXPECT_TRUE(CheckProjGroup(items));
    const std::string afterRestart = c.projectorsAfterRestart.value_or(c.projectorsIn);
    EXPECT_EQ(readFile("ProjSetting.csv"), projectors(afterRestart));
    if (c.projectorsIn != afterRestart) {
        EXPECT_EQ(readFile("ProjSetting.csv.bak"), before);
    } else {
        EXPECT_FALSE(fileExists("ProjSetting.csv.bak"));
    }
}

INSTANTIATE_TEST_SUITE_P(Writes, GroupFilesTest,
                         ::testing::ValuesIn(runsOf({
                             GroupFilesCase{.name = "GoesThrough",
                                            .result = GroupFilesResult::Done,
                                            .sche = {"Gym", "Hall2", "Lab"},
                                            .projectorsIn = "Hall2",
                                            .writes = {{kS, true}, {kP, true}, {kS, true}}},
                             GroupFilesCase{.name = "FirstWriteFails",
                                            .change = GroupChange::Either,
                                            .fails = testsupport::ReplaceFaults::only(1),
                                            .writes = {{kS, false}}},
                             GroupFilesCase{.name = "ProjectorsFailAndAreUndone",
                                            .fails = testsupport::ReplaceFaults::only(2),
                                            .result = GroupFilesResult::NotRenamed,
                                            .writes = {{kS, true}, {kP, false}, {kS, true}}},
                             GroupFilesCase{.name = "ReadOnlyFromTheSecondWrite",
                                            .fails = testsupport::ReplaceFaults::fromOn(2),
                                            .result = GroupFilesResult::RenameStoppedProjectorsInOld,
                                            .sche = kBoth,
                                            .writes = {{kS, true}, {kP, false}, {kS, false}}},
                             GroupFilesCase{.name = "LastWriteFailsAndIsUndone",
                                            .fails = testsupport::ReplaceFaults::only(3),
                                            .writes = {{kS, true}, {kP, true}, {kS, false}, {kP, true}, {kS, true}}},
                             GroupFilesCase{.name = "ReadOnlyFromTheThirdWrite",
                                            .fails = testsupport::ReplaceFaults::fromOn(3),
                                            .result = GroupFilesResult::RenameStoppedProjectorsInNew,
                                            .sche = kBoth,
                                            .projectorsIn = "Hall2",
                                            .writes = {{kS, true}, {kP, true}, {kS, false}, {kP, false}}},
                             GroupFilesCase{
                                 .name = "ScheduleFileReadOnlyFromTheThirdWrite",
                                 .fails = [](int op, const std::string& path) { return op >= 3 && path == kS; },
                                 .result = GroupFilesResult::RenameStoppedProjectorsInOld,
                                 .sche = kBoth,
                                 .writes = {{kS, true}, {kP, true}, {kS, false}, {kP, true}, {kS, false}}},
                             GroupFilesCase{.name = "GoesThrough",
                                            .change = GroupChange::Delete,
                                            .result = GroupFilesResult::Done,
                                            .sche = {"Gym", "Lab"},
                                            .projectorsIn = "",
                                            .writes = {{kS, true}, {kP, true}}},
                             // The delete stands: the projectors still name the deleted group, and
                             // the next start takes them out of it, keeping the file as it was.
                             GroupFilesCase{.name = "ProjectorsFailOnce",
                                            .change = GroupChange::Delete,
                                            .fails = testsupport::ReplaceFaults::only(2),
                                            .result = GroupFilesResult::ProjectorsKeepName,
                                            .sche = {"Gym", "Lab"},
                                            .writes = {{kS, true}, {kP, false}},
                                            .projectorsAfterRestart = ""},
                             GroupFilesCase{.name = "ReadOnlyFromTheSecondWrite",
                                            .change = GroupChange::Delete,
                                            .fails = testsupport::ReplaceFaults::fromOn(2),
                                            .result = GroupFilesResult::ProjectorsKeepName,
                                            .sche = {"Gym", "Lab"},
                                            .writes = {{kS, true}, {kP, false}},
                                            .projectorsAfterRestart = ""},
                         })),
                         [](const auto& testInfo) { return testInfo.param.name(); });

TEST_F(GroupStoreTest, RenameAtTheGroupLimitAndOfAGroupTheFileLacks)
{
    std::vector<std::string> names;
    for (int i = 0; i < kMaxGroups; ++i)
        names.push_back("G" + std::to_string(i));
    const auto file = [](const std::vector<std::string>& list) {
        std::string text;
        for (const std::string& n : list)
            text += scheLine(n);
        return text;
    };
    const std::string newLine = scheLine("X").substr(0, scheLine("X").size() - 2);

    // 200 groups: one more stands in the file until the old line goes.
    writeFile("ScheSetting.csv", file(names));
    writeFile("ProjSetting.csv", projLine("p1", "G5"));
    EXPECT_EQ(renameGroupFiles("G5", "X", newLine).result, GroupFilesResult::Done);
    std::vector<std::string> renamed = names;
    renamed[5] = "X";
    EXPECT_EQ(scheFile(), file(renamed));
    EXPECT_EQ(readFile("ProjSetting.csv"), projLine("p1", "X"));

    // A group the file lacks: its projectors would move to a name of no
    // group. Nothing is written.
    writeFile("ScheSetting.csv", file({"A", "B", "X"}));
    writeFile("ProjSetting.csv", projLine("p1", "Gone"));
    struct stat before {};
    ASSERT_EQ(::stat("ScheSetting.csv", &before), 0);
    EXPECT_EQ(renameGroupFiles("Gone", "Y", newLine).result, GroupFilesResult::NotRegistered);
    EXPECT_EQ(scheFile(), file({"A", "B", "X"}));
    EXPECT_EQ(readFile("ProjSetting.csv"), projLine("p1", "Gone"));
    struct stat after {};
    ASSERT_EQ(::stat("ScheSetting.csv", &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino); // not even rewritten

    // A missing projector file has nobody to move; a missing schedule file
    // changes nothing.
    std::remove("ProjSetting.csv");
    EXPECT_EQ(renameGroupFiles("A", "A2", scheLine("A2").substr(0, scheLine("A2").size() - 2)).result,
              GroupFilesResult::Done);
    EXPECT_EQ(scheFile(), file({"A2", "B", "X"}));
    EXPECT_EQ(deleteGroupFiles("B").result, GroupFilesResult::Done);
    EXPECT_EQ(scheFile(), file({"A2", "X"}));
    EXPECT_EQ(deleteGroupFiles("B").result, GroupFilesResult::NotRegistered);
    EXPECT_EQ(scheFile(), file({"A2", "X"}));
    std::remove("ScheSetting.csv");
    EXPECT_EQ(renameGroupFiles("G5", "X5", newLine).result, GroupFilesResult::Unchanged);
    EXPECT_EQ(deleteGroupFiles("G5").result, GroupFilesResult::Unchanged);
    EXPECT_FALSE(fileExists("ScheSetting.csv"));
}

// A damaged line among the table's rows of ScheSetting.csv, one too long to
// read or one without a name, stops a save, a rename and a delete before
// they write anything: they answer Unchanged (the window's general error),
// whatever group they are for.
TEST_F(GroupStoreTest, DamagedLineAmongTheTablesRowsStopsASaveARenameAndADelete)
{
    struct Case {
        const char* name;
        std::string line;
    };
    const Case cases[] = {
        {"TooLong", "\"B\",\"" + std::string(kMaxCsvLineChars, 'x') + "\""},
        {"Nameless", "\""},
    };
    const WallTime now = at(1, 12, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string sche = scheLine("A") + c.line + "\r\n" + scheLine("C");
        const std::string proj = projLine("p1", "A") + projLine("p2", "C");
        writeFile("ScheSetting.csv", sche);
        writeFile("ProjSetting.csv", proj);
        for (const std::string group : {"A", "C"}) {
            SCOPED_TRACE(group);
            EXPECT_EQ(SaveGroupSetting(table(), group, group, {}, now).result, GroupFilesResult::Unchanged);
            EXPECT_EQ(SaveGroupSetting(table(), group, group + "2", {}, now).result, GroupFilesResult::Unchanged);
            EXPECT_EQ(DeleteGroupSetting(table(), group).result, GroupFilesResult::Unchanged);
        }
        EXPECT_EQ(scheFile(), sche);
        EXPECT_EQ(readFile("ProjSetting.csv"), proj);
    }
}

// A rename that ProjSetting.csv cannot follow is decided before any write, or
// undone by putting the file back as it was read: whatever the shape of
// ScheSetting.csv (its line ends, a last line without one, a line after an
// empty line), "was not renamed" leaves both files byte for byte as they were
// and keeps no copy beside either.
enum class LineShape { CrLf, Lf, NoLastLineEnd, LineAfterEmpty };

struct NotRenamedRun {
    LineShape shape;
    ProjFileWhy why;
};

void PrintTo(const NotRenamedRun& run, std::ostream* os)
{
    *os << static_cast<int>(run.shape) << "/" << static_cast<int>(run.why);
}

// Hall, Lab and Spare in the shape, without quotes around nothing: the lines
// scheLine makes, their CR LF replaced as the shape says.
std::string shapedSchedule(LineShape shape)
{
    std::string text;
    for (const char* name : {"Hall", "Lab", "Spare"}) {
        std::string line = scheLine(name);
        line.resize(line.size() - 2);
        text += line + (shape == LineShape::Lf ? "\n" : "\r\n");
    }
    if (shape == LineShape::NoLastLineEnd)
        text.resize(text.size() - 2);
    if (shape == LineShape::LineAfterEmpty)
        text += "\r\n" + scheLine("Old");
    return text;
}

class NotRenamedFiles : public GroupFilesStore, public ::testing::WithParamInterface<NotRenamedRun> {};

TEST_P(NotRenamedFiles, LeaveBothFilesAsTheyWereAndKeepNoCopy)
{
    const NotRenamedRun& run = GetParam();
    const std::string sche = shapedSchedule(run.shape);
    writeFile("ScheSetting.csv", sche);
    // p0 is in Lab; the cause decides the rest of ProjSetting.csv.
    std::string proj = projLine("p0", "Lab");
    int line = 0;
    switch (run.why) {
    case ProjFileWhy::TooLong:
        for (int i = 1; i < 202; ++i)
            proj += projLine("p" + std::to_string(i), "Hall");
        break;
    case ProjFileWhy::DamagedLine:
        proj += R"("p1","00-00-00-00-00-01","10.0.0.1","","Lab","1")"
                "\r\n";
        line = 2;
        break;
    default: proj += projLine("p1", "Hall"); break;
    }
    const bool link = run.why == ProjFileWhy::Unreadable;
    writeFile(link ? "held.csv" : "ProjSetting.csv", proj);
    if (link)
        std::filesystem::create_symlink("held.csv", "ProjSetting.csv");

    std::string fields;
    MakeScheFields(weekWith(0, 7, 30, 18, 0), fields);
    GroupFilesOutcome outcome;
    {
        testsupport::ReplaceFaults faults(
            [&](int, const std::string& path) { return run.why == ProjFileWhy::NotWritten && path == kP; });
        outcome = renameGroupFiles("Lab", "Lab2", makeScheLine("Lab2", fields));
    }
    EXPECT_EQ(outcome, (GroupFilesOutcome{GroupFilesResult::NotRenamed, run.why, line}));
    EXPECT_EQ(scheFile(), sche);
    EXPECT_EQ(readFile(link ? "held.csv" : "ProjSetting.csv"), proj);
    for (const char* copy : {"ScheSetting.csv.bak", "ProjSetting.csv.bak", "tmp.csv"})
        EXPECT_FALSE(fileExists(copy)) << copy;
    EXPECT_EQ(ui.errorWindow, "");
    EXPECT_TRUE(ui.boxes.empty());
}

std::vector<NotRenamedRun> notRenamedRuns()
{
    std::vector<NotRenamedRun> runs;
    for (LineShape shape : {LineShape::CrLf, LineShape::Lf, LineShape::NoLastLineEnd, LineShape::LineAfterEmpty}) {
        for (ProjFileWhy why :
             {ProjFileWhy::TooLong, ProjFileWhy::NotWritten, ProjFileWhy::Unreadable, ProjFileWhy::DamagedLine})
            runs.push_back({shape, why});
    }
    return runs;
}

std::string notRenamedName(const ::testing::TestParamInfo<NotRenamedRun>& info)
{
    static const char* const shapes[] = {"CrLf", "Lf", "NoLastLineEnd", "LineAfterEmpty"};
    static const char* const whys[] = {"", "TooLong", "NotWritten", "Unreadable", "DamagedLine", ""};
    return std::string(shapes[static_cast<int>(info.param.shape)]) + whys[static_cast<int>(info.param.why)];
}

INSTANTIATE_TEST_SUITE_P(Shapes, NotRenamedFiles, ::testing::ValuesIn(notRenamedRuns()), notRenamedName);

// Lines after an empty line, which a rename does not write again, in
// ProjSetting.csv, ScheSetting.csv or both: each file as it was read is kept
// in its .bak once the rename stands, or once a file that lost them stays so.
// Whatever write fails, a rename that is undone leaves both files and both
// older copies as they were, and the error message window says nothing was
// set aside.
enum class Tails { Projectors, Schedule, Both };

// The `nth` replacement of data file `path` fails: with `after`, every
// replacement from then on fails too (the folder turns read-only), else that
// one only (a passing fault). Replacements of other files, a copy kept
// beside a data file among them, are not counted.
std::function<bool(int, const std::string&)> failsAt(const std::string& path, int nth, bool after)
{
    auto ops = std::make_shared<std::vector<int>>(); // the operations on `path` so far
    auto from = std::make_shared<int>(0);            // the operation that failed first
    return [=](int op, const std::string& p) {
        if (*from != 0 && after)
            return op >= *from;
        if (p != path)
            return false;
        if (ops->empty() || ops->back() != op)
            ops->push_back(op);
        if (static_cast<int>(ops->size()) != nth || ops->back() != op)
            return false;
        *from = op;
        return true;
    };
}

struct RenameCopiesCase {
    const char* name;
    Tails tails;
    std::function<bool(int, const std::string&)> fails;
    GroupFilesResult result;
    std::vector<std::string> sche = kBefore; // the groups ScheSetting.csv holds afterwards
    const char* projectorsIn = "Hall";       // the group p1 and p3 hold afterwards
    bool scheKept = false;                   // ScheSetting.csv.bak holds the file as read, not the older copy
    bool projKept = false;                   // the same for ProjSetting.csv.bak
};

void PrintTo(const RenameCopiesCase& c, std::ostream* os)
{
    *os << c.name;
}

class RenameCopies : public GroupFilesStore, public ::testing::WithParamInterface<RenameCopiesCase> {};

TEST_P(RenameCopies, KeepEachFileAsReadOnlyOnceItLostLines)
{
    const RenameCopiesCase& c = GetParam();
    settings().LangKind = 1;
    const bool scheTail = c.tails != Tails::Projectors;
    const bool projTail = c.tails != Tails::Schedule;
    const std::string scheRest = scheTail ? "\r\n" + scheLine("Old") : "";
    const std::string projRest = projTail ? "\r\n" + projLine("p9", "Old") : "";
    const std::string sche = groups(kBefore) + scheRest;
    const std::string proj = projectors("Hall") + projRest;
    writeFile("ScheSetting.csv", sche);
    writeFile("ProjSetting.csv", proj);
    writeFile("ScheSetting.csv.bak", "older schedule copy\r\n");
    writeFile("ProjSetting.csv.bak", "older projector copy\r\n");

    std::string fields;
    MakeScheFields(weekWith(0, 7, 30, 18, 0), fields);
    {
        testsupport::ReplaceFaults faults(c.fails);
        EXPECT_EQ(renameGroupFiles("Hall", "Hall2", makeScheLine("Hall2", fields)).result, c.result);
    }
    // A file loses its rest only where the rename's write of it stands.
    EXPECT_EQ(scheFile(), groups(c.sche) + (c.result == GroupFilesResult::Done ? "" : scheRest));
    EXPECT_EQ(readFile("ProjSetting.csv"),
              projectors(c.projectorsIn) + (std::string(c.projectorsIn) == "Hall" ? projRest : ""));
    EXPECT_EQ(readFile("ScheSetting.csv.bak"), c.scheKept ? sche : "older schedule copy\r\n");
    EXPECT_EQ(readFile("ProjSetting.csv.bak"), c.projKept ? proj : "older projector copy\r\n");
    for (const char* scratch : {"ScheSetting.csv.bak.tmp", "ProjSetting.csv.bak.tmp", "tmp.csv"})
        EXPECT_FALSE(std::filesystem::exists(scratch)) << scratch;
    // The fixture's clock stamps each line of the error message window.
    const std::string stamp = "2024/03/04 12:00:00 ";
    std::string said;
    if (c.scheKept)
        said += stamp + "1 line of ./ScheSetting.csv was set aside in ./ScheSetting.csv.bak.\r\n";
    if (c.projKept)
        said += stamp + "1 line of ./ProjSetting.csv was set aside in ./ProjSetting.csv.bak.\r\n";
    EXPECT_EQ(ui.errorWindow, said);
}

INSTANTIATE_TEST_SUITE_P(Shapes, RenameCopies,
                         ::testing::Values(RenameCopiesCase{.name = "ProjectorFileUndoneAtTheSecondWrite",
                                                            .tails = Tails::Projectors,
                                                            .fails = failsAt(kP, 1, false),
                                                            .result = GroupFilesResult::NotRenamed},
                                           RenameCopiesCase{.name = "ProjectorFileUndoneAtTheThirdWrite",
                                                            .tails = Tails::Projectors,
                                                            .fails = failsAt(kS, 2, false),
                                                            .result = GroupFilesResult::Unchanged},
                                           RenameCopiesCase{.name = "ScheduleFileUndoneAtTheSecondWrite",
                                                            .tails = Tails::Schedule,
                                                            .fails = failsAt(kP, 1, false),
                                                            .result = GroupFilesResult::NotRenamed},
                                           RenameCopiesCase{.name = "ScheduleFileUndoneAtTheThirdWrite",
                                                            .tails = Tails::Schedule,
                                                            .fails = failsAt(kS, 2, false),
                                                            .result = GroupFilesResult::Unchanged},
                                           RenameCopiesCase{.name = "BothGoThrough",
                                                            .tails = Tails::Both,
                                                            .fails = [](int, const std::string&) { return false; },
                                                            .result = GroupFilesResult::Done,
                                                            .sche = {"Gym", "Hall2", "Lab"},
                                                            .projectorsIn = "Hall2",
                                                            .scheKept = true,
                                                            .projKept = true},
                                           // Stopped with both names: ScheSetting.csv keeps its rest, and so does
                                           // ProjSetting.csv unless the projectors stay moved.
                                           RenameCopiesCase{.name = "BothStoppedBeforeTheProjectorsMoved",
                                                            .tails = Tails::Both,
                                                            .fails = failsAt(kP, 1, true),
                                                            .result = GroupFilesResult::RenameStoppedProjectorsInOld,
                                                            .sche = kBoth},
                                           RenameCopiesCase{.name = "BothStoppedWithTheProjectorsMoved",
                                                            .tails = Tails::Both,
                                                            .fails = failsAt(kS, 2, true),
                                                            .result = GroupFilesResult::RenameStoppedProjectorsInNew,
                                                            .sche = kBoth,
                                                            .projectorsIn = "Hall2",
                                                            .projKept = true}),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

// A copy a rename needs that cannot be written, because a folder or a link
// stands under its name, refuses the rename before the operator is asked
// anything, and the words name what stands in the way, in both languages. A
// file with nothing after its data needs no copy: whatever stands there then
// is no obstacle.
TEST_F(GroupFilesStore, CopyInTheWayRefusesARenameBeforeItAsks)
{
    struct Case {
        const char* name;
        const char* file;    // the data file whose .bak is in the way
        bool link;           // a link there, else a folder
        bool tail = true;    // both files hold a line after an empty line
        const char* en = ""; // the words of the refusal; "": the rename goes through
        const char* jp = "";
    };
    const Case cases[] = {
        {"FolderAtTheProjectorCopy", "ProjSetting.csv", false, true,
         "The group \"Hall\" was not renamed to \"Hall2\". ./ProjSetting.csv.bak is a folder, not a regular file: "
         "./ProjSetting.csv cannot be kept there as it was, so it was left unchanged. Move ./ProjSetting.csv.bak away.",
         "グループ「Hall」の名前は「Hall2」に変更していません。./ProjSetting.csv.bak が通常のファイルではなく"
         "フォルダーのため、./ProjSetting.csv の元のファイルを退避できず、./ProjSetting.csv は変更していません。"
         "./ProjSetting.csv.bak を別の場所に移動してください。"},
        {"LinkAtTheProjectorCopy", "ProjSetting.csv", true, true,
         "The group \"Hall\" was not renamed to \"Hall2\". ./ProjSetting.csv.bak is a link, not a regular file: "
         "./ProjSetting.csv cannot be kept there as it was, so it was left unchanged. Move ./ProjSetting.csv.bak away.",
         "グループ「Hall」の名前は「Hall2」に変更していません。./ProjSetting.csv.bak が通常のファイルではなく"
         "リンクのため、./ProjSetting.csv の元のファイルを退避できず、./ProjSetting.csv は変更していません。"
         "./ProjSetting.csv.bak を別の場所に移動してください。"},
        {"FolderAtTheScheduleCopy", "ScheSetting.csv", false, true,
         "The group \"Hall\" was not renamed to \"Hall2\". ./ScheSetting.csv.bak is a folder, not a regular file: "
         "./ScheSetting.csv cannot be kept there as it was, so it was left unchanged. Move ./ScheSetting.csv.bak away.",
         "グループ「Hall」の名前は「Hall2」に変更していません。./ScheSetting.csv.bak が通常のファイルではなく"
         "フォルダーのため、./ScheSetting.csv の元のファイルを退避できず、./ScheSetting.csv は変更していません。"
         "./ScheSetting.csv.bak を別の場所に移動してください。"},
        {"LinkAtTheScheduleCopy", "ScheSetting.csv", true, true,
         "The group \"Hall\" was not renamed to \"Hall2\". ./ScheSetting.csv.bak is a link, not a regular file: "
         "./ScheSetting.csv cannot be kept there as it was, so it was left unchanged. Move ./ScheSetting.csv.bak away.",
         "グループ「Hall」の名前は「Hall2」に変更していません。./ScheSetting.csv.bak が通常のファイルではなく"
         "リンクのため、./ScheSetting.csv の元のファイルを退避できず、./ScheSetting.csv は変更していません。"
         "./ScheSetting.csv.bak を別の場所に移動してください。"},
        {"FolderWhereNoCopyIsNeeded", "ProjSetting.csv", false, false},
        {"LinkWhereNoCopyIsNeeded", "ScheSetting.csv", true, false},
    };
    std::string fields;
    MakeScheFields(weekWith(0, 7, 30, 18, 0), fields);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const char* path : {"ScheSetting.csv.bak", "ProjSetting.csv.bak"})
            std::filesystem::remove_all(path);
        const std::string sche = groups(kBefore) + (c.tail ? "\r\n" + scheLine("Old") : "");
        const std::string proj = projectors("Hall") + (c.tail ? "\r\n" + projLine("p9", "Old") : "");
        writeFile("ScheSetting.csv", sche);
        writeFile("ProjSetting.csv", proj);
        const std::string copy = std::string(c.file) + ".bak";
        if (c.link)
            std::filesystem::create_symlink("elsewhere.csv", copy);
        else
            std::filesystem::create_directories(copy + "/kept");
        bool asked = false;
        const GroupFilesOutcome outcome = renameGroupFiles("Hall", "Hall2", makeScheLine("Hall2", fields), [&] {
            asked = true;
            return true;
        });
        const bool refused = *c.en != '\0';
        EXPECT_EQ(asked, !refused);
        EXPECT_EQ(outcome.result, refused ? GroupFilesResult::CopyNotWritten : GroupFilesResult::Done);
        EXPECT_EQ(std::filesystem::symlink_status(copy).type(),
                  c.link ? std::filesystem::file_type::symlink : std::filesystem::file_type::directory);
        if (!refused)
            continue;
        EXPECT_EQ(scheFile(), sche);
        EXPECT_EQ(readFile("ProjSetting.csv"), proj);
        EXPECT_EQ(ui.errorWindow, "");
        EXPECT_EQ(groupFilesLeftText(outcome, "Hall", "Hall2", 1), c.en);
        EXPECT_EQ(groupFilesLeftText(outcome, "Hall", "Hall2", 0), c.jp);
    }
}

// A group none of whose projectors ProjSetting.csv holds (here, with the
// file missing too) is renamed in one write of ScheSetting.csv: whatever
// write fails, the rename goes through or leaves the file as it was, and
// never stops with both names in it.
// What a rename or a delete writes to ProjSetting.csv: the lines of the
// group alone (exact comparison) get the new name, or none, and the lines
// behind the first empty line are left out.
struct ProjMoveCase {
    const char* name;
    std::string projBefore;
    std::function<GroupFilesOutcome()> change; // of group Lab
    std::string projAfter;
};

void PrintTo(const ProjMoveCase& c, std::ostream* os)
{
    *os << c.name;
}

class ProjectorsFollowTheirGroup : public GroupFilesStore, public ::testing::WithParamInterface<ProjMoveCase> {};

TEST_P(ProjectorsFollowTheirGroup, OnlyTheGroupsLinesBeforeAnEmptyLine)
{
    const ProjMoveCase& c = GetParam();
    writeFile("ScheSetting.csv", scheLine("Lab"));
    writeFile("ProjSetting.csv", c.projBefore);
    EXPECT_EQ(c.change().result, GroupFilesResult::Done);
    EXPECT_EQ(readFile("ProjSetting.csv"), c.projAfter);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ProjectorsFollowTheirGroup,
    ::testing::Values(
        ProjMoveCase{
            "GroupRenameTouchesOnlyThatGroup",
            projLine("p1", "Lab") + projLine("p2", "lab") + projLine("p3", "Lab2") + projLine("p4", "Lab"),
            [] { return renameGroupFiles("Lab", "Hall", scheLine("Hall").substr(0, scheLine("Hall").size() - 2)); },
            projLine("p1", "Hall") + projLine("p2", "lab") + projLine("p3", "Lab2") + projLine("p4", "Hall")},
        ProjMoveCase{"GroupDeleteLeavesNoGroup", projLine("p1", "Lab") + projLine("p2", ""),
                     [] { return deleteGroupFiles("Lab"); }, projLine("p1", "") + projLine("p2", "")},
        ProjMoveCase{"MiddleEmptyLineEndsTheData", projLine("p1", "Lab") + "\r\n" + projLine("p3", "Lab"),
                     [] { return renameGroupFiles("Lab", "X", scheLine("X").substr(0, scheLine("X").size() - 2)); },
                     projLine("p1", "X")}),
    [](const auto& row) { return std::string(row.param.name); });

TEST_F(GroupFilesStore, RenameOfAGroupWithoutProjectorsNeverStopsBetweenTheFiles)
{
    struct Case {
        const char* name;
        std::function<bool(int, const std::string&)> fails;
        GroupFilesResult result;
    };
    const Case cases[] = {
        {"FailsOnce", testsupport::ReplaceFaults::only(1), GroupFilesResult::Unchanged},
        {"ReadOnly", testsupport::ReplaceFaults::fromOn(1), GroupFilesResult::Unchanged},
        {"ReadOnlyAfterOneWrite", testsupport::ReplaceFaults::fromOn(2), GroupFilesResult::Done},
        {"FailsOnceAfterOneWrite", testsupport::ReplaceFaults::only(2), GroupFilesResult::Done},
    };
    std::string fields;
    MakeScheFields(weekWith(0, 7, 30, 18, 0), fields);
    for (const bool missing : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (missing ? " without ProjSetting.csv" : ""));
            writeFile("ScheSetting.csv", groups(kBefore));
            std::filesystem::remove("ProjSetting.csv");
            if (!missing)
                writeFile("ProjSetting.csv", projectors("Gym"));
            testsupport::ReplaceFaults faults(c.fails);
            EXPECT_EQ(renameGroupFiles("Hall", "Hall2", makeScheLine("Hall2", fields)).result, c.result);
            EXPECT_EQ(faults.log(), (std::vector<Write>{{kS, c.result == GroupFilesResult::Done}}));
            EXPECT_EQ(scheFile(),
                      c.result == GroupFilesResult::Done ? groups({"Gym", "Hall2", "Lab"}) : groups(kBefore));
            EXPECT_EQ(std::filesystem::exists("ProjSetting.csv"), !missing);
            if (!missing) {
                EXPECT_EQ(readFile("ProjSetting.csv"), projectors("Gym"));
            }
        }
    }
}

// What ProjSetting.csv holds decides a rename and a delete of a group with no
// projector seen in it: a file or a line that cannot be read says so, and
// never claims projectors; a group line of the older seven-field form is
// completed as the start completes it, so it is no obstacle.
TEST_F(GroupFilesStore, WhatTheProjectorFileHoldsDecidesTheOutcome)
{
    const std::string longLine = "\"" + std::string(kMaxCsvLineChars, 'x') + "\"\r\n";
    const std::string olderHall = R"("p2","00-00-00-00-00-02","10.0.0.2","","Hall","1","0")"
                                  "\r\n";
    struct Case {
        const char* name;
        ProjFile proj;
        GroupFilesOutcome rename;
        GroupFilesOutcome remove;
        std::string projAfterDelete; // "": as it was
    };
    const Case cases[] = {
        {"UnreadableNoneSeen",
         linkedProjFile(),
         {GroupFilesResult::NotRenamed, ProjFileWhy::Unreadable},
         {GroupFilesResult::ProjectorsKeepName, ProjFileWhy::Unreadable},
         ""},
        {"LongLineNoneSeen",
         projLine("p1", "Gym") + longLine,
         {GroupFilesResult::NotRenamed, ProjFileWhy::UncheckedLine, 2},
         {GroupFilesResult::ProjectorsKeepName, ProjFileWhy::UncheckedLine, 2},
         ""},
        {"LongLineAndAProjectorSeen",
         projLine("p1", "Hall") + longLine,
         {GroupFilesResult::NotRenamed, ProjFileWhy::DamagedLine, 2},
         {GroupFilesResult::ProjectorsKeepName, ProjFileWhy::DamagedLine, 2},
         ""},
        {"OlderLineOfTheGroup",
         projLine("p1", "Gym") + olderHall,
         {GroupFilesResult::Done},
         {GroupFilesResult::Done},
         projLine("p1", "Gym") + R"("p2","00-00-00-00-00-02","10.0.0.2","","","1","0","1")"
                                 "\r\n"},
    };
    std::string fields;
    MakeScheFields(weekWith(0, 7, 30, 18, 0), fields);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (bool rename : {true, false}) {
            writeFile("ScheSetting.csv", groups({"Gym", "Hall"}));
            putProjFile(c.proj);
            const GroupFilesOutcome outcome =
                rename ? renameGroupFiles("Hall", "Hall2", makeScheLine("Hall2", fields)) : deleteGroupFiles("Hall");
            EXPECT_EQ(outcome, rename ? c.rename : c.remove);
            if (!c.proj.link && !rename) {
                EXPECT_EQ(readFile("ProjSetting.csv"), c.projAfterDelete.empty() ? c.proj.lines : c.projAfterDelete);
            }
        }
    }
    const std::string uncheckedEn =
        "The group \"Hall\" was deleted, but line 2 of ./ProjSetting.csv is damaged, so whether projectors there "
        "still name it could not be checked. Any that do keep the name until that line is mended or removed; the "
        "next start after that takes them out of the group and keeps the file as it was in ./ProjSetting.csv.bak.";
    EXPECT_EQ(groupFilesLeftText(cases[1].remove, "Hall", "", 1), uncheckedEn);
    EXPECT_EQ(groupFilesLeftText(cases[0].rename, "Hall", "Hall2", 0),
              "./ProjSetting.csv を読み込めなかったため、グループ「Hall」のプロジェクターがあるかどうかを確認できません"
              "でした。グループ名は「Hall2」に変更していません。");
}

// After a rename stopped between its files (Hall to Hall2, both in the table),
// the refusal of a further rename reads ProjSetting.csv and names the name no
// projector is in as the one to delete.
TEST_F(GroupStoreTest, RenameRefusalNamesTheNameToDelete)
{
    const std::string head = "No group can be renamed while ./ScheSetting.csv holds more than 200 groups. A rename "
                             "that stopped between its files left both \"Hall\" and \"Hall2\" there";
    struct Case {
        const char* name;
        ProjFile proj;
        std::string text;
    };
    const Case cases[] = {
        {"ProjectorsInOld", projLine("p1", "Hall") + projLine("p2", "Gym"),
         head + "; the group's projectors in ./ProjSetting.csv are in \"Hall\" and none is in \"Hall2\": delete "
                "\"Hall2\", then rename the group again."},
        {"ProjectorsInNew", projLine("p1", "Hall2"),
         head + "; the group's projectors in ./ProjSetting.csv are in \"Hall2\" and none is in \"Hall\": delete "
                "\"Hall\", then rename the group again."},
        {"ProjectorsInBoth", projLine("p1", "Hall2") + projLine("p2", "Hall"),
         head + ", and projectors in ./ProjSetting.csv are in each: deleting either takes its projectors out of their "
                "group. Give the projectors of one of the two the other group, delete the one they left, then rename "
                "the group again."},
        {"ProjectorsInNeither", projLine("p1", "Gym"),
         head + "; no projector in ./ProjSetting.csv is in either: delete one of the two, then rename the group "
                "again."},
        // A line too long to read: the words name it.
        {"LongLine",
         projLine("p1", "Hall") + "\"" + std::string(kMaxCsvLineChars, 'x') + "\"\r\n" + projLine("p2", "Gym"),
         head + "; line 2 of ./ProjSetting.csv is damaged, so which of the two its projectors are in could not be "
                "checked. Delete the one no projector is in, then rename the group again."},
        {"Unreadable", linkedProjFile(),
         head + "; ./ProjSetting.csv could not be read, so which of the two its projectors are in could not be "
                "checked. Delete the one no projector is in, then rename the group again."},
    };
    table()[0].Name = "Gym";
    table()[1].Name = "Hall";
    table()[2].Name = "Hall2";
    const std::vector<StoppedRename> stopped{{"Hall", "Hall2"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        putProjFile(c.proj);
        EXPECT_EQ(renameRefusedText(table(), stopped, 1), c.text);
    }
    EXPECT_EQ(
        renameRefusedText(table(), stopped, 0),
        "./ScheSetting.csv のグループが 200 を超えているため、グループ名を変更できません。途中で止まったグループ名"
        "の変更により「Hall」と「Hall2」の両方が残っています。./ProjSetting.csv を読み込めなかったため、"
        "プロジェクターがどちらにあるかを確認できませんでした。プロジェクターのない方を削除してから、もう一度変更"
        "してください。");
    std::filesystem::remove("ProjSetting.csv");
    writeFile("ProjSetting.csv", cases[4].proj.lines);
    EXPECT_EQ(
        renameRefusedText(table(), stopped, 0),
        "./ScheSetting.csv のグループが 200 を超えているため、グループ名を変更できません。途中で止まったグループ名"
        "の変更により「Hall」と「Hall2」の両方が残っています。./ProjSetting.csv の 2 行目が壊れているため、"
        "プロジェクターがどちらにあるかを確認できませんでした。プロジェクターのない方を削除してから、もう一度変更"
        "してください。");
}

// At 200 groups a failure between the writes leaves 201 lines; the next
// start reads them all and keeps the projectors where they are.
TEST_F(GroupFilesStore, TwoHundredGroupsLeftWithBothNamesKeepEveryMembership)
{
    std::string text;
    for (int i = 0; i < kMaxGroups; ++i)
        text += scheLine("G" + std::to_string(i));
    writeFile("ScheSetting.csv", text);
    writeFile("ProjSetting.csv", projLine("p1", "G199"));
    {
        testsupport::ReplaceFaults faults(testsupport::ReplaceFaults::fromOn(3));
        EXPECT_EQ(renameGroupFiles("G199", "X", scheLine("X").substr(0, scheLine("X").size() - 2)).result,
                  GroupFilesResult::RenameStoppedProjectorsInNew);
    }
    EXPECT_EQ(scheFile(), text + scheLine("X"));
    const ScheReadResult read = ReadScheSetting();
    ASSERT_EQ(read.groupNames.size(), 201u);
    std::vector<std::string> items{"All", "Group unsetting"};
    items.insert(items.end(), read.groupNames.begin(), read.groupNames.end());
    EXPECT_TRUE(CheckProjGroup(items));
    EXPECT_EQ(readFile("ProjSetting.csv"), projLine("p1", "X"));
}

// At 200 groups a rename (here of the last group, G199 to X) that stops
// between its files leaves both names: 201 lines, X in slot 200. Whichever
// way it stopped, and also after a restart, a delete of either name brings
// the file back to 200 lines, a save of a group keeps it at 201, and a rename
// of another group, which would leave 202 lines should it stop too, is
// refused without a write; an add is refused.
struct AfterStopOp {
    const char* name;
    std::function<GroupFilesResult(GroupScheTable&)> op;
    GroupFilesResult result = GroupFilesResult::Done;
    const char* gone = "";   // the group whose line goes
    const char* g5 = "G5";   // the name G5 holds afterwards
    const char* stored = ""; // the group stored with the new week
};

struct AfterStopRun {
    AfterStopOp op;
    int stopsAt;  // the write from which on every write fails: 2 projectors stay in G199, 3 they moved to X
    bool restart; // the change runs after a restart, not in the session that stopped
};

void PrintTo(const AfterStopRun& run, std::ostream* os)
{
    *os << run.op.name;
}

class AfterStoppedRename : public GroupFilesStore, public ::testing::WithParamInterface<AfterStopRun> {};

TEST_P(AfterStoppedRename, SavesAndDeletesWorkAndNoChangeGrowsTheFile)
{
    const AfterStopRun& run = GetParam();
    const WeekScheEdit week = weekWith(0, 7, 30, 18, 0);
    std::vector<std::string> names;
    std::string text;
    for (int i = 0; i < kMaxGroups; ++i) {
        names.push_back("G" + std::to_string(i));
        text += scheLine(names.back());
    }
    writeFile("ScheSetting.csv", text);
    writeFile("ProjSetting.csv", projLine("p1", "G199") + projLine("p5", "G5"));
    ReadScheSetting();
    {
        testsupport::ReplaceFaults faults(testsupport::ReplaceFaults::fromOn(run.stopsAt));
        ASSERT_NE(SaveGroupSetting(table(), "G199", "X", week, at(1, 12, 0)).result, GroupFilesResult::Done);
    }
    names.push_back("X");
    ASSERT_EQ(scheFile(), text + scheLine("X", kHall2Day));
    const std::string p1Group = run.stopsAt == 2 ? "G199" : "X";
    ASSERT_EQ(readFile("ProjSetting.csv"), projLine("p1", p1Group) + projLine("p5", "G5"));
    if (run.restart) {
        resetConsoleState();
        ASSERT_EQ(ReadScheSetting().groupNames, names);
    }

    EXPECT_EQ(run.op.op(table()), run.op.result);

    std::erase(names, std::string(run.op.gone));
    std::replace(names.begin(), names.end(), std::string("G5"), std::string(run.op.g5));
    std::string expected;
    for (const std::string& n : names)
        expected += scheLine(n, n == run.op.stored || n == "X" ? kHall2Day : kEmptyDay);
    EXPECT_EQ(scheFile(), expected);
    EXPECT_EQ(readFile("ProjSetting.csv"),
              projLine("p1", p1Group == run.op.gone ? "" : p1Group) + projLine("p5", run.op.g5));
    std::vector<std::string> slots;
    for (const GroupScheInfo& g : table()) {
        if (!g.Name.empty())
            slots.push_back(g.Name);
    }
    EXPECT_EQ(slots, names);
    EXPECT_TRUE(ui.boxes.empty());

    // 200 groups or more: an add is still refused.
    EXPECT_EQ(AddGroupSetting(table(), "New", week, at(1, 12, 0)), GroupFilesResult::Full);
    EXPECT_EQ(scheFile(), expected);
}

GroupFilesResult saveAs(GroupScheTable& t, const std::string& oldName, const std::string& name)
{
    return SaveGroupSetting(t, oldName, name, weekWith(0, 7, 30, 18, 0), at(1, 12, 0)).result;
}

std::vector<AfterStopRun> afterStopRuns()
{
    const AfterStopOp ops[] = {
        {.name = "DeleteTheNewName",
         .op = [](GroupScheTable& t) { return DeleteGroupSetting(t, "X").result; },
         .gone = "X"},
        {.name = "DeleteTheOldName",
         .op = [](GroupScheTable& t) { return DeleteGroupSetting(t, "G199").result; },
         .gone = "G199"},
        {.name = "SaveAnotherGroup", .op = [](GroupScheTable& t) { return saveAs(t, "G5", "G5"); }, .stored = "G5"},
        {.name = "RenameAnotherGroup",
         .op = [](GroupScheTable& t) { return saveAs(t, "G5", "Y"); },
         .result = GroupFilesResult::TooManyToRename},
        // The group of the line behind the 200th.
        {.name = "SaveTheNewName", .op = [](GroupScheTable& t) { return saveAs(t, "X", "X"); }, .stored = "X"},
    };
    std::vector<AfterStopRun> runs;
    for (const AfterStopOp& op : ops) {
        for (int stopsAt : {2, 3}) {
            for (bool restart : {false, true})
                runs.push_back({op, stopsAt, restart});
        }
    }
    return runs;
}

INSTANTIATE_TEST_SUITE_P(TwoHundredGroups, AfterStoppedRename, ::testing::ValuesIn(afterStopRuns()),
                         [](const auto& testInfo) {
                             const AfterStopRun& run = testInfo.param;
                             return std::string(run.op.name) +
                                    (run.stopsAt == 2 ? "ProjectorsInOld" : "ProjectorsInNew") +
                                    (run.restart ? "AfterRestart" : "");
                         });

// ---- The group window's add, save and delete ---------------------------------------

GroupFilesResult addNew(GroupScheTable& t)
{
    return AddGroupSetting(t, "New", weekWith(0, 7, 30, 18, 0), at(1, 12, 0));
}

GroupFilesResult saveHallAs(GroupScheTable& t, const std::string& name)
{
    return SaveGroupSetting(t, "Hall", name, weekWith(0, 7, 30, 18, 0), at(1, 12, 0)).result;
}

const auto kNoFault = [](int, const std::string&) { return false; };

// One operation on the groups Gym, Hall (its own Sunday) and Lab, with p1 and
// p3 in Hall, as the group window hands it over; the new week has Sunday
// 07:30 to 18:00, as Hall2's line has.
//
// A row that leaves fields out is a rename of Hall to Hall2 whose second write fails once and is undone: nothing changes.
struct GroupSettingCase {
    const char* name = "";
    std::function<GroupFilesResult(GroupScheTable&)> op = [](GroupScheTable& tbl) { return saveHallAs(tbl, "Hall2"); };
    std::function<bool(int, const std::string&)> fails = testsupport::ReplaceFaults::only(2);
    GroupFilesResult result = GroupFilesResult::Unchanged;
    std::vector<std::string> sche = kBefore;       // the groups ScheSetting.csv holds afterwards
    const char* projectorsIn = "Hall";             // the group p1 and p3 hold afterwards
    std::vector<std::string> tableSlots = kBefore; // the names of the table's slots, in order
    const char* hallSundayOn = "08:00";            // Hall's Sunday ON time in the table ("" when gone)
};

void PrintTo(const GroupSettingCase& c, std::ostream* os)
{
    *os << c.name;
}

class GroupSettingStore : public GroupFilesStore, public ::testing::WithParamInterface<GroupSettingCase> {};

// The table holds what ScheSetting.csv holds after the operation, whatever
// write fails: each group with its own week, a new or renamed one with the
// week handed over, stored at the clock's minute.
TEST_P(GroupSettingStore, TableFollowsTheScheduleFile)
{
    const GroupSettingCase& c = GetParam();
    writeFile("ScheSetting.csv", groups(kBefore));
    writeFile("ProjSetting.csv", projectors("Hall"));
    ReadScheSetting();
    {
        testsupport::ReplaceFaults faults(c.fails);
        EXPECT_EQ(c.op(table()), c.result);
    }
    // The file holds the same weeks: the one handed over for a group stored
    // now, Hall's own otherwise.
    const bool hallStored = std::string(c.hallSundayOn) == "07:30";
    std::string sche;
    for (const std::string& n : c.sche)
        sche += scheLine(n, n == "Hall2" || n == "New" || (n == "Hall" && hallStored) ? kHall2Day
                            : n == "Hall"                                             ? kHallDay
                                                                                      : kEmptyDay);
    EXPECT_EQ(scheFile(), sche);
    EXPECT_EQ(readFile("ProjSetting.csv"), projectors(c.projectorsIn));
    std::vector<std::string> slots;
    std::string hallSunday;
    for (const GroupScheInfo& g : table()) {
        if (g.Name.empty())
            break;
        slots.push_back(g.Name);
        if (g.Name == "Hall")
            hallSunday = g.Day[0].OnTime;
        // A group the window stored has its week, and today's times are
        // pending by the minute of the store (Monday 12:00).
        if (g.Name == "Hall2" || g.Name == "New") {
            EXPECT_EQ(g.Day[0].OnTime, "07:30") << g.Name;
            EXPECT_EQ(g.Day[0].OffTime, "18:00") << g.Name;
            EXPECT_TRUE(g.Day[1].OnPending) << g.Name;
        }
    }
    EXPECT_EQ(slots, c.tableSlots);
    EXPECT_EQ(hallSunday, c.hallSundayOn);
    EXPECT_TRUE(ui.boxes.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Operations, GroupSettingStore,
    ::testing::Values(GroupSettingCase{.name = "AddGoesBehindTheGroups",
                                       .op = addNew,
                                       .fails = kNoFault,
                                       .result = GroupFilesResult::Done,
                                       .sche = {"Gym", "Hall", "Lab", "New"},
                                       .tableSlots = {"Gym", "Hall", "Lab", "New"}},
                      GroupSettingCase{.name = "AddWhoseWriteFailsStoresNothing",
                                       .op = addNew,
                                       .fails = testsupport::ReplaceFaults::only(1)},
                      // Under the same name only the group's line and slot change.
                      GroupSettingCase{.name = "SaveUnderTheSameName",
                                       .op = [](GroupScheTable& tbl) { return saveHallAs(tbl, "Hall"); },
                                       .fails = kNoFault,
                                       .result = GroupFilesResult::Done,
                                       .hallSundayOn = "07:30"},
                      GroupSettingCase{.name = "SaveUnderTheSameNameWhoseWriteFails",
                                       .op = [](GroupScheTable& tbl) { return saveHallAs(tbl, "Hall"); },
                                       .fails = testsupport::ReplaceFaults::only(1)},
                      GroupSettingCase{.name = "Rename",
                                       .fails = kNoFault,
                                       .result = GroupFilesResult::Done,
                                       .sche = {"Gym", "Hall2", "Lab"},
                                       .projectorsIn = "Hall2",
                                       .tableSlots = {"Gym", "Hall2", "Lab"},
                                       .hallSundayOn = ""},
                      GroupSettingCase{.name = "RenameUndone", .result = GroupFilesResult::NotRenamed},
                      // A failed undo leaves both names in the file: the table holds both,
                      // the old group with its own week.
                      GroupSettingCase{.name = "RenameStuck",
                                       .fails = testsupport::ReplaceFaults::fromOn(2),
                                       .result = GroupFilesResult::RenameStoppedProjectorsInOld,
                                       .sche = kBoth,
                                       .tableSlots = kBoth},
                      GroupSettingCase{.name = "RenameStuckWithTheProjectorsMoved",
                                       .fails = testsupport::ReplaceFaults::fromOn(3),
                                       .result = GroupFilesResult::RenameStoppedProjectorsInNew,
                                       .sche = kBoth,
                                       .projectorsIn = "Hall2",
                                       .tableSlots = kBoth},
                      GroupSettingCase{.name = "Delete",
                                       .op = [](GroupScheTable& tbl) { return DeleteGroupSetting(tbl, "Hall").result; },
                                       .fails = kNoFault,
                                       .result = GroupFilesResult::Done,
                                       .sche = {"Gym", "Lab"},
                                       .projectorsIn = "",
                                       .tableSlots = {"Gym", "Lab"},
                                       .hallSundayOn = ""},
                      // The group is gone from the file, so from the table, though its
                      // projectors could not leave it.
                      GroupSettingCase{.name = "DeleteWhoseProjectorsFailOnce",
                                       .op = [](GroupScheTable& tbl) { return DeleteGroupSetting(tbl, "Hall").result; },
                                       .result = GroupFilesResult::ProjectorsKeepName,
                                       .sche = {"Gym", "Lab"},
                                       .tableSlots = {"Gym", "Lab"},
                                       .hallSundayOn = ""},
                      GroupSettingCase{.name = "DeleteStuck",
                                       .op = [](GroupScheTable& tbl) { return DeleteGroupSetting(tbl, "Hall").result; },
                                       .fails = testsupport::ReplaceFaults::fromOn(2),
                                       .result = GroupFilesResult::ProjectorsKeepName,
                                       .sche = {"Gym", "Lab"},
                                       .tableSlots = {"Gym", "Lab"},
                                       .hallSundayOn = ""},
                      GroupSettingCase{.name = "DeleteOfAGroupTheFileLacks",
                                       .op = [](GroupScheTable& tbl) { return DeleteGroupSetting(tbl, "Gone").result; },
                                       .fails = kNoFault,
                                       .result = GroupFilesResult::NotRegistered}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

// 200 groups refuse an add before anything is written; a week with equal
// times is never stored.
TEST_F(GroupStoreTest, AddAndSaveRefuseWhatMayNotBeStored)
{
    std::string full;
    for (int i = 0; i < kMaxGroups; ++i)
        full += scheLine("G" + std::to_string(i));
    writeFile("ScheSetting.csv", full);
    const WallTime now = at(1, 12, 0);
    EXPECT_EQ(AddGroupSetting(table(), "New", {}, now), GroupFilesResult::Full);
    EXPECT_EQ(scheFile(), full);
    EXPECT_TRUE(table()[0].Name.empty());

    writeFile("ScheSetting.csv", scheLine("A"));
    ReadScheSetting();
    const WeekScheEdit equal = weekWith(3, 7, 0, 7, 0);
    EXPECT_EQ(AddGroupSetting(table(), "B", equal, now), GroupFilesResult::Unchanged);
    EXPECT_EQ(SaveGroupSetting(table(), "A", "A", equal, now).result, GroupFilesResult::Unchanged);
    EXPECT_EQ(SaveGroupSetting(table(), "A", "A2", equal, now).result, GroupFilesResult::Unchanged);
    EXPECT_EQ(scheFile(), scheLine("A"));
    EXPECT_EQ(table()[0].Name, "A");
    EXPECT_EQ(table()[0].Day[3].OnTime, "00:00");
    EXPECT_TRUE(table()[1].Name.empty());
}

TEST_F(GroupStoreTest, MessagesOfAHalfDoneChangeSayWhatEachFileHolds)
{
    struct Case {
        GroupFilesOutcome outcome;
        int lang;
        const char* text;
    };
    const Case cases[] = {
        {{GroupFilesResult::RenameStoppedProjectorsInOld},
         1,
         "The group name could not be changed, and the change could not be undone: ./ScheSetting.csv holds both "
         "\"Hall\" and \"Hall2\", and the group's projectors in ./ProjSetting.csv are still in \"Hall\"."},
        {{GroupFilesResult::RenameStoppedProjectorsInNew},
         1,
         "The group name could not be changed, and the change could not be undone: ./ScheSetting.csv holds both "
         "\"Hall\" and \"Hall2\", and the group's projectors in ./ProjSetting.csv are already in \"Hall2\"."},
        {{GroupFilesResult::ProjectorsKeepName, ProjFileWhy::TooLong},
         1,
         "The group \"Hall\" was deleted, but its projectors in ./ProjSetting.csv still name it: the file holds more "
         "than 200 lines. The next start takes them out of the group and keeps the file as it was in "
         "./ProjSetting.csv.bak."},
        {{GroupFilesResult::ProjectorsKeepName, ProjFileWhy::NotWritten},
         1,
         "The group \"Hall\" was deleted, but its projectors in ./ProjSetting.csv still name it: the file could not be "
         "written. The next start takes them out of the group, once the file can be written, and keeps the file as "
         "it was in ./ProjSetting.csv.bak."},
        {{GroupFilesResult::RenameStoppedProjectorsInOld},
         0,
         "グループ名を変更できず、元に戻すこともできませんでした。./ScheSetting.csv "
         "には「Hall」と「Hall2」の両方があり、"
         "./ProjSetting.csv のプロジェクターは「Hall」のままです。"},
        {{GroupFilesResult::RenameStoppedProjectorsInNew},
         0,
         "グループ名を変更できず、元に戻すこともできませんでした。./ScheSetting.csv "
         "には「Hall」と「Hall2」の両方があり、"
         "./ProjSetting.csv のプロジェクターはすでに「Hall2」に移っています。"},
        {{GroupFilesResult::ProjectorsKeepName, ProjFileWhy::TooLong},
         0,
         "グループ「Hall」を削除しましたが、./ProjSetting.csv が 200 行を超えているため、このグループのプロジェクターは"
         "「Hall」のままです。次回の起動時にグループから外し、元のファイルを ./ProjSetting.csv.bak に退避します。"},
        {{GroupFilesResult::ProjectorsKeepName, ProjFileWhy::NotWritten},
         0,
         "グループ「Hall」を削除しましたが、./ProjSetting.csv に書き込めなかったため、このグループのプロジェクターは"
         "「Hall」のままです。次回の起動時、ファイルに書き込めればグループから外し、元のファイルを "
         "./ProjSetting.csv.bak に退避します。"},
        // The window's tests show the others as the rename shows them.
        {{GroupFilesResult::NotRenamed, ProjFileWhy::DamagedLine, 17},
         0,
         "./ProjSetting.csv の 17 行目が壊れているため、グループ「Hall」のプロジェクターを「Hall2」に移せませんでした。"
         "グループ名は変更していません。"},
        {{GroupFilesResult::Unchanged}, 1, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(groupFilesLeftText(c.outcome, "Hall", "Hall2", c.lang), c.text);
}

// ---- What the schedule runner does with a stored group ----------------------------

class StoredGroupRuns : public GroupStoreTest {
protected:
    void SetUp() override
    {
        GroupStoreTest::SetUp();
        setClockForTesting(&clock);
        settings().ReloadCycle = 60; // no status refresh between the ticks
        ui.countdown = 1;
        ui.onSetGroupProjInfo = [this](const GroupScheInfo& g) { building = g.Name; };
        lib.script = [this](int kind, IssueList&, LampLifeStatus&) {
            if (kind == CMD_POWER_ON || kind == CMD_POWER_OFF)
                sent.push_back(building + (kind == CMD_POWER_ON ? " on" : " off"));
        };
    }
    void TearDown() override
    {
        setClockForTesting(nullptr);
        scheduleClock() = ScheduleClock{};
        GroupStoreTest::TearDown();
    }

    std::vector<std::string> tick(const WallTime& when)
    {
        clock.setWall(when);
        sent.clear();
        TimerCycle_Timer();
        return sent;
    }

    testsupport::FakeClock clock;
    testsupport::ScriptedLibrary lib;
    std::string building;
    std::vector<std::string> sent;
};

TEST_F(StoredGroupRuns, TimeSavedAfterItsMinuteWaitsForNextWeek)
{
    clock.setWall(at(1, 7, 0));
    startRefreshCycle();
    EXPECT_TRUE(tick(at(1, 7, 30)).empty());

    // Stored at 07:59: switched on in their minute, or caught up when that
    // minute had no tick.
    StoreGroupSche(table(), "", "Early", weekWith(1, 8, 0, 20, 0), at(1, 7, 59));
    StoreGroupSche(table(), "", "Missed", weekWith(1, 8, 1, 20, 0), at(1, 7, 59));
    EXPECT_EQ(tick(at(1, 8, 0)), (std::vector<std::string>{"Early on"}));
    EXPECT_EQ(tick(at(1, 8, 5)), (std::vector<std::string>{"Missed on"}));

    // Stored at 08:30 with today's ON at 08:00: nothing today.
    StoreGroupSche(table(), "", "Late", weekWith(1, 8, 0, 20, 0), at(1, 8, 30));
    EXPECT_TRUE(tick(at(1, 8, 31)).empty());

    EXPECT_EQ(tick(at(1, 20, 0)), (std::vector<std::string>{"Early off", "Missed off", "Late off"}));
    // Saved again during its own minute after it was sent: sent once more.
    StoreGroupSche(table(), "Early", "Early", weekWith(1, 8, 0, 20, 0), at(1, 20, 0));
    EXPECT_EQ(tick(at(1, 20, 1)), (std::vector<std::string>{"Early off"}));
    EXPECT_TRUE(ui.boxes.empty());
}

} // namespace
