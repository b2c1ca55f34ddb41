// The projector list: rows of each filter entry, the cells of a rebuilt row,
// the colours of the rebuild, damaged files and the restore requests.
#include "console/main/list_rules.h"
#include "main_fixture.h"

#include <QScrollBar>

namespace maintest {
namespace {

using namespace vanta;

// Two lines are in "A", one in "B", one in lower-case "a" and two in no group; "a" must not match
// "A".
const std::vector<Proj> kFleet{
    {"P1", "00-00-00-00-00-01", "10.0.0.1", "A"}, {"P2", "00-00-00-00-00-02", "10.0.0.2", ""},
    {"P3", "00-00-00-00-00-03", "10.0.0.3", "B"}, {"P4", "00-00-00-00-00-04", "10.0.0.4", "A"},
    {"P5", "00-00-00-00-00-05", "10.0.0.5", ""},  {"P6", "00-00-00-00-00-06", "10.0.0.6", "a"},
};

// A filter entry index and the projector names it should show, in file order.
struct FilterCase {
    int index;
    std::vector<std::string> names;
};

class FilterTest : public MainFixture, public ::testing::WithParamInterface<FilterCase> {};

TEST_P(FilterTest, ShowsTheLinesOfTheEntryNumberedInListOrder)
{
    writeProjectors(kFleet);
    openWindow(1, {"A", "B"});
    main->selectGroupFilter(GetParam().index);
    EXPECT_EQ(column(ColProj), GetParam().names);
    std::vector<std::string> numbers;
    for (std::size_t i = 1; i <= GetParam().names.size(); ++i)
        numbers.push_back(std::to_string(i));
    // Whatever the filter drops, the number column always runs 1, 2, ... over the rows shown.
    EXPECT_EQ(column(ColNo), numbers);
}

// With groups A and B the entries are All, ungrouped, A and B: entry 0 shows all six lines, 1 the
// ungrouped P2 and P5, 2 only P1 and P4 (not P6's "a"), 3 only P3.
INSTANTIATE_TEST_SUITE_P(Entries, FilterTest,
                         ::testing::Values(FilterCase{0, {"P1", "P2", "P3", "P4", "P5", "P6"}},
                                           FilterCase{1, {"P2", "P5"}}, FilterCase{2, {"P1", "P4"}}, // case-sensitive
                                           FilterCase{3, {"P3"}}),
                         [](const auto& testInfo) { return "Entry" + std::to_string(testInfo.param.index); });

// The window is built by hand so that DispProjList runs before any filter entry is chosen; it then
// shows the same lines as entry 1.
TEST_F(MainFixture, StartUpListBeforeAnyEntryShowsOnlyUngroupedLines)
{
    writeProjectors(kFleet);
    main = std::make_unique<Main>();
    main->SetCaptionEn();
    main->DispProjList();
    EXPECT_EQ(column(ColProj), (std::vector<std::string>{"P2", "P5"}));
}

TEST_F(MainFixture, RebuiltRowCarriesEveryCell)
{
    // P1 has both trailing flags set and P2 both cleared, so each flagged column shows one text of
    // each kind.
    writeProjectors({{"P1", "00-00-00-00-00-01", "10.0.0.1", "A", "1", "1"},
                     {"P2", "00-00-00-00-00-02", "10.0.0.2", "", "0", "0"}});
    // The state is set before openWindow so the first rebuild reads it; P2's state is left as it
    // is and shows "***" in every state column.
    cur(0).power = 1;
    cur(0).input = 3;
    cur(0).mute = 1;
    cur(0).lampTime = "001234";
    openWindow(1, {"A"});
    EXPECT_EQ(column(ColTheftChk), (std::vector<std::string>{"X", ""}));
    EXPECT_EQ(column(ColMac), (std::vector<std::string>{"00-00-00-00-00-01", "00-00-00-00-00-02"}));
    EXPECT_EQ(column(ColIp), (std::vector<std::string>{"10.0.0.1", "10.0.0.2"}));
    EXPECT_EQ(column(ColPower), (std::vector<std::string>{"ON", "***"}));
    EXPECT_EQ(column(ColInput), (std::vector<std::string>{"S-VIDEO", "***"}));
    EXPECT_EQ(column(ColMute), (std::vector<std::string>{"OFF", "***"}));
    // "001234" is printed as four digits of hours followed by two of minutes: 0012 hours and 34
    // minutes.
    EXPECT_EQ(column(ColLamp), (std::vector<std::string>{"0012hour34min", "***"}));
    EXPECT_EQ(column(ColMail), (std::vector<std::string>{"Enable", "Disable"}));
    EXPECT_EQ(column(ColGroup), (std::vector<std::string>{"A", ""}));
}

TEST_F(MainFixture, LampTextInJapanese)
{
    writeProjectors({{"P1", "00-00-00-00-00-01", "10.0.0.1", ""}});
    cur(0).lampTime = "001234";
    openWindow(0);
    // cellText counts rows from 1; openWindow(0) switches the captions to Japanese and the lamp
    // units change with them.
    EXPECT_EQ(main->cellText(1, ColLamp), "0012時間34分");
}

// kind is passed straight to GetStateText; cur and prev go into all three state fields.
struct StateTextCase {
    int kind;
    int cur;
    int prev;
    const char* text;
};

class StateTextTest : public ::testing::TestWithParam<StateTextCase> {};

TEST_P(StateTextTest, Text)
{
    const StateTextCase& c = GetParam();
    vanta::ProjState cur;
    vanta::ProjState prev;
    // Every field gets the same value, so whichever field kind reads sees c.cur.
    cur.power = cur.input = cur.mute = c.cur;
    prev.power = prev.input = prev.mute = c.prev;
    EXPECT_EQ(GetStateText(c.kind, cur, prev), c.text);
}

// In these cases kind 2 reads 1 as ON and 0 as OFF, kind 5 the reverse; cur -14 takes its text
// from prev (kind 13 with prev 2 gives VIDEO, prev 7 gives ***); -13 always gives ***, as do
// values outside a kind's table such as 5 for kind 2 or 7 for kind 13; kind 4 gives *** even for
// 1.
INSTANTIATE_TEST_SUITE_P(Cases, StateTextTest,
                         ::testing::Values(StateTextCase{2, 1, 0, "ON"}, StateTextCase{2, 0, 1, "OFF"},
                                           StateTextCase{2, -14, 1, "ON"}, StateTextCase{2, -10, 0, "OFF"},
                                           StateTextCase{2, -10, 5, "***"}, StateTextCase{2, 5, 1, "***"},
                                           StateTextCase{2, -13, 1, "***"}, StateTextCase{13, 0, 3, "COMPUTER 1"},
                                           StateTextCase{13, 6, 3, "NETWORK"}, StateTextCase{13, -14, 2, "VIDEO"},
                                           StateTextCase{13, -14, 7, "***"}, StateTextCase{13, -10, 2, "***"},
                                           StateTextCase{13, 7, 2, "***"}, StateTextCase{5, 0, 1, "ON"},
                                           StateTextCase{5, 1, 0, "OFF"}, StateTextCase{5, -14, 0, "ON"},
                                           StateTextCase{5, -10, 0, "***"}, StateTextCase{5, 2, 0, "***"},
                                           StateTextCase{4, 1, 1, "***"}),
                         [](const auto& testInfo) { return "Case" + std::to_string(testInfo.index); });

// The text and background colours of a row.
struct RowColours {
    Colour text = kBlack;
    Colour back = kWhite;
};

// Colours of a rebuilt row, read back from the list, for the rebuild of the
// start-up list (DispProjList) and of the filter (CmbGroup_Click). The states
// a case leaves out are those of the plain row: power 1, input 0, mute 1,
// watched for theft, no lamp warning in its slot, stored in black.
struct RebuildCase {
    const char* name = "";
    int power = 1;
    int input = 0;
    int mute = 1;
    bool theft = true;
    bool muteNotReady = false;
    int lampSlotCode = 0; // code of the row's slot in the input group's block
    Colour stored = kBlack;
    RowColours disp{};   // DispProjList
    RowColours filter{}; // CmbGroup_Click
};

class RebuildColourTest : public MainFixture, public ::testing::WithParamInterface<RebuildCase> {};

TEST_P(RebuildColourTest, ReadBackFromTheList)
{
    const RebuildCase& c = GetParam();
    // The sixth field is the theft flag the case chooses.
    writeProjectors({{"P1", "00-00-00-00-00-01", "10.0.0.1", "", "1", c.theft ? "1" : "0"}});
    vanta::state().MuteNotReady = c.muteNotReady;
    // Slot 3 of block 1 gets number 0 and the case's code; in the LampWarningSlot case, code -14
    // there turns the background yellow.
    vanta::state().LampChkList[1].cur.number[3] = 0;
    vanta::state().LampChkList[1].cur.code[3] = c.lampSlotCode;

    // Reapplied before each rebuild because the rebuild writes the text colour it chose back into
    // lineColor, so both rebuilds start from the case's stored colour.
    const auto setState = [&] {
        cur(0).power = static_cast<std::int16_t>(c.power);
        cur(0).input = static_cast<std::int16_t>(c.input);
        cur(0).mute = static_cast<std::int16_t>(c.mute);
        cur(0).lineColor = c.stored;
    };
    setState();
    // Built by hand so that DispProjList, not openWindow, makes the first rebuild.
    main = std::make_unique<Main>();
    main->SetCaptionEn();
    main->DispProjList();
    ASSERT_EQ(main->rowCount(), 1);
    EXPECT_EQ(main->rowTextColour(1), c.disp.text);
    EXPECT_EQ(main->rowBackground(1), c.disp.back);
    EXPECT_EQ(cur(0).lineColor, c.disp.text);

    setState();
    // Choosing entry 0 shows the single row again, this time through the filter's rebuild.
    main->selectGroupFilter(0);
    EXPECT_EQ(main->rowTextColour(1), c.filter.text);
    EXPECT_EQ(main->rowBackground(1), c.filter.back);
    EXPECT_EQ(cur(0).lineColor, c.filter.text);
    // Every cell but the first carries the colour, in bold.
    QTreeWidgetItem* item = ctl().ProjList->topLevelItem(0);
    // The loop starts at column 1, so the first cell's colour and font are not checked.
    for (int col = 1; col < kColumnCount; ++col) {
        EXPECT_EQ(fromQColor(item->foreground(col).color()), c.filter.text) << col;
        EXPECT_TRUE(item->font(col).bold()) << col;
    }
}

// The two rebuilds differ only for input -11: DispProjList keeps the stored colour (black, or red
// with a yellow back when the lamp slot holds -14), while the filter paints red on white. With
// MuteNotReady set, mute -13 and -14 leave the plain black-on-white row.
INSTANTIATE_TEST_SUITE_P(Cases, RebuildColourTest,
                         ::testing::Values(RebuildCase{.name = "Normal",
                                                       .disp = {.text = kBlack, .back = kWhite},
                                                       .filter = {.text = kBlack, .back = kWhite}},
                                           RebuildCase{.name = "NoAnswerTheftOn",
                                                       .power = -13,
                                                       .disp = {.text = kWhite, .back = kRed},
                                                       .filter = {.text = kWhite, .back = kRed}},
                                           RebuildCase{.name = "NoAnswerTheftOff",
                                                       .input = -13,
                                                       .theft = false,
                                                       .disp = {.text = kGrey, .back = kWhite},
                                                       .filter = {.text = kGrey, .back = kWhite}},
                                           RebuildCase{.name = "FailedKeepsStoredInDisp",
                                                       .input = -11,
                                                       .disp = {.text = kBlack, .back = kWhite},
                                                       .filter = {.text = kRed, .back = kWhite}},
                                           RebuildCase{.name = "FailedOnLampWarning",
                                                       .input = -11,
                                                       .lampSlotCode = -14,
                                                       .stored = kRed,
                                                       .disp = {.text = kRed, .back = kYellow},
                                                       .filter = {.text = kRed, .back = kWhite}},
                                           RebuildCase{.name = "LampWarningState",
                                                       .power = -14,
                                                       .stored = kBlue,
                                                       .disp = {.text = kBlue, .back = kYellow},
                                                       .filter = {.text = kBlue, .back = kYellow}},
                                           RebuildCase{.name = "LampWarningSlot",
                                                       .lampSlotCode = -14,
                                                       .disp = {.text = kBlack, .back = kYellow},
                                                       .filter = {.text = kBlack, .back = kYellow}},
                                           RebuildCase{.name = "MuteNoAnswerCounts",
                                                       .mute = -13,
                                                       .disp = {.text = kWhite, .back = kRed},
                                                       .filter = {.text = kWhite, .back = kRed}},
                                           RebuildCase{.name = "MuteNotReadyIgnoresMute",
                                                       .mute = -13,
                                                       .muteNotReady = true,
                                                       .disp = {.text = kBlack, .back = kWhite},
                                                       .filter = {.text = kBlack, .back = kWhite}},
                                           RebuildCase{.name = "MuteNotReadyIgnoresMuteWarning",
                                                       .mute = -14,
                                                       .muteNotReady = true,
                                                       .disp = {.text = kBlack, .back = kWhite},
                                                       .filter = {.text = kBlack, .back = kWhite}}),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST_F(MainFixture, FilesThatEndEarlyOrAreMissing)
{
    // The empty third line ends the read, so P4 never shows and no message is raised.
    writeRaw("\"P1\",\"m1\",\"1.1.1.1\",\"\",\"\",\"1\",\"0\",\"1\"\r\n"
             "\"P2\",\"m2\",\"1.1.1.2\",\"\",\"\",\"1\",\"0\",\"1\"\r\n"
             "\r\n"
             "\"P4\",\"m4\",\"1.1.1.4\",\"\",\"\",\"1\",\"0\",\"1\"\r\n");
    openWindow(1);
    EXPECT_EQ(column(ColProj), (std::vector<std::string>{"P1", "P2"}));

    // Without the file the filter leaves the list as it was.
    std::filesystem::remove("ProjSetting.csv");
    // With the file gone, choosing entry 1 leaves both rows in place, while RefreshProjList
    // empties the list; neither puts up a box.
    main->selectGroupFilter(1);
    EXPECT_EQ(main->rowCount(), 2);
    main->RefreshProjList();
    EXPECT_EQ(main->rowCount(), 0);
    EXPECT_TRUE(ui.boxes.empty());
}

// One row per slot of the per-projector tables: the lines beyond them are
// left out, without a message.
TEST_F(MainFixture, ListTakesNoMoreLinesThanTheTablesHoldRows)
{
    std::vector<Proj> fleet;
    // Two lines more than the tables hold. Row kTableRows shows line kTableRows-1, and its
    // expected name P200 makes kTableRows 201.
    for (int i = 0; i < kTableRows + 2; ++i)
        fleet.push_back({"P" + std::to_string(i), "m" + std::to_string(i), "10.0.0.1", ""});
    writeProjectors(fleet);
    openWindow(1);
    EXPECT_EQ(main->rowCount(), kTableRows);
    EXPECT_EQ(main->cellText(kTableRows, ColProj), "P200");
    EXPECT_TRUE(ui.boxes.empty());
}

TEST_F(MainFixture, DamagedLineStopsTheListWithTheErrorMessage)
{
    // LF-only endings; P2's last field "x" is not numeric, so only P1 is listed and the error box
    // comes up once.
    writeRaw("\"P1\",\"m1\",\"1.1.1.1\",\"\",\"\",\"1\",\"0\",\"1\"\n"
             "\"P2\",\"m2\",\"1.1.1.2\",\"\",\"\",\"1\",\"0\",\"x\"\n"
             "\"P3\",\"m3\",\"1.1.1.3\",\"\",\"\",\"1\",\"0\",\"1\"\n");
    // LangKind 0 together with SetCaptionJp gives the message in Japanese.
    vanta::settings().LangKind = 0;
    main = std::make_unique<Main>();
    main->SetCaptionJp();
    main->DispProjList();
    EXPECT_EQ(column(ColProj), (std::vector<std::string>{"P1"}));
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].prompt, "エラーが発生しました");
    EXPECT_EQ(ui.boxes[0].title, "Lumerix Vanta+");

