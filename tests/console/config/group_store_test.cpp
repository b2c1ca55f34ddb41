// The groups on disk and in memory: ScheSetting.csv as the group window
// writes it, GroupScheTbl with today's pending flags, and what the schedule
// runner then does with a group stored at a given minute.
#include "console/config/group_store.h"
#include "console/config/sche_file.h"
#include "console/core/core_clock.h"
#include "console/core/files/csv.h"
#include "console/core/files/data_files.h"
#include "console/core/runs/refresh_cycle.h"
#include "console/core/runs/schedule_runner.h"

#include "console/core/runs/scripted_library.h"
#include "support/cwd_fixture.h"
#include "support/fake_clock.h"

#include <gtest/gtest.h>

#include <string>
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
    const std::string line = MakeScheLine("Lab \"2\"", fields);
    EXPECT_EQ(line, R"("Lab ""2""",)" + kEmptyDay + R"(,"07","05","1","18","30","0",)" + kEmptyDay + "," + kEmptyDay +
                        "," + kEmptyDay + "," + kEmptyDay + R"(,"00","00","0","23","59","1")");
    const auto split = SplitCsvLine(line);
    ASSERT_EQ(split.size(), static_cast<std::size_t>(kScheFields));
    EXPECT_EQ(split[0], "Lab \"2\"");
    EXPECT_EQ(split[static_cast<std::size_t>(scheField(5, 0))], "00"); // Friday ON hour
    EXPECT_EQ(split[static_cast<std::size_t>(scheField(5, 2))], "0");  // Friday ON flag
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
    ASSERT_TRUE(AddScheSetting(a.substr(0, a.size() - 2)).ok());
    EXPECT_EQ(scheFile(), a);
    writeFile("ScheSetting.csv", a + b + "\r\n");
    DataFileResult r = AddScheSetting(c.substr(0, c.size() - 2));
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(r.rows, std::vector<int>{2});
    EXPECT_EQ(scheFile(), a + b + c);

    // A save keeps the line in its place and copies the others as read.
    const std::string bOdd = "B,00,00,0,00,00,0\n";
    writeFile("ScheSetting.csv", a + bOdd + c);
    r = ReplaceScheSetting("C", "\"C2\",\"x\"");
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(r.rows, std::vector<int>{2});
    EXPECT_EQ(scheFile(), a + "B,00,00,0,00,00,0\r\n" + "\"C2\",\"x\"\r\n");

    // A delete closes the gap; a name that is not there changes nothing.
    writeFile("ScheSetting.csv", a + b + c);
    r = DeleteScheSetting("A");
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(r.rows, std::vector<int>{0});
    EXPECT_EQ(scheFile(), b + c);
    r = DeleteScheSetting("a");
    ASSERT_TRUE(r.ok());
    EXPECT_TRUE(r.rows.empty());
    EXPECT_EQ(scheFile(), b + c);
}

TEST_F(GroupStoreTest, LimitsOfTheScheduleFile)
{
    std::string full;
    for (int i = 0; i < 200; ++i)
        full += scheLine("G" + std::to_string(i));
    writeFile("ScheSetting.csv", full);
    EXPECT_EQ(CountScheLines(), 200);
    EXPECT_EQ(AddScheSetting("\"X\"").status, DataFileStatus::Full);
    // Save and delete still work at 200 lines, not beyond.
    EXPECT_TRUE(ReplaceScheSetting("G5", "\"G5\"").ok());
    writeFile("ScheSetting.csv", full + scheLine("G200"));
    EXPECT_EQ(ReplaceScheSetting("G5", "\"G5\"").status, DataFileStatus::TooLong);
    EXPECT_EQ(DeleteScheSetting("G5").status, DataFileStatus::TooLong);
    EXPECT_EQ(scheFile(), full + scheLine("G200"));

    std::remove("ScheSetting.csv");
    EXPECT_EQ(CountScheLines(), 0);
    EXPECT_EQ(ReplaceScheSetting("G5", "\"G5\"").status, DataFileStatus::Missing);
    EXPECT_EQ(DeleteScheSetting("G5").status, DataFileStatus::Missing);
    EXPECT_FALSE(FileExists("ScheSetting.csv"));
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
    StartRefreshCycle();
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
