// What a status run writes into a projector's row: the cell of its kind and the
// row's colours, read back from ProjList.
#include "console/main/list_rules.h"
#include "main_fixture.h"

#include <cstring>

namespace maintest {
namespace {

using namespace vanta;

// The two projectors differ only in the theft flag, on for P1 and off for P2. A no-answer
// therefore paints white on red for P1 and grey for P2.
const std::vector<Proj> kTwo{
    {"P1", "00-00-00-00-00-01", "10.0.0.1", "", "1", "1"},
    {"P2", "00-00-00-00-00-02", "10.0.0.2", "", "1", "0"},
};

// Each test starts with both rows shown and device entries 0 and 1 holding P1's and P2's MACs. A
// status run finds its row through the device MAC.
class StatusCellFixture : public MainFixture {
protected:
    void SetUp() override
    {
        MainFixture::SetUp();
        writeProjectors(kTwo);
        openWindow(1);
        setDevice(0, kTwo[0].mac);
        setDevice(1, kTwo[1].mac);
    }

    // Zero-fills the device entry's MAC field, then copies at most one byte less than the field,
    // so the text always ends in a NUL.
    void setDevice(int index, const std::string& mac)
    {
        XportEntry& e = vanta::state().xportInfo.entries[index];
        std::memset(e.mac, 0, sizeof e.mac);
        std::memcpy(e.mac, mac.data(), std::min(mac.size(), sizeof e.mac - 1));
    }