    // The filter's rebuild stops at the same line without a message.
    main->selectGroupFilter(0);
    EXPECT_EQ(column(ColProj), (std::vector<std::string>{"P1"}));
    // The box count stays at one, so the second rebuild stops silently.
    EXPECT_EQ(ui.boxes.size(), 1u);
}

TEST_F(MainFixture, FilterChangeWhileBusyKeepsTheRows)
{
    writeProjectors(kFleet);
    openWindow(1, {"A", "B"});
    // With OperateEnable false the entry index still changes to 3, but all six rows of the old
    // list stay.
    vanta::state().OperateEnable = false;
    main->selectGroupFilter(3);
    EXPECT_EQ(main->rowCount(), 6);
    EXPECT_EQ(main->groupFilterIndex(), 3);
}

TEST_F(MainFixture, RestoreRequestsScrollAndSelectThenClear)
{
    const std::vector<Proj> many = ungroupedFleet(40);
    writeProjectors(many);
    openWindow(1);
    main->show();
    // Processing events lays out and shows the window before the scroll and selection requests are
    // made.
    QCoreApplication::processEvents();

    vanta::state().ReDispTopIndex = 2;
    vanta::state().ReDispSelIndex = 4;
    main->selectGroupFilter(1);
    QCoreApplication::processEvents();
    // Once applied, both requests are set back to 0; top index 2 scrolls the third row to the top,
    // and selection 4 ends on the line whose MAC ends in 03.
    EXPECT_EQ(vanta::state().ReDispTopIndex, 0);
    EXPECT_EQ(vanta::state().ReDispSelIndex, 0);
    EXPECT_EQ(main->selectedMacs(), (std::vector<std::string>{"00-00-00-00-00-03"}));
    // A point just inside the viewport's top-left corner finds the topmost visible row.
    const QTreeWidgetItem* top = ctl().ProjList->itemAt(QPoint(5, 2));
    ASSERT_NE(top, nullptr);
    EXPECT_EQ(ctl().ProjList->indexOfTopLevelItem(const_cast<QTreeWidgetItem*>(top)), 2);

    // More rows requested than the list has: nothing happens, both wait.
    writeProjectors({many[0], many[1]});
    vanta::state().ReDispTopIndex = 5;
    vanta::state().ReDispSelIndex = 1;
    main->selectGroupFilter(0);
    EXPECT_EQ(vanta::state().ReDispTopIndex, 5);
    EXPECT_EQ(vanta::state().ReDispSelIndex, 1);
    EXPECT_TRUE(main->selectedMacs().empty());
}

TEST(ListRules, NumericTheftFlagAndLampIndex)
{
    // numericValue ignores surrounding spaces and has no value for empty or non-numeric text;
    // lampText gives "***" for an empty lamp time.
    EXPECT_EQ(numericValue(" 1 "), 1);
    EXPECT_EQ(numericValue("0"), 0);
    EXPECT_FALSE(numericValue("x").has_value());
    EXPECT_FALSE(numericValue("").has_value());
    EXPECT_EQ(lampText("", 1), "***");
}

TEST_F(MainFixture, LampCheckIndexFindsTheFirstSlot)
{
    openWindow(1);
    auto& block = vanta::state().LampChkList[2].cur;
    block.number[3] = 7;
    block.number[7] = 7;
    // The index is the first slot that holds the number, so slot 3 wins over slot 7; it is -1 for
    // a number no slot holds, and for blocks 4 and 1, where no slot was set to 7.
    EXPECT_EQ(vanta::GetLampChkListIndex(2, 7), 3);
    EXPECT_EQ(vanta::GetLampChkListIndex(2, -1), -1);
    EXPECT_EQ(vanta::GetLampChkListIndex(4, 7), -1);
    EXPECT_EQ(vanta::GetLampChkListIndex(1, 7), -1);
}

} // namespace
} // namespace maintest