    // Positions count from 1, like the window's own row accessors, which is why the item index is
    // position - 1.
    void setCell(int position, int column, const char* text)
    {
        ctl().ProjList->topLevelItem(position - 1)->setText(column, QString::fromUtf8(text));
    }
};

// A run of one kind on the first row: the value stored into the kind's own
// field, the cell text before and after, and the row's colours read back
// (theft check on); colours a case leaves out are black on white.
struct CellCase {
    // Used as the test's name in the instantiation.
    const char* name = "";
    int kind = 0;
    // The value is stored into power, input, mute or lamp state, chosen by lampGroupOfKind. A lamp
    // kind also gets the lamp time 012345.
    int value = 0;
    const char* before = "";
    const char* after = "";
    Colour text = kBlack;
    Colour back = kWhite;
};

class StatusCellTest : public StatusCellFixture, public ::testing::WithParamInterface<CellCase> {};

TEST_P(StatusCellTest, CellAndColours)
{
    const CellCase& c = GetParam();
    const int column = stateCellColumn(c.kind);
    ASSERT_GT(column, 0);
    // The cell is seeded with before, so cases that keep their text can be told apart from cases
    // that rewrite it.
    setCell(1, column, c.before);
    vanta::ProjState& s = cur(0);
    switch (lampGroupOfKind(c.kind)) {
    case 0: s.power = static_cast<std::int16_t>(c.value); break;
    case 1: s.input = static_cast<std::int16_t>(c.value); break;
    case 2: s.mute = static_cast<std::int16_t>(c.value); break;
    default:
        s.lampState = static_cast<std::int16_t>(c.value);
        // A lamp time of 012345 is shown as 0123hour45min: four digits of hours, then two of
        // minutes.
        s.lampTime = "012345";
        break;
    }
    // Row 0 and device 0 both belong to P1, so the result lands at position 1, with P1's theft
    // check on.
    main->DispStateProjList(0, 0, c.kind);
    EXPECT_EQ(main->cellText(1, column), c.after);
    EXPECT_EQ(main->rowTextColour(1), c.text);
    EXPECT_EQ(main->rowBackground(1), c.back);
    // In every case the stored line colour equals the row's text colour.
    EXPECT_EQ(cur(0).lineColor, c.text);
    EXPECT_TRUE(ui.boxes.empty());
}

// For power, 1 gives ON and 0 gives OFF, while -10 and -14 keep the old text (with -14 adding
// yellow). -13 gives *** in white on red, -11 gives *** in red, and -17 gives *** with default
// colours. Mute reads inverted: 0 is ON and 1 is OFF. A mute status of -10 gives *** where power
// keeps its text. Selecting COMPUTER 2 shows it on 1, gives *** on 0 and keeps S-VIDEO on 3. A
// lamp run with -13 keeps both its text and the default colours.
INSTANTIATE_TEST_SUITE_P(
    Kinds, StatusCellTest,
    ::testing::Values(
        CellCase{.name = "PowerStatusOn", .kind = CMD_POWER_STATUS, .value = 1, .before = "OFF", .after = "ON"},
        CellCase{.name = "PowerStatusOff", .kind = CMD_POWER_STATUS, .value = 0, .before = "ON", .after = "OFF"},
        CellCase{
            .name = "PowerStatusNotReadyKeeps", .kind = CMD_POWER_STATUS, .value = -10, .before = "ON", .after = "ON"},
        CellCase{.name = "PowerStatusWarningKeeps",
                 .kind = CMD_POWER_STATUS,
                 .value = -14,
                 .before = "ON",
                 .after = "ON",
                 .back = kYellow},
        CellCase{.name = "PowerStatusNoAnswer",
                 .kind = CMD_POWER_STATUS,
                 .value = -13,
                 .before = "ON",
                 .after = "***",
                 .text = kWhite,
                 .back = kRed},
        CellCase{.name = "PowerStatusFailed",
                 .kind = CMD_POWER_STATUS,
                 .value = -11,
                 .before = "ON",
                 .after = "***",
                 .text = kRed},
        CellCase{
            .name = "PowerStatusConnectFailed", .kind = CMD_POWER_STATUS, .value = -17, .before = "ON", .after = "***"},
        CellCase{.name = "PowerOnDone", .kind = CMD_POWER_ON, .value = 1, .before = "OFF", .after = "ON"},
        CellCase{.name = "PowerOnNotReadyKeeps", .kind = CMD_POWER_ON, .value = -10, .before = "OFF", .after = "OFF"},
        CellCase{.name = "PowerOnStillOffKeeps", .kind = CMD_POWER_ON, .value = 0, .before = "OFF", .after = "OFF"},
        CellCase{.name = "PowerOffDone", .kind = CMD_POWER_OFF, .value = 0, .before = "ON", .after = "OFF"},
        CellCase{.name = "PowerOffStillOnKeeps", .kind = CMD_POWER_OFF, .value = 1, .before = "ON", .after = "ON"},
        CellCase{.name = "PowerOffUnknown", .kind = CMD_POWER_OFF, .value = 5, .before = "ON", .after = "***"},
        CellCase{.name = "MuteOnDone", .kind = CMD_MUTE_ON, .value = 0, .before = "OFF", .after = "ON"},
        CellCase{.name = "MuteOnKeeps", .kind = CMD_MUTE_ON, .value = 1, .before = "OFF", .after = "OFF"},
        CellCase{.name = "MuteOffDone", .kind = CMD_MUTE_OFF, .value = 1, .before = "ON", .after = "OFF"},
        CellCase{
            .name = "MuteOffFailed", .kind = CMD_MUTE_OFF, .value = -11, .before = "ON", .after = "***", .text = kRed},
        CellCase{.name = "MuteStatusOn", .kind = CMD_MUTE_STATUS, .value = 0, .before = "OFF", .after = "ON"},
        CellCase{.name = "MuteStatusNotReady", .kind = CMD_MUTE_STATUS, .value = -10, .before = "OFF", .after = "***"},
        CellCase{.name = "MuteStatusNoAnswer",
                 .kind = CMD_MUTE_STATUS,
                 .value = -13,
                 .before = "OFF",
                 .after = "***",
                 .text = kWhite,
                 .back = kRed},
        CellCase{.name = "InputStatusVideo", .kind = CMD_INPUT_STATUS, .value = 2, .before = "***", .after = "VIDEO"},
        CellCase{.name = "InputStatusWarningKeeps",
                 .kind = CMD_INPUT_STATUS,
                 .value = -14,
                 .before = "DIGITAL 1",
                 .after = "DIGITAL 1",
                 .back = kYellow},
        CellCase{
            .name = "InputStatusNotReady", .kind = CMD_INPUT_STATUS, .value = -10, .before = "VIDEO", .after = "***"},
        CellCase{.name = "SelectComputer2Done",
                 .kind = CMD_INPUT_COMPUTER2,
                 .value = 1,
                 .before = "VIDEO",
                 .after = "COMPUTER 2"},
        CellCase{.name = "SelectComputer2FromZero",
                 .kind = CMD_INPUT_COMPUTER2,
                 .value = 0,
                 .before = "COMPUTER 1",
                 .after = "***"},
        CellCase{.name = "SelectComputer2KeepsSVideo",
                 .kind = CMD_INPUT_COMPUTER2,
                 .value = 3,
                 .before = "S-VIDEO",
                 .after = "S-VIDEO"},
        CellCase{.name = "SelectComputer1Done",
                 .kind = CMD_INPUT_COMPUTER1,
                 .value = 0,
                 .before = "VIDEO",
                 .after = "COMPUTER 1"},
        CellCase{.name = "SelectNetworkNotReady",
                 .kind = CMD_INPUT_NETWORK,
                 .value = -10,
                 .before = "VIDEO",
                 .after = "VIDEO"},
        CellCase{.name = "SelectNetworkFailed",
                 .kind = CMD_INPUT_NETWORK,
                 .value = -11,
                 .before = "VIDEO",
                 .after = "***",
                 .text = kRed},
        CellCase{.name = "LampTime", .kind = CMD_LAMP_TIME, .value = 0, .before = "***", .after = "0123hour45min"},
        CellCase{.name = "LampKeepsOnNoAnswer",
                 .kind = CMD_LAMP_TIME,
                 .value = -13,
                 .before = "0001hour00min",
                 .after = "0001hour00min"}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST_F(StatusCellFixture, NoAnswerWithoutTheftCheckIsGreyAndSurvivesARebuild)
{
    // P2, with its theft flag off, does not answer.
    cur(1).power = -13;
    main->DispStateProjList(1, 1, 2);
    EXPECT_EQ(main->rowTextColour(2), kGrey);
    EXPECT_EQ(main->rowBackground(2), kWhite);
    EXPECT_EQ(cur(1).lineColor, kGrey);
    // After RefreshProjList the row is still grey, which is the colour stored in cur(1).lineColor.
    main->RefreshProjList();
    EXPECT_EQ(main->rowTextColour(2), kGrey);
}

TEST_F(StatusCellFixture, LampWarningOfAnotherGroupColoursOnlyAfterTheLampQuery)
{
    cur(0).power = 1;
    // This entry marks projector 0 through its number field, here in slot 0 of LampChkList[1],
    // with code -14.
    auto& input = vanta::state().LampChkList[1].cur;
    input.number[0] = 0;
    input.code[0] = -14;
    // A kind-2 run passes over that entry, so the background stays white.
    main->DispStateProjList(0, 0, 2);
    EXPECT_EQ(main->rowBackground(1), kWhite);
    auto& power = vanta::state().LampChkList[0].cur;
    // The same warning placed in slot 5 of LampChkList[0] does turn the row yellow on the next
    // kind-2 run. The slot position does not matter, only the number.
    power.number[5] = 0;
    power.code[5] = -14;
    main->DispStateProjList(0, 0, 2);
    EXPECT_EQ(main->rowBackground(1), kYellow);

    // A number of -1 clears that slot, so the yellow after the lamp query can only come from the
    // LampChkList[1] entry.
    power.number[5] = -1;
    cur(0).lampTime = "000100";
    cur(0).lampState = 0;
    main->DispStateProjList(0, 0, 15);
    EXPECT_EQ(main->rowBackground(1), kYellow); // the input group's warning counts now
}

TEST_F(StatusCellFixture, LampQueryLooksAtAllThreeFields)
{
    cur(0).power = 1;
    cur(0).input = 2;
    cur(0).mute = -13;
    cur(0).lampTime = "";
    // A lamp state of -13 alone leaves the row uncoloured, as in LampKeepsOnNoAnswer, so the red
    // here comes from the mute field.
    cur(0).lampState = -13;
    main->DispStateProjList(0, 0, 15);
    EXPECT_EQ(main->cellText(1, ColLamp), "***");
    EXPECT_EQ(main->rowBackground(1), kRed);

    // With MuteNotReady set, the lamp query passes over the mute field and the row falls back to
    // black on white.
    vanta::state().MuteNotReady = true;
    main->DispStateProjList(0, 0, 15);
    EXPECT_EQ(main->rowBackground(1), kWhite);
    EXPECT_EQ(main->rowTextColour(1), kBlack);

    // A mute query itself still paints a mute that does not answer.
    main->DispStateProjList(0, 0, 5);
    EXPECT_EQ(main->rowBackground(1), kRed);
}

TEST_F(StatusCellFixture, StatusOfAMacNoRowShowsIsSkipped)
{
    // The projector of row 0 has been re-addressed: its device MAC is on no
    // row. Its status must not land in the row at its old position.
    setDevice(0, "00-00-00-00-00-99");
    // This is a no-answer that would paint the row white on red if it reached one.
    cur(0).power = -13;
    main->DispStateProjList(0, 0, 2);
    // Both power cells stay *** and both backgrounds stay white: the run wrote into no row.
    EXPECT_EQ(main->cellText(1, ColPower), "***");
    EXPECT_EQ(main->cellText(2, ColPower), "***");
    EXPECT_EQ(main->rowBackground(1), kWhite);
    EXPECT_EQ(main->rowBackground(2), kWhite);
    EXPECT_TRUE(ui.boxes.empty());
}

TEST_F(StatusCellFixture, TrailingBlanksOfTheDeviceMacAreIgnored)
{
    setDevice(1, "00-00-00-00-00-02  ");
    cur(1).power = 1;
    // Row 1 and device 1 are P2's, and its entry now ends in two blanks. The match still finds
    // position 2.
    main->DispStateProjList(1, 1, 2);
    EXPECT_EQ(main->cellText(2, ColPower), "ON");
}

TEST_F(StatusCellFixture, FilteredProjectorsAreSkipped)
{
    // The file changes after the window opened, and selecting a filter rebuilds the list from it.
    // Filter 1 shows only the projector without a group.
    writeProjectors({{"P1", "00-00-00-00-00-01", "10.0.0.1", "A"}, {"P2", "00-00-00-00-00-02", "10.0.0.2", ""}});
    main->addGroupFilterItem("A");
    main->selectGroupFilter(1); // Group unsetting: P2 only
    ASSERT_EQ(main->rowCount(), 1);
    cur(0).power = 1;
    cur(1).power = 1;
    // P1 has no row under this filter, so its run must not write into position 1, which now holds
    // P2.
    main->DispStateProjList(0, 0, 2);
    main->DispStateProjList(1, 1, 2);
    EXPECT_EQ(main->cellText(1, ColPower), "ON");
    EXPECT_EQ(main->cellText(1, ColMac), "00-00-00-00-00-02");
}

TEST_F(StatusCellFixture, ColoursFollowTheProjectorThroughABuiltInSort)
{
    // Name order descending puts P2 first; a status for P1 must colour P1.
    main->ProjList_ColumnClick(ColProj);
    // The second click makes name order descending: P2, then P1.
    main->ProjList_ColumnClick(ColProj);
    ASSERT_EQ(main->cellText(1, ColProj), "P2");
    cur(0).power = -13;
    // P1 is found by MAC and painted wherever the sort put it, while P2's row keeps black on
    // white.
    main->DispStateProjList(0, 0, 2);
    EXPECT_EQ(main->rowBackground(positionOf(kTwo[0].mac)), kRed);
    EXPECT_EQ(main->rowTextColour(positionOf(kTwo[0].mac)), kWhite);
    EXPECT_EQ(main->rowBackground(positionOf(kTwo[1].mac)), kWhite);
    EXPECT_EQ(main->rowTextColour(positionOf(kTwo[1].mac)), kBlack);

    cur(1).power = 1;
    // A warning in slot 1 of LampChkList[0] marks projector 1, so P2 turns yellow while P1 stays
    // red.
    vanta::state().LampChkList[0].cur.number[1] = 1;
    vanta::state().LampChkList[0].cur.code[1] = -14;
    main->DispStateProjList(1, 1, 2);
    EXPECT_EQ(main->rowBackground(positionOf(kTwo[0].mac)), kRed);
    EXPECT_EQ(main->rowBackground(positionOf(kTwo[1].mac)), kYellow);
}

TEST_F(StatusCellFixture, BadDeviceIndexShowsTheError)
{
    // Device index 500 ends in a single box with the prompt Error.
    main->DispStateProjList(0, 500, 2);
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].prompt, "Error");
}

TEST_F(StatusCellFixture, EmptyListOrMissingFileEndQuietly)
{
    // The first run has no file and the second has no rows. Each returns without raising a box.
    std::filesystem::remove("ProjSetting.csv");
    main->DispStateProjList(0, 0, 2);
    main->clearRows();
    main->DispStateProjList(0, 0, 2);
    EXPECT_TRUE(ui.boxes.empty());
}

} // namespace
} // namespace maintest
